// A company whose folder has accents, typed as the operator types it, connects embedded
// and through the server.
#include "posting/WindowFixture.h"
#include "support/TestServer.h"

using namespace postest;

namespace {

TEST(ConnectionStep, AnAccentedCompanyConnects)
{
    const QString company = QStringLiteral("Compa\u00f1\u00eda");
    std::vector<bool> onServer{false};
    if (serverCasesRun())
        onServer.push_back(true);
    for (bool remote : onServer) {
        SCOPED_TRACE(remote ? "server" : "embedded");
        CompanyDb db({.onServer = remote, .company = company.toStdString()});
        Window w;
        w.fillAndLeaveCia(db.serverEntry(), db.user().toQString(),
                          db.password().toQString(), company);
        EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
        EXPECT_TRUE(w->data().Tarnix->connected());
        EXPECT_EQ(w->data().CPuntos.recordCount(), 3);
        EXPECT_EQ(w.ui.Panel5->caption(), QStringLiteral("Conectando a la base de datos Compa\u00f1\u00eda ..."));
    }
}

} // namespace
