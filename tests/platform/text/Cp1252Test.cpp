#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <QString>

using plat::text::Cp1252;

TEST(Cp1252, EveryByteSurvivesTheTripToTheScreenAndBack)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    const QString shown = Cp1252::fromBytes(all).toQString();
    ASSERT_EQ(shown.size(), 256);
    EXPECT_EQ(Cp1252::fromQString(shown).bytes(), all);
}

TEST(Cp1252, MapsTheUpperHalfAsWindowsDoes)
{
    EXPECT_EQ(Cp1252("\x80").toQString(), QString(QChar(0x20AC)));   // euro sign, not a C1 control
    EXPECT_EQ(Cp1252("\x9F").toQString(), QString(QChar(0x0178)));
    EXPECT_EQ(Cp1252("Contabilizaci\xF3n").toQString(), QString::fromUtf8("Contabilizaci\xC3\xB3n"));
    EXPECT_EQ(Cp1252::fromQString(QString::fromUtf8("\xE2\x82\xAC \xC3\xB3")), "\x80 \xF3");
}

TEST(Cp1252, UnrepresentableCharactersBecomeOneQuestionMarkEach)
{
    // U+0101 (a with macron) and an emoji outside the BMP (a surrogate pair).
    EXPECT_EQ(Cp1252::fromQString(QString::fromUtf8("a\xC4\x81" "b\xF0\x9F\x98\x80" "c")), "a?b?c");
    // A real SUB character is not mistaken for the codec's substitute.
    EXPECT_EQ(Cp1252::fromQString(QString(QChar(0x1A)) + QChar(0x0101)), "\x1A?");
}

TEST(Cp1252, JoinsAndComparesAsBytes)
{
    // An embedded NUL is a byte like any other.
    Cp1252 t = "Conectando a " + Cp1252::fromBytes(std::string("ba\0se", 5)) + ' ';
    t += Cp1252::number(-12);
    EXPECT_EQ(t.bytes(), std::string("Conectando a ba\0se -12", 22));
    EXPECT_LT(Cp1252("a"), Cp1252("b"));
    EXPECT_NE(Cp1252("\xF3"), Cp1252("\xD3"));
}

TEST(Cp1252, WipeOverwritesTheSecretWhereItLay)
{
    Cp1252 secret = "Clave-Secreta-\xF1-7781-long-enough-to-live-on-the-heap";
    const char* where = secret.c_str();
    const std::size_t size = secret.size();
    secret.wipe();
    EXPECT_TRUE(secret.empty());
    // Clearing keeps the buffer, so the bytes it held can still be looked at.
    EXPECT_EQ(secret.c_str(), where);
    EXPECT_EQ(std::string(where, size), std::string(size, '\0'));
}
