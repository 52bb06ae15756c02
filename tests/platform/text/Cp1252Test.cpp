#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>

using plat::text::Cp1252;
using namespace std::string_literals;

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

// One rule wherever the character stands: first, between others, or last.
TEST(Cp1252, UnrepresentableCharactersBecomeOneQuestionMarkEach)
{
    const QChar high(0xD800), low(0xDC00);
    const QString pair = QString::fromUtf16(u"\U0001F600");
    const struct {
        const char* what;
        QString text;
        Cp1252 bytes;
    } cases[] = {
        {"a letter of another alphabet", QString::fromUtf8("a\xC4\x81" "b"), "a?b"},
        {"a surrogate pair is one character", "a" + pair + "c", "a?c"},
        {"a pair last", "a" + pair, "a?"},
        {"a lone high surrogate last", QStringLiteral("abc") + high, "abc?"},
        {"a lone high surrogate between", QStringLiteral("a") + high + QStringLiteral("b"), "a?b"},
        {"a lone high surrogate first", high + QStringLiteral("b"), "?b"},
        {"a lone high surrogate alone", QString(high), "?"},
        {"a lone low surrogate", QStringLiteral("a") + low + QStringLiteral("b") + low, "a?b?"},
        {"two high surrogates, then a low one", QString(high) + high + low, "??"},
        {"a low surrogate before a high one is no pair", QString(low) + high, "??"},
        // A real SUB character is not mistaken for a substitute.
        {"SUB stays", QString(QChar(0x1A)) + QChar(0x0101), "\x1A?"},
        // 0x80 is the euro sign: the C1 control U+0080 is not in the page.
        {"U+0080", QString(QChar(0x80)), "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cp1252::fromQString(c.text), c.bytes);
        EXPECT_FALSE(Cp1252::holds(c.text));
    }
    const QString inPage = QString::fromUtf8("Compa\xC3\xB1\xC3\xAD" "a \xE2\x82\xAC") + QChar(0x81) + QChar(0);
    EXPECT_TRUE(Cp1252::holds(inPage));
    EXPECT_TRUE(Cp1252::holds(QString()));
}

// 10 MB with every kind of character in every place of a repeated piece, ending in a lone
// high surrogate: each character gives exactly its byte, or one "?".
TEST(Cp1252, TenMegabytesConvertCharacterByCharacter)
{
    const QString piece = QString::fromUtf8("a\xC3\xB1\xE2\x82\xAC\xD0\x96") + QString::fromUtf16(u"\U0001F600") +
                          QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    const std::string pieceBytes = "a\xF1\x80???b?"s;
    QString text;
    std::string expected;
    while (text.size() < 10'000'000) {
        text += piece;
        expected += pieceBytes;
    }
    text += QChar(0xD800);
    expected += '?';
    const std::string got = Cp1252::fromQString(text).bytes();
    ASSERT_EQ(got.size(), expected.size());
    const auto differ = std::mismatch(got.begin(), got.end(), expected.begin());
    EXPECT_TRUE(differ.first == got.end()) << "first difference at byte " << (differ.first - got.begin());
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
