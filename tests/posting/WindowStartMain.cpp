#include "support/GuiTestMain.h"

int main(int argc, char** argv)
{
    return postest::runGuiTests(argc, argv, QStringLiteral("dd/MM/yyyy"));
}
