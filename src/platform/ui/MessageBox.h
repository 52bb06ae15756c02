#pragma once
// Every box that the tool shows goes through this interface: the program shows real
// modal boxes, the tests install a recorder that keeps the texts and answers in advance.
// Texts are Windows-1252 bytes, as the rest of the tool keeps them.
#include <string>

namespace plat::ui {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // The plain message box: application title, no icon, one OK button.
    virtual void showMessage(const std::string& text) = 0;
    // The default error box: application title, error icon, OK; the full-stop rule applied.
    virtual void showError(const std::string& text) = 0;
    // A confirmation with OK and Cancel; true on OK.
    virtual bool confirm(const std::string& text) = 0;
};

// The application title, the caption of every box (Windows-1252). Kept apart from Qt's
// display name, which the X11 platform would append to every window title.
void setApplicationTitle(const std::string& title);
const std::string& applicationTitle();

// The boxes in force; never null once the program or a test has installed one.
MessageBoxes& messageBoxes();
void setMessageBoxes(MessageBoxes* boxes);   // not owned

} // namespace plat::ui
