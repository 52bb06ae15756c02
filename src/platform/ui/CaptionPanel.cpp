#include "platform/ui/CaptionPanel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace plat::ui {

CaptionPanel::CaptionPanel(QWidget* parent)
    : QFrame(parent), bar_(new QLabel(this)), layout_(new QVBoxLayout(this))
{
    setFrameShape(QFrame::NoFrame);
    bar_->setObjectName(QStringLiteral("captionBar"));
    bar_->setAutoFillBackground(true);
    bar_->setForegroundRole(QPalette::HighlightedText);
    bar_->setBackgroundRole(QPalette::Highlight);
    bar_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar_->setIndent(4);
    bar_->setTextFormat(Qt::PlainText);
    // The bar only shows the caption: clicks and drags on it do nothing.
    bar_->setTextInteractionFlags(Qt::NoTextInteraction);
    layout_->setSpacing(0);
    updateBar();
}

QString CaptionPanel::caption() const { return bar_->text(); }

void CaptionPanel::setCaption(const QString& text) { bar_->setText(text); }

QFont CaptionPanel::captionFont() const { return bar_->font(); }

void CaptionPanel::setCaptionFont(const QFont& font)
{
    bar_->setFont(font);
    updateBar();
}

void CaptionPanel::addControl(QWidget* child)
{
    if (!child || child == bar_ || layout_->indexOf(child) >= 0)
        return;
    if (child->parentWidget() != this)
        child->setParent(this);
    const bool fixedHeight = child->sizePolicy().verticalPolicy() == QSizePolicy::Fixed ||
                             child->minimumHeight() == child->maximumHeight();
    layout_->addWidget(child, fixedHeight ? 0 : 1);
}

void CaptionPanel::adoptChildren()
{
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            addControl(w);
}

bool CaptionPanel::event(QEvent* event)
{
    // Polish comes once, before the first show, when a layout file has made every child.
    if (event->type() == QEvent::Polish)
        adoptChildren();
    return QFrame::event(event);
}

void CaptionPanel::updateBar()
{
    const int h = QFontMetrics(bar_->font()).height() + 6;
    bar_->setFixedHeight(h);
    layout_->setContentsMargins(0, h, 0, 0);
    bar_->setGeometry(0, 0, width(), h);
    bar_->raise();
}

void CaptionPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    bar_->setGeometry(0, 0, width(), bar_->height());
}

} // namespace plat::ui
