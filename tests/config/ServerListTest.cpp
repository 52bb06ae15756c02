#include "config/ServerList.h"
#include "platform/files/Files.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

using config_test::TempDir;
using config_test::writeBytes;
using Entries = QStringList;

namespace {

Entries readFile(const TempDir& dir, const std::string& bytes)
{
    writeBytes(dir.file("SERVIDORES.cfg"), bytes);
    Entries list;
    pos::config::readServerList(dir.qfile("SERVIDORES.cfg"), list);
    return list;
}

struct Case {
    const char* what;
    std::string bytes;
    Entries expected;
};

std::string operator""_b(const char* s, std::size_t n) { return std::string(s, n); }

// 257 lines of 254 bytes and LF fill the first 65535 bytes exactly, so the next byte
// is the last of a 64 KiB block.
std::string fillToBlockEnd()
{
    std::string s;
    for (int i = 0; i < 257; ++i)
        s += std::string(254, 'a') + "\n";
    return s;
}

Entries withFill(const Entries& tail)
{
    Entries e(257, QString(254, 'a'));
    return e + tail;
}

std::vector<Case> cases()
{
    const std::string l255(255, 'x');
    const std::string l300 = std::string(255, 'y') + std::string(45, 'z');
    const QString y255(255, 'y');
    return {
        {"CR LF ends lines", "s1\r\ns2\r\n", {"s1", "s2"}},
        {"LF ends lines", "s1\ns2\n", {"s1", "s2"}},
        {"lone CR eats the next line's first byte", "s1\rabc\r", {"s1", "bc"}},
        {"CR CR LF gives an empty entry", "s1\r\r\n", {"s1", ""}},
        {"LF LF gives an empty entry", "s1\n\ns2\n", {"s1", "", "s2"}},
        {"CR LF CR LF gives an empty entry", "s1\r\n\r\ns2\r\n", {"s1", "", "s2"}},
        {"text after the last line end is dropped", "s1\r\ns2", {"s1"}},
        {"no line end at all gives nothing", "s1", {}},
        {"empty first entry", "\r\ns1\r\n", {"", "s1"}},
        {"one LF alone", "\n", {""}},
        {"NUL cuts the line", "s1\0s2\n"_b, {"s1"}},
        {"NUL first gives an empty entry", "\0s1\ns2\n"_b, {"", "s2"}},
        {"CR as the last byte", "s1\r", {"s1"}},
        {"empty file", "", {}},
        {"blanks and duplicates stay", "  a \t\na\na\n", {"  a \t", "a", "a"}},
        // The suite writes Windows-1252, not Latin-1: 0x80 is the euro sign.
        {"8-bit bytes are Windows-1252", "servidor\xF3\xFF\x80:C:\\d\n",
         {QStringLiteral("servidor\u00F3\u00FF\u20AC:C:\\d")}},
        {"255 bytes fit", l255 + "\r\nnext\r\n", {QString::fromStdString(l255), "next"}},
        {"longer line keeps its first 255 bytes", l300 + "\r\nnext\r\n", {y255, "next"}},
        {"NUL beyond 255 bytes is dropped with the rest", l300 + "\0q\nn\n"_b, {y255, "n"}},
        {"CR LF across a block boundary", fillToBlockEnd() + "\r\ns2\n", withFill({"", "s2"})},
        {"CR at a block end eats the next block's first byte", fillToBlockEnd() + "\rXs2\n", withFill({"", "s2"})},
        {"LF at a block end, next block starts a line", fillToBlockEnd() + "\nXs2\n", withFill({"", "Xs2"})},
    };
}

} // namespace

TEST(ServerListReader, LineRules)
{
    TempDir dir;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readFile(dir, c.bytes), c.expected);
    }
}

TEST(ServerListReader, AppendsToWhatTheListHolds)
{
    TempDir dir;
    const QString path = dir.qfile("s.cfg");
    writeBytes(dir.file("s.cfg"), "b\n");
    Entries list{"a"};
    pos::config::readServerList(path, list);
    EXPECT_EQ(list, (Entries{"a", "b"}));
}

TEST(ServerListReader, MissingFileOrDirectoryGivesNothing)
{
    TempDir dir;
    Entries list;
    pos::config::readServerList(dir.qfile("none.cfg"), list);
    pos::config::readServerList(dir.qpath(), list);
    EXPECT_TRUE(list.empty());
}

TEST(ServerListReader, FileHeldByAnotherOpenerGivesNothingUntilReleased)
{
    TempDir dir;
    const QString path = dir.qfile("SERVIDORES.cfg");
    writeBytes(dir.file("SERVIDORES.cfg"), "s1\r\n");
    const int held = plat::files::FileOpen(path, plat::files::fmOpenRead);
    ASSERT_GT(held, 0);
    Entries list;
    pos::config::readServerList(path, list);
    EXPECT_TRUE(list.empty());
    plat::files::FileClose(held);
    pos::config::readServerList(path, list);
    EXPECT_EQ(list, Entries{"s1"});
}

TEST(ServerListReader, ReaderReleasesTheFile)
{
    TempDir dir;
    const QString path = dir.qfile("SERVIDORES.cfg");
    writeBytes(dir.file("SERVIDORES.cfg"), "s1\n");
    Entries list;
    pos::config::readServerList(path, list);
    const int h = plat::files::FileOpen(path, plat::files::fmOpenRead);
    EXPECT_GT(h, 0);
    plat::files::FileClose(h);
}
