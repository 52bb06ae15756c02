// The connection step's rules as the database sees them: what reaches the server (read
// from its monitoring tables, not from our own parameter list), how many attachments it
// holds, and what the window enables when the list of points cannot be read.
#include "posting/WindowFixture.h"
#include "support/TestServer.h"

using namespace postest;

namespace {

// The attachments of other processes or connections than the asking one.
std::int64_t otherAttachments(const CompanyDb& db)
{
    auto c = openDirect(db);
    return countOf(*c, "select count(*) from MON$ATTACHMENTS "
                       "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0");
}

TEST(ConnectionStep, TheRunButtonWaitsForTheListOfPoints)
{
    CompanyDb db;
    auto check = openDirect(db);
    // PUNTO_VENTA no longer matches the point's fields, so the list cannot open.
    check->execute("ALTER TABLE PUNTO_VENTA ALTER COLUMN PTVT_NOM TO PTVT_NOMBRE");
    Window w;
    w.connect(db);

    EXPECT_EQ(w.boxes.errors().size(), 1u) << w.boxes.lastText();
    EXPECT_TRUE(w->data().Tarnix->connected());
    EXPECT_TRUE(w.ui.EFecIni->isEnabled());
    EXPECT_FALSE(w->data().CPuntos.active());
    EXPECT_FALSE(w.ui.SpeedButton3->isEnabled());
    EXPECT_TRUE(w.ui.Panel5->isVisibleTo(w.w.get()));

    // Mended, the next exit from Cia opens the list, and only then the run button.
    check->execute("ALTER TABLE PUNTO_VENTA ALTER COLUMN PTVT_NOMBRE TO PTVT_NOM");
    w.boxes.clear();
    w.connect(db);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_TRUE(w->data().CPuntos.active());
    EXPECT_TRUE(w.ui.SpeedButton3->isEnabled());
    EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
}

// The three edits take any length (Qt's own limit would cut a text at 32,767 characters):
// a text longer than that reaches the connection step whole, and the connection refuses
// what it cannot take with its own message.
TEST(ConnectionStep, TextsLongerThanQtsLimitReachTheStepWhole)
{
    CompanyDb db;
    const QString longText(40000, u'x');
    const QString u = db.user().toQString(), p = db.password().toQString();
    const struct {
        const char* field;
        QString user, password, company;
        const char* parameter;
        QString expected;   // the parameter's value
    } cases[] = {
        {"Cia", u, p, longText, "Database",
         QString::fromStdString(db.serverEntry()) + "/datos/" + longText + "/tarnix.fdb"},
        {"Tusua", longText, p, "01", "User_Name", longText},
        {"TClave", u, longText, "01", "password", longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Window w;
        w.fillAndLeaveCia(db.serverEntry(), c.user, c.password, c.company);
        EXPECT_EQ(w.ui.Panel5->caption(), "Conectando a la base de datos " + c.company + " ...");
        EXPECT_EQ(w->data().Tarnix->params.value(c.parameter).toQString(), c.expected);
        EXPECT_FALSE(w->data().Tarnix->connected());
        ASSERT_EQ(w.boxes.errors().size(), 1u);
        EXPECT_FALSE(w.ui.SpeedButton3->isEnabled());
    }
}

class OnTheServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        POS_REQUIRE_TEST_SERVER();
    }
};

TEST_F(OnTheServer, ReadCommittedWaitingTransactionsAndTheRoleReachTheServer)
{
    CompanyDb db({.onServer = true});
    {
        auto check = openDirect(db);
        // An unknown or ungranted role is dropped by the server without a word.
        check->execute("CREATE ROLE RoleName");
        check->execute("GRANT RoleName TO " + db.user());
    }
    Window w;
    w.connect(db);
    ASSERT_TRUE(w->data().Tarnix->connected()) << w.boxes.lastText();
    // Isolation 2 is read committed with record versions; a lock timeout of -1 waits.
    EXPECT_EQ(rowsOf(*w->data().Tarnix, "select trim(a.MON$ROLE), t.MON$ISOLATION_MODE, t.MON$LOCK_TIMEOUT "
                                 "from MON$ATTACHMENTS a join MON$TRANSACTIONS t "
                                 "on t.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID "
                                 "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                 "and t.MON$TRANSACTION_ID = CURRENT_TRANSACTION"),
              (Rows{{"ROLENAME", "2", "-1"}}));
}

TEST_F(OnTheServer, ReconnectingToAnotherDatabaseLeavesOneAttachment)
{
    CompanyDb first({.onServer = true});
    CompanyDb second({.onServer = true});
    Window w;
    w.connect(first);
    ASSERT_TRUE(w->data().Tarnix->connected()) << w.boxes.lastText();
    ASSERT_EQ(otherAttachments(first), 1);

    w.connect(second);
    ASSERT_TRUE(w->data().Tarnix->connected()) << w.boxes.lastText();
    EXPECT_EQ(otherAttachments(first), 0);
    EXPECT_EQ(otherAttachments(second), 1);
}

TEST_F(OnTheServer, BlanksCountAsFilledAndReachTheServerAsTyped)
{
    CompanyDb db({.onServer = true});
    CompanyDb blankCompany({.onServer = true, .company = "  "});
    // A user whose password is three blanks: a trimmed password would be refused.
    {
        auto check = openDirect(db);
        check->execute("CREATE OR ALTER USER POS_BLANCOS PASSWORD '   '");
    }
    const QString u = db.user().toQString(), p = db.password().toQString();
    struct Case {
        const char* what;
        const CompanyDb& db;
        QString company, user, password;
        bool connects;
    } cases[] = {
        {"a company code of blanks stays in the path", blankCompany, "  ", u, p, true},
        {"a password of blanks", db, "01", "POS_BLANCOS", "   ", true},
        // No such user: the step runs, and the server refuses it.
        {"a user name of blanks", db, "01", "   ", p, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        w.fillAndLeaveCia(c.db.serverEntry(), c.user, c.password, c.company);
        EXPECT_EQ(w.ui.Panel5->caption(), "Conectando a la base de datos " + c.company + " ...");
        EXPECT_EQ(w->data().Tarnix->connected(), c.connects) << w.boxes.lastText();
        EXPECT_EQ(w.boxes.errors().size(), c.connects ? 0u : 1u);
        EXPECT_EQ(w.ui.SpeedButton3->isEnabled(), c.connects);
    }
    openDirect(db)->execute("DROP USER POS_BLANCOS");
}

} // namespace
