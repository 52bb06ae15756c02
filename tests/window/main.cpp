// The window tests need a QApplication (CTest runs them on the offscreen platform).
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::ui::setApplicationTitle("Contabilizaci\xF3n ventas POS");
    // A fixed short date format, so that the date picker's text can be checked.
    plat::text::setShortDateFormatOverride(QStringLiteral("dd/MM/yyyy"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
