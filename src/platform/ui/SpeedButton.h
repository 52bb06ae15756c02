#pragma once
// A flat button with its picture above the caption that shows a border only while the
// mouse is over it and never takes the keyboard focus, so pressing it leaves the focus
// where the operator had it.
#include <QToolButton>

namespace plat::ui {

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace plat::ui
