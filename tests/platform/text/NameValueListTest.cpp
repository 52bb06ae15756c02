/*
 * Tests NameValueList, a list of "name=value" lines looked up and changed by name. Names match
 * whole and fold case only on ASCII letters, and a line splits at its first "=". setValue replaces
 * the first matching line in place and writes the name as given. It appends when no line matches,
 * and it removes the line when the value is empty. Lookups return the index of the first match or
 * -1, and an empty value for a missing name.
 */
#include <gtest/gtest.h>

#include "platform/text/NameValueList.h"

#include <vector>

using plat::text::Cp1252;
using plat::text::NameValueList;

namespace {

TEST(NameValueList, LookupAndSetterRules)
{
    // before is the list given to the constructor, and after is what lines() must hold once
    // setValue(name, value) has run once.
    struct Case {
        const char* what;
        std::vector<Cp1252> before;
        const char* name;
        const char* value;
        std::vector<Cp1252> after;
    } cases[] = {
        {"replaces in place with the name as given", {"A=1", "Password=old", "B=2"}, "password", "new",
         {"A=1", "password=new", "B=2"}},
        {"first match counts", {"x=1", "X=2"}, "X", "3", {"X=3", "X=2"}},
        {"appends when missing", {"A=1"}, "User_Name", "u", {"A=1", "User_Name=u"}},
        {"an empty value removes the line", {"A=1", "ServerCharSet=", "B=2"}, "SERVERCHARSET", "",
         {"A=1", "B=2"}},
        {"an empty value on a missing name changes nothing", {"A=1"}, "B", "", {"A=1"}},
        {"values keep their = and ;", {"A=1"}, "password", "a=b;c", {"A=1", "password=a=b;c"}},
        {"names with blanks match whole", {"Interbase TransIsolation=ReadCommited"},
         "interbase transisolation", "DirtyRead", {"interbase transisolation=DirtyRead"}},
    };
    // Each case builds its own list, so no case sees another's changes.
    for (const auto& c : cases) {
        NameValueList l(c.before);
        l.setValue(c.name, c.value);
        EXPECT_EQ(l.lines(), c.after) << c.what;
    }

    // A later "DATABASE=second" and a line with no "=" at all test which line lookups pick and how
    // a bare line splits.
    const NameValueList l({"Database=/a=b", "novalue", "empty=", "DATABASE=second"});
    EXPECT_EQ(l.value("database"), "/a=b");   // only the first "=" separates
    // Index 0 rather than 3: the first match wins even when a later line differs only in case.
    EXPECT_EQ(l.indexOfName("DataBase"), 0);
    EXPECT_EQ(l.name(1), "novalue");
    // A line with no "=" is all name, so its value reads as empty.
    EXPECT_EQ(l.value("novalue"), "");
    EXPECT_EQ(l.indexOfName("empty"), 2);
    EXPECT_EQ(l.indexOfName("missing"), -1);
    // A missing name also gives an empty value, so only indexOfName tells "missing" from "empty".
    EXPECT_EQ(l.value("missing"), "");
    EXPECT_EQ(l.indexOfName("Databas"), -1);

    // Only ASCII letters fold: a Windows-1252 letter matches itself alone.
    const NameValueList accented({"A\xF1o=1"});
    // The ASCII "o" folds to "O" while the byte before it matches only itself.
    EXPECT_EQ(accented.indexOfName("A\xF1O"), 0);
    EXPECT_EQ(accented.indexOfName("A\xD1O"), -1);
}

}  // namespace
