// How a result binds to the persistent fields, the dataset's basic errors, and how its
// sources let go of it.
#include <string>
#include <vector>

#include "DataFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

using datatest::DataTest;

TEST_F(DataTest, PersistentFieldsHoldTheirColumnsAndIgnoreTheRest)
{
    prepare("ALTER TABLE PUNTO_VENTA ADD EXTRA_COL VARCHAR(10);");
    auto& c = components();
    EXPECT_FALSE(c.Tarnix->connected());
    c.CPuntos.open();   // opens the connection by itself
    EXPECT_TRUE(c.Tarnix->connected());
    EXPECT_EQ(c.CPuntos.fieldCount(), 9);
    EXPECT_EQ(c.CPuntos.findField("EXTRA_COL"), nullptr);
    EXPECT_EQ(c.CPuntos.recordCount(), 3);
    EXPECT_EQ(&c.CPuntos.fieldByName("ptvt_nom"), &c.CPuntosPTVT_NOM);   // case-insensitive
    EXPECT_FALSE(c.CPuntosPTVT_NOM.asString().empty());
}

using DC = pos::db::DataComponents;

struct BindCase {
    const char* what;
    plat::data::ClientDataSet DC::*dataSet;
    const char* sql;
    const char* error;   // nullptr: opens
};

class BindingErrors : public DataTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindingErrors, OpenFailsWithThePlatformText)
{
    auto& c = components();
    plat::data::ClientDataSet* ds = &(c.*GetParam().dataSet);
    ds->commandText = GetParam().sql;
    if (GetParam().error) {
        EXPECT_EQ(errorOf([&] { ds->open(); }), GetParam().error);
        EXPECT_FALSE(ds->active());
        EXPECT_THROW(ds->open(), plat::data::DatabaseError);   // and again: nothing was left half open
    } else {
        EXPECT_NO_THROW(ds->open());
        EXPECT_TRUE(ds->active());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingErrors,
    ::testing::Values(
        BindCase{"ErrorListingWithoutCodigo", &DC::CError,
                 "select erro_cadena, 'x' as Interfaz from errores", "CError: Field 'Descripci\xF3n' not found"},
        BindCase{"ResultWithoutVer", &DC::CRepArticulos, "select 1 as IDC, 0 as ERROR from rdb$database",
                 "CRepArticulos: Field 'VER' not found"},
        BindCase{"TextInIntegerField", &DC::CRepArticulos,
                 "select 'S' as VER, 1 as IDC, 'abc' as ERROR from rdb$database",
                 "CRepArticulos: Type mismatch for field 'ERROR', expecting: Integer actual: String"},
        BindCase{"IntegerInFixedText", &DC::CRepArticulos, "select 7 as VER, 1 as IDC, 0 as ERROR from rdb$database",
                 "CRepArticulos: Type mismatch for field 'VER', expecting: FixedChar actual: Integer"},
        BindCase{"WiderTextOpens", &DC::CError,
                 "select cast('a very long code, longer than twenty' as varchar(200)) as erro_codigo, "
                 "erro_cadena, 'x' as Interfaz from errores",
                 nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DataTest, DataSetWithoutFieldsTakesTheStatementColumnsInOrder)
{
    auto& c = components();
    c.Cborrar.commandText = "select 'b' as SECOND_NAME, 42 as FIRST_NAME, cast(null as integer) as N from rdb$database";
    c.Cborrar.open();
    ASSERT_EQ(c.Cborrar.fieldCount(), 3);
    EXPECT_EQ(c.Cborrar.field(0).asString(), "b");
    EXPECT_EQ(c.Cborrar.field(1).asString(), "42");
    EXPECT_EQ(c.Cborrar.field(2).asString(), "");
    EXPECT_EQ(c.Cborrar.field(2).asInteger(), 0);
    c.Cborrar.close();
    c.Cborrar.commandText = "select 1 as ONLY_ONE from rdb$database";
    c.Cborrar.open();   // the next statement brings its own columns
    EXPECT_EQ(c.Cborrar.fieldCount(), 1);

    // Through the posting statement's runner interface.
    pos::db::QueryRunner& r = c.CborrarRunner;
    r.close();
    r.setCommandText("select first 0 1 from rdb$database");
    r.open();
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.fieldAsString(0), "");   // no current row reads as empty
}

// Each kind of column as a field made from it holds it: decimals of any scale at four
// places (more places cut), dates as days, other kinds as the driver writes them, nulls.
TEST_F(DataTest, ColumnsOfEachKindReadIntoTheFieldsMadeFromThem)
{
    plat::text::setShortDateFormatOverride("dd/MM/yyyy");
    auto& c = components();
    c.Cborrar.commandText = "select cast(19.5 as numeric(9,2)) as N2, cast(-1.234567 as numeric(18,6)) as N6,"
                            " cast(0.8 as numeric(15,4)) as N4, cast(7 as smallint) as S, date '2026-12-05' as D,"
                            " timestamp '2026-12-05 10:20:30' as TS, cast('ab' as char(3)) as C,"
                            " cast(null as numeric(9,2)) as NN, cast(null as date) as ND,"
                            " cast(null as varchar(5)) as NV from rdb$database";
    c.Cborrar.open();
    using FK = plat::data::FieldKind;
    struct {
        FK kind;
        const char* text;
        bool null;
    } cases[] = {
        {FK::FMTBcd, "19.5", false}, {FK::FMTBcd, "-1.2345", false},
        {FK::FMTBcd, "0.8", false},  {FK::Integer, "7", false},
        {FK::Date, "05/12/2026", false}, {FK::String, "2026-12-05 10:20:30", false},
        {FK::String, "ab ", false},  {FK::FMTBcd, "", true},
        {FK::Date, "", true},        {FK::String, "", true},
    };
    ASSERT_EQ(c.Cborrar.fieldCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < c.Cborrar.fieldCount(); ++i) {
        SCOPED_TRACE(c.Cborrar.field(i).fieldName);
        EXPECT_EQ(c.Cborrar.field(i).kind(), cases[i].kind);
        EXPECT_EQ(c.Cborrar.field(i).asString(), cases[i].text);
        EXPECT_EQ(c.Cborrar.field(i).isNull(), cases[i].null);
    }
    EXPECT_EQ(c.Cborrar.field(0).asCurrency(), 195000);
    EXPECT_EQ(c.Cborrar.field(4).asDate(), QDate(2026, 12, 5));
}

// A number beyond four bytes, read after smaller ones or set on a row, leaves every other
// row's number as it was.
TEST_F(DataTest, LargeNumbersAmongSmallOnesKeepEveryRow)
{
    auto& c = components();
    c.Cborrar.commandText = "select cast(1 as bigint) as N from rdb$database"
                            " union all select cast(5000000000 as bigint) from rdb$database"
                            " union all select cast(-7 as bigint) from rdb$database";
    c.Cborrar.open();
    std::vector<std::int64_t> read;
    for (; !c.Cborrar.eof(); c.Cborrar.next())
        read.push_back(c.Cborrar.field(0).asInteger());
    EXPECT_EQ(read, (std::vector<std::int64_t>{1, 5000000000, -7}));

    c.CAjuste.open();
    const auto rates = [&] {
        std::vector<plat::text::Cp1252> all;
        for (int row = 0; row < c.CAjuste.recordCount(); ++row)
            all.push_back(c.CAjuste.textAt(row, c.CAjusteAJCI_PORC.index()));
        return all;
    };
    std::vector<plat::text::Cp1252> expected = rates();
    ASSERT_TRUE(c.CAjuste.locate("AJCI_FACTOR", "0.9"));
    expected.at(static_cast<std::size_t>(c.CAjuste.currentRow())) = "99999999999.9999";
    c.CAjuste.edit();
    c.CAjusteAJCI_PORC.setAsString("99999999999.9999");
    c.CAjuste.post();
    EXPECT_EQ(rates(), expected);
}

TEST_F(DataTest, ClosedDataSetAndProcedureParameterErrors)
{
    auto& c = components();
    EXPECT_EQ(errorOf([&] { c.CAjuste.isEmpty(); }), "CAjuste: Cannot perform this operation on a closed dataset");
    EXPECT_EQ(errorOf([&] { c.CPuntos.locate("PTVT_NOM", "x"); }),
              "CPuntos: Cannot perform this operation on a closed dataset");
    EXPECT_EQ(errorOf([&] { c.Scontapend.paramByName("IDCNTX"); }), "Scontapend: Parameter 'IDCNTX' not found");
    c.Scontapend.paramByName("idcnt").setAsInteger(5);
    EXPECT_EQ(c.Scontapend.paramByName("IDCNT").value.number, 5);
    c.CAjuste.close();   // closing a closed dataset does nothing
    c.CAjuste.open();
    c.CAjuste.open();   // opening an open one neither
    EXPECT_EQ(c.CAjuste.recordCount(), 5);
}

// A dataset may go before the sources that show it (the window's controls outlive its
// data components): each source is left with no dataset, and its controls are told so
// that they show nothing, as when a source is given none.
TEST(DataLinks, ASourceWhoseDataSetGoesIsLeftWithNoneAndSaysSo)
{
    struct Control final : plat::data::DataLink {
        std::vector<std::string> told;
        void show(plat::data::DataSource* s) { linkTo(s); }
        void dataSetChanged() override { told.push_back("changed"); }
        void dataSetReplaced() override { told.push_back("replaced"); }
    } control;
    plat::data::DataSource source("DAjuste");
    {
        plat::data::ClientDataSet dataSet("CAjuste");
        source.setDataSet(&dataSet);
        control.show(&source);
        control.told.clear();
    }
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_EQ(control.linkedSource(), &source);
    EXPECT_EQ(control.told, (std::vector<std::string>{"replaced", "changed"}));
}
