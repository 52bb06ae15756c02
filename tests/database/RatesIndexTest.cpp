// The closing-adjustment rates' index: each where-all delete of the rates editor's save
// finds its row directly, however many rates the day holds, in a database made by the
// create script and in an older one brought up to date by rates-row-index.sql.
#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <string>

#include "db/DataComponents.h"
#include "db/Statements.h"
#include "platform/text/Text.h"
#include "support/CompanyDb.h"

using plat::text::Cp1252;

namespace {

// The index an older company database has on the table.
const Cp1252 kOlderIndexes = "DROP INDEX IX_AJUSTE_CIERRE_FILA;\n"
                             "CREATE INDEX IX_AJUSTE_CIERRE_FECINI ON AJUSTE_CIERRE (AJCI_FECINI);\n";

Cp1252 upgradeScript()
{
    QFile f(QStringLiteral(POS_DATABASE_DIR "/rates-row-index.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read rates-row-index.sql");
    return Cp1252::fromBytes(f.readAll().toStdString());
}

// Records read by this attachment so far, through an index or in table order.
std::int64_t recordsRead(plat::sql::SqlConnection& c)
{
    return c.select("select r.MON$RECORD_IDX_READS + r.MON$RECORD_SEQ_READS from MON$ATTACHMENTS a "
                    "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                    "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION")
        .rows.at(0).at(0).number;
}

struct IndexCase {
    const char* what;
    bool older;      // the table's indexes as an older company database has them
    bool upgraded;   // then rates-row-index.sql run on it, twice
    bool direct;     // each delete reads its own row only
};

class RatesIndex : public ::testing::TestWithParam<IndexCase> {
protected:
    void TearDown() override { plat::text::setShortDateFormatOverride({}); }
};

TEST_P(RatesIndex, WhereAllDeletesOfACrowdedDay)
{
    const IndexCase& k = GetParam();
    postest::CompanyDb db({.demo = false});
    // A day of 2,000 rates, all alike but for their ids.
    db.runIsql("SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN\n"
               "  WHILE (i < 2000) DO BEGIN\n"
               "    INSERT INTO AJUSTE_CIERRE VALUES (:i, '2030-01-01', '2030-01-01', 19, 0.8);\n"
               "    i = i + 1;\n"
               "  END\n"
               "END^\n"
               "SET TERM ; ^\n");
    if (k.older)
        db.runIsql(kOlderIndexes);
    if (k.upgraded) {
        db.runIsql(upgradeScript());
        db.runIsql(upgradeScript());
    }

    plat::text::setShortDateFormatOverride("dd/MM/yyyy");
    pos::db::DataComponents c({db.database(), db.user(), db.password()});
    c.CAjuste.setFilter(pos::db::ratesOfDay(QDate(2030, 1, 1)));
    c.CAjuste.setFiltered(true);
    c.CAjuste.open();
    ASSERT_EQ(c.CAjuste.recordCount(), 2000);
    for (int i = 0; i < 10; ++i)
        c.CAjuste.deleteRecord();

    const std::int64_t before = recordsRead(*c.Tarnix);
    ASSERT_EQ(c.CAjuste.applyUpdates(0).refused.size(), 0u);
    const std::int64_t read = recordsRead(*c.Tarnix) - before;

    EXPECT_EQ(c.Tarnix->select("select count(*) from AJUSTE_CIERRE").rows.at(0).at(0).number, 1990);
    // Ten deletes: ten rows (and the statistics query's few) when each finds its own row,
    // the whole day for each when it walks the day.
    if (k.direct)
        EXPECT_LT(read, 100) << k.what;
    else
        EXPECT_GT(read, 10 * 1000) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Databases, RatesIndex,
                         ::testing::Values(IndexCase{"CreateScript", false, false, true},
                                           IndexCase{"OlderDatabaseUpgraded", true, true, true},
                                           IndexCase{"OlderDatabaseAsItIs", true, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
