#pragma once
// The main window. It owns its parts: the controls laid out in fquellar.ui beside this
// file (ui_ names them; the widgets themselves are the window's children) and the data
// components (data_: CPuntos, Tarnix, ...). Handlers keep the names the layout binds
// them under. Dependants see no generated header: the layout class is only declared here.
#include <QDate>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "config/ServerList.h"
#include "db/DataComponents.h"
#include "db/Tarnix.h"
#include "platform/ui/FormTypes.h"
#include "platform/ui/KeyPreview.h"
#include "posting/RatesEditor.h"

namespace Ui {
class Tfquellar;
}

namespace pos::posting {

class ServerListModel;

class Tfquellar : public QWidget {
    Q_OBJECT
public:
    // presets: the connection's database path, user name and password before the
    // first connection step (the settings file's; empty unless configured).
    explicit Tfquellar(QWidget* parent = nullptr, const pos::db::TarnixPresets& presets = {});
    ~Tfquellar() override;

    // The server list as FormCreate read it from the file.
    const pos::config::ServerEntries& serverList() const { return ServerList; }

    // The window's data components: what it read, and what it holds unsaved.
    pos::db::DataComponents& data() { return data_; }
    const pos::db::DataComponents& data() const { return data_; }

    // Handlers bound by the layout (each entry from the event loop goes through the error guard).
    void FormCreate();
    QString diraplicacion();
    void CiaExit();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void FormKeyDown(unsigned short& Key, plat::ui::ShiftState Shift);
    void FormClose(plat::ui::CloseAction& Action);

    // Redraws the whole window at once, before returning.
    void Repaint();

    // The first show at start-up: centred on the desktop (all screens together).
    void showAtStart();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpLook();
    void setUpData();
    void bindHandlers();
    void leaveDatabase(const plat::text::Cp1252& next);

    // The members go in the reverse of this order, and the controls after all of them
    // (with the QWidget base). So what calls into the handlers goes first, the data
    // components next, telling the controls bound to them (still there) that they are
    // gone, and the controls last, reaching nothing of the window.
    const QScopedPointer<Ui::Tfquellar> ui_;
    pos::db::DataComponents data_;

    // Filled by FormCreate from the server list file; owned for the window's whole life.
    pos::config::ServerEntries ServerList;
    // The rates editor over the layout's panel "Tarifas" and the components' CAjuste.
    RatesEditor rates_;
    // The database (as the driver receives its name) that the list of points was last read
    // from: points of one company are never posted against another's.
    plat::text::Cp1252 pointsDatabase_;

    // The server picker's items, owned by the picker.
    ServerListModel* serverItems_ = nullptr;

    // The context of the watch for Cia's exit: the watch ends with it, before the
    // controls' teardown moves the focus.
    QObject ciaExitWatch_;
    plat::ui::KeyPreview keyPreview_;
};

} // namespace pos::posting
