#include <gtest/gtest.h>

#include "db/Tarnix.h"
#include "platform/text/NameValueList.h"
#include "support/CompanyDb.h"
#include "support/TestServer.h"

using plat::text::NameValueList;

namespace {

// ---- the parameter list ---------------------------------------------------------

TEST(NameValueList, LookupAndSetterRules)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;
        const char* name;
        const char* value;
        std::vector<std::string> after;
    } cases[] = {
        {"replaces in place with the name as given", {"A=1", "Password=old", "B=2"}, "password", "new",
         {"A=1", "password=new", "B=2"}},
        {"first match counts", {"x=1", "X=2"}, "X", "3", {"X=3", "X=2"}},
        {"appends when missing", {"A=1"}, "User_Name", "u", {"A=1", "User_Name=u"}},
        {"an empty value removes the line", {"A=1", "ServerCharSet=", "B=2"}, "SERVERCHARSET", "",
         {"A=1", "B=2"}},
        {"an empty value on a missing name changes nothing", {"A=1"}, "B", "", {"A=1"}},
        {"values keep their = and ;", {"A=1"}, "password", "a=b;c", {"A=1", "password=a=b;c"}},
        {"names with blanks match whole", {"Interbase TransIsolation=ReadCommited"},
         "interbase transisolation", "DirtyRead", {"interbase transisolation=DirtyRead"}},
    };
    for (const auto& c : cases) {
        NameValueList l(c.before);
        l.setValue(c.name, c.value);
        EXPECT_EQ(l.lines(), c.after) << c.what;
    }

    const NameValueList l({"Database=/a=b", "novalue", "empty=", "DATABASE=second"});
    EXPECT_EQ(l.value("database"), "/a=b");   // only the first "=" separates
    EXPECT_EQ(l.indexOfName("DataBase"), 0);
    EXPECT_EQ(l.name(1), "novalue");
    EXPECT_EQ(l.value("novalue"), "");
    EXPECT_EQ(l.indexOfName("empty"), 2);
    EXPECT_EQ(l.indexOfName("missing"), -1);
    EXPECT_EQ(l.value("missing"), "");
    EXPECT_EQ(l.indexOfName("Databas"), -1);

    // Only ASCII letters fold: a Windows-1252 letter matches itself alone.
    const NameValueList accented({"A\xF1o=1"});
    EXPECT_EQ(accented.indexOfName("A\xF1O"), 0);
    EXPECT_EQ(accented.indexOfName("A\xD1O"), -1);
}

// ---- Tarnix -----------------------------------------------------------------------

TEST(Tarnix, CarriesTheLayoutSettingsAndThirteenParams)
{
    const auto t = pos::db::makeTarnix({"srv:/d/tarnix.fdb", "ADMIN", "clave"});
    EXPECT_EQ(t->connectionName, "Tarnix");
    EXPECT_EQ(t->driverName, "Interbase");
    EXPECT_EQ(t->vendorLib, "libfbclient.so.2");
    EXPECT_FALSE(t->connected());
    const std::vector<std::string> expected{
        "DriverName=Interbase", "BlobSize=-1", "CommitRetain=False", "Database=srv:/d/tarnix.fdb",
        "ErrorResourceFile=", "LocaleCode=0000", "Password=clave", "RoleName=RoleName",
        "ServerCharSet=", "SQLDialect=3", "Interbase TransIsolation=ReadCommited",
        "User_Name=ADMIN", "WaitOnLocks=True"};
    EXPECT_EQ(t->params.lines(), expected);

    // Without presets the three entries are present and empty.
    const auto empty = pos::db::makeTarnix({});
    EXPECT_EQ(empty->params.count(), 13);
    EXPECT_EQ(empty->params.lines()[3], "Database=");
    EXPECT_EQ(empty->params.lines()[6], "Password=");
    EXPECT_EQ(empty->params.lines()[11], "User_Name=");
}

// The connection step's three writes, then an open with what the list holds.
void writeStep(plat::sql::SqlConnection& t, const std::string& database, const std::string& user,
               const std::string& password)
{
    t.params.setValue("Database", database);
    t.params.setValue("User_Name", user);
    t.params.setValue("password", password);
}

TEST(Tarnix, OpensTheCompanyDatabaseWithTheStepsValues)
{
    postest::CompanyDb db;
    const auto t = pos::db::makeTarnix({});
    // A server entry's leading blanks and control characters do not reach the driver.
    writeStep(*t, " \t" + db.path(), db.user(), db.password());
    EXPECT_EQ(t->params.lines()[6], "password=" + db.password());
    EXPECT_EQ(t->params.count(), 13);
    t->setConnected(true);
    EXPECT_FALSE(t->select("select * from PUNTO_VENTA").rows.empty());
}

TEST(Tarnix, WrongPasswordOnTheServerKeepsItOutOfTheError)
{
    POS_REQUIRE_TEST_SERVER();
    postest::CompanyDb db({.onServer = true});
    const auto t = pos::db::makeTarnix({});
    const std::string wrong = "not-" + db.password();
    writeStep(*t, db.path(), db.user(), wrong);
    try {
        t->setConnected(true);
        FAIL() << "login accepted";
    } catch (const plat::sql::SqlError& e) {
        EXPECT_EQ(std::string(e.what()).find(wrong), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(t->connected());
    writeStep(*t, db.path(), db.user(), db.password());
    t->setConnected(true);
    EXPECT_TRUE(t->connected());
}

} // namespace
