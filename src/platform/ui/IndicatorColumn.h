#pragma once
// A grid's row indicator column: the vertical header, drawn as a fixed column down the grid's whole height with its right edge marked, and the top-left
// corner drawn as a title cell of its own. So the column reads as part of the grid from
// the start, before it holds any row, and the titles never seem to move when rows come.
#include <QHeaderView>

class QTableView;

namespace plat::ui {

class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicatorHeader(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Gives `grid` the indicator column: its vertical header is replaced, so this comes before
// the header is set up.
void setUpIndicatorColumn(QTableView* grid);

} // namespace plat::ui
