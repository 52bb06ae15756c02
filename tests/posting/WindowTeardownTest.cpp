// The window destroyed in the states an operator can leave it in. Its parts go in member
// order: nothing it destroys may reach a part already gone (run this program under ASan
// or valgrind to see a late access), no handler runs on the way, nothing is written, and
// the window's own connection goes with it.
#include "posting/WindowFixture.h"

#include <functional>

#include "platform/ui/GridFindBar.h"

using namespace postest;

namespace {

std::int64_t otherAttachments(plat::sql::SqlConnection& c)
{
    return countOf(c, "select count(*) from mon$attachments "
                      "where mon$system_flag = 0 and mon$attachment_id <> current_connection");
}

// The rates editor open, then Ctrl+<key> in its grid and a "1" typed.
void findInTheRatesGrid(Window& w, Qt::Key key)
{
    w.setDate(2003, 1, 20);
    w.press(Qt::Key_F5);
    w.ui.DBGridEh2->setFocus();
    w.press(key, Qt::ControlModifier);
    w.press(Qt::Key_1);
}

TEST(WindowTeardown, NothingRunsOrIsWrittenAsTheWindowGoes)
{
    CompanyDb db;
    const struct {
        const char* state;
        bool connected;
        std::function<void(Window&)> reach;
    } cases[] = {
        // Cia's exit would try the missing company and show an error box.
        {"Cia filled and focused, before any connection", false,
         [&](Window& w) {
             w.setServers({QString::fromStdString(db.serverEntry())});
             w.ui.Tusua->setText(db.user().toQString());
             w.ui.TClave->setText(db.password().toQString());
             w.ui.Cia->setText(QStringLiteral("nada"));
             w.ui.Cia->setFocus(Qt::OtherFocusReason);
             QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ui.Cia));
         }},
        {"after a connection", true, [](Window&) {}},
        {"the rates editor open with its rows unsaved", true,
         [](Window& w) {
             w.setDate(2003, 1, 20);
             w.press(Qt::Key_F5);
             ASSERT_TRUE(w.ui.AdvPanel1->isVisibleTo(w.w.get()));
         }},
        {"a rate half typed in the editor's grid", true,
         [](Window& w) {
             w.setDate(2003, 1, 20);
             w.press(Qt::Key_F5);
             plat::ui::DataGrid* grid = w.ui.DBGridEh2;
             grid->setFocus();
             grid->setCurrentIndex(grid->model()->index(0, 2));
             QApplication::processEvents();
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
             ASSERT_NE(QApplication::focusWidget(), grid) << "the cell's editor is open";
         }},
        {"the rates grid's search going", true,
         [](Window& w) {
             findInTheRatesGrid(w, Qt::Key_I);
             ASSERT_TRUE(w.ui.DBGridEh2->searching());
         }},
        {"the rates grid's find box open, a text typed", true,
         [](Window& w) {
             findInTheRatesGrid(w, Qt::Key_F);
             ASSERT_NE(w.ui.DBGridEh2->findBar(), nullptr);
             ASSERT_TRUE(w.ui.DBGridEh2->findBar()->isAncestorOf(QApplication::focusWidget()));
         }},
        {"the list of points dropped down", true,
         [](Window& w) {
             w.ui.Pto->setFocus(Qt::TabFocusReason);
             w.ui.Pto->showPopup();
             ASSERT_NE(QApplication::activePopupWidget(), nullptr);
         }},
    };
    auto check = openDirect(db);
    const auto rates = storedRates2003(*check);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Window w;
        if (c.connected)
            w.connect(db);
        ASSERT_TRUE(w.boxes.empty()) << w.boxes.lastText();
        ASSERT_EQ(otherAttachments(*check), c.connected ? 1 : 0);
        c.reach(w);

        w.w.reset();
        QApplication::processEvents();
        EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(otherAttachments(*check), 0);
        EXPECT_EQ(storedRates2003(*check), rates);
    }
}

} // namespace
