// Start-up: the application object, its title, the main window, the message loop.
#include <QApplication>
#include <QIcon>
#include <exception>

#include "app/FirebirdLock.h"
#include "config/Settings.h"
#include "db/Tarnix.h"
#include "platform/text/Text.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBoxesQt.h"
#include "posting/Tfquellar.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The title names the program and captions every message box, the creation
    // handler's included, so it is set before any window exists.
    QApplication::setApplicationName(QStringLiteral("contabilizar-pos"));
    plat::ui::setApplicationTitle("Contabilizaci\xF3n ventas POS");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/mainicon.png")));

    // Before the client library is loaded, which happens at the first connection.
    pos::app::useOwnFirebirdLockFolder();

    plat::ui::MessageBoxesQt boxes;
    plat::ui::setMessageBoxes(&boxes);

    // A settings file that is refused is reported; the program goes on with empty presets
    // and the locale's date format.
    pos::db::TarnixPresets presets;
    plat::ui::guarded([&] {
        const pos::config::Settings settings = pos::config::Settings::load();
        plat::text::setShortDateFormatOverride(settings.shortDateFormat);
        presets = {settings.database, settings.userName, settings.password};
    });

    // The main window; its construction ends with the creation handler inside the guard.
    pos::posting::Tfquellar fquellar(nullptr, presets);
    fquellar.showAtStart();

    // Closing the main window ends the loop; the window and everything it owns are
    // destroyed as main returns, and nothing is written.
    const int rc = app.exec();
    plat::ui::setMessageBoxes(nullptr);
    return rc;
}
