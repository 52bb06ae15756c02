#pragma once
// The real main window, offscreen, over a company database made for the test: boxes are
// recorded, keys go through the window's key preview as the operator's would, and the
// database is checked through a connection of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sql/SqlConnection.h"
#include "platform/text/Text.h"
#include "support/RecordingMessageBoxes.h"
#include "posting/Tfquellar.h"
#include "posting/WindowControls.h"
#include "support/CompanyDb.h"
#include "support/QStringPrinting.h"

namespace postest {

// Settings and registry of a machine where nothing is configured, so that no test
// reads the developer's own files.
inline void isolateConfiguration()
{
    static QTemporaryDir dir;
    qputenv("CONTABILIZAR_POS_CONFIG", (dir.path() + "/none.ini").toUtf8());
    qputenv("CONTABILIZAR_POS_HKLM", (dir.path() + "/none.reg").toUtf8());
}

inline std::unique_ptr<plat::sql::SqlConnection> openDirect(const CompanyDb& db)
{
    auto c = std::make_unique<plat::sql::SqlConnection>("check");
    for (const auto& line : db.connectionParams())
        c->params.add(line);
    c->setConnected(true);
    return c;
}

// Each column of each row as text ("" for null), for comparing whole tables.
using Rows = std::vector<std::vector<plat::text::Cp1252>>;

inline Rows rowsOf(plat::sql::SqlConnection& c, const plat::text::Cp1252& sql)
{
    Rows out;
    for (const auto& row : c.select(sql).rows) {
        std::vector<plat::text::Cp1252> r;
        for (const auto& v : row) {
            if (v.null)
                r.emplace_back();
            else if (v.kind == plat::sql::Kind::Text)
                r.push_back(v.text);
            else
                r.push_back(plat::text::Cp1252::number(v.number));
        }
        out.push_back(std::move(r));
    }
    return out;
}

inline std::int64_t countOf(plat::sql::SqlConnection& c, const plat::text::Cp1252& sql)
{
    return c.select(sql).rows.at(0).at(0).number;
}

// The adjustment rates stored for 20.01.2003, the demo's day, as rate and factor in
// ten-thousandths, in a fixed order.
inline Rows storedRates2003(plat::sql::SqlConnection& c)
{
    return rowsOf(c, "select AJCI_PORC, AJCI_FACTOR from AJUSTE_CIERRE where AJCI_FECINI = date '2003-01-20' "
                     "order by AJCI_PORC, AJCI_FACTOR");
}
// What storedRates2003 gives with the three default rates saved, and with the demo's own.
inline const Rows kDefaultRates2003 = {{"0", "8000"}, {"50000", "8000"}, {"190000", "8000"}};
inline const Rows kDemoRates2003 = {{"50000", "9000"}, {"190000", "7500"}};

class Window {
public:
    Window() : w(makeWindow()), ui(*w)
    {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        boxes.clear();   // what start-up said about the missing registry key
    }
    ~Window()
    {
        if (w)
            w->hide();
    }

    pos::posting::Tfquellar& operator*() { return *w; }
    pos::posting::Tfquellar* operator->() { return w.get(); }

    // The server picker's entries, as if the server list had held them; the first chosen.
    void setServers(const QStringList& entries)
    {
        ui.Servidor->setModel(new QStringListModel(entries, ui.Servidor));
        ui.Servidor->setCurrentIndex(0);
    }

    // Fills the four fields and moves the focus from Cia to another control, as Tab does.
    void fillAndLeaveCia(const std::string& server, const QString& user, const QString& password,
                         const QString& company = QStringLiteral("01"))
    {
        setServers({QString::fromStdString(server)});
        ui.Tusua->setText(user);
        ui.TClave->setText(password);
        ui.Cia->setText(company);
        ui.Cia->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(ui.Cia, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void connect(const CompanyDb& db)
    {
        fillAndLeaveCia(db.serverEntry(), db.user().toQString(), db.password().toQString());
    }

    // A key press aimed at the focused control of the window (or the window itself).
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Where the window system delivers it: the window's focus widget, which the
        // offscreen platform keeps even when no window is active (after a popup closed).
        QWidget* target = w->focusWidget() ? w->focusWidget() : w.get();
        QTest::keyClick(target, key, mods);
        QApplication::processEvents();
    }

    // Chooses a point in the picker by its key, as the operator's pick does.
    void choosePoint(const plat::text::Cp1252& id) { ASSERT_TRUE(ui.Pto->setKeyValue(id)); }

    void setDate(int y, int m, int d) { ui.EFecIni->setDate(QDate(y, m, d)); }

    postest::RecordingMessageBoxes boxes;   // installed before the window exists
    std::unique_ptr<pos::posting::Tfquellar> w;
    const WindowControls ui;

private:
    static std::unique_ptr<pos::posting::Tfquellar> makeWindow()
    {
        isolateConfiguration();
        return std::make_unique<pos::posting::Tfquellar>();
    }
};

} // namespace postest
