// The worked example again, but through the window's own Cborrar on a real company
// database: the look-ups must run on the server as written and read back as the fake says.
#include <gtest/gtest.h>

#include <QDate>

#include "db/DataComponents.h"
#include "db/Statements.h"
#include "platform/text/Text.h"
#include "support/CompanyDb.h"

namespace {

// Fixture that connects the window's own connection to a fresh company database without demo rows,
// then seeds one authorization, one configuration row and three interfaces for prefix PV01.
class RealStatement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The date format is forced here and cleared in TearDown, so later tests do not inherit
        // it.
        plat::text::setShortDateFormatOverride(QStringLiteral("dd/MM/yyyy"));
        const plat::text::NameValueList params(db.connectionParams());
        // Each connection parameter is copied by name onto the window's connection; setConnected
        // has to follow, once all of them are set.
        for (int i = 0; i < params.count(); ++i)
            dc.Tarnix->params.setValue(params.name(i), params.value(params.name(i)));
        dc.Tarnix->setConnected(true);
        exec("insert into AUTORIZACIONES (AUTO_ID, PREF_PRE, AUTO_NITCONTADO) values (1, 'PV01', '900')");
        exec("insert into configuracion values ('FACTURACION', 'FACTURAS', "
             "'CODIGO DEL CLIENTE PARA VENTAS DE CONTADO', '100')");
        exec("insert into INTERFAZ_VENTAS values (15, 'CONTADO A', 31, 'PV01')");
        // The doubled quote stores CONTADO Z'S, the highest name under the lowest id.
        exec("insert into INTERFAZ_VENTAS values (9, 'CONTADO Z''S', 31, 'PV01')");
        exec("insert into INTERFAZ_VENTAS values (20, 'OTRA', 30, 'PV01')");
    }
    void TearDown() override { plat::text::setShortDateFormatOverride({}); }

    void exec(const plat::text::Cp1252& sql) { dc.Tarnix->execute(sql); }
    // Fixed date and point of sale "7"; the look-ups are left open in dc.Cborrar for the checks
    // that follow.
    plat::text::Cp1252 build(const plat::text::Cp1252& prefix = "PV01")
    {
        return pos::db::sqlcontabiliza(QDate(2003, 1, 20), {prefix, "7"}, dc.CborrarRunner);
    }

    postest::CompanyDb db{{.demo = false}};
    pos::db::DataComponents dc;
};

TEST_F(RealStatement, WorkedExampleAgainstTheServer)
{
    EXPECT_EQ(build(), "select * from contabil_facturas_contado('2003-01-20', '900', 'PV01', 7, 15)");
    // The highest name need not be the highest id's: the error listing reads this one.
    EXPECT_EQ(dc.Cborrar.field(1).asString(), "CONTADO Z'S");

    // Each step removes one source of the cash customer: authorization '900', then configuration
    // '100', then null gives '', and no configuration row drops that argument entirely.
    exec("update AUTORIZACIONES set AUTO_NITCONTADO = '' where PREF_PRE = 'PV01'");
    EXPECT_EQ(build(), "select * from contabil_facturas_contado('2003-01-20', '100', 'PV01', 7, 15)");

    exec("update configuracion set conf_valor = null");
    EXPECT_EQ(build(), "select * from contabil_facturas_contado('2003-01-20', '', 'PV01', 7, 15)");

    exec("delete from configuracion");
    EXPECT_EQ(build(), "select * from contabil_facturas_contado('2003-01-20', 'PV01', 7, 15)");
}

TEST_F(RealStatement, PrefixWithoutInterfaceLeavesTheLastArgumentEmpty)
{
    // PV09 has no interface, yet Cborrar still yields one row, with an empty name.
    EXPECT_EQ(build("PV09"), "select * from contabil_facturas_contado('2003-01-20', '100', 'PV09', 7, )");
    ASSERT_TRUE(dc.Cborrar.active());
    EXPECT_EQ(dc.Cborrar.recordCount(), 1);
    EXPECT_EQ(dc.Cborrar.field(1).asString(), "");
}

} // namespace
