// The widget tests need an application object; they run on the offscreen platform.
#include <QApplication>

#include "platform/ui/MessageBox.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::ui::setApplicationTitle("Contabilizaci\xF3n ventas POS");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
