// The program's memory with the rates editor over an AJUSTE_CIERRE of 100,000 rows: the
// real main window (offscreen by default; under xvfb-run with QT_QPA_PLATFORM=xcb for
// X11), logged in to a company on the embedded engine, then F5 on a day of 100 rows
// (the whole table read, filtered to the day, the editor shown and painted), then F5
// again (saved and closed). Resident and peak resident memory of the whole process,
// engine included, after each step.
//
// Target: F5 adds at most 120 bytes a row to the peak (12 MiB over 100,000 rows; never
// less than 12 MiB, so that a small table is not held to the engine's own growth).
// Beside it, the floor: what the same read adds to a process that only attaches and keeps
// the rows in a plain vector (FloorReader.h), measured in a child process of its own,
// since a peak never comes down.
//
//   bench_rates_memory [rows]
#include <sys/wait.h>
#include <unistd.h>

#include <QStringListModel>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/RecordingMessageBoxes.h"
#include "posting/Tfquellar.h"
#include "posting/WindowControls.h"

#include "FloorReader.h"
#include "IsqlClock.h"
#include "support/CompanyDb.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// VmRSS and VmHWM of this process, in MiB.
struct Memory {
    double residentMiB = 0, peakMiB = 0;
};

Memory memoryNow()
{
    Memory m;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            m.residentMiB = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        else if (line.startsWith("VmHWM:"))
            m.peakMiB = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return m;
}

void report(const char* step, const Memory& m)
{
    std::printf("%-44s resident %6.1f MiB   peak %6.1f MiB\n", step, m.residentMiB, m.peakMiB);
}

// A key press and release where the window system would deliver it: the focused control.
void press(pos::posting::Tfquellar& w, Qt::Key key)
{
    QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
    w.repaint();
    QApplication::processEvents();
}

// The child's side: attach, read the table into a vector, print what the read added to
// the peak ("floor <MiB> <rows>").
int floorChild(const char* database, const char* user, const char* password)
{
    bench::FloorReader reader(database, user, password);
    const double before = memoryNow().peakMiB;
    const std::vector<bench::RateRow> rows = reader.read();
    std::printf("floor %.3f %zu\n", memoryNow().peakMiB - before, rows.size());
    return 0;
}

// Runs this program as the floor's child on the database; the MiB it adds, -1 on failure.
double floorAdds(const char* self, const postest::CompanyDb& db)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(self), {QStringLiteral("--floor"), QString::fromStdString(db.path()),
                                           db.user().toQString(), db.password().toQString()});
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    double mib = -1;
    if (p.exitCode() != 0 || std::sscanf(out.constData(), "floor %lf", &mib) != 1)
        std::fprintf(stderr, "the floor's child failed: %s\n", p.readAllStandardError().constData());
    return mib;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--floor") == 0)
        return floorChild(argv[2], argv[3], argv[4]);

    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CONTABILIZAR_POS_HKLM", "/nonexistent/HKLM.reg");
    qputenv("CONTABILIZAR_POS_CONFIG", "/nonexistent/contabilizar-pos.ini");

    postest::CompanyDb db;
    // Written by a child process, so that what the engine takes to write the table never
    // shows in this process's peak.
    if (const pid_t child = fork(); child == 0) {
        bench::fillAdjustmentRows(db, rows);
        _exit(0);
    } else if (int status = 0; child < 0 || waitpid(child, &status, 0) != child || status != 0) {
        std::fprintf(stderr, "the adjustment rows could not be written\n");
        return 1;
    }
    // Before this process opens the file, which the embedded engine then keeps to itself.
    const double floorMiB = floorAdds(argv[0], db);
    if (floorMiB < 0)
        return 1;

    QApplication app(argc, argv);
    postest::RecordingMessageBoxes boxes;
    pos::posting::Tfquellar w;
    const postest::WindowControls ui(w);
    w.showAtStart();
    QApplication::processEvents();
    report("window shown", memoryNow());

    // The picker shows a model of its own, which takes no items added one by one.
    ui.Servidor->setModel(new QStringListModel(QStringList{QString::fromStdString(db.serverEntry())}, ui.Servidor));
    ui.Servidor->setCurrentIndex(0);
    ui.Tusua->setText(db.user().toQString());
    ui.TClave->setText(db.password().toQString());
    ui.Cia->setText(QStringLiteral("01"));
    w.CiaExit();
    w.repaint();
    QApplication::processEvents();
    if (!ui.SpeedButton3->isEnabled()) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(boxes.lastText()));
        return 1;
    }
    const Memory afterLogin = memoryNow();
    report("after login", afterLogin);

    ui.EFecIni->setDate(QDate(2020, 1, 1).addDays(500));
    press(w, Qt::Key_F5);
    if (!ui.AdvPanel1->isVisible()) {
        std::fprintf(stderr, "F5 did not open the editor: %s\n", qPrintable(boxes.lastText()));
        return 1;
    }
    const Memory afterOpen = memoryNow();
    report(("after F5 (" + std::to_string(w.data().CAjuste.recordCount()) + " rows of the day shown)").c_str(), afterOpen);

    press(w, Qt::Key_F5);
    const Memory afterSave = memoryNow();
    report("after F5 again (saved, editor closed)", afterSave);
    // The registry key is missing on purpose (its box is the only one expected).
    if (boxes.texts().size() > 1)
        std::printf("note: a box was shown: %s\n", qPrintable(boxes.lastText()));

    const double adds = afterSave.peakMiB - afterLogin.peakMiB;
    const double targetMiB = std::max(12.0, 120.0 * rows / kMiB);
    const bool met = adds <= targetMiB;
    std::printf("platform: %s; %d adjustment rows\n", qPrintable(QApplication::platformName()), rows);
    std::printf("F5 adds to the peak: %.1f MiB, %.0f bytes a row (target <= %.1f MiB) %s\n", adds, adds * kMiB / rows,
                targetMiB, met ? "met" : "NOT met");
    std::printf("floor (attach, then the rows into a plain vector) adds: %.1f MiB, %.0f bytes a row; "
                "F5 / floor %.2f\n",
                floorMiB, floorMiB * kMiB / rows, adds / std::max(0.1, floorMiB));
    std::printf("peak of the whole program: %.1f MiB\n", afterSave.peakMiB);
    return met ? 0 : 2;
}
