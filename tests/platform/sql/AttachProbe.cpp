// Opens one database as the program's connection does, in whatever locale it is started
// in, so that a test can try a workstation whose locale is neither UTF-8 nor ASCII (the
// test process itself runs in a UTF-8 one).
//   attach_probe DATABASE USER        the password in $POS_PROBE_PASSWORD
// DATABASE and USER are UTF-8, as a test of this machine writes them. Exit status 0 once
// attached; 1 with the driver's error on standard error.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/sql/SqlConnection.h"
#include "support/CompanyDb.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // takes the locale of the environment, as the program does
    if (argc != 3) {
        std::fprintf(stderr, "usage: attach_probe DATABASE USER\n");
        return 2;
    }
    const char* password = std::getenv("POS_PROBE_PASSWORD");
    plat::sql::SqlConnection c("Probe");
    c.params = plat::text::NameValueList({
        "Database=" + postest::connectionText(argv[1]), "User_Name=" + postest::connectionText(argv[2]),
        "password=" + postest::connectionText(password ? password : ""), "SQLDialect=3"});
    try {
        c.setConnected(true);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
