// The main window as it stands just after start-up, built from the real layout with a
// registry hive and a server list of the test's own.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/text/Text.h"
#include "support/RecordingMessageBoxes.h"
#include "support/QStringPrinting.h"
#include "posting/Tfquellar.h"
#include "posting/WindowControls.h"

namespace {

using pos::posting::Tfquellar;
using postest::WindowControls;

std::string utf8(const QString& s)
{
    return s.toStdString();
}

// Which of the picker's entries differs from what the list should give, if any.
std::string firstDifference(const QComboBox& picker, int count, const std::function<QString(int)>& entry)
{
    if (picker.count() != count)
        return "the picker holds " + std::to_string(picker.count()) + " entries, not " + std::to_string(count);
    if (picker.currentIndex() != 0)
        return "entry " + std::to_string(picker.currentIndex()) + " is chosen, not the first";
    for (int i = 0; i < count; ++i)
        if (picker.itemText(i) != entry(i))
            return "entry " + std::to_string(i) + " reads \"" + picker.itemText(i).toStdString() + "\"";
    return {};
}

class WindowStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        hive_ = dir_.filePath("HKLM.reg");
        qputenv("CONTABILIZAR_POS_HKLM", QFile::encodeName(hive_));
    }
    void TearDown() override
    {
        window_.reset();
        qunsetenv("CONTABILIZAR_POS_HKLM");
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The suite's key; `values` are the .reg lines under it (none: the key alone).
    void writeHive(const QByteArray& values, bool withKey = true)
    {
        QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n";
        text += withKey ? "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n"
                        : "[HKEY_LOCAL_MACHINE\\Software\\Otra]\r\n";
        writeFile(hive_, text + values);
    }
    // The installation directory is the temp dir, holding this server list.
    void installWithServers(const QByteArray& serverFile)
    {
        writeHive("\"Directorio\"=\"" + QFile::encodeName(dir_.path()) + "\"\r\n");
        writeFile(dir_.filePath("SERVIDORES.cfg"), serverFile);
    }
    Tfquellar& create()
    {
        window_ = std::make_unique<Tfquellar>();
        return *window_;
    }
    Tfquellar& createAndShow()
    {
        Tfquellar& w = create();
        w.showAtStart();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // In a process of its own (a death test's): a window over an empty list, then the
    // memory limit 100 MiB above what the process holds, then the window over `list`.
    // Exits 0 when the picker holds the expected entries, the first chosen, and no box
    // came up; otherwise says what differs and exits 1.
    [[noreturn]] void comeUpWithinTheLimit(const QByteArray& list, int count, const std::function<QString(int)>& entry)
    {
        installWithServers("");
        createAndShow();
        window_.reset();
        QApplication::processEvents();
        std::ifstream status("/proc/self/status");
        rlim_t data = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmData:", 0) == 0)
                data = std::stoull(line.substr(7)) * 1024;
        const rlimit limit{data + (rlim_t(100) << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_DATA, &limit);

        installWithServers(list);
        createAndShow();
        const std::string difference = firstDifference(*WindowControls(*window_).Servidor, count, entry);
        std::fprintf(stderr, "%s\n%s\n", difference.c_str(), qPrintable(boxes_.lastText()));
        std::exit(difference.empty() && boxes_.empty() ? 0 : 1);
    }

    QTemporaryDir dir_;
    QString hive_;
    postest::RecordingMessageBoxes boxes_;
    std::unique_ptr<Tfquellar> window_;
};

TEST_F(WindowStart, EveryControlStartsAsLaidOut)
{
    installWithServers("srv-uno\r\nsrv-dos\r\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    EXPECT_TRUE(boxes_.empty()) << boxes_.lastText();

    struct Row {
        QWidget* widget;
        bool visible;
        bool enabled;
        QRect geometry;   // null: not checked
        const char* text; // nullptr: not checked
    };
    const QString noText;
    const Row rows[] = {
        {ui.Panel2, true, true, QRect(0, 0, 358, 57), nullptr},
        {ui.GroupBox1, true, true, QRect(0, 57, 358, 105), nullptr},
        {ui.GroupBox2, true, true, QRect(0, 162, 358, 74), nullptr},
        {ui.Panel3, true, true, QRect(0, 236, 358, 83), nullptr},
        {ui.Panel1, true, true, QRect(0, 319, 358, 52), nullptr},
        {ui.Panel5, false, true, QRect(8, 204, 337, 41), nullptr},
        {ui.AdvPanel1, false, true, QRect(24, 104, 305, 161), nullptr},
        {ui.Label2, true, true, QRect(16, 6, 333, 49),
         "Este programa genera la contabilizaci\xC3\xB3n de las ventas diarias de un punto de venta "
         "registradas con el NIT del cliente de contado y con el prefijo y punto de venta especificados."},
        {ui.Label5, true, true, {}, "Servidor : "},
        {ui.Label8, true, true, {}, "Usuario : "},
        {ui.Label9, true, true, {}, "Clave : "},
        {ui.Label6, true, true, {}, "Compa\xC3\xB1\xC3\xAD" "a:"},
        {ui.Label4, true, true, {}, "Fecha:"},
        {ui.Label7, true, true, {}, "Punto:"},
        {ui.Servidor, true, true, QRect(76, 8, 120, 21), "srv-uno"},
        {ui.Tusua, true, true, QRect(76, 32, 97, 21), ""},
        {ui.TClave, true, true, QRect(76, 56, 97, 21), ""},
        {ui.Cia, true, true, QRect(76, 80, 45, 21), ""},
        {ui.EFecIni, true, false, QRect(48, 16, 89, 21), "20/01/2003"},
        {ui.Pto, true, true, QRect(198, 16, 145, 21), ""},
        {ui.DBGridEh1, true, false, QRect(1, 1, 356, 81), nullptr},
        {ui.SpeedButton3, true, false, QRect(61, 1, 65, 50), "F2: Ejecutar"},
        {ui.SpeedButton2, true, true, QRect(237, 1, 65, 50), "Esc: Cancelar"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.widget->objectName().toStdString());
        EXPECT_EQ(r.widget->isVisible(), r.visible);
        EXPECT_EQ(r.widget->isEnabled(), r.enabled);
        if (!r.geometry.isNull()) {
            EXPECT_EQ(r.widget->geometry(), r.geometry);
        }
        if (r.text == nullptr)
            continue;
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(r.widget))
            shown = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(r.widget))
            shown = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(r.widget))
            shown = c->currentText();
        else if (auto* d = qobject_cast<QDateEdit*>(r.widget))
            shown = d->text();
        else if (auto* b = qobject_cast<QToolButton*>(r.widget))
            shown = b->text();
        EXPECT_EQ(utf8(shown), r.text);
    }

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Contabilizar ventas de contado"));
    EXPECT_EQ(w.size(), QSize(358, 371));
    EXPECT_EQ(ui.GroupBox1->title(), QStringLiteral("Origen:"));
    EXPECT_EQ(utf8(ui.GroupBox2->title()), "Par\xC3\xA1metros ");
    EXPECT_EQ(ui.Panel5->caption(), QStringLiteral("Generando informe. espere un momento..."));
    EXPECT_EQ(ui.AdvPanel1->caption(), QStringLiteral("Tarifas"));

    // The server picker: the file's entries in order, the first selected, no typing.
    EXPECT_EQ(w.serverList().toStringList(), (QStringList{"srv-uno", "srv-dos"}));
    ASSERT_EQ(ui.Servidor->count(), 2);
    EXPECT_EQ(ui.Servidor->itemText(1), QStringLiteral("srv-dos"));
    EXPECT_EQ(ui.Servidor->currentIndex(), 0);
    EXPECT_FALSE(ui.Servidor->isEditable());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.Servidor));

    EXPECT_EQ(ui.EFecIni->date(), QDate(2003, 1, 20));
    EXPECT_TRUE(ui.EFecIni->calendarPopup());
    EXPECT_EQ(ui.Pto->count(), 0);
    EXPECT_EQ(ui.DBGridEh1->model()->rowCount(), 0);

    // Centred on the desktop.
    QRect desktop;
    for (QScreen* s : QGuiApplication::screens())
        desktop = desktop.united(s->virtualGeometry());
    const QRect frame = w.frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - desktop.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - desktop.center().y()), 1);
}

TEST_F(WindowStart, GridsNavigatorButtonsAndPasswordAreSetUp)
{
    installWithServers("srv\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);

    auto titles = [](QAbstractItemView* grid) {
        std::vector<std::string> out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out.push_back(utf8(grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
        return out;
    };
    EXPECT_EQ(titles(ui.DBGridEh1), (std::vector<std::string>{"Descripci\xC3\xB3n", "Valor", "INTERFAZ"}));
    EXPECT_EQ(titles(ui.DBGridEh2), (std::vector<std::string>{"F.Desde", "F.Hasta", "Porc", "Factor"}));
    EXPECT_TRUE(ui.DBGridEh1->readOnly());
    EXPECT_TRUE(ui.DBGridEh1->autoFitColumns());
    EXPECT_TRUE(ui.DBGridEh1->flat());
    EXPECT_FALSE(ui.DBGridEh2->readOnly());
    EXPECT_FALSE(ui.DBGridEh2->autoFitColumns());
    EXPECT_FALSE(ui.DBGridEh2->flat());
    EXPECT_TRUE(ui.DBGridEh2->enterAsTab());
    EXPECT_EQ(ui.DBGridEh1->dataSource(), &w.data().DError);
    EXPECT_EQ(ui.DBGridEh2->dataSource(), &w.data().DAjuste);
    EXPECT_EQ(ui.DBNavigator1->dataSource(), &w.data().DAjuste);
    EXPECT_EQ(ui.Pto->listSource(), &w.data().DPuntos);
    EXPECT_EQ(ui.Pto->keyField(), "PTVT_ID");
    EXPECT_EQ(ui.Pto->listField(), "PTVT_NOM");

    // Exactly seven navigator buttons: first, prior, next, last, insert, delete, cancel.
    using N = plat::ui::DbNavigator;
    std::vector<int> shown;
    for (int b = 0; b < N::kButtonCount; ++b)
        if (!ui.DBNavigator1->button(static_cast<N::Button>(b))->isHidden())
            shown.push_back(b);
    EXPECT_EQ(shown, (std::vector<int>{N::nbFirst, N::nbPrior, N::nbNext, N::nbLast, N::nbInsert,
                                       N::nbDelete, N::nbCancel}));
    EXPECT_EQ(ui.DBNavigator1->height(), 18);

    // The speed buttons never take the focus, even when clicked.
    for (plat::ui::SpeedButton* b : {ui.SpeedButton3, ui.SpeedButton2}) {
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(b->iconSize(), QSize(46, 32));
    }

    // The password edit shows one "*" per character and holds what was typed.
    ui.TClave->setFocus();
    QTest::keyClicks(ui.TClave, QStringLiteral("s3creto"));
    EXPECT_EQ(ui.TClave->text(), QStringLiteral("s3creto"));
    EXPECT_EQ(ui.TClave->displayText(), QStringLiteral("*******"));
}

TEST_F(WindowStart, TabRunsOverTheEnabledControlsBeforeAnyConnection)
{
    installWithServers("srv\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.Servidor));

    const std::vector<QWidget*> expected{ui.Tusua, ui.TClave, ui.Cia, ui.Pto, ui.Servidor};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "expected " << next->objectName().toStdString() << ", focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }
    EXPECT_TRUE(boxes_.empty()) << boxes_.lastText();
}

TEST_F(WindowStart, ResizingStretchesTheAlignedPanelsOnly)
{
    installWithServers("srv\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    QWidget* fixed[] = {ui.Panel5, ui.AdvPanel1, ui.SpeedButton3, ui.SpeedButton2, ui.Servidor, ui.Cia, ui.EFecIni, ui.Pto};
    std::vector<QRect> before;
    for (QWidget* f : fixed)
        before.push_back(f->geometry());

    w.resize(600, 500);
    QTRY_COMPARE(ui.Panel2->width(), 600);
    for (QWidget* p : {static_cast<QWidget*>(ui.Panel2), static_cast<QWidget*>(ui.GroupBox1),
                       static_cast<QWidget*>(ui.GroupBox2), static_cast<QWidget*>(ui.Panel3),
                       static_cast<QWidget*>(ui.Panel1)})
        EXPECT_EQ(p->width(), 600) << p->objectName().toStdString();
    EXPECT_EQ(ui.Panel2->height(), 57);
    EXPECT_EQ(ui.GroupBox1->height(), 105);
    EXPECT_EQ(ui.GroupBox2->height(), 74 + 129);
    EXPECT_EQ(ui.Panel3->height(), 83);
    EXPECT_EQ(ui.Panel1->height(), 52);
    EXPECT_EQ(ui.Panel1->geometry().bottom(), 499);
    EXPECT_EQ(ui.DBGridEh1->width(), 598);
    for (size_t i = 0; i < std::size(fixed); ++i)
        EXPECT_EQ(fixed[i]->geometry(), before[i]) << fixed[i]->objectName().toStdString();
}

TEST_F(WindowStart, EditorPanelLiesAboveTheMessagePanelWhichCoversTheFrame)
{
    installWithServers("srv\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    auto inside = [](QWidget* child, QWidget* panel) { return child == panel || panel->isAncestorOf(child); };

    ui.Panel5->show();
    // Over GroupBox2 and Panel3 the message panel is what shows.
    EXPECT_TRUE(inside(w.childAt(12, 210), ui.Panel5));
    EXPECT_TRUE(inside(w.childAt(12, 240), ui.Panel5));

    ui.AdvPanel1->show();
    EXPECT_TRUE(inside(w.childAt(100, 220), ui.AdvPanel1));
    EXPECT_TRUE(inside(w.childAt(12, 220), ui.Panel5));
    // Over the connection group as well.
    EXPECT_TRUE(inside(w.childAt(100, 120), ui.AdvPanel1));
}

TEST_F(WindowStart, MissingRegistryKeyIsToldBeforeTheWindowShows)
{
    writeHive("", /*withKey=*/false);
    Tfquellar& w = create();
    const WindowControls ui(w);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].kind, postest::RecordingMessageBoxes::Kind::Message);
    // The same characters as the suite's text, its "ó" included.
    EXPECT_EQ(boxes_.boxes()[0].text,
              u"No se encontr\u00F3 la Clave HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018\\Directorio"_qs);
    // The list is then looked for at the root, where the test machine has none.
    if (!QFile::exists(QStringLiteral("/SERVIDORES.cfg"))) {
        EXPECT_EQ(ui.Servidor->count(), 0);
    }
}

TEST_F(WindowStart, DirectoryOfTheWrongTypeShowsTheErrorAndAnEmptyPicker)
{
    writeFile(dir_.filePath("SERVIDORES.cfg"), "srv\r\n");
    writeHive("\"Directorio\"=dword:00000001\r\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    // The text ends in a quote, whose code is below that of ".": the box adds no full stop.
    EXPECT_EQ(boxes_.errors(), QStringList{"Invalid data type for 'Directorio'"});
    EXPECT_TRUE(w.serverList().empty());
    EXPECT_EQ(ui.Servidor->count(), 0);
    EXPECT_EQ(ui.Servidor->currentIndex(), -1);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(WindowStart, EmptyServerListLeavesNothingSelected)
{
    installWithServers("");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ui.Servidor->count(), 0);
    EXPECT_EQ(ui.Servidor->currentIndex(), -1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.Servidor));
}

// Cia's exit runs the connection step only when the focus goes to another control of the
// window; switching to another window is no exit. With the three fields filled the step
// tries a database that does not exist, so its error box tells whether it ran.
TEST_F(WindowStart, LeavingCiaForAnotherWindowIsNoExit)
{
    installWithServers(QFile::encodeName(dir_.path()) + "\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    ui.Tusua->setText(QStringLiteral("SYSDBA"));
    ui.TClave->setText(QStringLiteral("masterkey"));
    ui.Cia->setText(QStringLiteral("nada"));
    ui.Cia->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.Cia));

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(boxes_.empty()) << boxes_.lastText();

    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.Cia));
    EXPECT_TRUE(boxes_.empty()) << boxes_.lastText();

    QTest::keyClick(ui.Cia, Qt::Key_Tab);
    EXPECT_EQ(boxes_.errors().size(), 1u);
}

// Each group box draws its caption on its frame: the top line runs through the caption's
// vertical middle and is broken behind it, the caption starts a few pixels in, and the
// first row of controls, placed from the box's top-left corner, lies inside the frame.
TEST_F(WindowStart, GroupBoxCaptionsSitOnTheirFrameLines)
{
    installWithServers("srv\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    struct Case {
        plat::ui::GroupBox* box;
        std::vector<QWidget*> firstRow;
    };
    for (const Case& c : {Case{ui.GroupBox1, {ui.Servidor}}, Case{ui.GroupBox2, {ui.EFecIni, ui.Pto}}}) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        const QRect caption = c.box->captionRect();
        const QRect frame = c.box->frameRect();
        EXPECT_GE(caption.left(), 4);
        EXPECT_LE(caption.left(), 10);
        EXPECT_EQ(caption.top(), 0);
        EXPECT_LE(std::abs(frame.top() - caption.center().y()), 1);
        EXPECT_EQ(frame.left(), 0);
        EXPECT_EQ(frame.right(), c.box->width() - 1);
        EXPECT_EQ(frame.bottom(), c.box->height() - 1);
        for (QWidget* child : c.firstRow) {
            EXPECT_EQ(child->parentWidget(), c.box);
            EXPECT_GT(child->geometry().top(), frame.top() + 1) << child->objectName().toStdString();
        }

        // As drawn: the line left of the caption and far right of it, nothing above it,
        // the gap just before the text, and the text inside the caption's place.
        const QImage shot = c.box->grab().toImage();
        const QRgb background = c.box->palette().color(QPalette::Window).rgb();
        const QRgb line = shot.pixel(2, frame.top());
        EXPECT_NE(line, background);
        EXPECT_EQ(shot.pixel(c.box->width() - 10, frame.top()), line);
        EXPECT_EQ(shot.pixel(c.box->width() - 10, frame.top() - 1), background);
        EXPECT_EQ(shot.pixel(caption.left(), frame.top()), background);
        int inked = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                inked += shot.pixel(x, y) != background;
        EXPECT_GT(inked, 10);
    }
}

// The server picker has the edits' flat bevel: a square one-pixel border of the edits'
// colour around a plain field. It is still a drop-down list that opens on a click.
TEST_F(WindowStart, ServerPickerIsAFlatDropDownList)
{
    installWithServers("srv-uno\r\ncontabilidad.example.com/3050:/srv/tarnix\r\nsrv-dos\r\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    ui.Tusua->setFocus();
    QApplication::processEvents();
    const QImage picker = ui.Servidor->grab().toImage();
    const QImage edit = ui.TClave->grab().toImage();
    const QRgb border = edit.pixel(0, 0);
    const QRgb field = edit.pixel(2, 2);
    ASSERT_NE(border, field);
    const int width = picker.width(), height = picker.height();
    int offBorder = 0;
    for (int x = 0; x < width; ++x)
        offBorder += (picker.pixel(x, 0) != border) + (picker.pixel(x, height - 1) != border);
    for (int y = 0; y < height; ++y)
        offBorder += (picker.pixel(0, y) != border) + (picker.pixel(width - 1, y) != border);
    EXPECT_EQ(offBorder, 0);
    EXPECT_EQ(picker.pixel(1, 1), field);
    EXPECT_EQ(picker.pixel(1, height - 2), field);

    // Its list drops below it, as a drop-down list's does, rather than over it around the
    // chosen entry: placing that popup measures every entry, seconds for a long list.
    QTest::mouseClick(ui.Servidor, Qt::LeftButton);
    QTRY_VERIFY(ui.Servidor->view()->isVisible());
    EXPECT_GE(ui.Servidor->view()->window()->geometry().top(),
              ui.Servidor->mapToGlobal(ui.Servidor->rect().bottomLeft()).y());
    // As wide as its longest entry, wider than the picker itself.
    EXPECT_GE(ui.Servidor->view()->viewport()->width(), ui.Servidor->view()->sizeHintForColumn(0));
    ui.Servidor->hidePopup();
    EXPECT_FALSE(ui.Servidor->isEditable());
}

// A server list of 10 MB, of bare line ends or of ordinary entries, gives the window its
// entries as any list does, and the window comes up in a process allowed 100 MiB beyond
// what a window over an empty list took (an item object per entry needed gigabytes).
// The limit holds only in a process of its own, started afresh for each list.
TEST_F(WindowStart, TenMegabyteServerListsComeUpWhole)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kBytes = 10'000'000;
    const auto ordinary = [](int i) { return QStringLiteral("srv%1/3050:/datos").arg(i); };
    QByteArray entries;
    int ordinaryCount = 0;
    for (; entries.size() < qsizetype(kBytes); ++ordinaryCount)
        entries += ordinary(ordinaryCount).toLatin1() + (ordinaryCount % 2 ? "\r\n" : "\n");
    const struct {
        const char* what;
        QByteArray bytes;
        int count;
        std::function<QString(int)> entry;
    } lists[] = {
        {"10 MB of LF", QByteArray(kBytes, '\n'), int(kBytes), [](int) { return QString(); }},
        {"10 MB of CR LF", QByteArray(kBytes, '\r').replace("\r\r", "\r\n"), int(kBytes / 2),
         [](int) { return QString(); }},
        {"10 MB of ordinary entries", entries, ordinaryCount, ordinary},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.what);
        EXPECT_EXIT(comeUpWithinTheLimit(list.bytes, list.count, list.entry), ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(WindowStart, EmptyErrorGridHasItsIndicatorColumn)
{
    installWithServers("srv\n");
    Tfquellar& w = createAndShow();
    const WindowControls ui(w);
    ASSERT_EQ(ui.DBGridEh1->model()->rowCount(), 0);
    const QRect column = ui.DBGridEh1->verticalHeader()->geometry();
    EXPECT_GT(column.width(), 0);
    EXPECT_EQ(column.width(), ui.DBGridEh2->verticalHeader()->width());
    EXPECT_EQ(ui.DBGridEh1->horizontalHeader()->geometry().left(), column.right() + 1);
}

} // namespace
