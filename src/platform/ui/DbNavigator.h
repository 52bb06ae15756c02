#pragma once
// The navigator over a DataSource: a row of small buttons that move through the dataset
// and insert, delete or cancel, each enabled only when the dataset's state allows it.
// Delete asks "Delete record?" (OK/Cancel) first. It never takes a Tab stop.
#include <QWidget>
#include <array>

#include "platform/data/DataSource.h"

class QToolButton;

namespace plat::ui {

class DbNavigator : public QWidget, public plat::data::DataLink {
    Q_OBJECT
public:
    enum Button { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
    static constexpr int kButtonCount = 10;
    using Buttons = unsigned;   // bit (1u << Button)
    static constexpr Buttons kDefaultButtons = (1u << nbFirst) | (1u << nbPrior) | (1u << nbNext) |
                                               (1u << nbLast) | (1u << nbInsert) | (1u << nbDelete) |
                                               (1u << nbCancel);

    explicit DbNavigator(QWidget* parent = nullptr);

    void setDataSource(plat::data::DataSource* source);
    plat::data::DataSource* dataSource() const { return linkedSource(); }

    void setVisibleButtons(Buttons buttons);
    // The button widget (hidden ones included), for tests and the window.
    QToolButton* button(Button b) const { return buttons_[b]; }

    // What a press does; errors go to the default error box.
    void btnClick(Button b);

    QSize sizeHint() const override;

    // DataLink
    void dataSetChanged() override;
    void scrolled() override;
    void stateChanged() override;
    void recordChanged(plat::data::Field* field) override;
    void dataSetReplaced() override;

private:
    void updateButtons();
    void doClick(Button b);

    Buttons visible_ = kDefaultButtons;
    std::array<QToolButton*, kButtonCount> buttons_{};
};

} // namespace plat::ui
