// The main window's construction: the layout from fquellar.ui, then what the layout data
// cannot say (fonts, bevels, colours, the grids' columns, the data bindings, the stacking
// of the overlapping panels), the event bindings, and at the end the creation handler.
#include "posting/Tfquellar.h"
#include "ui_fquellar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QListView>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <QStringList>

#include <stdexcept>

#include "config/InstallDir.h"
#include "posting/PostingTexts.h"
#include "posting/ServerListModel.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"

namespace pos::posting {

namespace {

// "MS Sans Serif" and "Arial Narrow" are Windows fonts; where they are missing the
// nearest fonts of the same pixel height stand in, in this order.
const QStringList kWindowFamilies{"MS Sans Serif", "Nimbus Sans", "Liberation Sans", "Arial",
                                  "DejaVu Sans", "Sans Serif"};
const QStringList kNarrowFamilies{"Arial Narrow", "Nimbus Sans Narrow", "Liberation Sans Narrow",
                                  "DejaVu Sans Condensed", "Sans Serif"};

QFont pixelFont(const QStringList& families, int pixels)
{
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixels);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// The edits' flat one-pixel bevel without a border of their own; the password edit
// shows one "*" (42) for each character typed, whatever the style's own mask is.
constexpr char kFlatEdit[] = "QLineEdit { border: 1px solid palette(mid); background: palette(base); }";
constexpr char kFlatPasswordEdit[] =
    "QLineEdit { border: 1px solid palette(mid); background: palette(base);"
    " lineedit-password-character: 42; }";

// A grid column bound to a field and titled with the field's display label; width -1: the
// default width of the field.
plat::ui::GridColumn columnOf(const plat::data::Field& field, int width = -1)
{
    return {field.fieldName, field.displayName().toQString(), width};
}

} // namespace

// The layout is built before the members after it, so that they can be wired to its
// controls by reference.
static Ui::Tfquellar* laidOut(QWidget* window)
{
    auto* ui = new Ui::Tfquellar;
    ui->setupUi(window);
    return ui;
}

Tfquellar::Tfquellar(QWidget* parent, const pos::db::TarnixPresets& presets)
    : QWidget(parent),
      ui_(laidOut(this)),
      data_(presets),
      rates_(*ui_->AdvPanel1, data_),
      keyPreview_(this, [this](unsigned short& key, plat::ui::ShiftState shift) { FormKeyDown(key, shift); })
{
    setUpLook();
    setUpData();
    bindHandlers();

    // The first control in tab order has the focus when the window first becomes active.
    ui_->Servidor->setFocus(Qt::OtherFocusReason);

    // The creation handler runs once everything above is joined, before the first show;
    // what it throws is shown and the window is still created.
    plat::ui::guarded([this] { FormCreate(); });
}

// Out of line, where the layout class is complete; member order does the rest.
Tfquellar::~Tfquellar() = default;

void Tfquellar::setUpLook()
{
    // The window: button-face colour, window-text colour, its font for every control.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(pixelFont(kWindowFamilies, 11));

    ui_->Panel1->setBevelOuter(plat::ui::BevelPanel::Raised);
    ui_->Panel2->setBevelOuter(plat::ui::BevelPanel::Raised);
    ui_->Panel3->setBevelOuter(plat::ui::BevelPanel::Raised);

    // The message panel: raised outside, lowered inside, its caption in navy 13 px.
    ui_->Panel5->setBevelOuter(plat::ui::BevelPanel::Raised);
    ui_->Panel5->setBevelInner(plat::ui::BevelPanel::Lowered);
    ui_->Panel5->setFont(pixelFont(kWindowFamilies, 13));
    QPalette navy = ui_->Panel5->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ui_->Panel5->setPalette(navy);

    // The editor panel's caption bar: 11 px; the panel draws it in the highlight colours.
    ui_->AdvPanel1->setCaptionFont(pixelFont(kWindowFamilies, 11));
    // Under the bar: the grid takes the height left above the navigator's 18 pixels.
    ui_->DBNavigator1->setFixedHeight(18);
    ui_->AdvPanel1->addControl(ui_->DBGridEh2);
    ui_->AdvPanel1->addControl(ui_->DBNavigator1);

    for (plat::ui::SpeedButton* b : {ui_->SpeedButton3, ui_->SpeedButton2}) {
        b->setFont(pixelFont(kNarrowFamilies, 11));
        b->setFocusPolicy(Qt::NoFocus);
    }

    ui_->Tusua->setStyleSheet(kFlatEdit);
    ui_->Cia->setStyleSheet(kFlatEdit);
    ui_->TClave->setStyleSheet(kFlatPasswordEdit);
    ui_->TClave->setEchoMode(QLineEdit::Password);

    plat::ui::configureDatePicker(ui_->EFecIni);

    // The labels size themselves to their texts; Label2 keeps its fixed size and wraps.
    for (QLabel* l : {ui_->Label5, ui_->Label8, ui_->Label9, ui_->Label6, ui_->Label4, ui_->Label7})
        l->adjustSize();

    // Where children overlap, each lies above those raised before it.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->Panel1, ui_->GroupBox2, ui_->Panel2, ui_->Panel3,
                                                      ui_->Panel5, ui_->GroupBox1, ui_->AdvPanel1})
        w->raise();
    ui_->Panel5->hide();
    ui_->AdvPanel1->hide();
}

void Tfquellar::setUpData()
{
    serverItems_ = new ServerListModel(ui_->Servidor);
    ui_->Servidor->setModel(serverItems_);
    if (auto* list = qobject_cast<QListView*>(ui_->Servidor->view()))
        list->setUniformItemSizes(true);

    ui_->Pto->setListSource(&data_.DPuntos);
    ui_->Pto->setKeyField("PTVT_ID");
    ui_->Pto->setListField("PTVT_NOM");

    // The titles are the fields' display labels (INTERFAZ has none: its column name).
    ui_->DBGridEh1->setDataSource(&data_.DError);
    ui_->DBGridEh1->setColumns(
        {columnOf(data_.CErrorERRO_CODIGO), columnOf(data_.CErrorERRO_CADENA, 90), columnOf(data_.CErrorINTERFAZ, 120)});
    ui_->DBGridEh1->setReadOnly(true);
    ui_->DBGridEh1->setAutoFitColumns(true);
    ui_->DBGridEh1->setFlat(true);
    ui_->DBGridEh1->setEnabled(false);
    ui_->DBGridEh1->setFindDialog(true);

    ui_->DBGridEh2->setDataSource(&data_.DAjuste);
    ui_->DBGridEh2->setColumns({columnOf(data_.CAjusteAJCI_FECINI), columnOf(data_.CAjusteAJCI_FECFIN),
                                columnOf(data_.CAjusteAJCI_PORC, 59), columnOf(data_.CAjusteAJCI_FACTOR, 63)});
    ui_->DBGridEh2->setReadOnly(false);
    ui_->DBGridEh2->setAutoFitColumns(false);
    ui_->DBGridEh2->setFlat(false);
    ui_->DBGridEh2->setEnterAsTab(true);
    ui_->DBGridEh2->setIncrementalSearch(true);
    ui_->DBGridEh2->setFindDialog(true);

    ui_->DBNavigator1->setDataSource(&data_.DAjuste);
    ui_->DBNavigator1->setVisibleButtons(plat::ui::DbNavigator::kDefaultButtons);

    // The hourglass while the connection opens: a database call holds the loop. It
    // reaches nothing of the window, so nothing needs to take it back as the window goes.
    data_.Tarnix->onBusy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
}

void Tfquellar::bindHandlers()
{
    connect(ui_->SpeedButton3, &QToolButton::clicked, this,
            [this] { plat::ui::guarded([this] { SpeedButton3Click(); }); });
    connect(ui_->SpeedButton2, &QToolButton::clicked, this,
            [this] { plat::ui::guarded([this] { SpeedButton2Click(); }); });

    // Cia's exit: the focus moved from Cia to another control of this window. Switching to
    // another application, a popup or a message box leaves the focus outside the window
    // (or nowhere) and is no exit.
    connect(qApp, &QApplication::focusChanged, &ciaExitWatch_, [this](QWidget* old, QWidget* now) {
        if (old == ui_->Cia && now != nullptr && now != this && isAncestorOf(now))
            plat::ui::guarded([this] { CiaExit(); });
    });
}

QString Tfquellar::diraplicacion()
{
    using Outcome = pos::config::InstallDirLookup::Outcome;
    const pos::config::InstallDirLookup found = pos::config::lookUpInstallDir();
    switch (found.outcome) {
    case Outcome::Found:
        break;
    case Outcome::KeyNotFound:
        plat::ui::messageBoxes().showMessage(texts::kClaveNoEncontrada);
        break;
    case Outcome::InvalidType:
        throw std::runtime_error(plat::text::Cp1252::fromQString(found.error).bytes());
    }
    return found.directory;
}

void Tfquellar::Repaint()
{
    repaint();
}

void Tfquellar::showAtStart()
{
    // Centred on the whole desktop, all screens together, frame included. The frame is
    // the window system's: where it is known once the native window exists it is counted
    // in (a reparenting X11 window manager tells it only after the first show).
    QRect desktop;
    for (QScreen* s : QGuiApplication::screens())
        desktop = desktop.united(s->virtualGeometry());
    winId();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize outer = size().grownBy(frame);
    move(desktop.x() + (desktop.width() - outer.width()) / 2,
         desktop.y() + (desktop.height() - outer.height()) / 2);
    show();
}

void Tfquellar::closeEvent(QCloseEvent* event)
{
    plat::ui::CloseAction action = plat::ui::CloseAction::caHide;
    // An error in the close handler stops the closing, as any escaping error does.
    if (!plat::ui::guarded([&] { FormClose(action); }) || action == plat::ui::CloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
    // The main window: closing it ends the message loop once this handler has returned;
    // the window itself is destroyed only as the program ends.
    QCoreApplication::quit();
}

} // namespace pos::posting
