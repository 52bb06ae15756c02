#include "platform/ui/IndicatorColumn.h"

#include <QAbstractButton>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

namespace plat::ui {

namespace {

// The line between the indicator column and the cells, on the header and the corner alike.
void drawRightEdge(QPainter& p, const QWidget* w, int height)
{
    p.setPen(w->palette().color(QPalette::Mid));
    p.drawLine(w->width() - 1, 0, w->width() - 1, height - 1);
}

// The view's corner button is drawn by the style as a lone header section, which some
// styles draw without a right edge: it then merges with the first title. It is drawn
// here as a title cell followed by the column's edge.
class CornerPainter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* corner = static_cast<QWidget*>(watched);
        QPainter p(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        // The style's header drawing may leave the painter clipped to nothing.
        p.save();
        corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
        p.restore();
        drawRightEdge(p, corner, corner->height());
        return true;
    }
};

} // namespace

IndicatorHeader::IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

void IndicatorHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    // Below the last row too, so an empty grid shows the column.
    QPainter p(viewport());
    drawRightEdge(p, viewport(), viewport()->height());
}

void setUpIndicatorColumn(QTableView* grid)
{
    grid->setVerticalHeader(new IndicatorHeader(grid));
    if (auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(new CornerPainter(corner));
}

} // namespace plat::ui
