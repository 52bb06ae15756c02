#pragma once
// Every box that the tool shows goes through this interface: the program shows real
// modal boxes, the tests install a recorder that keeps the texts and answers in advance.
// Texts are screen text; what comes from the database side is decoded where it is
// handed over, never here.
#include <QString>

namespace plat::ui {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // The plain message box: application title, no icon, one OK button.
    virtual void showMessage(const QString& text) = 0;
    // The default error box: application title, error icon, OK; the full-stop rule applied.
    virtual void showError(const QString& text) = 0;
    // A confirmation with OK and Cancel; true on OK.
    virtual bool confirm(const QString& text) = 0;
};

// The default error box's full-stop rule: a "." is appended when the last character's
// code is above that of "." (46); so a text ending in ".", ")", a quote or a blank stays
// as it is, and an empty text stays empty.
QString withFullStop(const QString& text);

// The application title, the caption of every box. Kept apart from Qt's display name,
// which the X11 platform would append to every window title.
void setApplicationTitle(const QString& title);
const QString& applicationTitle();

// The boxes in force; never null once the program or a test has installed one.
MessageBoxes& messageBoxes();
void setMessageBoxes(MessageBoxes* boxes);   // not owned

} // namespace plat::ui
