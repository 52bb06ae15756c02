// A company whose folder has accents, typed as the operator types it, connects embedded
// and through the server; one with characters that the code page lacks connects nowhere.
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

// A character that Windows-1252 lacks would reach the server as "?" (the company "Жш"
// would open the folder "??", such a password would fail): the box names each field that
// holds one, and nothing is connected; an open connection stays as it was.
TEST(ConnectionStep, AFieldTheCodePageCannotHoldIsNamedAndNothingConnects)
{
    CompanyDb db;
    const QString u = db.user().toQString(), p = db.password().toQString();
    const QString cyrillic = QStringLiteral("\u0416\u0448");
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const struct {
        QString company, user, password;
        const char* box;
    } cases[] = {
        {cyrillic, u, p,
         "No se conectó: el campo Compañía tiene caracteres que no se pueden enviar a la base de datos."},
        {"01", u + cyrillic, p,
         "No se conectó: el campo Usuario tiene caracteres que no se pueden enviar a la base de datos."},
        {"01", u, p + emoji, "No se conectó: el campo Clave tiene caracteres que no se pueden enviar a la base de datos."},
        {"01", u, p + QChar(0xD800),
         "No se conectó: el campo Clave tiene caracteres que no se pueden enviar a la base de datos."},
        {cyrillic, cyrillic, cyrillic,
         "No se conectó: los campos Usuario, Clave y Compañía tienen caracteres que no se pueden enviar a la base "
         "de datos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Window w;
        w.fillAndLeaveCia(db.serverEntry(), c.user, c.password, c.company);
        EXPECT_EQ(w.boxes.messages(), QStringList{QString::fromUtf8(c.box)});
        EXPECT_FALSE(w->data().Tarnix->connected());
        EXPECT_TRUE(w->data().Tarnix->params.value("Database").empty()) << w->data().Tarnix->params.value("Database");
        EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
        EXPECT_FALSE(w.ui.EFecIni->isEnabled());
    }

    Window w;
    w.connect(db);
    ASSERT_TRUE(w->data().Tarnix->connected()) << w.boxes.lastText();
    const auto params = w->data().Tarnix->params.lines();
    w.fillAndLeaveCia(db.serverEntry(), u, p, cyrillic);
    EXPECT_EQ(w.boxes.messages().size(), 1);
    EXPECT_TRUE(w->data().Tarnix->connected());
    EXPECT_EQ(w->data().Tarnix->params.lines(), params);
    EXPECT_TRUE(w->data().CPuntos.active());
}

} // namespace
