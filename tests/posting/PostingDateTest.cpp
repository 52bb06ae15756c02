// The day and the point that the operator sees are the ones the posting procedure gets:
// whatever the short date format, however the date was typed into the picker, and with a
// list still dropped down when F2 or F5 is pressed. The company database's posting
// procedure is replaced by one that records its arguments.
#include "posting/WindowFixture.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>

#include <functional>

using namespace postest;

namespace {

struct Received {
    QDate day;
    std::int64_t point;
    bool operator==(const Received&) const = default;
};
void PrintTo(const Received& r, std::ostream* os)
{
    *os << r.day.toString(Qt::ISODate).toStdString() << " at point " << r.point;
}

class PostingDate : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new CompanyDb();
        db_->runIsql("CREATE TABLE RECIBIDO (FECHA DATE, PUNTO INTEGER);\n"
                     "SET TERM ^ ;\n"
                     "ALTER PROCEDURE contabil_facturas_contado (FECHA DATE, NIT VARCHAR(250), "
                     "PREFIJO VARCHAR(20), PUNTO INTEGER, INTERFAZ INTEGER) "
                     "RETURNS (VER CHAR(1), IDC INTEGER, ERROR INTEGER) AS BEGIN "
                     "INSERT INTO RECIBIDO VALUES (:FECHA, :PUNTO); ERROR = 0; IDC = 0; SUSPEND; END^\n"
                     "SET TERM ; ^\n");
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }
    void SetUp() override { check = openDirect(*db_); }
    // The suite's own format again, for the tests after this one.
    void TearDown() override { plat::text::setShortDateFormatOverride(QStringLiteral("dd.MM.yyyy")); }

    // What the posting procedure received since the last call.
    std::vector<Received> received()
    {
        std::vector<Received> out;
        for (const auto& row : check->select("select FECHA, PUNTO from RECIBIDO").rows)
            out.push_back({QDate::fromJulianDay(row.at(0).number), row.at(1).number});
        check->execute("delete from RECIBIDO");
        return out;
    }

    static CompanyDb* db_;
    std::unique_ptr<plat::sql::SqlConnection> check;
};

CompanyDb* PostingDate::db_ = nullptr;

QLineEdit* textOf(QDateEdit* picker) { return picker->findChild<QLineEdit*>(); }

TEST_F(PostingDate, TheChosenDayReachesTheProcedureWhateverTheShortDateFormat)
{
    const struct {
        const char* format;
        const char* day13;   // 13 December 2026 as the operator types it
        const char* day5;    // 5 December 2026: read month first it would be May 12
    } formats[] = {
        {"dd/MM/yyyy", "13/12/2026", "05/12/2026"},
        {"dd/MM/yy", "13/12/26", "05/12/26"},
        {"MM/dd/yyyy", "12/13/2026", "12/05/2026"},
        {"dd.MM.yyyy", "13.12.2026", "05.12.2026"},
        {"yyyy-MM-dd", "2026-12-13", "2026-12-05"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        plat::text::setShortDateFormatOverride(QString::fromLatin1(f.format));
        Window w;
        w.connect(*db_);
        ASSERT_TRUE(w.boxes.empty()) << w.boxes.lastText();
        // A two-digit year shows one hundred years; not even the calendar offers a day
        // outside them, which the picker would show as one of them.
        if (QByteArray(f.format).count('y') == 2) {
            const int now = QDate::currentDate().year();
            EXPECT_EQ(w.ui.EFecIni->minimumDate(), QDate(now - 50, 1, 1));
            EXPECT_EQ(w.ui.EFecIni->maximumDate(), QDate(now + 49, 12, 31));
        }
        for (const auto& [typed, day] : {std::pair{f.day13, QDate(2026, 12, 13)}, {f.day5, QDate(2026, 12, 5)}}) {
            w.ui.EFecIni->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(w.ui.EFecIni, QString::fromLatin1(typed));
            // The picker shows and reads the workstation's format...
            EXPECT_EQ(textOf(w.ui.EFecIni)->text(), QString::fromLatin1(typed));
            EXPECT_EQ(w.ui.EFecIni->date(), day) << typed;
            w.press(Qt::Key_F2);
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            // ...and the procedure gets the day itself.
            EXPECT_EQ(received(), (std::vector<Received>{{day, 1}})) << typed;
        }
    }
}

// The ways the operator reaches the picker, from another control or from within it.
enum class WayIn { ClickDay, ClickMonth, ClickYear, ClickAfterText, ClickWhileInside, DoubleClick, Tab, ShiftTab };

void reach(Window& w, WayIn way)
{
    QLineEdit* edit = textOf(w.ui.EFecIni);
    if (way == WayIn::Tab) {
        // From the company code, as after typing it: the connection step runs again.
        w.ui.Cia->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w.ui.Cia, Qt::Key_Tab);
        QApplication::processEvents();
        w.setDate(2026, 12, 14);
        return;
    }
    if (way == WayIn::ShiftTab) {
        w.ui.Pto->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.ui.Pto, Qt::Key_Backtab, Qt::ShiftModifier);
        return;
    }
    if (way == WayIn::ClickWhileInside)
        w.ui.EFecIni->setFocus(Qt::TabFocusReason);
    else
        w.ui.Pto->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // "14.12.2026": where the day, the month and the year stand, and after the text.
    const QFontMetrics fm(edit->font());
    const int left = edit->contentsRect().left() + 2;   // the line edit's own text margin
    auto at = [&](const char* before) {
        return QPoint(left + fm.horizontalAdvance(QLatin1String(before)), edit->height() / 2);
    };
    // Where the click put the cursor shows it hit the part meant.
    auto click = [&](const char* before, int from, int to) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, at(before));
        EXPECT_GE(edit->cursorPosition(), from);
        EXPECT_LE(edit->cursorPosition(), to);
    };
    switch (way) {
    case WayIn::ClickDay: click("1", 1, 1); break;
    case WayIn::ClickMonth:
    case WayIn::ClickWhileInside: click("14.1", 4, 4); break;
    case WayIn::ClickYear: click("14.12.20", 8, 8); break;
    case WayIn::ClickAfterText: click("14.12.2026  ", 10, 10); break;
    case WayIn::DoubleClick: QTest::mouseDClick(edit, Qt::LeftButton, {}, at("14.12.20")); break;
    default: break;
    }
}

TEST_F(PostingDate, ATypedDateIsTakenHoweverThePickerWasReached)
{
    Window w;
    w.connect(*db_);
    ASSERT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    const std::pair<WayIn, const char*> ways[] = {
        {WayIn::ClickDay, "click on the day"},        {WayIn::ClickMonth, "click on the month"},
        {WayIn::ClickYear, "click on the year"},      {WayIn::ClickAfterText, "click after the text"},
        {WayIn::ClickWhileInside, "click inside it"}, {WayIn::DoubleClick, "double click"},
        {WayIn::Tab, "Tab"},                          {WayIn::ShiftTab, "Shift+Tab"},
    };
    const struct {
        const char* typed;
        QDate taken;           // invalid: refused, the date held before stays
        const char* refusal;
    } texts[] = {
        {"01122026", {2026, 12, 1}, nullptr},
        {"01.12.2026", {2026, 12, 1}, nullptr},
        {"31.02.2026", {}, "'31.02.2026' is not a valid date."},
    };
    for (const auto& [way, wayName] : ways)
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(wayName) + ", typed " + t.typed);
            w.setDate(2026, 12, 14);
            reach(w, way);
            ASSERT_EQ(QApplication::focusWidget(), w.ui.EFecIni);
            ASSERT_EQ(w.ui.EFecIni->date(), QDate(2026, 12, 14));
            w.boxes.clear();
            QTest::keyClicks(w.ui.EFecIni, QString::fromLatin1(t.typed));

            const QDate shown = t.taken.isValid() ? t.taken : QDate(2026, 12, 14);
            if (t.refusal)
                EXPECT_EQ(w.boxes.errors(), QStringList{QString::fromLatin1(t.refusal)});
            else
                EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            EXPECT_EQ(textOf(w.ui.EFecIni)->text(), shown.toString(QStringLiteral("dd.MM.yyyy")));
            EXPECT_EQ(w.ui.EFecIni->date(), shown);

            w.boxes.clear();
            w.press(Qt::Key_F2);
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            EXPECT_EQ(received(), (std::vector<Received>{{shown, 1}}));
        }
}

TEST_F(PostingDate, AnUnfinishedEntryThatIsNoDateIsRefusedWhereverItEnds)
{
    Window w;
    w.connect(*db_);
    const struct {
        const char* name;
        std::function<void(Window&)> end;
    } ends[] = {
        {"F2", [](Window& w) { w.press(Qt::Key_F2); }},
        {"F5", [](Window& w) { w.press(Qt::Key_F5); }},
        {"the run button", [](Window& w) { QTest::mouseClick(w.ui.SpeedButton3, Qt::LeftButton); }},
        {"Enter", [](Window& w) { w.press(Qt::Key_Return); }},
        {"Tab", [](Window& w) { w.press(Qt::Key_Tab); }},
        {"a click on the point", [](Window& w) { QTest::mouseClick(w.ui.Pto, Qt::LeftButton); }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        w.setDate(2026, 12, 14);
        w.ui.EFecIni->setFocus(Qt::TabFocusReason);
        w.boxes.clear();
        QTest::keyClicks(w.ui.EFecIni, QStringLiteral("31.02.20"));
        EXPECT_EQ(textOf(w.ui.EFecIni)->text(), QStringLiteral("31.02.20"));
        e.end(w);
        QApplication::processEvents();
        QApplication::processEvents();
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();

        EXPECT_EQ(w.boxes.errors(), QStringList{"'31.02.20' is not a valid date."});
        EXPECT_EQ(textOf(w.ui.EFecIni)->text(), QStringLiteral("14.12.2026"));
        EXPECT_EQ(w.ui.EFecIni->date(), QDate(2026, 12, 14));
        EXPECT_EQ(QApplication::focusWidget(), w.ui.EFecIni);
        // Nothing was started: no run, no editor, no message panel left up.
        EXPECT_TRUE(received().empty());
        EXPECT_FALSE(w.ui.AdvPanel1->isVisibleTo(w.w.get()));
        EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
    }

    // A day and a month typed, the entry ended by F2: this year's day, shown and posted.
    w.ui.EFecIni->setFocus(Qt::TabFocusReason);
    w.boxes.clear();
    QTest::keyClicks(w.ui.EFecIni, QStringLiteral("5.12"));
    w.press(Qt::Key_F2);
    const QDate day(QDate::currentDate().year(), 12, 5);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_EQ(textOf(w.ui.EFecIni)->text(), day.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(received(), (std::vector<Received>{{day, 1}}));
}

// A click on the calendar's button while a date is being typed settles the entry first:
// the calendar opens on the typed day, and a typed text that is no date is refused before
// any calendar opens.
TEST_F(PostingDate, TheCalendarButtonTakesTheTypedDateFirst)
{
    Window w;
    w.connect(*db_);
    const QDate thisYears(QDate::currentDate().year(), 12, 5);
    const struct {
        const char* typed;
        const char* refusal;   // null: taken
    } cases[] = {{"5.12", nullptr}, {"31.02.20", "'31.02.20' is not a valid date."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.setDate(2026, 12, 14);
        w.ui.EFecIni->setFocus(Qt::TabFocusReason);
        w.boxes.clear();
        QTest::keyClicks(w.ui.EFecIni, QString::fromLatin1(c.typed));
        QTest::mouseClick(w.ui.EFecIni, Qt::LeftButton, {}, {w.ui.EFecIni->width() - 6, w.ui.EFecIni->height() / 2});

        QWidget* calendar = QApplication::activePopupWidget();
        if (c.refusal) {
            EXPECT_EQ(w.boxes.errors(), QStringList{QString::fromLatin1(c.refusal)});
            EXPECT_EQ(calendar, nullptr);
            EXPECT_EQ(w.ui.EFecIni->date(), QDate(2026, 12, 14));
        } else {
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(w.ui.EFecIni->calendarWidget()->selectedDate(), thisYears);
            EXPECT_EQ(w.ui.EFecIni->date(), thisYears);
        }
        if (calendar)
            calendar->close();
        QApplication::processEvents();
    }
}

// F2 and F5 reach the window while a list is dropped down (it closes, choosing nothing);
// Esc stays with the list, which closes, and only the next Esc closes the window.
TEST_F(PostingDate, KeysWithAListDroppedDown)
{
    const struct {
        const char* list;
        QComboBox* (*combo)(Window&);
    } lists[] = {
        {"Pto", [](Window& w) -> QComboBox* { return w.ui.Pto; }},
        {"Servidor", [](Window& w) -> QComboBox* { return w.ui.Servidor; }},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        Window w;
        w.connect(*db_);
        w.setDate(2026, 12, 13);
        w.choosePoint("2");
        QComboBox* combo = l.combo(w);
        const int chosen = combo->currentIndex();

        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_Escape}) {
            SCOPED_TRACE(key);
            combo->setFocus(Qt::TabFocusReason);
            combo->showPopup();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            // The operator moves down the list, then presses the key where the keys go.
            QWidget* keys = popup->focusWidget() ? popup->focusWidget() : popup;
            QTest::keyClick(keys, Qt::Key_Down);
            QTest::keyClick(keys, key);
            QApplication::processEvents();

            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(combo->currentIndex(), chosen);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            const bool editor = w.ui.AdvPanel1->isVisibleTo(w.w.get());
            if (key == Qt::Key_F2)
                EXPECT_EQ(received(), (std::vector<Received>{{QDate(2026, 12, 13), 2}}));
            else
                EXPECT_TRUE(received().empty());
            EXPECT_EQ(editor, key == Qt::Key_F5);
            if (editor) {
                w.press(Qt::Key_F5);   // saved and closed again
                ASSERT_FALSE(w.ui.AdvPanel1->isVisibleTo(w.w.get()));
            }
        }
        w.press(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
}

} // namespace
