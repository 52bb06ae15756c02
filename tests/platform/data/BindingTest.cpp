// How a result binds to the persistent fields, and the dataset's basic errors.
#include "DataFixture.h"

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
