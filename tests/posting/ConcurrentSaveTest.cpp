// Two workstations saving the same day's rates: each save is whole or refused whole,
// and what an operator was shown as saved is what the table holds. Runs on the embedded
// engine (two attachments in this process) and, when one is given, on the loopback server.
#include "posting/WindowFixture.h"
#include "support/TestServer.h"

#include "posting/PostingTexts.h"

#include <chrono>
#include <thread>

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

using postest::Rows;

// What a window's editor shows, in the same form and order as storedRates2003().
Rows shown(pos::posting::Tfquellar& w)
{
    Rows out;
    for (int r = 0; r < w.data().CAjuste.recordCount(); ++r)
        out.push_back({plat::text::Cp1252::number(w.data().CAjuste.valueAt(r, w.data().CAjusteAJCI_PORC.index()).number),
                       plat::text::Cp1252::number(w.data().CAjuste.valueAt(r, w.data().CAjusteAJCI_FACTOR.index()).number)});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::make_pair(std::stoll(a[0].bytes()), std::stoll(a[1].bytes())) <
               std::make_pair(std::stoll(b[0].bytes()), std::stoll(b[1].bytes()));
    });
    return out;
}

class ConcurrentSave : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam())
            POS_REQUIRE_TEST_SERVER();
        db = std::make_unique<CompanyDb>(CompanyDb::Options{.onServer = GetParam()});
        a = std::make_unique<Window>();
        b = std::make_unique<Window>();
        for (Window* w : {a.get(), b.get()}) {
            w->w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w->w.get()));
            w->connect(*db);
            ASSERT_TRUE((*w)->data().Tarnix->connected()) << b->boxes.lastText();
            w->setDate(2003, 1, 20);
        }
        check = openDirect(*db);
        // The boxes in force are those of the window made last; both windows show theirs there.
        boxes = &b->boxes;
        ASSERT_TRUE(boxes->empty()) << boxes->lastText();
    }
    // F5 in one window: the key goes to that window, as the operator's would.
    static void f5(Window& w)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.w.get()));
        w.press(Qt::Key_F5);
    }
    static bool editing(Window& w) { return w.ui.AdvPanel1->isVisibleTo(w.w.get()); }

    std::unique_ptr<CompanyDb> db;
    std::unique_ptr<Window> a, b;
    std::unique_ptr<plat::sql::SqlConnection> check;
    postest::RecordingMessageBoxes* boxes = nullptr;
};

TEST_P(ConcurrentSave, InTurnEachSaveReplacesTheDay)
{
    f5(*a);
    a->w->data().CAjuste.edit();
    a->w->data().CAjusteAJCI_PORC.setAsCurrency(70000);
    const Rows aShown = shown(**a);
    f5(*a);
    EXPECT_TRUE(boxes->empty()) << boxes->lastText();
    EXPECT_EQ(storedRates2003(*check), aShown);

    f5(*b);
    const Rows bShown = shown(**b);
    f5(*b);
    EXPECT_TRUE(boxes->empty()) << boxes->lastText();
    EXPECT_EQ(storedRates2003(*check), bShown);
}

TEST_P(ConcurrentSave, AtOnceTheLaterSaveIsRefusedWholeSaidAndLetGo)
{
    // Both open on the same stored rows; the first save wins, the second finds a row it
    // read gone and stores nothing at all. Its operator is told so and why, and the
    // editor closes, so that the next F5 reads the day as the first one left it.
    f5(*a);
    f5(*b);
    a->w->data().CAjuste.edit();
    a->w->data().CAjusteAJCI_PORC.setAsCurrency(70000);
    const Rows aShown = shown(**a);
    f5(*a);
    EXPECT_TRUE(boxes->empty()) << boxes->lastText();
    EXPECT_FALSE(editing(*a));

    f5(*b);
    ASSERT_EQ(boxes->errors().size(), 1);
    const QString text = boxes->errors()[0];
    EXPECT_TRUE(text.startsWith(texts::ratesNotSaved(u"20.01.2003"_qs, 5) + u"\rborrar Porc "_qs)) << text;
    EXPECT_TRUE(text.contains(u": "_qs + texts::kRowChangedByAnother + u'.')) << text;
    EXPECT_EQ(text.count(u'\r'), 1) << "one refusal ends an all-or-nothing save";
    EXPECT_FALSE(editing(*b));
    EXPECT_FALSE((*b)->data().CAjuste.active());
    EXPECT_EQ(storedRates2003(*check), aShown);

    // Not trapped: the next F5 reads afresh and saves.
    boxes->clear();
    f5(*b);
    const Rows bShown = shown(**b);
    f5(*b);
    EXPECT_TRUE(boxes->empty()) << boxes->lastText();
    EXPECT_EQ(storedRates2003(*check), bShown);
}

TEST_P(ConcurrentSave, ASaveWaitsForAnotherUncommittedChangeThenIsRefusedWhole)
{
    f5(*a);
    // Another workstation deletes one of the day's rows in a transaction it holds open
    // while this save runs: the save waits on the lock, then finds the row gone.
    auto other = openDirect(*db);
    other->startTransaction();
    ASSERT_EQ(other->execute("delete from AJUSTE_CIERRE where AJCI_FECINI = date '2003-01-20' "
                             "and AJCI_PORC = 19"),
              1);
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other->commit();
    });
    const auto start = std::chrono::steady_clock::now();
    f5(*a);
    const auto waited = std::chrono::steady_clock::now() - start;
    committer.join();

    EXPECT_GE(waited, std::chrono::milliseconds(300));
    ASSERT_EQ(boxes->errors().size(), 1u) << ::testing::PrintToString(storedRates2003(*check));
    EXPECT_FALSE(editing(*a));
    EXPECT_EQ(storedRates2003(*check), (Rows{{"50000", "9000"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentSave, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "Embedded"; });

} // namespace
