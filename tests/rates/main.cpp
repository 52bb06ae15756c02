#include <gtest/gtest.h>

#include <QApplication>

#include "platform/text/Text.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Dates as the tests write them; the server reads this form too.
    plat::text::setShortDateFormatOverride(QStringLiteral("dd.MM.yyyy"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
