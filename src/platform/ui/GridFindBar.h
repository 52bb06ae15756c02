#pragma once
// A grid's find box (Ctrl+F): a strip along the grid's bottom with the text to find, the
// column to look in (or all of them) and a Find button. Each find goes from the current
// row on, downwards, and makes the first cell that holds the text current; finding
// nothing says so in the strip and leaves the row where it is.
//
// It lasts while it has the keyboard, as a dropped-down list does: Esc or its close
// button closes it and gives the grid the keys back; the focus moving to another control
// of the window (a click on the grid, say) closes it too. A list dropped down from it, a
// message box or another application taking the keys for a while leaves it open. Keys it
// does not use stop at it: they never reach the grid, where Enter or Down would move the
// cell or add a row.
#include <QFrame>

#include "platform/ui/KeyPreview.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace plat::ui {

class GridFindBar : public QFrame, public TakesEscape {
    Q_OBJECT
public:
    // On the grid's bottom, as the grid lays it out; it looks in what the grid shows.
    explicit GridFindBar(QTableView* grid);

    // Shown with the grid's columns listed, the current one chosen, the last text selected
    // and the keys on it.
    void open();
    // Hidden; the grid takes the keys back if the box had them.
    void closeBar();
    // Looks for the text from the current cell on (from the cell after it when the box has
    // just found it there) and makes the cell found current. False when nothing was found
    // (the box then says so).
    bool findNext();

    QLineEdit* textEdit() const { return text_; }
    QComboBox* columnList() const { return column_; }   // item 0: every column
    QToolButton* findButton() const { return find_; }
    QLabel* notFoundLabel() const { return notFound_; }

    // Esc closes the box before the window sees it.
    bool takesEscape() const override { return isVisible(); }

signals:
    // Hidden again: the grid lays its rows out without the strip.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void focusMoved(QWidget* now);
    void forgetLastFound();

    QTableView* grid_;
    QLineEdit* text_;
    QComboBox* column_;
    QToolButton* find_;
    QLabel* notFound_;
    QToolButton* close_;
    // The cell the last find stopped on: a find from it goes on past it.
    int lastRow_ = -1;
    int lastColumn_ = -1;
    // The context of the watch for the focus leaving the box: the watch ends with it,
    // before the box's teardown (and its grid's) moves the focus.
    QObject focusWatch_;
};

} // namespace plat::ui
