// The connection step and the posting run through the real window on demo company
// databases (database/demo.sql says what each day and point holds).
#include "posting/WindowFixture.h"

#include "posting/PostingTexts.h"
#include "support/TestServer.h"

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

// The caption Panel5 has before any connection step has run; tests compare against it to show that
// a step never started, since a step that did start changes the caption even when it leaves the
// panel hidden.
const QString kDesignCaption = QStringLiteral("Generando informe. espere un momento...");

// A successful step leaves no box, enables the picker on today's date with the focus in it,
// enables the run button, and hides Panel5 while keeping the caption it set for company 01.
TEST(ConnectionStep, ConnectsAndReadiesTheRun)
{
    CompanyDb db;
    Window w;
    w.connect(db);

    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_TRUE(w->data().Tarnix->connected());
    EXPECT_TRUE(w.ui.EFecIni->isEnabled());
    EXPECT_EQ(w.ui.EFecIni->date(), QDate::currentDate());
    EXPECT_EQ(QApplication::focusWidget(), w.ui.EFecIni);
    EXPECT_TRUE(w.ui.SpeedButton3->isEnabled());
    EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
    EXPECT_EQ(w.ui.Panel5->caption(), QStringLiteral("Conectando a la base de datos 01 ..."));
    // The demo company holds three points, and the dataset and the point list must agree on that
    // count.
    EXPECT_EQ(w->data().CPuntos.recordCount(), 3);
    EXPECT_EQ(w.ui.Pto->count(), 3);
    // "password" took the preset Password line's place; the list keeps its order.
    const auto& lines = w->data().Tarnix->params.lines();
    const int db_ = w->data().Tarnix->params.indexOfName("Database");
    const int pw = w->data().Tarnix->params.indexOfName("password");
    ASSERT_GE(pw, 0);
    EXPECT_EQ(lines[pw], "password=" + db.password());
    EXPECT_LT(db_, pw);
    // The Database line is built from the company code: the root's datos/01/tarnix.fdb, passed
    // through connectionText.
    EXPECT_EQ(w->data().Tarnix->params.value("Database"), postest::connectionText(db.root() + "/datos/01/tarnix.fdb"));
}

// Each case leaves exactly one of company, user and password empty; leaving Cia then must not try
// to connect, so the caption stays the design one and nothing gets enabled.
TEST(ConnectionStep, AnEmptyFieldDoesNothing)
{
    CompanyDb db;
    const QString u = db.user().toQString(), p = db.password().toQString();
    struct Case {
        QString company, user, password;
    } cases[] = {{"", u, p}, {"01", "", p}, {"01", u, ""}};
    for (const Case& c : cases) {
        // A fresh window for each case, so the earlier case's fields and state do not carry into
        // the next one.
        Window w;
        w.fillAndLeaveCia(db.serverEntry(), c.user, c.password, c.company);
        SCOPED_TRACE(c.company.toStdString() + "/" + c.user.toStdString() + "/" + c.password.toStdString());
        EXPECT_TRUE(w.boxes.empty());
        EXPECT_FALSE(w->data().Tarnix->connected());
        EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
        EXPECT_EQ(w.ui.Panel5->caption(), kDesignCaption);
        EXPECT_FALSE(w.ui.EFecIni->isEnabled());
        EXPECT_FALSE(w.ui.SpeedButton3->isEnabled());
    }
}

// A second connection step on the same window does not reload the points, but it still resets the
// date to today and moves the focus back to the picker.
TEST(ConnectionStep, AReconnectionKeepsTheFirstListOfPoints)
{
    CompanyDb db;
    Window w;
    w.connect(db);
    // The new point goes in through a separate direct connection, so the window could only list it
    // by running its query again.
    openDirect(db)->execute(
        "INSERT INTO PUNTO_VENTA (PTVT_ID, BODE_COD, PTVT_NOM, PREF_PRE) VALUES (9, '09', 'Nueva', 'PV09')");
    w.setDate(2003, 1, 20);
    // The focus is moved away first, so the focus check afterwards shows the second step itself
    // put it back on the picker.
    w.ui.Pto->setFocus();
    w.connect(db);

    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_TRUE(w->data().Tarnix->connected());
    EXPECT_EQ(w->data().CPuntos.recordCount(), 3);
    EXPECT_EQ(w.ui.Pto->count(), 3);
    EXPECT_EQ(w.ui.EFecIni->date(), QDate::currentDate());
    EXPECT_EQ(QApplication::focusWidget(), w.ui.EFecIni);
}

// A failed login reports exactly one error, leaves Panel5 up with the connecting caption, keeps
// the picker and the run button disabled, and leaves CPuntos closed.
TEST(ConnectionStep, AWrongPasswordOnTheServer)
{
    POS_REQUIRE_TEST_SERVER();
    CompanyDb db({.onServer = true});
    Window w;
    const QString wrong = QStringLiteral("NoEsLaClave77");
    w.fillAndLeaveCia(db.serverEntry(), db.user().toQString(), wrong);

    ASSERT_EQ(w.boxes.errors().size(), 1);
    const QString text = w.boxes.errors()[0];
    EXPECT_FALSE(text.isEmpty());
    // The error text must not echo the password that was typed.
    EXPECT_FALSE(text.contains(wrong)) << text;
    EXPECT_FALSE(w->data().Tarnix->connected());
    EXPECT_TRUE(w.ui.Panel5->isVisibleTo(w.w.get()));
    EXPECT_EQ(w.ui.Panel5->caption(), QStringLiteral("Conectando a la base de datos 01 ..."));
    EXPECT_FALSE(w.ui.EFecIni->isEnabled());
    EXPECT_FALSE(w.ui.SpeedButton3->isEnabled());
    EXPECT_FALSE(w->data().CPuntos.active());

    // The next exit from Cia tries again, and the right password connects.
    w.boxes.clear();
    w.connect(db);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_TRUE(w->data().Tarnix->connected());
    EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
    EXPECT_TRUE(w.ui.SpeedButton3->isEnabled());
}

// With no connection yet, F2 still starts the run, which fails on the closed CPuntos; the message
// names that dataset, and Panel5 shows with the design caption.
TEST(PostingRun, BeforeAnyConnectionF2ReportsTheClosedList)
{
    Window w;
    w.ui.Tusua->setFocus();
    w.press(Qt::Key_F2);

    EXPECT_EQ(w.boxes.errors(),
              QStringList{"CPuntos: Cannot perform this operation on a closed dataset."});
    EXPECT_TRUE(w.ui.Panel5->isVisibleTo(w.w.get()));
    EXPECT_EQ(w.ui.Panel5->caption(), kDesignCaption);
}

// Three runs in one window: the first ends in errors, the second writes a voucher, the third finds
// nothing left; each step checks what the previous one left behind.
TEST(PostingRun, ErrorsThenVoucherThenNothing)
{
    CompanyDb db;
    Window w;
    w.connect(db);
    auto check = openDirect(db);

    // Almacén Sur on 14.12.2026: no account for the 5% tax.
    w.setDate(2026, 12, 14);
    w.choosePoint("3");
    w.press(Qt::Key_F2);

    ASSERT_EQ(w.boxes.messages(), QStringList{texts::kPostingErrors}) << w.boxes.lastText();
    const QString message = w.boxes.messages()[0];
    // The message's line break must be a single carriage return, with no line feed anywhere.
    EXPECT_EQ(message.count(u'\r'), 1);
    EXPECT_FALSE(message.contains(u'\n'));
    EXPECT_EQ(message.back(), u'a');
    EXPECT_TRUE(w.ui.DBGridEh1->isEnabled());
    EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
    EXPECT_FALSE(w->data().CRepArticulos.active());
    // The listing reaches exactly the rows this run recorded, each with the interface name.
    const auto recorded = rowsOf(*check, "select erro_codigo, erro_cadena from errores "
                                         "where erro_tipodoc = 31 and erro_iddoc = 0 order by erro_item");
    ASSERT_FALSE(recorded.empty());
    ASSERT_EQ(w->data().CError.recordCount(), static_cast<int>(recorded.size()));
    Rows listed;
    for (w->data().CError.first(); !w->data().CError.eof(); w->data().CError.next()) {
        EXPECT_EQ(w->data().CErrorINTERFAZ.asString(), "CONTADO SUR");
        listed.push_back({w->data().CErrorERRO_CODIGO.asString(), w->data().CErrorERRO_CADENA.asString()});
    }
    // Both sides are sorted before they are compared, because the grid's order need not match the
    // query's order by erro_item.
    std::sort(listed.begin(), listed.end());
    auto expected = recorded;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    // A run that ends in errors writes no voucher for the point.
    EXPECT_EQ(countOf(*check, "select count(*) from COMPROBANTES where PREF_PRE = 'PV03'"), 0);

    // Caja Principal Centro on 20.01.2003 posts; the grid keeps the earlier errors.
    w.boxes.clear();
    w.setDate(2003, 1, 20);
    w.choosePoint("1");
    // This run starts from the button rather than F2; processEvents lets the queued work from the
    // click finish before the checks.
    w.ui.SpeedButton3->click();
    QApplication::processEvents();
    EXPECT_EQ(w.boxes.texts(), QStringList{texts::kVoucherGenerated});
    // A successful run leaves the error grid with the rows of the failed run, not reopened or
    // emptied.
    EXPECT_EQ(w->data().CError.recordCount(), static_cast<int>(recorded.size()));
    EXPECT_EQ(countOf(*check, "select count(*) from FACTURAS where PREF_PRE = 'PV01' and "
                              "FACT_FECHA = '2003-01-20' and FACT_CONTABILIZADA = 'S'"),
              2);
    EXPECT_EQ(countOf(*check, "select count(*) from COMPROBANTES where PREF_PRE = 'PV01' and "
                              "COMP_FECHA = '2003-01-20' and COMP_ESTADO = 'C'"),
              1);
    // After the run CPuntos is still on the chosen point, id 1.
    EXPECT_EQ(w->data().CPuntosPTVT_ID.asInteger(), 1);

    // The same day again: nothing left to post, nothing shown.
    w.boxes.clear();
    w.press(Qt::Key_F2);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
    EXPECT_FALSE(w->data().CRepArticulos.active());
    // Still one voucher for that day, so the repeated run posted nothing twice.
    EXPECT_EQ(countOf(*check, "select count(*) from COMPROBANTES where PREF_PRE = 'PV01' and "
                              "COMP_FECHA = '2003-01-20'"),
              1);
}

// IF (1 = 0) never reaches SUSPEND, so the procedure yields no row; the window then shows
// kNothingPosted and neither enables the grid nor opens CError.
TEST(PostingRun, NoResultRow)
{
    CompanyDb db;
    // A posting procedure that returns no row at all.
    db.runIsql("SET TERM ^ ;\n"
               "ALTER PROCEDURE contabil_facturas_contado (FECHA DATE, NIT VARCHAR(250), "
               "PREFIJO VARCHAR(20), PUNTO INTEGER, INTERFAZ INTEGER) "
               "RETURNS (VER CHAR(1), IDC INTEGER, ERROR INTEGER) AS BEGIN IF (1 = 0) THEN SUSPEND; END^\n"
               "SET TERM ; ^\n");
    Window w;
    w.connect(db);
    w.setDate(2003, 1, 20);
    w.press(Qt::Key_F2);

    EXPECT_EQ(w.boxes.texts(), QStringList{texts::kNothingPosted});
    EXPECT_FALSE(w.ui.DBGridEh1->isEnabled());
    EXPECT_FALSE(w->data().CError.active());
    EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
}

TEST(PostingRun, TwoPointsWithOneNamePostTheChosenOne)
{
    CompanyDb db;
    // A second "Caja Norte" (PV04) whose interface has no accounts, so posting it lists
    // errors, while the first one posts its day cleanly.
    db.runIsql("INSERT INTO PUNTO_VENTA (PTVT_ID, BODE_COD, PTVT_NOM, PREF_PRE, TERC_NIT, SUCU_ID) "
               "VALUES (4, '04', 'Caja Norte', 'PV04', '800123456', 1);\n"
               "INSERT INTO INTERFAZ_VENTAS (INVE_ID, INVE_NOMBRE, TIDO_COD, PREF_PRE) "
               "VALUES (5, 'CONTADO NORTE 2', 31, 'PV04');\n"
               "INSERT INTO FACTURAS VALUES (20, 'PV04', 401, 4, '2003-01-20', '222222222000', 'S', 'N', NULL);\n"
               "INSERT INTO FACTURA_IMPUESTOS VALUES (20, 19, 1000, 190);\n");
    Window w;
    w.connect(db);
    ASSERT_EQ(w->data().CPuntos.recordCount(), 4);
    w.setDate(2003, 1, 20);
    w.choosePoint("4");
    // The list shows only the name, which both points share, so the id checked after the run is
    // what proves the second one was posted.
    EXPECT_EQ(w.ui.Pto->text(), "Caja Norte");
    w.press(Qt::Key_F2);

    EXPECT_EQ(w.boxes.messages(), QStringList{texts::kPostingErrors}) << w.boxes.lastText();
    EXPECT_EQ(w->data().CPuntosPTVT_ID.asInteger(), 4);
    ASSERT_GT(w->data().CError.recordCount(), 0);
    EXPECT_EQ(w->data().CErrorINTERFAZ.asString(), "CONTADO NORTE 2");
    auto check = openDirect(db);
    // Posting the second Caja Norte writes no voucher under PV02.
    EXPECT_EQ(countOf(*check, "select count(*) from COMPROBANTES where PREF_PRE = 'PV02'"), 0);
}

} // namespace

namespace {

// Where Tab from each control lands, as the operator walks the window.
std::vector<std::string> tabWalk(int steps)
{
    // Each step presses Tab on whichever widget has the focus and lets the focus move settle; a
    // step that leaves no focused widget records an empty name.
    std::vector<std::string> seen;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        seen.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    }
    return seen;
}

// A disabled error grid drops out of the Tab order; once a failed run enables it, Tab from Pto
// lands on the grid instead of going round to Servidor.
TEST(ConnectionStep, TabTakesInTheDatePickerAndLaterTheErrorGrid)
{
    CompanyDb db;
    Window w;
    w.connect(db);
    ASSERT_EQ(QApplication::focusWidget(), w.ui.EFecIni);
    // The error grid is still disabled: from the picker back round to the server.
    EXPECT_EQ(tabWalk(2), (std::vector<std::string>{"Pto", "Servidor"}));

    w.setDate(2026, 12, 14);
    w.choosePoint("3");
    w.press(Qt::Key_F2);
    ASSERT_TRUE(w.ui.DBGridEh1->isEnabled());
    // The focus goes back to the picker so the second walk starts where the first one did.
    w.ui.EFecIni->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(tabWalk(2), (std::vector<std::string>{"Pto", "DBGridEh1"}));
}

} // namespace

namespace {

TEST(ConnectionStep, DateAndPointAreChosenFromTheKeyboard)
{
    CompanyDb db;
    Window w;
    w.connect(db);
    ASSERT_EQ(QApplication::focusWidget(), w.ui.EFecIni);
    // Typed with or without the format's separators.
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {{"13122026", {2026, 12, 13}}, {"20.01.2003", {2003, 1, 20}}};
    for (const auto& c : cases) {
        // Back from the point picker with Shift+Tab: the day is selected again.
        w.ui.Pto->setFocus(Qt::TabFocusReason);
        // Typing then replaces the selected day, so the eight digits 13122026 are read as
        // 13.12.2026 with no separators typed.
        QTest::keyClick(w.ui.Pto, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), w.ui.EFecIni);
        QTest::keyClicks(w.ui.EFecIni, c.typed);
        EXPECT_EQ(w.ui.EFecIni->date(), c.date) << c.typed;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.ui.Pto);
    // Typing the start of a name picks Almacén Sur from the list, and CPuntos moves to that
    // point's record, id 3.
    QTest::keyClicks(w.ui.Pto, "Alm");
    EXPECT_EQ(w.ui.Pto->text(), "Almac\xE9n Sur");
    EXPECT_EQ(w->data().CPuntosPTVT_ID.asInteger(), 3);
}

} // namespace
