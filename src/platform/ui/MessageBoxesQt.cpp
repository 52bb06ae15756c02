#include "platform/ui/MessageBoxesQt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace plat::ui {

namespace {

// The tool's texts break lines with a lone CR, as Windows message boxes read them; Qt's
// box breaks only at a line feed.
QString boxText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Shows a modal box over the whole application, centred on the screen, and returns the
// button pressed.
QMessageBox::StandardButton run(QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                QMessageBox::StandardButton escapeButton)
{
    QMessageBox box;
    box.setWindowTitle(applicationTitle());
    box.setIcon(icon);
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(text));
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    box.setWindowModality(Qt::ApplicationModal);
    box.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = box.frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        box.move(r.topLeft());
    }
    // The keys go back to the window that had them. A window manager does that by itself;
    // without one nobody does, and the application is left with no active window, whose
    // controls are then not told when the focus moves, until a click.
    const QPointer<QWidget> active = QApplication::activeWindow();
    box.exec();
    if (active && active->isVisible())
        active->activateWindow();
    auto* clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : escapeButton;
}

} // namespace

void MessageBoxesQt::showMessage(const QString& text)
{
    run(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxesQt::showError(const QString& text)
{
    run(QMessageBox::Critical, withFullStop(text), QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxesQt::confirm(const QString& text)
{
    return run(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
               QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace plat::ui
