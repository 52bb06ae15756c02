#pragma once
// A group box drawn as the forms it stands in for draw theirs: an etched frame whose top
// line runs through the middle of the caption, the caption a few pixels in from the left
// with the line broken behind it. The children keep the places they are given, counted
// from the box's top-left corner: the box lays nothing out and reserves no room for its
// caption, so a control placed 8 pixels down sits just under the frame's top line.
#include <QGroupBox>

namespace plat::ui {

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);

    // Where the caption is drawn, the gap in the frame line around its text included.
    QRect captionRect() const;
    // The frame's outer rectangle; its top is the line through the caption.
    QRect frameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plat::ui
