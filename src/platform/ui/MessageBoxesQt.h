#pragma once
// The real message boxes: application modal, centred on the screen, titled with the
// application's display name.
#include <QString>
#include <string>

#include "platform/ui/MessageBox.h"

namespace plat::ui {

class MessageBoxesQt : public MessageBoxes {
public:
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;
    bool confirm(const std::string& text) override;
};

// A message text from Windows-1252 bytes as the box shows it: a lone CR is a line break.
QString boxText(const std::string& text);

} // namespace plat::ui
