#pragma once
// The real message boxes: application modal, centred on the screen, titled with the
// application title.
#include "platform/ui/MessageBox.h"

namespace plat::ui {

class MessageBoxesQt : public MessageBoxes {
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool confirm(const QString& text) override;
};

} // namespace plat::ui
