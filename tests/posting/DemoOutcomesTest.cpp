// The demo companies give every outcome of a posting run on their own, through the real
// window and the real posting procedure (database/demo.sql says what each day holds).
#include "posting/WindowFixture.h"

#include "posting/PostingTexts.h"

#include <QFile>

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

TEST(DemoCompanies, GiveEveryOutcomeOfARun)
{
    CompanyDb first;
    CompanyDb second({.company = "02"});
    QFile script(QStringLiteral(POS_DATABASE_DIR "/demo-02.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    second.runIsql(plat::text::Cp1252::fromBytes(script.readAll().toStdString()));

    const struct {
        const char* what;
        const CompanyDb& db;
        QDate day;
        const char* point;
        QStringList messages;
        std::size_t errorBoxes;
    } cases[] = {
        // PV01's cash customer is its own, not the company setting's: taking the wrong
        // source would find no sales.
        {"a voucher for the prefix's own cash customer", first, {2003, 1, 20}, "1", {texts::kVoucherGenerated}, 0},
        {"a voucher for the company's cash customer", first, {2003, 1, 20}, "2", {texts::kVoucherGenerated}, 0},
        {"posting errors", first, {2026, 12, 14}, "3", {texts::kPostingErrors}, 0},
        {"a day posted already: nothing shown", first, {2026, 12, 12}, "1", {}, 0},
        {"a day without sales: nothing could be posted", first, {2026, 12, 15}, "1", {texts::kNothingPosted}, 0},
        {"no cash customer anywhere: the four-argument call is refused", second, {2003, 1, 20}, "2", {}, 1},
    };
    Window w;
    const CompanyDb* connected = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (connected != &c.db) {
            w.fillAndLeaveCia(c.db.serverEntry(), c.db.user().toQString(),
                              c.db.password().toQString(), &c.db == &first ? "01" : "02");
            ASSERT_TRUE(w->data().Tarnix->connected()) << w.boxes.lastText();
            connected = &c.db;
        }
        w.setDate(c.day.year(), c.day.month(), c.day.day());
        w.choosePoint(c.point);
        w.boxes.clear();
        w.press(Qt::Key_F2);
        EXPECT_EQ(w.boxes.messages(), c.messages);
        EXPECT_EQ(std::size_t(w.boxes.errors().size()), c.errorBoxes) << w.boxes.lastText();
    }
}

} // namespace
