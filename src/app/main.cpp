// Start-up: the application object, its title, the main window, the message loop.
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QTimer>
#include <exception>

#include "app/FirebirdLock.h"
#include "app/MemoryPrivacy.h"
#include "app/TerminationSignals.h"
#include "config/Settings.h"
#include "db/Tarnix.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBoxesQt.h"
#include "posting/Tfquellar.h"

namespace {

// What a terminate or interrupt signal does: what the window's close box does, once the
// program can take it. A box or a list that is open is dismissed first, as Esc would
// dismiss it; the window closes when the handler that showed the box has returned, so
// that it never closes under a handler still at work.
void closeOnSignal(pos::posting::Tfquellar* const& window)
{
    plat::ui::closeDroppedDownLists();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        QObject::connect(modal, &QObject::destroyed, qApp,
                         [&window] { QTimer::singleShot(0, qApp, [&window] { closeOnSignal(window); }); });
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (window && !window->close())
        QCoreApplication::exit(0);   // a close handler that failed must not keep the program alive
    // Before the window exists the signal is taken up once the message loop runs.
    if (!window)
        QTimer::singleShot(0, qApp, [&window] { closeOnSignal(window); });
}

} // namespace

int main(int argc, char** argv)
{
    // Before the settings' password or a typed one is anywhere in memory.
    pos::app::keepMemoryPrivate();
    // Before any thread exists, the database library's included: see TerminationSignals.
    pos::app::TerminationSignals::blockInEveryThread();
    QApplication app(argc, argv);
    pos::posting::Tfquellar* window = nullptr;
    pos::app::TerminationSignals termination([&window] { closeOnSignal(window); });
    // The title names the program and captions every message box, the creation
    // handler's included, so it is set before any window exists.
    QApplication::setApplicationName(QStringLiteral("contabilizar-pos"));
    plat::ui::setApplicationTitle(QStringLiteral("Contabilización ventas POS"));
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
        // The connection keeps its parameters in Windows-1252; this is where they enter it.
        using plat::text::Cp1252;
        presets = {Cp1252::fromQString(settings.database), Cp1252::fromQString(settings.userName),
                   Cp1252::fromQString(settings.password)};
    });

    // The main window; its construction ends with the creation handler inside the guard.
    pos::posting::Tfquellar fquellar(nullptr, presets);
    window = &fquellar;
    fquellar.showAtStart();

    // Closing the main window ends the loop; the window and everything it owns are
    // destroyed as main returns, and nothing is written.
    const int rc = app.exec();
    window = nullptr;
    plat::ui::setMessageBoxes(nullptr);
    return rc;
}
