// The window's key preview: it sees each key once, before the control, and the control
// still gets it; an error in the handler shows the error box and stops the key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>
#include <vector>

#include "platform/ui/KeyPreview.h"
#include "support/RecordingMessageBoxes.h"
#include "support/QStringPrinting.h"

using namespace plat::ui;
using postest::RecordingMessageBoxes;

namespace {

struct Seen {
    unsigned short key;
    ShiftState shift;
    QString editText;   // what the line edit held when the handler ran
};

class KeyPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        preview = new KeyPreview(&window, [this](unsigned short& key, ShiftState shift) {
            seen.push_back({key, shift, edit->text()});
            if (throwOn && key == throwOn)
                throw std::runtime_error("No se pudo");
        });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    QWidget window;
    QLineEdit* edit = nullptr;
    KeyPreview* preview = nullptr;
    std::vector<Seen> seen;
    unsigned short throwOn = 0;
    RecordingMessageBoxes boxes;
};

TEST_F(KeyPreviewTest, SeesEachKeyOnceBeforeTheControlWhichStillReceivesIt)
{
    // F2 is not a line edit's key: it travels up to the window, and still counts once.
    QTest::keyClick(edit, Qt::Key_F2);
    QTest::keyClick(edit, Qt::Key_A);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, VK_F2);
    EXPECT_EQ(seen[1].key, 'A');
    EXPECT_EQ(seen[1].editText, QString());   // before the control
    EXPECT_EQ(edit->text(), QStringLiteral("a"));  // and the control got it afterwards

    // The window itself (no control focused) is previewed as well.
    edit->clearFocus();
    QTest::keyClick(&window, Qt::Key_F5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].key, VK_F5);
}

TEST_F(KeyPreviewTest, MapsKeysAndModifiers)
{
    struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        unsigned short vk;
        ShiftState shift;
    } cases[] = {
        {Qt::Key_F2, Qt::NoModifier, 113, 0},
        {Qt::Key_F5, Qt::NoModifier, 116, 0},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_F2, Qt::ShiftModifier, 113, ssShift},
        {Qt::Key_F5, Qt::ControlModifier, 116, ssCtrl},
        {Qt::Key_Escape, Qt::AltModifier, 27, ssAlt},
        {Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 113, ssShift | ssCtrl | ssAlt},
        {Qt::Key_F2, Qt::KeypadModifier, 113, 0},
    };
    for (const auto& c : cases) {
        seen.clear();
        // A modifier comes with a press of its own key first, which the window sees too.
        QTest::keyClick(edit, c.key, c.mods);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().key, c.vk);
        EXPECT_EQ(seen.back().shift, c.shift) << c.vk << " " << int(c.mods);
        for (std::size_t i = 0; i + 1 < seen.size(); ++i)
            EXPECT_TRUE(seen[i].key == 16 || seen[i].key == 17 || seen[i].key == 18) << seen[i].key;
    }
}

TEST_F(KeyPreviewTest, AnErrorShowsTheBoxAndTheKeyGoesNoFurther)
{
    throwOn = 'B';
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("ac"));
    EXPECT_EQ(boxes.errors(), QStringList{"No se pudo."});
}

TEST_F(KeyPreviewTest, KeysOfOtherWindowsAreNotPreviewed)
{
    QLineEdit other;   // another top-level window, as a popup list or a modal box is
    other.show();
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(seen.empty());
    // Once the window is gone the filter stays harmless.
    delete preview;
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(seen.empty());
}

} // namespace
