// The company database's posting procedures and tables, run on the real engine with
// the demo company (see database/demo.sql for what each day holds).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sql/SqlConnection.h"
#include "support/CompanyDb.h"
#include "support/TestServer.h"

using plat::text::Cp1252;
using plat::sql::ResultSet;
using plat::sql::SqlConnection;
using plat::sql::SqlError;
using plat::sql::Value;
using postest::CompanyDb;

namespace {

// PV01 names its own cash customer; PV02 and PV03 take the company setting's.
const Cp1252 kCash = "'222222222222'";
const Cp1252 kCompanyCash = "'222222222000'";

struct Outcome {
    std::size_t rows = 0;
    std::int64_t idc = -1;
    std::int64_t error = -1;
};

std::unique_ptr<SqlConnection> open(const CompanyDb& db) {
    auto c = std::make_unique<SqlConnection>("t");
    for (const auto& line : db.connectionParams())
        c->params.add(line);
    c->setConnected(true);
    return c;
}

// args: everything between the parentheses, as the tool writes it.
Outcome post(SqlConnection& c, const Cp1252& args) {
    const ResultSet r = c.select("select * from contabil_facturas_contado(" + args + ")");
    Outcome o;
    o.rows = r.rows.size();
    if (o.rows) {
        o.idc = r.rows[0][1].null ? 0 : r.rows[0][1].number;
        o.error = r.rows[0][2].null ? 0 : r.rows[0][2].number;
    }
    return o;
}

std::int64_t count(SqlConnection& c, const Cp1252& sql) {
    return c.select(sql).rows.at(0).at(0).number;
}

void pend(SqlConnection& c, std::int64_t idc) {
    c.executeProcedure("CONTABILIZA_PENDIENTE", {{"IDCNT", Value::ofInt(idc)}});
}

// The tool's error listing (statement of the posting run) for a given ERROR.
ResultSet listing(SqlConnection& c, std::int64_t error) {
    return c.select("select erro_codigo,erro_cadena,'X' as Interfaz from errores where erro_item >= "
                    "(select (max(erro_item) -" + Cp1252::number(error) +
                    ") from errores where erro_tipodoc = 31 and erro_iddoc = 0)");
}

class ProcedureTest : public ::testing::Test {
protected:
    void SetUp() override { c = open(db); }
    CompanyDb db;
    std::unique_ptr<SqlConnection> c;
};

TEST_F(ProcedureTest, NothingToPostGivesNoRowAndAPostedDayARowOfZeros) {
    const struct {
        const char* args;
        std::size_t rows;
    } cases[] = {
        {"'15.12.2026', '222222222222', 'PV01', 1, 1", 0},   // no sales that day
        {"'14.12.2026', '999', 'PV01', 1, 1", 0},            // not the cash customer
        {"'14.12.2026', '222222222222', 'PV01', 2, 1", 0},   // another point of sale
        {"'14.12.2026', '', '', 0, 0", 0},                   // nothing chosen
        {"'12.12.2026', '222222222222', 'PV01', 1, 1", 1},   // posted already
    };
    for (const auto& k : cases) {
        const Outcome o = post(*c, k.args);
        EXPECT_EQ(o.rows, k.rows) << k.args;
        if (o.rows) {
            EXPECT_EQ(o.idc, 0) << k.args;
            EXPECT_EQ(o.error, 0) << k.args;
        }
    }
    EXPECT_EQ(count(*c, "select count(*) from comprobantes where comp_estado = 'P'"), 0);
}

TEST_F(ProcedureTest, InvoicesFlaggedAsPostedAreNeverClaimed) {
    // Flagged as posted elsewhere without a voucher of this tool: left alone.
    c->execute("insert into FACTURAS values (30, 'PV01', 530, 1, '2026-12-14', '222222222222', 'S', 'S', null)");
    c->execute("insert into FACTURA_IMPUESTOS values (30, 19, 1000000, 190000)");
    const Outcome o = post(*c, "'14.12.2026', " + kCash + ", 'PV01', 1, 1");
    ASSERT_GT(o.idc, 0);
    EXPECT_EQ(count(*c, "select count(*) from facturas where comp_id = " + Cp1252::number(o.idc)), 2);
    EXPECT_EQ(count(*c, "select count(*) from facturas where fact_id = 30 and comp_id is null"), 1);
    EXPECT_EQ(count(*c, "select sum(coli_debito) from comprobante_lineas where comp_id = " + Cp1252::number(o.idc)),
              27730000);
}

TEST_F(ProcedureTest, GoodDayIsPostedOnceInABalancedVoucher) {
    // Two cash invoices of PV01 on 14.12.2026: 19% 210000+39900, 5% 18000+900, 0% 8500.
    const Outcome first = post(*c, "'14.12.2026', " + kCash + ", 'PV01', 1, 1");
    ASSERT_EQ(first.rows, 1u);
    EXPECT_EQ(first.error, 0);
    ASSERT_GT(first.idc, 0);
    const Cp1252 id = Cp1252::number(first.idc);

    const ResultSet sums = c->select(
        "select sum(coli_debito), sum(coli_credito), count(*) from comprobante_lineas where comp_id = " + id);
    EXPECT_EQ(sums.rows[0][0].number, sums.rows[0][1].number);
    EXPECT_EQ(sums.rows[0][0].number, 27730000);   // 277300.00 in hundredths
    EXPECT_EQ(sums.rows[0][2].number, 6);          // sales 0/5/19, tax 5/19, cash
    EXPECT_EQ(count(*c, "select count(*) from facturas where comp_id = " + id), 2);

    // Not generated until the follow-up has run.
    EXPECT_EQ(count(*c, "select count(*) from facturas where fact_contabilizada = 'S' and comp_id = " + id), 0);
    pend(*c, first.idc);
    EXPECT_EQ(count(*c, "select count(*) from facturas where fact_contabilizada = 'S' and comp_id = " + id), 2);
    EXPECT_EQ(count(*c, "select count(*) from comprobantes where comp_estado = 'C' and comp_id = " + id), 1);

    const Outcome again = post(*c, "'14.12.2026', " + kCash + ", 'PV01', 1, 1");
    EXPECT_EQ(again.rows, 1u);
    EXPECT_EQ(again.idc, 0);
    EXPECT_EQ(again.error, 0);
    // The other sales of that day were left alone.
    EXPECT_EQ(count(*c, "select count(*) from facturas where fact_id in (9, 10, 11, 12, 13) and comp_id is null"), 5);
}

TEST_F(ProcedureTest, SecondRunBeforeFollowUpReplacesThePendingVoucher) {
    const Outcome first = post(*c, "'20.01.2003', " + kCash + ", 'PV01', 1, 1");
    const Outcome second = post(*c, "'20.01.2003', " + kCash + ", 'PV01', 1, 1");
    ASSERT_GT(first.idc, 0);
    ASSERT_GT(second.idc, 0);
    EXPECT_NE(first.idc, second.idc);

    // Each invoice is held by the newest voucher only; the old one is gone.
    EXPECT_EQ(count(*c, "select count(*) from facturas where fact_id in (1, 2) and comp_id = " +
                            Cp1252::number(second.idc)), 2);
    EXPECT_EQ(count(*c, "select count(*) from comprobantes where comp_id = " + Cp1252::number(first.idc)), 0);
    EXPECT_THROW(pend(*c, first.idc), SqlError);

    pend(*c, second.idc);
    EXPECT_EQ(post(*c, "'20.01.2003', " + kCash + ", 'PV01', 1, 1").idc, 0);
    EXPECT_EQ(count(*c, "select count(*) from comprobantes where comp_estado = 'C' and comp_fecha = '2003-01-20'"), 1);
}

TEST_F(ProcedureTest, FollowUpOfUnknownOrPostedVoucherRaises) {
    try {
        pend(*c, 999);
        ADD_FAILURE() << "no error for an unknown voucher";
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("No existe el comprobante contable pendiente 999"), std::string::npos)
            << e.what();
    }
    const Outcome o = post(*c, "'20.01.2003', " + kCompanyCash + ", 'PV02', 2, 2");
    ASSERT_GT(o.idc, 0);
    pend(*c, o.idc);
    try {
        pend(*c, o.idc);
        ADD_FAILURE() << "no error for a posted voucher";
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("ya fue contabilizado"), std::string::npos) << e.what();
    }
    // The refused follow-up changed nothing.
    EXPECT_EQ(count(*c, "select count(*) from comprobantes where comp_estado = 'C'"), 2);
}

TEST_F(ProcedureTest, MissingAccountIsRecordedPastEarlierItemsAndListedExactly) {
    // PV03's interface has no account for the 5% tax that 14.12.2026 sold.
    const Outcome first = post(*c, "'14.12.2026', " + kCompanyCash + ", 'PV03', 3, 3");
    EXPECT_EQ(first.rows, 1u);
    EXPECT_EQ(first.idc, 0);
    EXPECT_EQ(first.error, 1);
    EXPECT_EQ(count(*c, "select count(*) from comprobantes where pref_pre = 'PV03'"), 0);
    EXPECT_EQ(count(*c, "select count(*) from facturas where pref_pre = 'PV03' and comp_id is not null"), 0);

    ResultSet rows = listing(*c, first.error);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].text, "SIN CUENTA IVA");
    EXPECT_EQ(rows.rows[0][1].text, "5");

    // An unknown interface, then the same day again: each run's items lie above all
    // earlier ones, and the listing shows that run's rows and no others.
    const Outcome unknown = post(*c, "'14.12.2026', " + kCompanyCash + ", 'PV03', 3, 77");
    EXPECT_EQ(unknown.error, 1);
    rows = listing(*c, unknown.error);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].text, "INTERFAZ INEXISTENTE");
    EXPECT_EQ(rows.rows[0][1].text, "77");

    post(*c, "'14.12.2026', " + kCompanyCash + ", 'PV03', 3, 3");
    const ResultSet items = c->select(
        "select erro_item from errores where erro_tipodoc = 31 and erro_iddoc = 0 order by erro_item");
    ASSERT_EQ(items.rows.size(), 3u);
    EXPECT_GT(items.rows[0][0].number, 2);   // the demo's own rows are items 1 and 2
    EXPECT_LT(items.rows[0][0].number, items.rows[1][0].number);
    EXPECT_LT(items.rows[1][0].number, items.rows[2][0].number);
}

// Years of history must not make a day's run slower: the run and its follow-up read that
// day's rows through indexes and no table whole, whatever the engine's statistics say
// (those of a new company date from its empty tables). Counted as the attachment's
// sequential and indexed record reads, which do not depend on the machine's speed.
TEST(ProcedureHistory, ADaysRunReadsNoTableWhole) {
    CompanyDb db;
    db.runIsql("SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE v INTEGER; DECLARE d DATE; BEGIN\n"
               "  WHILE (i < 5000) DO BEGIN\n"
               "    d = DATEADD(i / 100 DAY TO DATE '1990-01-01');\n"
               "    IF (MOD(i, 100) = 0) THEN BEGIN\n"
               "      v = 1000 + i / 100;\n"
               "      INSERT INTO COMPROBANTES (COMP_ID, TIDO_COD, COMP_FECHA, PREF_PRE, PTVT_ID, TERC_NIT, INVE_ID,\n"
               "                                COMP_ESTADO) VALUES (:v, 31, :d, 'PV01', 1, '222222222222', 1, 'C');\n"
               "      INSERT INTO COMPROBANTE_LINEAS VALUES (:v, 1, '11050501', 'CAJA', NULL, '222222222222', 0, 0);\n"
               "    END\n"
               "    INSERT INTO FACTURAS VALUES (1000 + :i, 'PV01', 1000 + :i, 1, :d, '222222222222', 'S', 'S',\n"
               "                                 IIF(MOD(:i, 10) = 9, NULL, :v));\n"
               "    INSERT INTO FACTURA_IMPUESTOS VALUES (1000 + :i, 19, 100, 19);\n"
               "    i = i + 1;\n"
               "  END\n"
               "END^\n"
               "SET TERM ; ^\n");
    auto c = open(db);
    const auto reads = [&](const char* column) {
        return count(*c, Cp1252("select r.") + column + " from MON$ATTACHMENTS a join MON$RECORD_STATS r "
                         "on r.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    };
    const auto seqReads = [&] { return reads("MON$RECORD_SEQ_READS"); };
    const auto idxReads = [&] { return reads("MON$RECORD_IDX_READS"); };
    // Once before counting, so that loading the procedures' metadata is not counted.
    post(*c, "'20.01.2003', " + kCash + ", 'PV01', 1, 1");

    const std::int64_t before = seqReads(), idxBefore = idxReads();
    const Outcome first = post(*c, "'14.12.2026', " + kCash + ", 'PV01', 1, 1");
    const Outcome again = post(*c, "'14.12.2026', " + kCash + ", 'PV01', 1, 1");   // takes the first back
    ASSERT_GT(first.idc, 0);
    ASSERT_GT(again.idc, 0);
    pend(*c, again.idc);
    const Outcome errors = post(*c, "'14.12.2026', " + kCompanyCash + ", 'PV03', 3, 3");
    EXPECT_EQ(errors.error, 1);
    listing(*c, errors.error);
    EXPECT_LT(seqReads() - before, 100);
    // Read through an index, a day's rows only: some 360 records here. An index that cannot
    // find the day reads the point's whole history, the 5,000 invoices of other days, at
    // each step of the run (over 40,000).
    EXPECT_LT(idxReads() - idxBefore, 1000);
}

// Two workstations post error days of the same company at once, each in its own
// attachment; neither has committed when the other records. Each run's items are its
// own (no item twice), and each listing, read after its own commit, shows exactly that
// run's errors.
void twoRunsRecordingErrorsAtOnce(const CompanyDb& db) {
    db.runIsql("insert into INTERFAZ_VENTAS values (15, 'SIN CUENTAS', 31, 'PV02');");
    auto a = open(db);
    auto b = open(db);
    a->startTransaction();
    b->startTransaction();
    const Outcome oa = post(*a, "'14.12.2026', " + kCompanyCash + ", 'PV03', 3, 3");    // no 5% tax account
    const Outcome ob = post(*b, "'20.01.2003', " + kCompanyCash + ", 'PV02', 2, 15");   // no account at all
    ASSERT_EQ(oa.error, 1);
    ASSERT_EQ(ob.error, 3);

    a->commit();
    ResultSet rows = listing(*a, oa.error);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].text + "/" + rows.rows[0][1].text, "SIN CUENTA IVA/5");

    b->commit();
    rows = listing(*b, ob.error);
    std::vector<Cp1252> seen;
    for (const auto& r : rows.rows)
        seen.push_back(r[0].text + "/" + r[1].text);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<Cp1252>{"SIN CUENTA CAJA/", "SIN CUENTA IVA/5", "SIN CUENTA VENTAS/5"}));

    EXPECT_EQ(count(*a, "select count(*) from errores"), count(*a, "select count(distinct erro_item) from errores"));
}

TEST(ProcedureConcurrency, RunsRecordingErrorsAtOnceKeepTheirOwnItemsAndListings) {
    CompanyDb db;
    twoRunsRecordingErrorsAtOnce(db);
}

// The same with two workstations' attachments to a server.
TEST(ProcedureConcurrency, RunsRecordingErrorsAtOnceThroughTheServer) {
    POS_REQUIRE_TEST_SERVER();
    CompanyDb db({.onServer = true});
    twoRunsRecordingErrorsAtOnce(db);
}

TEST_F(ProcedureTest, FourArgumentCallIsRefused) {
    EXPECT_THROW(post(*c, "'20.01.2003', 'PV01', 1, 1"), SqlError);
    EXPECT_THROW(post(*c, "'20.01.2003', " + kCash + ", 'PV01', 1, )"), SqlError);
}

TEST_F(ProcedureTest, AdjustmentTableTakesManyRowsWithIdZero) {
    const Cp1252 insert =
        "insert into AJUSTE_CIERRE (AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR) values (?, ?, ?, ?, ?)";
    const Value day = Value::ofDate(2461389);   // 14.12.2026
    c->startTransaction();
    for (std::int64_t rate : {0, 19, 5, 19})
        EXPECT_EQ(c->execute(insert, {Value::ofInt(0), day, day, Value::ofDecimal(rate * 10000, 4),
                                      Value::ofDecimal(8000, 4)}), 1);
    c->commit();
    EXPECT_EQ(count(*c, "select count(*) from AJUSTE_CIERRE where AJCI_ID = 0 and AJCI_FECINI = '2026-12-14'"), 4);

    // A delete that matches all values of a row as read removes just that row.
    EXPECT_EQ(c->execute("delete from AJUSTE_CIERRE where AJCI_ID = ? and AJCI_FECINI = ? and AJCI_FECFIN = ? "
                         "and AJCI_PORC = ? and AJCI_FACTOR = ?",
                         {Value::ofInt(0), day, day, Value::ofDecimal(50000, 4), Value::ofDecimal(8000, 4)}),
              1);
    EXPECT_EQ(count(*c, "select count(*) from AJUSTE_CIERRE where AJCI_FECINI = '2026-12-14'"), 3);
}

// The tool's connection uses no character set: texts come back as the stored
// Windows-1252 bytes.
TEST_F(ProcedureTest, NamesAreStoredAsWindows1252) {
    const ResultSet r = c->select("select PTVT_NOM from PUNTO_VENTA where PTVT_ID = 3");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].text, "Almac\xE9n Sur");
}

TEST(CompanyDbFixture, EmptyDatabaseTakesRowsFromIsqlAndPostsThem) {
    CompanyDb db({.demo = false});
    // An interface without any account: every concept of the day is a problem.
    db.runIsql(
        "insert into PUNTO_VENTA (PTVT_ID, BODE_COD, PTVT_NOM, PREF_PRE) values (7, '01', 'Caj\xF3n', 'A''1');\n"
        "insert into INTERFAZ_VENTAS values (15, 'SIN CUENTAS', 31, 'A''1');\n"
        "insert into FACTURAS values (1, 'A''1', 1, 7, '2003-01-20', '900', 'S', 'N', null);\n"
        "insert into FACTURA_IMPUESTOS values (1, 19, 100, 19);\n"
        "insert into errores values (40, 5, 5, 'OTRO', '');\n");
    EXPECT_NE(db.runIsql("select PTVT_NOM from PUNTO_VENTA;").find("Caj\xF3n"), std::string::npos);
    EXPECT_THROW(db.runIsql("select * from no_such_table;"), std::runtime_error);

    auto c = open(db);
    const Outcome o = post(*c, "'20.01.2003', '900', 'A''1', 7, 15");
    EXPECT_EQ(o.idc, 0);
    EXPECT_EQ(o.error, 3);   // cash, sales 19, tax 19
    const ResultSet rows = listing(*c, o.error);
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(count(*c, "select min(erro_item) from errores where erro_tipodoc = 31"), 42);
}

TEST(CompanyDbServer, PostsThroughTheServer) {
    POS_REQUIRE_TEST_SERVER();
    CompanyDb db({.onServer = true});
    EXPECT_EQ(db.path(), db.serverEntry() + "/datos/01/tarnix.fdb");
    auto c = open(db);
    const Outcome o = post(*c, "'20.01.2003', " + kCompanyCash + ", 'PV02', 2, 2");
    ASSERT_GT(o.idc, 0);
    pend(*c, o.idc);
    // isql works beside the open connection on a server.
    EXPECT_NE(db.runIsql("select comp_estado from comprobantes where comp_id = " + Cp1252::number(o.idc) + ";")
                  .find("C"),
              std::string::npos);
}

} // namespace
