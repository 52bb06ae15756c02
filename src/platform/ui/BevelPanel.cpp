#include "platform/ui/BevelPanel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace plat::ui {

BevelPanel::BevelPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    updateMargins();
}

void BevelPanel::setCaption(const QString& text)
{
    if (text == caption_)
        return;
    caption_ = text;
    update();
}

void BevelPanel::setBevelOuter(Bevel b)
{
    outer_ = b;
    updateMargins();
    update();
}

void BevelPanel::setBevelInner(Bevel b)
{
    inner_ = b;
    updateMargins();
    update();
}

void BevelPanel::setBevelWidth(int w)
{
    bevelWidth_ = qMax(0, w);
    updateMargins();
    update();
}

// Children laid out inside the panel stay clear of the bevels.
void BevelPanel::updateMargins()
{
    const int m = ((outer_ != None) + (inner_ != None)) * bevelWidth_;
    setContentsMargins(m, m, m, m);
}

QSize BevelPanel::sizeHint() const
{
    const QSize base = QFrame::sizeHint();
    if (caption_.isEmpty())
        return base;
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    return base.expandedTo(QSize(fm.horizontalAdvance(caption_) + m.left() + m.right() + 8,
                                 fm.height() + m.top() + m.bottom() + 4));
}

void BevelPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    QRect r = rect();
    for (Bevel b : {outer_, inner_}) {
        if (b == None || bevelWidth_ == 0)
            continue;
        qDrawShadePanel(&p, r, palette(), b == Lowered, bevelWidth_, nullptr);
        r.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
    }
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

} // namespace plat::ui
