#pragma once
// The main of the suites that drive widgets: an application object on the offscreen
// platform unless another is asked for (test discovery runs the binaries without CTest's
// environment), the tool's title, and the short date format the suite writes its dates in.
//
// A warning from Qt fails the test that caused it: Qt warns of an editor closed twice or
// of a call on an object in a bad state, faults that pass every other check. Only what
// the offscreen platform says of itself is let through, by its exact text.
#include <QApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"

namespace postest {

namespace detail {

// The offscreen platform has no window manager: it cannot pass size hints on, raise a
// window or grab the keyboard for a popup, and says so each time it is asked.
inline const QStringList kOffscreenPlatformNotes = {
    QStringLiteral("This plugin does not support propagateSizeHints()"),
    QStringLiteral("This plugin does not support raise()"),
    QStringLiteral("This plugin does not support grabbing the keyboard"),
};

inline bool& warnedOutsideATest()
{
    static bool warned = false;
    return warned;
}

inline void failOnQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtDebugMsg || type == QtInfoMsg || kOffscreenPlatformNotes.contains(message))
        return;
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
    else
        warnedOutsideATest() = true;
}

} // namespace detail

inline int runGuiTests(int argc, char** argv, const QString& shortDateFormat = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A session's runtime folder, which a login sets and a bare test machine lacks (Qt
    // would warn of it).
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    qInstallMessageHandler(detail::failOnQtWarnings);
    int failed = 0;
    {
        QApplication app(argc, argv);
        plat::ui::setApplicationTitle(QStringLiteral("Contabilización ventas POS"));
        plat::text::setShortDateFormatOverride(shortDateFormat);
        ::testing::InitGoogleTest(&argc, argv);
        failed = RUN_ALL_TESTS();
    }   // what the application's teardown says counts too
    if (detail::warnedOutsideATest()) {
        std::fprintf(stderr, "Qt warned outside any test (see above)\n");
        return 1;
    }
    return failed;
}

} // namespace postest
