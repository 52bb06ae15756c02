#pragma once
// A drop-down list with the flat one-pixel bevel of the edits beside it: a plain field
// with a thin border and a flat button for the list, instead of the style's raised,
// rounded combo box. It picks and opens its list as any combo box does.
#include <QComboBox>

namespace plat::ui {

class FlatComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FlatComboBox(QWidget* parent = nullptr);

    // The button that opens the list, at the right end inside the border.
    QRect buttonRect() const;
    // Makes the dropped-down list at least wide enough to show `text` whole. The list
    // drops below the field, as wide as the field unless told otherwise here; a combo
    // box that measures every item itself takes seconds over a list of millions.
    void widenListFor(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plat::ui
