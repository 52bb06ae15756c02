#include "platform/ui/GroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace plat::ui {

namespace {
constexpr int kCaptionLeft = 8; // where the caption's text starts
constexpr int kCaptionGap = 2;  // frame line left out on each side of the text
// Room above the capitals for accents. The caption's capitals start this far down and
// the frame line runs through their middle: with the window's 11-pixel font the line
// lies 6 pixels down, clear of controls placed 8 pixels down, as the layout expects.
// (The font's full line height would put the line lower, through such controls.)
constexpr int kCapitalsTop = 2;
} // namespace

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent)
{
    // The children are placed by their own geometry; no margin is kept for the caption.
    setContentsMargins(0, 0, 0, 0);
}

QRect GroupBox::captionRect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics fm(font());
    const int baseline = kCapitalsTop + fm.capHeight();
    return QRect(kCaptionLeft - kCaptionGap, 0, fm.horizontalAdvance(title()) + 2 * kCaptionGap,
                 baseline + fm.descent());
}

QRect GroupBox::frameRect() const
{
    const int top = kCapitalsTop + QFontMetrics(font()).capHeight() / 2;
    return QRect(0, top, width(), height() - top);
}

void GroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Etched: a shadow line with a light line just inside-below it, on all four sides.
    qDrawShadeRect(&p, frameRect(), palette(), /*sunken=*/true, 1, 0);

    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    p.fillRect(caption, palette().brush(QPalette::Window));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    p.drawText(QPoint(kCaptionLeft, kCapitalsTop + QFontMetrics(font()).capHeight()), title());
}

} // namespace plat::ui
