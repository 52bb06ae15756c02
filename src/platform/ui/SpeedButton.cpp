#include "platform/ui/SpeedButton.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace plat::ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(46, 32));
    setAttribute(Qt::WA_Hover);
}

QSize SpeedButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize pic = icon().isNull() ? QSize(0, 0) : iconSize();
    return QSize(qMax(pic.width(), fm.horizontalAdvance(text())) + 8, pic.height() + fm.height() + 8);
}

// Drawn here rather than by the style: the style puts a gap between picture and caption,
// and the button shows them touching, centred together.
void SpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const bool hot = isEnabled() && (underMouse() || isDown() || isChecked());
    if (hot) {
        QStyleOption panel(opt);
        if (isDown() || isChecked())
            panel.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &panel, &p, this);
    }

    const QFontMetrics fm(font());
    const QSize iconSz = icon().isNull() ? QSize(0, 0) : iconSize();
    const int textH = text().isEmpty() ? 0 : fm.height();
    const int total = iconSz.height() + textH;
    const int shift = isDown() ? 1 : 0;
    int top = (height() - total) / 2 + shift;
    if (!icon().isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pm = icon().pixmap(iconSz, devicePixelRatio(), mode);
        const QSize logical = pm.deviceIndependentSize().toSize();
        p.drawPixmap((width() - logical.width()) / 2 + shift, top + (iconSz.height() - logical.height()) / 2, pm);
        top += iconSz.height();
    }
    if (textH) {
        const QRect textRect(shift, top, width(), textH);
        style()->drawItemText(&p, textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }
}

void SpeedButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

} // namespace plat::ui
