#pragma once
// The loopback Firebird server that scripts/test starts for the tests that need a real
// login (FB_TEST_SERVER, FB_TEST_USER, FB_TEST_PASSWORD). A developer's bare ctest may
// run without it, and those tests are skipped, saying why. Under CI (CI=true) or
// scripts/test (POS_TEST_REQUIRE_ALL=1) a missing server fails them instead: CTest
// counts a skipped test as passed, and a green run must mean that they ran.
//
//   TEST(Login, WrongPassword) {
//       POS_REQUIRE_TEST_SERVER();
//       ...
//   }
#include <gtest/gtest.h>

#include <string>

namespace postest {

// True when FB_TEST_SERVER names the server.
bool testServerConfigured();
// True when this run must have the server: under CI or scripts/test.
bool testServerRequired();
// Why a test that needs the server cannot run, for its skip or its failure.
std::string noTestServerReason();
// For a test whose cases run embedded and, when it is there, also on the server: true
// when the server cases can run; false without the server, and then under CI or
// scripts/test the test is also marked failed, so that a green run means they ran.
bool serverCasesRun();

} // namespace postest

// Skips (bare ctest) or fails (CI, scripts/test) the current test when there is no
// server. Use it in a test body or a fixture's SetUp.
#define POS_REQUIRE_TEST_SERVER()                                    \
    do {                                                             \
        if (!::postest::testServerConfigured()) {                    \
            if (::postest::testServerRequired())                     \
                FAIL() << ::postest::noTestServerReason();           \
            else                                                     \
                GTEST_SKIP() << ::postest::noTestServerReason();     \
        }                                                            \
    } while (false)
