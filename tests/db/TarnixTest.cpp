/*
 * Tests makeTarnix, which builds the Interbase connection object. The tests check its fixed names
 * and driver library, and the thirteen connection parameters in a fixed order, where the three
 * presets fill the database, user and password slots. A separate helper repeats the connection
 * step's writes into those slots. The tests then check that the written values open a company
 * database, and that a rejected login on a server leaves the connection closed without the
 * password in the error.
 */
#include <gtest/gtest.h>

#include "db/Tarnix.h"
#include "support/CompanyDb.h"
#include "support/TestServer.h"

namespace {

TEST(Tarnix, CarriesTheLayoutSettingsAndThirteenParams)
{
    // The presets go in the order database, user, password, as the expected list shows.
    const auto t = pos::db::makeTarnix({"srv:/d/tarnix.fdb", "ADMIN", "clave"});
    EXPECT_EQ(t->connectionName, "Tarnix");
    EXPECT_EQ(t->driverName, "Interbase");
    EXPECT_EQ(t->vendorLib, "libfbclient.so.2");
    EXPECT_FALSE(t->connected());
    const std::vector<plat::text::Cp1252> expected{
        "DriverName=Interbase", "BlobSize=-1", "CommitRetain=False", "Database=srv:/d/tarnix.fdb",
        "ErrorResourceFile=", "LocaleCode=0000", "Password=clave", "RoleName=RoleName",
        "ServerCharSet=", "SQLDialect=3", "Interbase TransIsolation=ReadCommited",
        "User_Name=ADMIN", "WaitOnLocks=True"};
    // lines() compares entry by entry, so the order of the parameters is part of what is tested.
    EXPECT_EQ(t->params.lines(), expected);

    // Without presets the three entries are present and empty.
    const auto empty = pos::db::makeTarnix({});
    // Without presets the list still has all thirteen entries, with the three preset slots left
    // blank.
    EXPECT_EQ(empty->params.count(), 13);
    EXPECT_EQ(empty->params.lines()[3], "Database=");
    EXPECT_EQ(empty->params.lines()[6], "Password=");
    EXPECT_EQ(empty->params.lines()[11], "User_Name=");
}

// The connection step's three writes, then an open with what the list holds.
void writeStep(plat::sql::SqlConnection& t, const plat::text::Cp1252& database, const plat::text::Cp1252& user,
               const plat::text::Cp1252& password)
{
    t.params.setValue("Database", database);
    t.params.setValue("User_Name", user);
    // The key is lowercase, yet the check below finds it in slot 6 with the count still 13, so
    // setValue replaces the existing entry instead of adding one.
    t.params.setValue("password", password);
}

TEST(Tarnix, OpensTheCompanyDatabaseWithTheStepsValues)
{
    postest::CompanyDb db;
    const auto t = pos::db::makeTarnix({});
    // A server entry's leading blanks and control characters do not reach the driver.
    writeStep(*t, " \t" + db.database(), db.user(), db.password());
    EXPECT_EQ(t->params.lines()[6], "password=" + db.password());
    EXPECT_EQ(t->params.count(), 13);
    t->setConnected(true);
    // Connecting uses whatever the parameter list holds at that moment, and a non-empty
    // PUNTO_VENTA shows it reached the company database.
    EXPECT_FALSE(t->select("select * from PUNTO_VENTA").rows.empty());
}

TEST(Tarnix, WrongPasswordOnTheServerKeepsItOutOfTheError)
{
    POS_REQUIRE_TEST_SERVER();
    postest::CompanyDb db({.onServer = true});
    const auto t = pos::db::makeTarnix({});
    const plat::text::Cp1252 wrong = "not-" + db.password();
    writeStep(*t, db.database(), db.user(), wrong);
    try {
        t->setConnected(true);
        FAIL() << "login accepted";
    } catch (const plat::sql::SqlError& e) {
        // The message must mention the password without quoting the wrong value given.
        EXPECT_EQ(std::string(e.what()).find(wrong.bytes()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(t->connected());
    // The same object is reused after the failed login, so a refusal must leave it able to connect
    // again.
    writeStep(*t, db.database(), db.user(), db.password());
    t->setConnected(true);
    EXPECT_TRUE(t->connected());
}

} // namespace
