#pragma once
// The window connected to a demo company, the rates editor opened (F5) on 20.01.2003 with
// point 1 chosen, and boxes that run their own event loop as the real ones do: where the
// window tests drive the rates grid with real keys and mouse events.
#include "posting/WindowFixture.h"
#include "support/ModalRecordingBoxes.h"

namespace postest {

class RatesEditorOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.connect(db);
        ASSERT_TRUE(w.boxes.empty()) << w.boxes.lastText();
        w.setDate(2003, 1, 20);
        w.choosePoint("1");
        w.press(Qt::Key_F5);
        ASSERT_TRUE(editorShown());
    }

    bool editorShown() { return w.ui.AdvPanel1->isVisibleTo(w.w.get()); }
    QModelIndex cell(int row, int column) const { return w.ui.DBGridEh2->model()->index(row, column); }
    Rows stored() { return storedRates2003(*openDirect(db)); }

    CompanyDb db;
    Window w;
    ModalRecordingBoxes boxes;   // in force from here on, over the window's own recorder
};

} // namespace postest
