/*
 * Tests sqlcontabiliza, which builds the posting statement through a QueryRunner, by giving it a
 * scripted runner that answers each exact statement text with fixed rows or with a thrown server
 * message. The build looks up the tax id for the prefix. Only when that yields no usable value
 * does it ask the settings. It then reads the interface, and it leaves the runner open on that
 * last look-up. The runner logs every close, text and open, so the tests can check which look-ups
 * ran and in what order. The fixture pins the short date format in SetUp, and DateGoesOutYearFirst
 * changes it further within its own run.
 */
#include "db/Statements.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

using plat::text::Cp1252;
using pos::db::PointOfSaleKey;
using pos::db::QueryRunner;
using pos::db::errorListing;
using pos::db::sqlcontabiliza;

namespace {

using Cell = std::optional<Cp1252>;   // nullopt: a null column
using Rows = std::vector<std::vector<Cell>>;

// The runner finds answers by whole statement text, so any change in the builder's spacing, case
// or quoting makes this look-up unscripted and the run throws.
const Cp1252 kTaxIdPV01 = "SELECT AUTO_NITCONTADO FROM AUTORIZACIONES WHERE PREF_PRE = 'PV01'";
// FixedPiecesHaveTheirExactLengths checks that the library's settings look-up equals this text
// byte for byte.
const Cp1252 kSettings =
    "select conf_valor from configuracion where conf_modulo = 'FACTURACION' and conf_categoria = 'FACTURAS' "
    "and conf_propiedad = 'CODIGO DEL CLIENTE PARA VENTAS DE CONTADO'";
const Cp1252 kInterfacePV01 =
    "SELECT MAX(INVE_ID), MAX(INVE_NOMBRE) FROM INTERFAZ_VENTAS WHERE TIDO_COD = 31 AND PREF_PRE = 'PV01'";

// Cborrar as the build sees it: each statement answers with the rows scripted for it (or
// fails like a server that refuses it), and every move is logged so the order can be checked.
class ScriptedRunner : public QueryRunner {
public:
    // An empty Rows means the look-up returns no row. A nullopt cell is read back as empty text.
    std::map<Cp1252, Rows> results;
    // open checks failures before results, so a statement listed in both always throws the server
    // message.
    std::map<Cp1252, Cp1252> failures;   // statement -> server message
    std::vector<Cp1252> log;                  // "close", "text:<sql>", "open"
    // A statement is pushed before the failure check, so a failing look-up is still the last entry
    // here, which ALookUpThatFailsStopsTheBuild relies on.
    std::vector<Cp1252> sent;                 // statements opened, in order

    void close() override
    {
        log.push_back("close");
        open_ = false;
    }
    // The builder must close before each new text. If it skipped a close after a previous open,
    // this would throw.
    void setCommandText(const Cp1252& sql) override
    {
        // A client dataset takes a new command text only while closed.
        if (open_)
            throw std::logic_error("command text set on an open dataset");
        log.push_back("text:" + sql);
        text_ = sql;
    }
    void open() override
    {
        log.push_back("open");
        sent.push_back(text_);
        // The server message goes out as a std::runtime_error. An unscripted statement instead
        // raises std::logic_error, so a test catching runtime_error cannot mistake a script gap
        // for a server refusal.
        if (auto f = failures.find(text_); f != failures.end())
            throw std::runtime_error(f->second.bytes());
        auto r = results.find(text_);
        if (r == results.end())
            throw std::logic_error(("statement not in the script: " + text_).bytes());
        // The rows are copied and open_ is set only after a successful lookup, so a failed open
        // leaves the dataset closed.
        rows_ = r->second;
        open_ = true;
    }
    bool isEmpty() override { return checkOpen().empty(); }
    int recordCount() override { return int(checkOpen().size()); }
    Cp1252 fieldAsString(int index) override
    {
        const Rows& rows = checkOpen();
        if (rows.empty())
            throw std::logic_error("no current row");
        // Only the first row is ever read. For rows "", "900", "901" this returns "", and the
        // builder treats that as empty and asks the settings. An index past the row's cells throws
        // from at().
        return rows.front().at(size_t(index)).value_or("");
    }

    bool isOpen() const { return open_; }
    const Cp1252& commandText() const { return text_; }

private:
    // Every read goes through here, so reading a closed runner throws instead of returning stale
    // rows.
    const Rows& checkOpen() const
    {
        if (!open_)
            throw std::logic_error("dataset closed");
        return rows_;
    }
    bool open_ = false;
    Cp1252 text_;
    Rows rows_;
};

class PostingStatement : public ::testing::Test {
protected:
    void SetUp() override { plat::text::setShortDateFormatOverride(QStringLiteral("dd/MM/yyyy")); }
    void TearDown() override { plat::text::setShortDateFormatOverride({}); }

    // The worked example's database: 900 for PV01, 100 in the settings, interface 15.
    static ScriptedRunner example()
    {
        ScriptedRunner r;
        // The tax id 900 is found, so the settings look-up is never reached in the default run.
        r.results[kTaxIdPV01] = {{Cell("900")}};
        r.results[kSettings] = {{Cell("100")}};
        // Only column 0 (15) goes into the statement. The name column is there for the error
        // listing.
        r.results[kInterfacePV01] = {{Cell("15"), Cell("VENTAS PV01")}};
        return r;
    }

    const QDate date{2003, 1, 20};
    // The prefix ends up quoted in the statement, while the id "7" goes in unquoted as a number.
    const PointOfSaleKey pv01{"PV01", "7"};
};

} // namespace

TEST(StatementTexts, FixedPiecesHaveTheirExactLengths)
{
    using namespace pos::db::sql;
    // Exact lengths catch any edit to the fixed statement pieces, even one that keeps the text
    // readable.
    EXPECT_EQ(std::strlen(kPostingCallOpening), 40u);
    EXPECT_EQ(std::strlen(kTaxIdLookUp), 60u);
    EXPECT_EQ(std::strlen(kSettingsLookUp), 167u);
    EXPECT_EQ(std::strlen(kInterfaceLookUp), 94u);
    EXPECT_EQ(kSettingsLookUp, kSettings);
}

TEST_F(PostingStatement, WorkedExample)
{
    const struct {
        const char* name;
        // nullopt keeps the example's rows. Rows{} scripts a look-up that returns no row.
        std::optional<Rows> taxId;       // nullopt: as in the example
        std::optional<Rows> settings;
        std::optional<Rows> interface;
        const char* statement;
        std::vector<Cp1252> sent;
    } cases[] = {
        {"tax id of the prefix", {}, {}, {},
         "select * from contabil_facturas_contado('2003-01-20', '900', 'PV01', 7, 15)",
         {kTaxIdPV01, kInterfacePV01}},
        {"no row for the prefix", Rows{}, {}, {},
         "select * from contabil_facturas_contado('2003-01-20', '100', 'PV01', 7, 15)",
         {kTaxIdPV01, kSettings, kInterfacePV01}},
        {"empty value for the prefix", Rows{{Cell("")}}, {}, {},
         "select * from contabil_facturas_contado('2003-01-20', '100', 'PV01', 7, 15)",
         {kTaxIdPV01, kSettings, kInterfacePV01}},
        {"null value for the prefix", Rows{{std::nullopt}}, {}, {},
         "select * from contabil_facturas_contado('2003-01-20', '100', 'PV01', 7, 15)",
         {kTaxIdPV01, kSettings, kInterfacePV01}},
        {"first of several rows empty", Rows{{Cell("")}, {Cell("900")}, {Cell("901")}}, {}, {},
         "select * from contabil_facturas_contado('2003-01-20', '100', 'PV01', 7, 15)",
         {kTaxIdPV01, kSettings, kInterfacePV01}},
        {"null setting", Rows{}, Rows{{std::nullopt}}, {},
         "select * from contabil_facturas_contado('2003-01-20', '', 'PV01', 7, 15)",
         {kTaxIdPV01, kSettings, kInterfacePV01}},
        {"empty setting", Rows{}, Rows{{Cell("")}}, {},
         "select * from contabil_facturas_contado('2003-01-20', '', 'PV01', 7, 15)",
         {kTaxIdPV01, kSettings, kInterfacePV01}},
        {"no setting: four arguments", Rows{}, Rows{}, {},
         "select * from contabil_facturas_contado('2003-01-20', 'PV01', 7, 15)",
         {kTaxIdPV01, kSettings, kInterfacePV01}},
        {"no interface of type 31", {}, {}, Rows{{std::nullopt, std::nullopt}},
         "select * from contabil_facturas_contado('2003-01-20', '900', 'PV01', 7, )",
         {kTaxIdPV01, kInterfacePV01}},
        {"interface look-up without a row", {}, {}, Rows{},
         "select * from contabil_facturas_contado('2003-01-20', '900', 'PV01', 7, ",
         {kTaxIdPV01, kInterfacePV01}},
        {"tax id carried byte for byte and quoted", Rows{{Cell("O'Ne\xF3l")}}, {}, {},
         "select * from contabil_facturas_contado('2003-01-20', 'O''Ne\xF3l', 'PV01', 7, 15)",
         {kTaxIdPV01, kInterfacePV01}},
    };
    // Each case starts from a fresh example runner, so one case's overrides never reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRunner r = example();
        if (c.taxId)
            r.results[kTaxIdPV01] = *c.taxId;
        if (c.settings)
            r.results[kSettings] = *c.settings;
        if (c.interface)
            r.results[kInterfacePV01] = *c.interface;
        // Without a row, an empty value or a null value for the prefix, the settings value 100 is
        // used. A null or empty setting gives ''. No settings row at all drops that argument,
        // leaving four.
        EXPECT_EQ(sqlcontabiliza(date, pv01, r), c.statement);
        // When the tax id is found, kSettings is absent from sent, which proves the settings
        // look-up is skipped.
        EXPECT_EQ(r.sent, c.sent);
        // Left open on the interface look-up for the error listing.
        EXPECT_TRUE(r.isOpen());
        // The interface look-up stays current so the error listing can read its name column
        // afterwards.
        EXPECT_EQ(r.commandText(), kInterfacePV01);
    }
}

TEST_F(PostingStatement, EveryLookUpClosesSetsItsTextAndOpens)
{
    ScriptedRunner r = example();
    // With no tax id row, the build needs all three look-ups, so the log shows three close, text,
    // open triples.
    r.results[kTaxIdPV01] = {};
    sqlcontabiliza(date, pv01, r);
    const std::vector<Cp1252> expected = {
        "close", "text:" + kTaxIdPV01, "open",
        "close", "text:" + kSettings, "open",
        "close", "text:" + kInterfacePV01, "open",
    };
    EXPECT_EQ(r.log, expected);

    // A second run starts by closing what the first left open and asks everything again.
    r.log.clear();
    r.sent.clear();
    r.results[kTaxIdPV01] = {{Cell("900")}};
    // The runner is still open from the first run. Without the builder's leading close,
    // setCommandText would throw here.
    EXPECT_EQ(sqlcontabiliza(date, pv01, r),
              "select * from contabil_facturas_contado('2003-01-20', '900', 'PV01', 7, 15)");
    EXPECT_EQ(r.log.front(), "close");
    EXPECT_EQ(r.sent, (std::vector<Cp1252>{kTaxIdPV01, kInterfacePV01}));
}

TEST_F(PostingStatement, PrefixIsQuotedTheSameInAllThreePlaces)
{
    const struct {
        PointOfSaleKey point;
        const char* taxIdLookUp;
        const char* interfaceLookUp;
        const char* statement;
    } cases[] = {
        {{"A'1", "3"},
         "SELECT AUTO_NITCONTADO FROM AUTORIZACIONES WHERE PREF_PRE = 'A''1'",
         "SELECT MAX(INVE_ID), MAX(INVE_NOMBRE) FROM INTERFAZ_VENTAS WHERE TIDO_COD = 31 AND PREF_PRE = 'A''1'",
         "select * from contabil_facturas_contado('2003-01-20', '900', 'A''1', 3, 15)"},
        // A null prefix reads as the empty text.
        {{"", "3"},
         "SELECT AUTO_NITCONTADO FROM AUTORIZACIONES WHERE PREF_PRE = ''",
         "SELECT MAX(INVE_ID), MAX(INVE_NOMBRE) FROM INTERFAZ_VENTAS WHERE TIDO_COD = 31 AND PREF_PRE = ''",
         "select * from contabil_facturas_contado('2003-01-20', '900', '', 3, 15)"},
        // No point of sale at all: both the prefix and the id are empty.
        {{"", ""},
         "SELECT AUTO_NITCONTADO FROM AUTORIZACIONES WHERE PREF_PRE = ''",
         "SELECT MAX(INVE_ID), MAX(INVE_NOMBRE) FROM INTERFAZ_VENTAS WHERE TIDO_COD = 31 AND PREF_PRE = ''",
         "select * from contabil_facturas_contado('2003-01-20', '900', '', , 15)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.prefix + "/" + c.point.id);
        // Nothing answers the settings statement, so the case also proves that a found tax id
        // never leads to asking it.
        ScriptedRunner r;
        r.results[c.taxIdLookUp] = {{Cell("900")}};
        r.results[c.interfaceLookUp] = {{Cell("15"), Cell("X")}};
        // A quote in the prefix is doubled wherever the prefix appears: both look-ups and the
        // final statement.
        EXPECT_EQ(sqlcontabiliza(date, c.point, r), c.statement);
        EXPECT_EQ(r.sent, (std::vector<Cp1252>{c.taxIdLookUp, c.interfaceLookUp}));
    }
}

TEST_F(PostingStatement, DateGoesOutYearFirstWhateverTheShortDateFormat)
{
    // None of these short date patterns reach the statement. The date always goes out
    // year-month-day.
    for (const char* pattern : {"MM/dd/yy", "dd-MMM-yyyy", "yyyy-MM-dd", "d.M.yyyy"}) {
        plat::text::setShortDateFormatOverride(QString::fromLatin1(pattern));
        ScriptedRunner r = example();
        EXPECT_EQ(sqlcontabiliza(date, pv01, r),
                  "select * from contabil_facturas_contado('2003-01-20', '900', 'PV01', 7, 15)")
            << pattern;
    }
    ScriptedRunner r = example();
    // A single-digit day comes out zero-padded.
    EXPECT_EQ(sqlcontabiliza(QDate(2026, 12, 5), pv01, r),
              "select * from contabil_facturas_contado('2026-12-05', '900', 'PV01', 7, 15)");
}

TEST_F(PostingStatement, ALookUpThatFailsStopsTheBuild)
{
    for (const Cp1252& failing : {kTaxIdPV01, kSettings, kInterfacePV01}) {
        SCOPED_TRACE(failing);
        ScriptedRunner r = example();
        // With no tax id row, each of the three look-ups is reached, so each can be made to fail.
        r.results[kTaxIdPV01] = {};
        r.failures[failing] = "Table unknown";
        try {
            sqlcontabiliza(date, pv01, r);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // The server's message comes through unchanged, with nothing added or wrapped around
            // it.
            EXPECT_STREQ(e.what(), "Table unknown");
        }
        // Nothing after the failing look-up is sent.
        EXPECT_EQ(r.sent.back(), failing);
        // The failing open is the last move, with no close after it and no further text set.
        EXPECT_EQ(r.log.back(), "open");
    }
}

TEST(ErrorListing, JoinsItsFivePieces)
{
    const std::pair<std::pair<Cp1252, int>, Cp1252> cases[] = {
        {{"VENTAS PV01", 3},
         "select erro_codigo,erro_cadena,'VENTAS PV01' as Interfaz from errores where erro_item >= "
         "(select (max(erro_item) -3) from errores where erro_tipodoc = 31 and erro_iddoc = 0)"},
        {{"D'Angelo", 12},
         "select erro_codigo,erro_cadena,'D''Angelo' as Interfaz from errores where erro_item >= "
         "(select (max(erro_item) -12) from errores where erro_tipodoc = 31 and erro_iddoc = 0)"},
        {{"", 1},
         "select erro_codigo,erro_cadena,'' as Interfaz from errores where erro_item >= "
         "(select (max(erro_item) -1) from errores where erro_tipodoc = 31 and erro_iddoc = 0)"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(errorListing(in.first, in.second), out);
}
