// The main window over 10 MB server lists: from the program's start to the first painted
// window, and the process's peak memory beside the same window over an empty list. Each
// list runs in a process of its own (this program started again with --child), so that
// one list's memory is not counted in another's peak. Also shows how long the picker's
// list takes to drop down (no target: the window's start is what the operator waits for).
// Targets, for any of the lists: under 1 s, and under 100 MiB more than the empty list.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/RecordingMessageBoxes.h"
#include "posting/Tfquellar.h"

namespace {

constexpr double kTargetSeconds = 1.0;
constexpr double kTargetExtraMiB = 100.0;
constexpr std::size_t kListBytes = 10'000'000;

class Painted : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

void waitForPaint(Painted& p)
{
    while (!p.seen)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double peakMiB()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

// The child: the window as the program builds it, over the installation in `dir`. It
// says "painted" the moment the window is first painted, so that the parent times the
// whole start, then what the window holds and how long the list takes to drop down.
int runChild(const char* dir)
{
    const QString hive = QString::fromLocal8Bit(dir) + QStringLiteral("/HKLM.reg");
    qputenv("CONTABILIZAR_POS_HKLM", QFile::encodeName(hive));
    qputenv("CONTABILIZAR_POS_CONFIG", QByteArray(dir) + "/none.ini");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray runtime = QByteArray(dir) + "/runtime";
    mkdir(runtime.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", runtime);
    int argc = 1;
    char arg0[] = "bench_server_list_window";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    plat::ui::setApplicationTitle(QStringLiteral("Contabilización ventas POS"));
    postest::RecordingMessageBoxes boxes;

    QElapsedTimer t;
    t.start();
    pos::posting::Tfquellar w;
    Painted painted;
    w.installEventFilter(&painted);
    w.showAtStart();
    waitForPaint(painted);
    std::printf("painted %.4f\n", t.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    const double peakAtWindow = peakMiB();

    auto* servidor = w.findChild<QComboBox*>(QStringLiteral("Servidor"));
    const int count = servidor ? servidor->count() : -1;
    const QString first = count > 0 ? servidor->itemText(0) : QString();
    const QString last = count > 0 ? servidor->itemText(count - 1) : QString();
    std::printf("window %d %.1f\n", count, peakAtWindow);
    std::printf("first %s\nlast %s\n", first.toUtf8().constData(), last.toUtf8().constData());
    if (!boxes.empty())
        std::printf("box %s\n", qPrintable(boxes.lastText()));
    std::fflush(stdout);

    // A list that takes minutes to drop down is cut short: its figure stays unknown.
    alarm(120);
    if (servidor && count > 0) {
        QElapsedTimer drop;
        drop.start();
        Painted listPainted;
        servidor->view()->viewport()->installEventFilter(&listPainted);
        servidor->showPopup();
        waitForPaint(listPainted);
        std::printf("dropped %.4f %.1f\n", drop.nsecsElapsed() / 1e9, peakMiB());
        servidor->hidePopup();
        // A letter typed in the closed picker looks for the next entry starting with it,
        // through the whole list when none does.
        QElapsedTimer typed;
        typed.start();
        QTest::keyClick(servidor, Qt::Key_Q);
        std::printf("typed %.4f\n", typed.nsecsElapsed() / 1e9);
    }
    return 0;
}

struct List {
    const char* name;
    std::string bytes;
    int entries;          // as the line rules give them
    std::string first, last;
};

// 10 MB of one line repeated; the entries a reader must give.
List repeated(const char* name, const std::string& line, const std::string& entry)
{
    List l{name, {}, 0, entry, entry};
    l.bytes.reserve(kListBytes + line.size());
    while (l.bytes.size() + line.size() <= kListBytes) {
        l.bytes += line;
        ++l.entries;
    }
    return l;
}

List ordinary()
{
    List l{"10 MB of ordinary entries", {}, 0, {}, {}};
    for (unsigned i = 0; l.bytes.size() < kListBytes; ++i) {
        const std::string entry = "srv" + std::to_string(i) + "/3050:/datos";
        l.bytes += entry + (i % 3 ? "\r\n" : "\n");
        if (i == 0)
            l.first = entry;
        l.last = entry;
        ++l.entries;
    }
    return l;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

struct Figures {
    bool ran = false;
    double toPaint = 0;       // the parent's clock: fork to "painted"
    double inWindow = 0;      // the child's: construction to first paint
    int count = -1;
    double peak = 0, dropped = -1, peakAfterDrop = 0, typed = -1;
    std::string first, last, box;
};

Figures runList(const char* self, const std::string& dir)
{
    Figures f;
    int out[2];
    if (pipe(out) != 0)
        return f;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string errors = dir + "/stderr.txt";
        if (FILE* e = std::fopen(errors.c_str(), "a")) {
            dup2(fileno(e), STDERR_FILENO);
            std::fclose(e);
        }
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self, self, "--child", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::FILE* in = fdopen(out[0], "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        line[std::strcspn(line, "\n")] = 0;
        if (std::sscanf(line, "painted %lf", &f.inWindow) == 1)
            f.toPaint = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        else if (std::sscanf(line, "window %d %lf", &f.count, &f.peak) == 2)
            f.ran = true;
        else if (std::sscanf(line, "dropped %lf %lf", &f.dropped, &f.peakAfterDrop) == 2)
            continue;
        else if (std::sscanf(line, "typed %lf", &f.typed) == 1)
            continue;
        else if (!std::strncmp(line, "first ", 6))
            f.first = line + 6;
        else if (!std::strncmp(line, "last ", 5))
            f.last = line + 5;
        else if (!std::strncmp(line, "box ", 4))
            f.box = line + 4;
    }
    if (in)
        std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    (void)status;   // a drop-down cut short by its alarm leaves the window's figures standing
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);

    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    if (!writeFile(root + "/HKLM.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                                       "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n\"Directorio\"=\"" +
                                           root + "\"\r\n")) {
        std::fprintf(stderr, "server_list_window: cannot write the installation\n");
        return 1;
    }

    std::vector<List> lists;
    lists.push_back({"empty list", "", 0, "", ""});
    lists.push_back(repeated("10 MB of LF", "\n", ""));
    lists.push_back(repeated("10 MB of CR LF", "\r\n", ""));
    lists.push_back(ordinary());
    lists.push_back(repeated("10 MB of 300-byte lines", std::string(300, 's') + "\r\n", std::string(255, 's')));

    bool ok = true;
    double emptyPeak = 0;
    std::printf("%-26s %10s %9s %9s %10s %9s %10s %10s %9s\n", "list", "entries", "start s", "window s", "peak MiB",
                "+empty", "drop s", "drop MiB", "key s");
    for (const List& l : lists) {
        if (!writeFile(root + "/SERVIDORES.cfg", l.bytes)) {
            std::fprintf(stderr, "server_list_window: cannot write the list\n");
            return 1;
        }
        const Figures f = runList("/proc/self/exe", root);
        if (!f.ran) {
            std::printf("%-26s the window did not come up\n", l.name);
            ok = false;
            continue;
        }
        if (l.bytes.empty())
            emptyPeak = f.peak;
        const double extra = f.peak - emptyPeak;
        const bool same = f.count == l.entries && f.first == l.first && f.last == l.last && f.box.empty();
        const auto figure = [&f](double value, const char* format) {
            char text[32] = "-";
            if (value >= 0)
                std::snprintf(text, sizeof text, format, value);
            else if (f.count > 0)
                std::snprintf(text, sizeof text, "cut short");
            return std::string(text);
        };
        std::printf("%-26s %10d %9.3f %9.3f %10.1f %9.1f %10s %10s %9s%s\n", l.name, f.count, f.toPaint, f.inWindow,
                    f.peak, extra, figure(f.dropped, "%.3f").c_str(),
                    figure(f.dropped >= 0 ? f.peakAfterDrop : -1, "%.1f").c_str(), figure(f.typed, "%.3f").c_str(),
                    same ? "" : "  (entries differ from the file's)");
        if (!f.box.empty())
            std::printf("    box: %s\n", f.box.c_str());
        ok = ok && same && f.toPaint < kTargetSeconds && extra < kTargetExtraMiB;
    }
    // What the windows wrote to standard error, each line once.
    if (std::FILE* e = std::fopen((root + "/stderr.txt").c_str(), "r")) {
        std::vector<std::string> seen;
        char text[4096];
        while (std::fgets(text, sizeof text, e))
            if (std::find(seen.begin(), seen.end(), text) == seen.end())
                seen.emplace_back(text);
        std::fclose(e);
        for (const std::string& t : seen)
            std::printf("stderr of the windows: %s", t.c_str());
    }
    std::printf("start: from starting the program to its first painted window (target < %.1f s)\n", kTargetSeconds);
    std::printf("+empty: peak memory (ru_maxrss at the first paint) beyond the empty list's (target < %.0f MiB)\n",
                kTargetExtraMiB);
    std::printf("drop s, drop MiB: the picker's list dropped down and painted, and the peak memory then;\n"
                "key s: a letter typed in the closed picker that no entry starts with (no targets)\n");
    return ok ? 0 : 2;
}
