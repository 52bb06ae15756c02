/*
 * Paints a combo box as a flat field: a base-coloured fill with a one-pixel border, a
 * button-coloured strip at the right end with a down arrow, and the current text. Choosing and
 * dropping down stay with QComboBox. buttonRect places the strip and paintEvent draws within it;
 * widenListFor only sets the list view's minimum width.
 */
#include "platform/ui/FlatComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace plat::ui {

namespace {
constexpr int kButtonWidth = 15;
constexpr int kTextIndent = 2;
} // namespace

FlatComboBox::FlatComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setFrame(false);
    // A combobox-popup of 0 makes the popup a list dropped below the field rather than one placed
    // over the current item.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

QRect FlatComboBox::buttonRect() const
{
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // One pixel in from the border at the right end: for a width of 100 the inner rect spans x 1
    // to 98 and the button x 84 to 98.
    return QRect(inner.right() - kButtonWidth + 1, inner.top(), kButtonWidth, inner.height());
}

void FlatComboBox::widenListFor(const QString& text)
{
    QAbstractItemView* list = view();
    // The text, the item's margins on both sides, the scroll bar and the list's frame.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1 + kTextIndent);
    const int needed = list->fontMetrics().horizontalAdvance(text) + margins +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 2 * list->frameWidth();
    // Never narrower than the field itself.
    list->setMinimumWidth(std::max(needed, width()));
}

void FlatComboBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QRect outer = rect();
    const QRect button = buttonRect();

    p.fillRect(outer, palette().brush(group, QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    // Shrunk by one so the one-pixel pen stays inside the widget.
    p.drawRect(outer.adjusted(0, 0, -1, -1));

    p.fillRect(button, palette().brush(group, QPalette::Button));
    QStyleOption arrow;
    arrow.initFrom(this);
    // The arrow is inset 3 pixels on each side of the button.
    arrow.rect = button.adjusted(3, 0, -3, 0);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);

    // The chosen entry; with the focus it is shown selected, as a drop-down list shows it.
    QRect text(outer.left() + 1, outer.top() + 1, button.left() - outer.left() - 1, outer.height() - 2);
    QColor pen = palette().color(group, QPalette::Text);
    if (hasFocus()) {
        const QRect selection = text.adjusted(1, 1, -1, -1);
        p.fillRect(selection, palette().brush(group, QPalette::Highlight));
        pen = palette().color(group, QPalette::HighlightedText);
    }
    p.setPen(pen);
    p.drawText(text.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               currentText());
}

} // namespace plat::ui
