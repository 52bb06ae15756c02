#include "support/TestServer.h"

#include <cstdlib>
#include <string_view>

namespace postest {
namespace {

std::string_view env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

// CI services set CI=true; a value of "false" or "0" is someone switching it off.
bool flag(const char* name)
{
    const std::string_view v = env(name);
    return !v.empty() && v != "0" && v != "false" && v != "FALSE" && v != "False";
}

} // namespace

bool testServerConfigured() { return !env("FB_TEST_SERVER").empty(); }

bool testServerRequired() { return flag("CI") || flag("POS_TEST_REQUIRE_ALL"); }

std::string noTestServerReason()
{
    if (testServerRequired())
        return "this test needs the loopback Firebird server, and under CI or scripts/test it must "
               "run: FB_TEST_SERVER is not set (scripts/test starts the server and sets it)";
    return "no loopback Firebird server: FB_TEST_SERVER is not set (scripts/test starts one; "
           "or scripts/fb-test-server start DIR PORT and export the lines it prints)";
}

bool serverCasesRun()
{
    if (testServerConfigured())
        return true;
    if (testServerRequired())
        ADD_FAILURE() << noTestServerReason();
    return false;
}

} // namespace postest
