/*
 * Tests the text helpers: quotedStr, the translation of strftime date formats into Qt date
 * patterns, and the short date format that a test can override. It also tests dateToStr and
 * strToDate, which write and read dates by that format. The fixture clears the override after each
 * test. strToDate takes an optional current year that sets where two-digit years land. The last
 * test writes dates and reads them back through the same pattern.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

using namespace plat::text;

namespace {

// Every test here that depends on the short date format sets it; this puts back the
// locale's own afterwards so that tests do not leak a format into each other.
class ShortDateFormat : public ::testing::Test {
protected:
    // An empty override means "none", so the next test sees the locale's format again.
    void TearDown() override { setShortDateFormatOverride({}); }
};

} // namespace

TEST(QuotedStr, DoublesInnerQuotesAndWraps)
{
    // Each pair is input and expected output. "A'1" has its inner quote doubled and is then
    // wrapped, giving 'A''1'.
    const std::pair<Cp1252, Cp1252> cases[] = {
        {"", "''"},
        {"PV01", "'PV01'"},
        {"A'1", "'A''1'"},
        {"''", "''''''"},
        {"'", "''''"},
        {"Direcci\xF3n", "'Direcci\xF3n'"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(quotedStr(in), out) << in;
}

TEST(StrftimeToQt, TranslatesTheDirectivesOfLocaleDateFormats)
{
    // Directives with no Qt counterpart, such as %j, are dropped. Modifiers E and O and the "-"
    // flag only change the width. %% becomes a literal "%". ASCII literal text is quoted Qt-style,
    // with an inner quote doubled, as in 'it''s '. Multibyte text between directives passes
    // through unquoted.
    const std::pair<const char*, const char*> cases[] = {
        {"%m/%d/%y", "MM/dd/yy"},            // C
        {"%d/%m/%y", "dd/MM/yy"},            // es_CO
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%F", "yyyy-MM-dd"},
        {"%D", "MM/dd/yy"},
        {"%e %b %Y", "d MMM yyyy"},
        {"%h %B", "MMM MMMM"},
        {"%a %A", "ddd dddd"},
        {"%-d/%-m/%Y", "d/M/yyyy"},
        {"%Ey/%Om/%Od", "yy/MM/dd"},
        {"%d de %B de %Y", "dd' de 'MMMM' de 'yyyy"},
        {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "yyyy\xE5\xB9\xB4MM\xE6\x9C\x88" "dd\xE6\x97\xA5"},
        {"%d%%%m", "dd%MM"},
        {"%j/%d", "/dd"},                    // no counterpart: left out
        {"it's %d", "'it''s 'dd"},
    };
    // The expected pattern is given in UTF-8, so it is compared as a QString decoded from UTF-8.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qtDatePatternFromStrftime(in), QString::fromUtf8(out)) << in;
}

TEST_F(ShortDateFormat, OverrideWinsAndClearingFallsBackToTheLocale)
{
    // Under the C locale the short format is %m/%d/%y, which translates to MM/dd/yy once no
    // override is set.
    setenv("LC_ALL", "C", 1);
    setShortDateFormatOverride(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    setShortDateFormatOverride({});
    EXPECT_EQ(shortDateFormat(), QStringLiteral("MM/dd/yy"));
    // A locale that is not installed reads as the C locale rather than failing.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(shortDateFormat(), QStringLiteral("MM/dd/yy"));
    // Restores the environment's locale for later tests. The fixture only resets the override.
    unsetenv("LC_ALL");
}

TEST_F(ShortDateFormat, DateToStrWritesThePatternWithStableMonthNames)
{
    // MMM gives "Jan" in the expected text whatever the locale is, so month names do not follow
    // the locale.
    const struct {
        const char* pattern;
        QDate date;
        const char* text;
    } cases[] = {
        {"dd/MM/yyyy", QDate(2003, 1, 20), "20/01/2003"},
        {"MM/dd/yy", QDate(2003, 1, 20), "01/20/03"},
        {"yyyy-MM-dd", QDate(2003, 1, 20), "2003-01-20"},
        {"dd.MM.yyyy", QDate(1999, 12, 31), "31.12.1999"},
        {"d/M/yyyy", QDate(2003, 3, 5), "5/3/2003"},
        {"dd-MMM-yyyy", QDate(2003, 1, 20), "20-Jan-2003"},
    };
    for (const auto& c : cases) {
        // The override is set before each case, because dateToStr takes no pattern of its own.
        setShortDateFormatOverride(QString::fromLatin1(c.pattern));
        EXPECT_EQ(dateToStr(c.date), c.text) << c.pattern;
    }
}

TEST_F(ShortDateFormat, StrToDateReadsNumbersInThePatternsOrder)
{
    // Two-digit years with 2025 as the current year: 1975 .. 2074.
    const struct {
        const char* pattern;
        const char* text;
        // nullopt means strToDate must throw, not return a date.
        std::optional<QDate> date;   // nullopt: not a valid date
    } cases[] = {
        {"dd/MM/yyyy", "20/01/2003", QDate(2003, 1, 20)},
        {"dd/MM/yyyy", "  20 / 1 /2003 ", QDate(2003, 1, 20)},
        {"dd/MM/yyyy", "20/01/03", QDate(2003, 1, 20)},
        {"dd/MM/yyyy", "20/01/74", QDate(2074, 1, 20)},
        {"dd/MM/yyyy", "20/01/75", QDate(1975, 1, 20)},
        {"dd/MM/yyyy", "20/01/0003", QDate(3, 1, 20)},   // written out, taken as written
        {"dd/MM/yyyy", "20/01", QDate(2025, 1, 20)},     // day and month of this year
        {"dd/MM/yyyy", "29/02/2004", QDate(2004, 2, 29)},
        {"dd/MM/yyyy", "29/02/2003", std::nullopt},
        {"dd/MM/yyyy", "32/01/2003", std::nullopt},
        {"dd/MM/yyyy", "20/13/2003", std::nullopt},
        {"dd/MM/yyyy", "00/01/2003", std::nullopt},
        {"dd/MM/yyyy", "20/01/0000", std::nullopt},
        {"dd/MM/yyyy", "20.01.2003", std::nullopt},      // not the pattern's separator
        {"dd/MM/yyyy", "20/01/2003x", std::nullopt},
        {"dd/MM/yyyy", "20/01/20031", std::nullopt},
        {"dd/MM/yyyy", "20//2003", std::nullopt},
        {"dd/MM/yyyy", "20/01/", std::nullopt},
        {"dd/MM/yyyy", "", std::nullopt},
        {"dd/MM/yyyy", "20", std::nullopt},
        {"MM/dd/yy", "01/20/03", QDate(2003, 1, 20)},
        {"MM/dd/yy", "01/20", QDate(2025, 1, 20)},
        {"MM/dd/yy", "20/01/03", std::nullopt},
        {"yyyy-MM-dd", "2003-01-20", QDate(2003, 1, 20)},
        {"yyyy-MM-dd", "03-01-20", QDate(2003, 1, 20)},
        {"yyyy-MM-dd", "01-20", QDate(2025, 1, 20)},
        {"dd.MM.yyyy", "20.01.2003", QDate(2003, 1, 20)},
        {"d/M/yyyy", "5/3/2003", QDate(2003, 3, 5)},
        {"dd-MMM-yyyy", "20-Jan-2003", std::nullopt},    // names do not read back
        {"'Day' dd/MM/yyyy", "20/01/2003", QDate(2003, 1, 20)},
        {"yyyyMMdd", "20030120", std::nullopt},          // no separator to read by
        // A date that the format would show as another one is no date: 06/02/26 reads as 2026.
        {"dd/MM/yy", "6/2/1226", std::nullopt},
        {"dd/MM/yy", "6/2/26", QDate(2026, 2, 6)},
        {"dd/MM/yy", "31/12/2074", QDate(2074, 12, 31)},
        {"dd/MM/yy", "01/01/2075", std::nullopt},
        {"dd/MM/yy", "01/01/1975", QDate(1975, 1, 1)},
        {"dd/MM/yy", "31/12/1974", std::nullopt},
        {"dd/MM", "06/02", QDate(2025, 2, 6)},
        {"dd/MM", "06/02/2025", QDate(2025, 2, 6)},
        {"dd/MM", "06/02/2024", std::nullopt},           // shown without its year: 2025
    };
    // The window is current year -50 to +49. With 2025 that is 1975..2074, so "74" reads as 2074
    // and "75" as 1975. A full year that the pattern would print otherwise is refused. With
    // dd/MM/yy, 1226 prints as 26, which reads back as 2026, so "6/2/1226" is no date. Likewise
    // 2075 prints as 75, which reads as 1975. A pattern with no year shows only the current year,
    // so 2024 is refused.
    for (const auto& c : cases) {
        setShortDateFormatOverride(QString::fromLatin1(c.pattern));
        if (c.date) {
            // EXPECT_NO_THROW turns a throw into a reported failure instead of ending the loop.
            EXPECT_NO_THROW(EXPECT_EQ(strToDate(c.text, 2025), *c.date)) << c.pattern << " " << c.text;
        } else {
            // An invalid text must raise std::runtime_error with the message "'<text>' is not a
            // valid date". If a date comes back instead, it is reported in ISO form.
            try {
                const QDate d = strToDate(c.text, 2025);
                ADD_FAILURE() << c.pattern << " " << c.text << " read as "
                              << d.toString(Qt::ISODate).toStdString();
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), std::string("'") + c.text + "' is not a valid date");
            }
        }
    }
}

TEST_F(ShortDateFormat, TwoDigitYearWindowFollowsTheCurrentYear)
{
    // Here 2099 is the current year, so the window is 2049..2148: "49" gives 2049 while "48" gives
    // 2148.
    setShortDateFormatOverride(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(strToDate("01/01/49", 2099), QDate(2049, 1, 1));
    EXPECT_EQ(strToDate("01/01/48", 2099), QDate(2148, 1, 1));
    // Without a year argument strToDate uses today's year. So, for example, in 2025 the text
    // "01/01/25" must read as 2025-01-01.
    const int now = QDate::currentDate().year();
    EXPECT_EQ(strToDate("01/01/" + Cp1252::number(now % 100)), QDate(now, 1, 1));
}

TEST_F(ShortDateFormat, WhatDateToStrWritesReadsBack)
{
    // Only patterns without month names are used, because MMM does not read back. The dates
    // include a leap day and today's date.
    for (const char* pattern : {"dd/MM/yyyy", "MM/dd/yy", "yyyy-MM-dd", "dd.MM.yyyy", "d/M/yyyy"}) {
        setShortDateFormatOverride(QString::fromLatin1(pattern));
        for (const QDate d : {QDate(2003, 1, 20), QDate(2024, 2, 29), QDate::currentDate()})
            EXPECT_EQ(strToDate(dateToStr(d)), d) << pattern;
    }
}
