#pragma once
// The main window. Its controls come from resources/fquellar.ui (the generated Ui class is
// a base, so every control is a member named as in the layout) and its data components
// from pos::db::DataComponents (also a base, so CPuntos, Tarnix, ... are members too).
// Handlers keep the names the layout binds them under.
#include <QDate>
#include <QMetaObject>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "db/DataComponents.h"
#include "db/Tarnix.h"
#include "platform/ui/FormTypes.h"
#include "platform/ui/KeyPreview.h"
#include "ui_fquellar.h"

namespace pos::posting {

class Tfquellar : public QWidget, public Ui::Tfquellar, public pos::db::DataComponents {
    Q_OBJECT
public:
    // presets: the connection's database path, user name and password before the
    // first connection step (the settings file's; empty unless configured).
    explicit Tfquellar(QWidget* parent = nullptr, const pos::db::TarnixPresets& presets = {});
    ~Tfquellar() override;

    // Filled by FormCreate from the server list file; owned for the window's whole life.
    std::vector<std::string> ServerList;

    // Handlers bound by the layout (each entry from the event loop goes through the error guard).
    void FormCreate();
    std::string diraplicacion();
    void CiaExit();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void FormKeyDown(unsigned short& Key, plat::ui::ShiftState Shift);
    void FormClose(plat::ui::CloseAction& Action);

    // The rates editor's three operations, started by FormKeyDown.
    void openRatesEditor();
    void saveAndCloseRates();
    void saveRatesBeforeRun();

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
    void leaveDatabase(const std::string& next);
    std::string refusedRates() const;

    // The database (as the driver receives its name) that the list of points and the
    // rates editor were last read from: rows of one company are never posted against, or
    // saved to, another's.
    std::string pointsDatabase_;
    std::string ratesDatabase_;
    QDate ratesDay_;   // the date the rates editor was last opened for

    std::unique_ptr<plat::ui::KeyPreview> keyPreview_;
    QMetaObject::Connection ciaExitWatch_;
};

} // namespace pos::posting
