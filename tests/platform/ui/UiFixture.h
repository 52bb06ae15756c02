#pragma once
// A company database shared by the widget tests (they apply nothing to it) and the
// window's data components pointed at it, fresh for each test; and the rates grid over them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "db/DataComponents.h"
#include "platform/text/Text.h"
#include "platform/ui/DataGrid.h"
#include "support/RecordingMessageBoxes.h"
#include "support/CompanyDb.h"
#include "support/QStringPrinting.h"

namespace uitest {

class DataWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new postest::CompanyDb(); }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }

    void SetUp() override
    {
        plat::text::setShortDateFormatOverride(QStringLiteral("dd/MM/yyyy"));
        dc = std::make_unique<pos::db::DataComponents>();
        dc->Tarnix->params = plat::text::NameValueList(db_->connectionParams());
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
    }
    void TearDown() override
    {
        window.reset();
        dc.reset();
        plat::text::setShortDateFormatOverride({});
    }

    // Shows the window and waits until it takes keys, as the operator's window would.
    void showWindow()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A key as the operator presses it: to whatever has the focus (an open cell editor too),
    // then back to the event loop, where a box that the key brings comes up.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, mods);
        QApplication::processEvents();
    }
    // Each character to the focus of the moment: the first one may open a cell editor.
    static void type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClicks(target, QString(QLatin1Char(*c)));
        }
    }

    static postest::CompanyDb* db_;
    std::unique_ptr<pos::db::DataComponents> dc;
    std::unique_ptr<QWidget> window;
    postest::RecordingMessageBoxes boxes;
};

// The rates grid over the whole adjustment table (5 rows, unfiltered), shown and focused.
class RatesGridTest : public DataWidgetTest {
protected:
    void SetUp() override
    {
        DataWidgetTest::SetUp();
        auto* layout = new QVBoxLayout(window.get());
        grid = new plat::ui::DataGrid(window.get());
        layout->addWidget(grid);
        grid->setEnterAsTab(true);
        grid->setColumns({{"AJCI_FECINI", {}, -1}, {"AJCI_FECFIN", {}, -1}, {"AJCI_PORC", {}, 59},
                          {"AJCI_FACTOR", {}, 63}});
        grid->setDataSource(&dc->DAjuste);
        dc->CAjuste.open();   // 5 rows, unfiltered
        showWindow();
        grid->setFocus();
    }

    QString cell(int row, int column) const
    {
        return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
    }
    int rows() const { return grid->model()->rowCount(); }

    plat::ui::DataGrid* grid = nullptr;
};

} // namespace uitest
