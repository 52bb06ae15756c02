// Start-up to the first painted main window: the application object, the window's
// construction (layout, data components, creation handler with the registry lookup and
// a server list), the first show and the first paint. Offscreen by default; run it under
// xvfb-run with QT_QPA_PLATFORM=xcb for the real X11 path. Targets: under 0.5 s, under 80 MiB.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/ui/RecordingMessageBoxes.h"
#include "posting/Tfquellar.h"

namespace {

class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Seconds from the window's construction to its first paint.
double constructShowPaint()
{
    QElapsedTimer t;
    t.start();
    pos::posting::Tfquellar w;
    FirstPaint probe;
    w.installEventFilter(&probe);
    w.showAtStart();
    while (!probe.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return t.nsecsElapsed() / 1e9;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    const auto processStart = std::chrono::steady_clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // An installation with a registry hive and a server list of a few entries.
    QTemporaryDir dir;
    const QString hive = dir.filePath("HKLM.reg");
    if (!writeFile(hive, "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n\"Directorio\"=\"" +
                             QFile::encodeName(dir.path()) + "\"\r\n") ||
        !writeFile(dir.filePath("SERVIDORES.cfg"), "localhost\r\n192.168.0.2:\r\n/srv/firebird\r\n")) {
        std::fprintf(stderr, "startup: cannot write the test installation\n");
        return 1;
    }
    qputenv("CONTABILIZAR_POS_HKLM", QFile::encodeName(hive));

    QApplication app(argc, argv);
    plat::ui::setApplicationTitle(QStringLiteral("Contabilización ventas POS"));
    plat::ui::RecordingMessageBoxes boxes;

    const double firstWindow = constructShowPaint();
    const double sinceStart =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();

    std::vector<double> warm;
    for (int i = 0; i < 20; ++i)
        warm.push_back(constructShowPaint());
    std::sort(warm.begin(), warm.end());

    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double peakMiB = ru.ru_maxrss / 1024.0;

    std::printf("platform: %s\n", qPrintable(QApplication::platformName()));
    std::printf("process start to first painted window: %.3f s (target < 0.5 s)\n", sinceStart);
    std::printf("first window, construct + show + paint: %.3f s\n", firstWindow);
    std::printf("later windows, median of %zu: %.4f s, worst %.4f s\n", warm.size(), warm[warm.size() / 2],
                warm.back());
    std::printf("peak memory (ru_maxrss): %.1f MiB (target < 80 MiB)\n", peakMiB);
    if (!boxes.empty())
        std::printf("note: a box was shown: %s\n", qPrintable(boxes.lastText()));
    return (sinceStart < 0.5 && peakMiB < 80) ? 0 : 2;
}
