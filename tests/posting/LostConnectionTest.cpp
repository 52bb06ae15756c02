// The server goes down and comes back while the window is connected: the F2 or F5 that
// meets the dead connection reports it once, and the next one connects again by itself
// with the values of the last connection step, without the operator leaving "Compañía:".
#include "posting/WindowFixture.h"

#include "posting/PostingTexts.h"
#include "support/PrivateServer.h"
#include "support/TestServer.h"

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

TEST(LostConnection, F2AndF5ConnectAgainAfterTheServerCameBack)
{
    POS_REQUIRE_TEST_SERVER();
    PrivateServer server;
    CompanyDb db({.onServer = true, .server = server.login()});
    Window w;
    w.connect(db);
    ASSERT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    w.setDate(2003, 1, 20);
    w.choosePoint("1");
    const auto editorShown = [&] { return w.ui.AdvPanel1->isVisibleTo(w.w.get()); };
    const auto oneError = [&](const char* when) {
        EXPECT_EQ(w.boxes.errors().size(), 1u) << when << ": " << w.boxes.lastText();
        EXPECT_EQ(w.boxes.texts().size(), 1u) << when;
        EXPECT_FALSE(w->data().Tarnix->connected()) << when;
        w.boxes.clear();
    };

    // F2: the posting run.
    server.killAndRestart();
    w.press(Qt::Key_F2);
    oneError("F2");
    w.press(Qt::Key_F2);
    EXPECT_EQ(w.boxes.texts(), QStringList{texts::kVoucherGenerated});
    EXPECT_TRUE(w->data().Tarnix->connected());
    EXPECT_EQ(countOf(*openDirect(db), "select count(*) from COMPROBANTES where PREF_PRE = 'PV01' and "
                                       "COMP_FECHA = '2003-01-20' and COMP_ESTADO = 'C'"),
              1);
    w.boxes.clear();

    // F5 opening the rates editor.
    server.killAndRestart();
    w.press(Qt::Key_F5);
    oneError("F5 open");
    EXPECT_FALSE(editorShown());
    w.press(Qt::Key_F5);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_TRUE(editorShown());

    // F5 saving it: the pending rows wait for the next F5, which saves them.
    server.killAndRestart();
    w.press(Qt::Key_F5);
    oneError("F5 save");
    EXPECT_TRUE(editorShown());
    w.press(Qt::Key_F5);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(rowsOf(*openDirect(db), "select AJCI_PORC from AJUSTE_CIERRE where AJCI_FECINI = "
                                      "date '2003-01-20' order by AJCI_PORC"),
              (Rows{{"0"}, {"50000"}, {"190000"}}));

    // F2 with a rate edited in the editor: the save meets the dead connection and the
    // editor stays with the change, so the next F2 saves it, then runs.
    w.setDate(2026, 12, 13);
    w.press(Qt::Key_F5);
    ASSERT_TRUE(editorShown());
    w->data().CAjuste.edit();
    w->data().CAjusteAJCI_PORC.setAsCurrency(70000);
    server.killAndRestart();
    w.press(Qt::Key_F2);
    oneError("F2 save");
    EXPECT_TRUE(editorShown());
    w.press(Qt::Key_F2);
    EXPECT_EQ(w.boxes.texts(), QStringList{texts::kVoucherGenerated});
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(rowsOf(*openDirect(db), "select AJCI_PORC from AJUSTE_CIERRE where AJCI_FECINI = "
                                      "date '2026-12-13' order by AJCI_PORC"),
              (Rows{{"0"}, {"70000"}, {"190000"}}));
}

} // namespace
