#pragma once
// The main window. Its controls come from resources/fquellar.ui (the generated Ui class is
// a base, so every control is a member named as in the layout) and its data components
// from pos::db::DataComponents (also a base, so CPuntos, Tarnix, ... are members too).
// Handlers keep the names the layout binds them under.
#include <QWidget>
#include <string>
#include <vector>

#include "db/DataComponents.h"
#include "platform/ui/FormTypes.h"
#include "ui_fquellar.h"

namespace pos::posting {

class Tfquellar : public QWidget, public Ui::Tfquellar, public pos::db::DataComponents {
    Q_OBJECT
public:
    explicit Tfquellar(QWidget* parent = nullptr);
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

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pos::posting
