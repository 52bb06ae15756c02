// The real message boxes, the error guard and the speed button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBoxesQt.h"
#include "support/RecordingMessageBoxes.h"
#include "platform/ui/SpeedButton.h"
#include "support/QStringPrinting.h"

using namespace plat::ui;
using postest::RecordingMessageBoxes;

namespace {

// What inspectBox saw on the box. Button texts have their "&" mnemonics removed, and appModal is
// true for application-modal boxes.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    bool appModal = false;
};

// Looks at the box that the call puts up, then answers it with a key.
BoxSeen inspectBox(const std::function<void()>& show, Qt::Key answer)
{
    BoxSeen seen;
    // The zero-delay timer fires from the event loop that the box runs while show() waits. If no
    // modal QMessageBox is active then, seen keeps its defaults and nothing answers.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove(QLatin1Char('&'));
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        if (box->escapeButton())
            seen.escapeButton = box->escapeButton()->text().remove(QLatin1Char('&'));
        seen.appModal = box->windowModality() == Qt::ApplicationModal;
        // Escape triggers the escape button and Return the default one. That answer is what ends
        // show().
        QTest::keyClick(box, answer);
    });
    show();
    return seen;
}

TEST(MessageBoxesQt, PlainBoxAndErrorBox)
{
    MessageBoxesQt real;
    // Every box from MessageBoxesQt is expected to carry this title.
    const QString title = QString::fromUtf8("Contabilizaci\u00f3n ventas POS");

    // The system's texts may break lines with a lone CR.
    BoxSeen plain =
        inspectBox([&] { real.showMessage(QStringLiteral("Conexión fallida\rIntente de nuevo")); }, Qt::Key_Escape);
    EXPECT_EQ(plain.title, title);
    EXPECT_EQ(plain.text, QString::fromUtf8("Conexi\u00f3n fallida\nIntente de nuevo"));
    EXPECT_EQ(plain.icon, QMessageBox::NoIcon);
    EXPECT_EQ(plain.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(plain.defaultButton, QStringLiteral("OK"));
    EXPECT_EQ(plain.escapeButton, QStringLiteral("OK"));
    EXPECT_TRUE(plain.appModal);

    // showError adds a period only when the last character's code is above '.' (46). "value" ends
    // in 'e' (101) and gains one, ')' (41) and '-' (45) do not, and '/' (47) does.
    struct {
        const char* raw;
        const char* shown;
    } rule[] = {
        {"Field 'AJCI_ID' must have a value", "Field 'AJCI_ID' must have a value."},
        {"Listo.", "Listo."},
        {"Error (3)", "Error (3)"},
        {"valor 'x'", "valor 'x'"},
        {"espacio ", "espacio "},
        {"a-", "a-"},       // '-' is 45, below '.'
        {"a/", "a/."},      // '/' is 47, above '.'
    };
    for (const auto& r : rule) {
        // Return answers the default button, OK.
        BoxSeen err = inspectBox([&] { real.showError(QString::fromLatin1(r.raw)); }, Qt::Key_Return);
        EXPECT_EQ(err.text, QString::fromLatin1(r.shown)) << r.raw;
        EXPECT_EQ(err.title, title);
        EXPECT_EQ(err.icon, QMessageBox::Critical);
        EXPECT_EQ(err.buttons, QStringList{QStringLiteral("OK")});
    }
}

TEST(MessageBoxesQt, ConfirmIsOkOrCancel)
{
    MessageBoxesQt real;
    bool answer = false;
    // Return picks OK, so confirm returns true. The second call answers with Escape, which cancels
    // and gives false.
    BoxSeen box = inspectBox([&] { answer = real.confirm(QStringLiteral("Delete record?")); }, Qt::Key_Return);
    EXPECT_TRUE(answer);
    EXPECT_EQ(box.text, QStringLiteral("Delete record?"));
    EXPECT_EQ(box.buttons.size(), 2);
    EXPECT_EQ(box.defaultButton, QStringLiteral("OK"));
    inspectBox([&] { answer = real.confirm(QStringLiteral("Delete record?")); }, Qt::Key_Escape);
    EXPECT_FALSE(answer);
}

// Once the box is answered the window that had the keys has them again, window manager
// or not: a window left inactive would not tell its controls that the focus moved.
TEST(MessageBoxesQt, TheWindowThatHadTheKeysHasThemAgain)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(edit);
    window.show();
    window.activateWindow();
    // Focus only counts in an active window, so activation is awaited before the line edit takes
    // the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    MessageBoxesQt real;
    inspectBox([&] { real.showMessage(QStringLiteral("Listo.")); }, Qt::Key_Return);
    // The window manager may hand activation back later, so this waits up to 1000 ms for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 1000));
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST(ErrorGuard, ShowsWhatEscapesAndGoesOn)
{
    // boxes collects the error texts that guarded shows, in order.
    RecordingMessageBoxes boxes;
    bool after = false;
    // guarded returns false when the callable throws and true when it returns.
    EXPECT_FALSE(guarded([] { throw std::runtime_error("Field 'AJCI_ID' must have a value"); }));
    EXPECT_TRUE(guarded([&] { after = true; }));
    EXPECT_TRUE(after);
    // A thrown value that is not a std::exception is shown as "Unknown error.".
    EXPECT_FALSE(guarded([] { throw 42; }));
    // The tool's errors carry the database's code page: "ó" is one byte there.
    EXPECT_FALSE(guarded([] { throw std::runtime_error("Conexi\xF3n perdida con el servidor"); }));
    // The period rule applies to each error. The byte 0xF3 of the third message is read as
    // Windows-1252 and shows as "ó".
    EXPECT_EQ(boxes.errors(), (QStringList{QStringLiteral("Field 'AJCI_ID' must have a value."),
                                           QStringLiteral("Unknown error."),
                                           QStringLiteral("Conexión perdida con el servidor.")}));
}

TEST(SpeedButton, NeverTakesTheFocusAndClicksOnlyWhileEnabled)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* button = new SpeedButton(&window);
    button->setText(QStringLiteral("F2: Ejecutar"));
    // A plain 46x32 pixmap gives the button an icon, so the text-under-icon style has a picture to
    // lay out.
    QPixmap pm(46, 32);
    pm.fill(Qt::darkGreen);
    button->setIcon(QIcon(pm));
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    // The spy counts clicked signals, so the disabled click can be checked to add none.
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The mouse click fires clicked, yet the focus stays in the line edit.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(button->autoRaise());

    // Tab never stops on it either.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(button->hasFocus());

    button->setEnabled(false);
    // A disabled button emits nothing, so the count stays at 1.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // Painting a disabled button with its picture works (greyed by the icon's disabled mode).
    EXPECT_FALSE(button->grab().isNull());
}

} // namespace
