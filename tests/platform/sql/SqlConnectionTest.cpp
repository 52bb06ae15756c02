/*
 * Tests SqlConnection against throwaway databases that LocalDb builds from kSchema: embedded
 * attaches in the fixture, attaches through the loopback server when the run provides one, and a
 * private server that can be killed and restarted. Each test fills the connection's params through
 * useParams and then selects, executes, runs procedures and manages transactions; a statement on a
 * closed connection opens it by itself. SessionObserver subclasses count prepared statements and
 * inspect the attach parameter buffer when it is released. checkLosses runs one scenario for each
 * way a connection is lost, checking that a lost connection is closed, reopens on the next use and
 * keeps a dead transaction from leaking into a new one.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include "platform/sql/SqlConnection.h"
#include "platform/text/Text.h"
#include "LocalDb.h"
#include "support/CompanyDb.h"
#include "support/PrivateServer.h"
#include "support/TestServer.h"

using namespace plat::sql;
using plat::text::Cp1252;
using sqltest::LocalDb;

namespace {

// Row 1 fills every column and row 2 only id, so its other columns read as null; add_log inserts
// both parameters, the second defaulting to 7, and log starts empty.
const char* kSchema = R"(
create table item (
  id integer not null primary key,
  code char(4),
  name varchar(20),
  flag char(1),
  sale_day date,
  amount numeric(15,4),
  small_amount numeric(4,2),
  big bigint,
  note blob sub_type text
);
insert into item values (1, 'AB', 'first', 'S', '2024-02-29', 12.3456, 1.5, 9000000000, 'long text');
insert into item (id) values (2);
create table log (n integer);
set term ^;
create procedure add_log (first_value integer, second_value integer = 7) as
begin
  insert into log values (:first_value);
  insert into log values (:second_value);
end^
set term ;^
)";

// Replaces the whole parameter list; the defaults attach embedded as SYSDBA with an empty
// password, under the role "RoleName", which these databases do not define.
void useParams(SqlConnection& c, const Cp1252& database, const Cp1252& user = "SYSDBA",
               const Cp1252& password = "")
{
    c.params = plat::text::NameValueList({
        "DriverName=Interbase", "BlobSize=-1", "CommitRetain=False", "Database=" + database,
        "ErrorResourceFile=", "LocaleCode=0000", "Password=" + password, "RoleName=RoleName",
        "ServerCharSet=", "SQLDialect=3", "Interbase TransIsolation=ReadCommited",
        "User_Name=" + user, "WaitOnLocks=True"});
}

class SqlConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // isql ran at member construction, before SetUp; when it failed, its log says why.
        ASSERT_TRUE(db.ok()) << db.log();
        useParams(conn, db.database());
    }
    // db is declared before conn, so conn is destroyed first and the connection closes before the
    // temporary folder goes.
    LocalDb db{kSchema};
    SqlConnection conn{"Test"};
};

TEST_F(SqlConnectionTest, SelectGivesKindsNamesAndNulls)
{
    std::vector<bool> busy;
    // onBusy gets true when the attach starts and false when it ends.
    conn.onBusy = [&](bool b) { busy.push_back(b); };
    conn.setConnected(true);
    EXPECT_TRUE(conn.connected());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));

    const ResultSet r = conn.select(
        "select id, code, name as alias_name, flag, sale_day, amount, small_amount, big, note, "
        "cast(1.5 as double precision) dbl from item order by id");
    ASSERT_EQ(r.columns.size(), 10u);
    EXPECT_EQ(r.columns[2].name, "ALIAS_NAME");
    // bigint reads as Integer; the text blob and the double are Other.
    const Kind kinds[] = {Kind::Integer, Kind::Text, Kind::Text, Kind::Text, Kind::Date,
                          Kind::Decimal, Kind::Decimal, Kind::Integer, Kind::Other, Kind::Other};
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(r.columns[i].kind, kinds[i]) << r.columns[i].name;
    EXPECT_EQ(r.columns[1].length, 4);
    // Length comes from char(4), scale from numeric(15,4).
    EXPECT_EQ(r.columns[5].scale, 4);

    ASSERT_EQ(r.rows.size(), 2u);
    const auto& a = r.rows[0];
    EXPECT_EQ(a[0].number, 1);
    EXPECT_EQ(a[1].text, "AB  ");   // CHAR keeps the server's padding
    EXPECT_EQ(a[2].text, "first");
    EXPECT_EQ(a[3].text, "S");
    // Dates are Julian day numbers.
    EXPECT_EQ(a[4].number, QDate(2024, 2, 29).toJulianDay());
    // Decimals are scaled integers: 12.3456 at scale 4 is 123456, and small_amount 1.5 at scale 2
    // is 150.
    EXPECT_EQ(a[5].number, 123456);
    EXPECT_EQ(a[5].scale, 4);
    EXPECT_EQ(a[6].number, 150);
    EXPECT_EQ(a[7].number, 9000000000LL);
    EXPECT_EQ(a[8].text, "long text");
    // The double comes back as text.
    EXPECT_EQ(a[9].text, "1.5");
    const auto& b = r.rows[1];
    // Columns 1 to 8 of row 2 are null yet keep their column's kind; column 9, the cast constant,
    // is never null.
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_TRUE(b[i].null) << i;
        EXPECT_EQ(b[i].kind, kinds[i]) << i;
    }
}

TEST_F(SqlConnectionTest, BoundParametersOfEveryKindRoundTrip)
{
    const Cp1252 bytes = "Contabilizaci\xF3n \xE1\xF1";
    // A default-constructed Value binds as null, like nullOf, as the read below shows for big.
    const auto inserted = conn.execute(
        "insert into item (id, code, name, sale_day, amount, big) values (?, ?, ?, ?, ?, ?)",
        {Value::ofInt(3), Value::nullOf(Kind::Text), Value::ofText(bytes),
         Value::ofDate(QDate(1999, 12, 31).toJulianDay()), Value::ofDecimal(8000, 4),
         Value{}});
    EXPECT_EQ(inserted, 1);

    const ResultSet r = conn.select("select code, name, sale_day, amount, big from item where id = ?",
                                    {Value::ofInt(3)});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_TRUE(r.rows[0][0].null);
    EXPECT_EQ(r.rows[0][1].text, bytes);   // Windows-1252 bytes stored and read back unchanged
    EXPECT_EQ(r.rows[0][2].number, QDate(1999, 12, 31).toJulianDay());
    EXPECT_EQ(r.rows[0][3].number, 8000);
    EXPECT_TRUE(r.rows[0][4].null);

    // The same bytes inside the statement text reach the column as the same characters.
    EXPECT_EQ(conn.select("select id from item where name = '" + bytes + "'").rows.size(), 1u);
    // A win1252 database stores one character per byte, so the character count equals the byte
    // count.
    EXPECT_EQ(conn.select("select char_length(name) from item where id = 3").rows[0][0].number,
              static_cast<std::int64_t>(bytes.size()));
    // A date parameter compared with a date column, a text parameter read as a date.
    EXPECT_EQ(conn.select("select id from item where sale_day = ?", {Value::ofText("31.12.1999")}).rows.size(), 1u);
}

TEST_F(SqlConnectionTest, StatementsOnAClosedConnectionOpenIt)
{
    EXPECT_FALSE(conn.connected());
    // No setConnected call came first; the select attached by itself.
    EXPECT_EQ(conn.select("select count(*) from item").rows[0][0].number, 2);
    EXPECT_TRUE(conn.connected());
    conn.setConnected(false);
    conn.setConnected(false);   // closing a closed connection does nothing
    EXPECT_FALSE(conn.connected());
}

TEST_F(SqlConnectionTest, ServerErrorsCarryTheServerText)
{
    try {
        conn.select("select * from no_such_table");
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("Table unknown"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_TABLE"), std::string::npos) << e.what();
    }
    // The failed statement left no transaction behind.
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(conn.execute("update item set name = 'x' where id = 2"), 1);
}

TEST_F(SqlConnectionTest, ProcedureRunsWithNamedParameters)
{
    // Parameter names match in any case and in any order: the calls insert 5 and 7, then 1 and 2,
    // giving 1, 2, 5, 7 in order.
    conn.executeProcedure("ADD_LOG", {{"first_value", Value::ofInt(5)}});   // second keeps its default
    conn.executeProcedure("add_log", {{"SECOND_VALUE", Value::ofInt(2)}, {"First_Value", Value::ofInt(1)}});
    const ResultSet r = conn.select("select n from log order by n");
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0][0].number, 1);
    EXPECT_EQ(r.rows[1][0].number, 2);
    EXPECT_EQ(r.rows[2][0].number, 5);
    EXPECT_EQ(r.rows[3][0].number, 7);

    // A name the procedure lacks raises instead of being dropped.
    EXPECT_THROW(conn.executeProcedure("add_log", {{"third", Value::ofInt(1)}}), SqlError);
    try {
        conn.executeProcedure("NO_SUCH_PROC", {});
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_PROC"), std::string::npos) << e.what();
    }
}

TEST_F(SqlConnectionTest, ExplicitTransactionRollsBackAndCommits)
{
    conn.startTransaction();
    EXPECT_TRUE(conn.inTransaction());
    conn.execute("delete from item");
    EXPECT_EQ(conn.select("select count(*) from item").rows[0][0].number, 0);
    conn.rollback();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(conn.select("select count(*) from item").rows[0][0].number, 2);

    conn.startTransaction();
    conn.execute("delete from item where id = 2");
    conn.commit();
    EXPECT_EQ(conn.select("select count(*) from item").rows[0][0].number, 1);
    // commit with no transaction open raises.
    EXPECT_THROW(conn.commit(), SqlError);
}

// A save sends the same few statements for every row: inside its transaction each text
// is prepared once, binds each row's own values, and stays usable after the server
// refused one row. The next transaction prepares afresh.
TEST_F(SqlConnectionTest, StatementsInATransactionArePreparedOncePerText)
{
    struct Prepares final : SessionObserver {
        std::map<Cp1252, int> counts;
        // Counts are keyed by statement text, so the test sees how often each text was prepared.
        void statementPrepared(const Cp1252& sql) override { ++counts[sql]; }
    } prepares;
    conn.observer = &prepares;

    const Cp1252 insert = "insert into item (id, name) values (?, ?)";
    auto save = [&](std::vector<int> ids) {
        conn.startTransaction();
        for (int id : ids) {
            // A savepoint per row lets a refused insert undo only that row, as the rollback below
            // does.
            conn.execute("SAVEPOINT CDS_CHANGE");
            try {
                conn.execute(insert, {Value::ofInt(id), Value::ofText("row " + Cp1252::number(id))});
            } catch (const SqlError&) {
                conn.execute("ROLLBACK TO SAVEPOINT CDS_CHANGE");
            }
            conn.execute("RELEASE SAVEPOINT CDS_CHANGE ONLY");
        }
        conn.commit();
    };
    // Ids 10 to 13 are saved and 2 is undone; each text is prepared once though the savepoint
    // statements run five times and the insert five times.
    save({10, 11, 2, 12, 13});   // 2 is taken: the server refuses it
    EXPECT_EQ(prepares.counts, (std::map<Cp1252, int>{{"SAVEPOINT CDS_CHANGE", 1},
                                                    {insert, 1},
                                                    {"ROLLBACK TO SAVEPOINT CDS_CHANGE", 1},
                                                    {"RELEASE SAVEPOINT CDS_CHANGE ONLY", 1}}));
    const ResultSet saved = conn.select("select id, name from item where id >= 10 order by id");
    ASSERT_EQ(saved.rows.size(), 4u);
    for (const auto& row : saved.rows)
        EXPECT_EQ(row[1].text, "row " + Cp1252::number(row[0].number));

    prepares.counts.clear();
    // counts was cleared, so 1 here means the new transaction prepared the insert again.
    save({14});
    EXPECT_EQ(prepares.counts[insert], 1);
}

TEST_F(SqlConnectionTest, DatabasePathIsTrimmedOfBlanksAndControls)
{
    // A space, a tab and control byte 1 before the path, a space, CR and LF after it.
    useParams(conn, " \t\x01" + db.database() + " \r\n");
    EXPECT_NO_THROW(conn.setConnected(true));
    EXPECT_TRUE(conn.connected());
}

TEST_F(SqlConnectionTest, UnknownRoleStillConnects)
{
    conn.setConnected(true);
    // The unknown role passed in the params leaves the attachment with no role, shown as NONE.
    const auto role = conn.select("select trim(current_role) from rdb$database").rows[0][0].text;
    EXPECT_EQ(role, "NONE");
}

TEST_F(SqlConnectionTest, OpenFailuresLeaveTheConnectionClosed)
{
    struct Case {
        const char* what;
        std::filesystem::path vendorLib;
        Cp1252 database;
        std::string expected;
    } cases[] = {
        {"missing file", "libfbclient.so.2", "/tmp/no/such/dir/tarnix.fdb", "/tmp/no/such/dir/tarnix.fdb"},
        {"missing client library", "libno-such-client.so", db.database(), "libno-such-client.so"},
    };
    for (const auto& c : cases) {
        SqlConnection x("X");
        useParams(x, c.database);
        x.vendorLib = c.vendorLib;
        int busyEnds = 0;
        // Counts onBusy(false): the busy signal must end exactly once even when the attach throws.
        x.onBusy = [&](bool b) { busyEnds += b ? 0 : 1; };
        try {
            x.setConnected(true);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SqlError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_FALSE(x.connected()) << c.what;
        EXPECT_EQ(busyEnds, 1) << c.what;
    }
}

TEST_F(SqlConnectionTest, NoWaitMeetsALockAtOnce)
{
    SqlConnection other("Other");
    useParams(other, db.database());
    // Without waiting on locks, other meets conn's uncommitted update at once instead of blocking
    // until conn ends.
    other.params.setValue("WaitOnLocks", "False");
    conn.startTransaction();
    conn.execute("update item set name = 'locked' where id = 1");
    try {
        // other opens itself here, on its first statement.
        other.execute("update item set name = 'other' where id = 1");
        ADD_FAILURE() << "no lock conflict";
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("update conflicts with concurrent update"), std::string::npos) << e.what();
    }
    // Read committed with record versions: a reader sees the committed value, not the pending one.
    EXPECT_EQ(other.select("select name from item where id = 1").rows[0][0].text, "first");
    // Rolling back releases the lock; row 1 keeps "first".
    conn.rollback();
}

// ---- against the loopback server ----------------------------------------------

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = sqltest::ServerEnv::get();
        POS_REQUIRE_TEST_SERVER();
        ASSERT_TRUE(db.ok()) << db.log();
        // remote is "server:path", the form that attaches through the server rather than embedded.
        remote = env.server + ":" + db.database();
    }
    sqltest::ServerEnv env;
    LocalDb db{kSchema};
    Cp1252 remote;
};

TEST_F(ServerTest, OpensThroughTheServer)
{
    SqlConnection c("Remote");
    useParams(c, remote, env.user, env.password);
    c.setConnected(true);
    EXPECT_EQ(c.select("select count(*) from item").rows[0][0].number, 2);
    // The protocol column shows the attachment came over the network, not through the embedded
    // engine.
    EXPECT_EQ(c.select("select trim(mon$remote_protocol) from mon$attachments "
                       "where mon$attachment_id = current_connection").rows[0][0].text, "TCPv4");
}

TEST_F(ServerTest, WrongPasswordIsRefusedWithoutShowingIt)
{
    // A wrong password that must not appear in the error text.
    const Cp1252 wrong = "Wr0ng-Secret=;x";
    // The same wrong value is tried under both spellings of the parameter name.
    for (const Cp1252& name : {Cp1252("Password"), Cp1252("password")}) {
        SqlConnection c("Remote");
        useParams(c, remote, env.user, env.password);
        c.params.setValue(name, wrong);
        try {
            c.setConnected(true);
            ADD_FAILURE() << "login accepted";
        } catch (const SqlError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("user name and password are not defined"), std::string::npos) << text;
            EXPECT_EQ(text.find(wrong.bytes()), std::string::npos) << text;
        }
        EXPECT_FALSE(c.connected());
    }
}

TEST_F(ServerTest, LostConnectionIsReportedAndCanBeClosed)
{
    SqlConnection victim("Victim"), admin("Admin");
    useParams(victim, remote, env.user, env.password);
    useParams(admin, remote, env.user, env.password);
    victim.setConnected(true);
    const auto id = victim.select("select current_connection from rdb$database").rows[0][0].number;
    // Deleting the victim's row from the monitoring table shuts that attachment down on the
    // server.
    admin.execute("delete from mon$attachments where mon$attachment_id = ?", {Value::ofInt(id)});
    EXPECT_THROW(victim.select("select count(*) from item"), SqlError);
    // Closing a connection the server already dropped does not raise, and it can then attach
    // again.
    EXPECT_NO_THROW(victim.setConnected(false));
    victim.setConnected(true);
    EXPECT_EQ(victim.select("select count(*) from item").rows[0][0].number, 2);
}

// ---- lost connections --------------------------------------------------------------

// How a connection gets lost: the server shuts the attachment down (an administrator
// deletes it from the monitoring table), or the server dies and comes back.
struct Loss {
    const char* what;
    Cp1252 database, user, password;
    // lose breaks the connection; both kinds below ignore the argument.
    std::function<void(SqlConnection& victim)> lose;
};

Loss shutDownByAdmin(const Cp1252& database, const Cp1252& user, const Cp1252& password)
{
    // The lambda captures by copy, since it runs after this function has returned.
    return {"attachment shut down", database, user, password, [=](SqlConnection&) {
                SqlConnection admin("Admin");
                useParams(admin, database, user, password);
                // The one user attachment other than admin's own is the victim's; system
                // attachments are left out by the flag.
                const auto id = admin.select("select mon$attachment_id from mon$attachments "
                                             "where mon$attachment_id <> current_connection and "
                                             "mon$system_flag = 0").rows;
                ASSERT_EQ(id.size(), 1u);
                admin.execute("delete from mon$attachments where mon$attachment_id = ?", {id[0][0]});
            }};
}

// Each operation meets the loss once: it raises, flagged as a lost connection, and the
// connection is closed; the next access opens it again by itself with the same params.
// Statements of an explicit transaction that went with the connection never run
// outside it: they raise until the caller rolls the transaction back.
void checkLosses(const Loss& loss)
{
    SCOPED_TRACE(loss.what);
    SqlConnection c("Victim");
    useParams(c, loss.database, loss.user, loss.password);
    const auto count = [&] { return c.select("select count(*) from item").rows[0][0].number; };
    // Returns the error text, so a later error can be compared with the first; empty when nothing
    // raised.
    const auto expectLost = [&](const char* op, const std::function<void()>& f) -> std::string {
        try {
            f();
            ADD_FAILURE() << op << ": no error";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.connectionLost()) << op << ": " << e.what();
            EXPECT_FALSE(c.connected()) << op;
            return e.what();
        }
        return {};
    };

    const struct {
        const char* op;
        std::function<void()> call;
    } plain[] = {
        {"select", [&] { c.select("select count(*) from item"); }},
        {"execute", [&] { c.execute("insert into log values (1)"); }},
        {"procedure", [&] { c.executeProcedure("add_log", {{"first_value", Value::ofInt(1)}}); }},
        {"start transaction", [&] { c.startTransaction(); }},
    };
    // For each operation: the connection works, is lost, the operation raises with connectionLost
    // set and leaves it closed with no transaction, and the next count reopens it.
    for (const auto& p : plain) {
        EXPECT_EQ(count(), 2) << p.op;
        loss.lose(c);
        expectLost(p.op, p.call);
        EXPECT_FALSE(c.inTransaction()) << p.op;
        EXPECT_EQ(count(), 2) << p.op;   // opened again by itself
        EXPECT_TRUE(c.connected()) << p.op;
    }

    // Inside an explicit transaction, the loss is met first by a statement, then by a commit.
    for (const char* end : {"statement", "commit"}) {
        c.startTransaction();
        // The delete is never committed: after the rollback, item still holds 2 rows.
        c.execute("delete from item");
        loss.lose(c);
        const std::string first = end == std::string("commit") ? expectLost(end, [&] { c.commit(); })
                                                                : expectLost(end, [&] { count(); });
        // The transaction stays marked after the loss, so later statements keep failing rather
        // than run on a new attachment.
        EXPECT_TRUE(c.inTransaction()) << end;
        // Not on a new connection in a transaction of its own: the same error again.
        EXPECT_EQ(expectLost(end, [&] { c.execute("insert into log values (2)"); }), first) << end;
        EXPECT_EQ(expectLost(end, [&] { c.commit(); }), first) << end;
        // A new transaction cannot start while the dead one is still marked.
        EXPECT_THROW(c.startTransaction(), SqlError) << end;
        // Rolling back clears the mark without raising, though the connection is gone.
        EXPECT_NO_THROW(c.rollback()) << end;
        EXPECT_FALSE(c.inTransaction()) << end;
        EXPECT_EQ(count(), 2) << end;
        // log stays empty: every insert above was met by a loss and never ran.
        EXPECT_EQ(c.select("select count(*) from log").rows[0][0].number, 0) << end;
    }
}

TEST_F(SqlConnectionTest, LostConnectionsCloseAndOpenAgain)
{
    // Embedded, as SYSDBA with an empty password, as useParams attaches by default.
    checkLosses(shutDownByAdmin(db.database(), "SYSDBA", ""));
}

TEST(LostConnection, ServerKilledAndRestarted)
{
    POS_REQUIRE_TEST_SERVER();
    LocalDb db{kSchema};
    ASSERT_TRUE(db.ok()) << db.log();
    // A server of this test's own, so killing it leaves the shared loopback server alone.
    postest::PrivateServer server;
    const auto& login = server.login();
    const Cp1252 remote = postest::connectionText(login.server + ":" + db.path());
    checkLosses({"server killed", remote, postest::connectionText(login.user), postest::connectionText(login.password),
                 [&](SqlConnection&) { server.killAndRestart(); }});
    // The same server, after its restarts, also checked with an administrator's shutdown.
    checkLosses(shutDownByAdmin(remote, postest::connectionText(login.user), postest::connectionText(login.password)));
}

// ---- what the client library is handed -------------------------------------------

// A folder or company code with accents: the tool's texts are Windows-1252, the client
// takes file names in UTF-8. Opens embedded and through the server; a file that is not
// there is named in the error as the operator wrote it.
TEST(AttachText, AccentedPathsOpen)
{
    // The folder is given in UTF-8, as LocalDb takes it.
    LocalDb db{kSchema, "a\u00f1o/Compa\u00f1\u00eda"};
    ASSERT_TRUE(db.ok()) << db.log();
    const Cp1252 path = db.database();
    // The folder is the database text up to its last '/'.
    const Cp1252 folder = Cp1252::fromBytes(path.view().substr(0, path.view().rfind('/')));
    // database() gives the Windows-1252 form, one byte for each accented letter.
    ASSERT_NE(folder.bytes().find("a\xF1o/Compa\xF1\xED" "a"), std::string::npos) << folder;
    const auto env = sqltest::ServerEnv::get();
    struct Case {
        const char* what;
        Cp1252 prefix, user, password;
    };
    std::vector<Case> cases{{"embedded", "", "SYSDBA", ""}};
    // The server case runs only when the run provides a server.
    if (postest::serverCasesRun())
        cases.push_back({"server", env.server + ":", env.user, env.password});
    for (const Case& k : cases) {
        SqlConnection c("Accents");
        // An empty prefix attaches embedded; "server:" goes through the server.
        useParams(c, k.prefix + folder + "/test.fdb", k.user, k.password);
        try {
            EXPECT_EQ(c.select("select count(*) from item").rows[0][0].number, 2) << k.what;
        } catch (const SqlError& e) {
            ADD_FAILURE() << k.what << ": " << e.what();
        }
        useParams(c, k.prefix + folder + "/falta.fdb", k.user, k.password);
        // Closing first makes the next attach use the new params, naming a file that does not
        // exist.
        c.setConnected(false);
        try {
            c.setConnected(true);
            ADD_FAILURE() << k.what << ": a missing file opened";
        } catch (const SqlError& e) {
            // The error names the missing file in the same Windows-1252 bytes that were passed in.
            EXPECT_NE(std::string(e.what()).find((folder + "/falta.fdb").bytes()), std::string::npos) << k.what << ": " << e.what();
        }
    }
}

// A workstation whose locale is neither UTF-8 nor ASCII (a Latin-1 one here): the client
// would read the path in that code set, unless told it is UTF-8, and ask the server for a
// file whose name no longer matches. Tried from a process of its own in such a locale,
// made for the test, since this one runs in UTF-8.
TEST(AttachText, AnAccentedPathOpensFromALatin1Workstation)
{
    POS_REQUIRE_TEST_SERVER();
    QTemporaryDir locales;
    QProcess localedef;
    // Builds a Latin-1 Spanish locale in a temporary folder; LOCPATH below lets the probe use it
    // without installing it system-wide.
    localedef.start("localedef", {"-i", "es_ES", "-f", "ISO-8859-1", locales.path() + "/es_ES.ISO-8859-1"});
    ASSERT_TRUE(localedef.waitForFinished(60000) && localedef.exitCode() == 0)
        << "localedef (Debian's locales package) could not make es_ES.ISO-8859-1: "
        << localedef.readAllStandardError().toStdString();
    // A company database on the server whose folder carries accents.
    postest::CompanyDb db({.demo = false, .onServer = true, .company = "Compa\u00f1\u00eda"});

    QProcess probe;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LOCPATH", locales.path());
    e.insert("LC_ALL", "es_ES.ISO-8859-1");
    e.insert("POS_PROBE_PASSWORD", qEnvironmentVariable("FB_TEST_PASSWORD"));
    probe.setProcessEnvironment(e);
    // The probe gets the path and user as UTF-8 arguments and the password through its
    // environment, and attaches in the Latin-1 locale.
    probe.start(POS_ATTACH_PROBE, {QString::fromStdString(db.path()), qEnvironmentVariable("FB_TEST_USER")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    // Exit status 0 means attached; otherwise the driver's error is on stderr.
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
}

// The attachment parameters hold the password only while the client reads them: the
// buffer is wiped before it is given back, whether the attach failed or not.
TEST(AttachText, NoCopyOfThePasswordIsLeftInTheParameters)
{
    struct Released final : SessionObserver {
        std::vector<unsigned char> bytes;
        int calls = 0;
        void attachParametersReleased(const unsigned char* b, std::size_t size) override
        {
            // Copies the buffer as it is handed back, so its contents can be searched after the
            // attach.
            bytes.assign(b, b + size);
            ++calls;
        }
    } released;

    LocalDb db{kSchema};
    ASSERT_TRUE(db.ok()) << db.log();
    // The secret holds a Windows-1252 byte between ASCII parts.
    const Cp1252 secret = "Clave-Secreta-\xF1-7781";
    const auto env = sqltest::ServerEnv::get();
    struct Case {
        const char* what;
        Cp1252 database, user;
        bool opens;
    };
    // Success, a missing file and, when a server runs, a wrong password: each must release the
    // buffer exactly once.
    std::vector<Case> cases{{"embedded, opens", db.database(), "SYSDBA", true},
                            {"embedded, no such file", db.database() + ".missing", "SYSDBA", false}};
    if (postest::serverCasesRun())
        cases.push_back({"server, wrong password", env.server + ":" + db.database(), env.user, false});
    for (const Case& k : cases) {
        released.bytes.clear();
        released.calls = 0;
        SqlConnection c("Secret");
        c.observer = &released;
        useParams(c, k.database, k.user, secret);
        try {
            c.setConnected(true);
            EXPECT_TRUE(k.opens) << k.what;
        } catch (const SqlError& e) {
            EXPECT_FALSE(k.opens) << k.what << ": " << e.what();
        }
        ASSERT_EQ(released.calls, 1) << k.what;
        ASSERT_FALSE(released.bytes.empty()) << k.what;
        const std::string bytes(released.bytes.begin(), released.bytes.end());
        // The ASCII parts are searched for, since they read the same whatever encoding the secret
        // was sent in.
        EXPECT_EQ(bytes.find("Clave-Secreta"), std::string::npos) << k.what;
        EXPECT_EQ(bytes.find("7781"), std::string::npos) << k.what;
    }
}

} // namespace
