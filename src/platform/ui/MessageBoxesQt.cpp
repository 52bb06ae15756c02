#include "platform/ui/MessageBoxesQt.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/text/Text.h"

namespace plat::ui {

QString boxText(const std::string& text)
{
    QString s = plat::text::fromCp1252(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {

// Shows a modal box over the whole application, centred on the screen, and returns the
// button pressed.
QMessageBox::StandardButton run(QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                QMessageBox::StandardButton escapeButton)
{
    QMessageBox box;
    box.setWindowTitle(plat::text::fromCp1252(applicationTitle()));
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
    box.exec();
    auto* clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : escapeButton;
}

} // namespace

void MessageBoxesQt::showMessage(const std::string& text)
{
    run(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxesQt::showError(const std::string& text)
{
    run(QMessageBox::Critical, plat::text::withFullStop(text), QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxesQt::confirm(const std::string& text)
{
    return run(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
               QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace plat::ui
