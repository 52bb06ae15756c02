#pragma once
// The main of the suites that drive widgets: an application object on the offscreen
// platform unless another is asked for (test discovery runs the binaries without CTest's
// environment), the tool's title, and the short date format the suite writes its dates in.
#include <QApplication>
#include <QString>
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"

namespace postest {

inline int runGuiTests(int argc, char** argv, const QString& shortDateFormat = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::ui::setApplicationTitle(QStringLiteral("Contabilización ventas POS"));
    plat::text::setShortDateFormatOverride(shortDateFormat);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace postest
