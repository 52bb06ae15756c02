// The program's memory with the rates editor over an AJUSTE_CIERRE of 100,000 rows: the
// real main window (offscreen by default; under xvfb-run with QT_QPA_PLATFORM=xcb for
// X11), logged in to a company on the embedded engine, then F5 on a day of 100 rows
// (the whole table read, filtered to the day, the editor shown and painted), then F5
// again (saved and closed). Resident and peak resident memory of the whole process,
// engine included, after each step. Target: peak under 64 MiB.
//
//   bench_rates_memory [rows]
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/RecordingMessageBoxes.h"
#include "posting/Tfquellar.h"
#include "posting/WindowControls.h"

#include "IsqlClock.h"
#include "support/CompanyDb.h"

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CONTABILIZAR_POS_HKLM", "/nonexistent/HKLM.reg");
    qputenv("CONTABILIZAR_POS_CONFIG", "/nonexistent/contabilizar-pos.ini");

    postest::CompanyDb db;
    bench::fillAdjustmentRows(db, rows);

    QApplication app(argc, argv);
    plat::ui::RecordingMessageBoxes boxes;
    pos::posting::Tfquellar w;
    const postest::WindowControls ui(w);
    w.showAtStart();
    QApplication::processEvents();
    report("window shown", memoryNow());

    ui.Servidor->clear();
    ui.Servidor->addItem(QString::fromStdString(db.serverEntry()));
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
    report("after login", memoryNow());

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
    if (!boxes.empty())
        std::printf("note: a box was shown: %s\n", qPrintable(boxes.lastText()));

    std::printf("platform: %s; %d adjustment rows\n", qPrintable(QApplication::platformName()), rows);
    std::printf("peak memory %.1f MiB (target < 64 MiB): %s\n", afterSave.peakMiB,
                afterSave.peakMiB < 64 ? "met" : "NOT met");
    return afterSave.peakMiB < 64 ? 0 : 2;
}
