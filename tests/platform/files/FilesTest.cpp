#include "platform/files/Files.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plat::files;
using config_test::TempDir;

TEST(Files, BackslashesAreSeparators)
{
    EXPECT_EQ(nativePath("\\SERVIDORES.cfg"), "/SERVIDORES.cfg");
    EXPECT_EQ(nativePath("dir\\\\SERVIDORES.cfg"), "dir//SERVIDORES.cfg");
    // The name reaches the file system in UTF-8.
    EXPECT_EQ(nativePath("/opt/A\xF1o\\x"), "/opt/A\xC3\xB1o/x");
}

TEST(Files, OpenSeekReadClose)
{
    TempDir dir;
    config_test::writeBytes(dir.file("f.cfg"), "hello");
    // A Windows path with a directory that ends in a backslash still opens.
    const int h = FileOpen(dir.path() + "\\\\f.cfg", fmOpenRead);
    ASSERT_GT(h, 0);
    EXPECT_EQ(FileSeek(h, 0, 2), 5);
    EXPECT_EQ(FileSeek(h, 0, 0), 0);
    char buf[8] = {};
    EXPECT_EQ(FileRead(h, buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(FileRead(h, buf, sizeof buf), 0);
    FileClose(h);
}

TEST(Files, OpenFailsWithoutThrowing)
{
    TempDir dir;
    EXPECT_EQ(FileOpen(dir.file("missing"), fmOpenRead), -1);
    EXPECT_EQ(FileOpen(dir.path(), fmOpenRead), -1);   // a directory is no file
    EXPECT_EQ(FileOpen(std::string("a\0b", 3), fmOpenRead), -1);
}

TEST(Files, OnlyARegularFileOpensAndNothingWaits)
{
    // A FIFO without a writer would hold a plain open forever; a device or a directory
    // is no file to read either.
    TempDir dir;
    const std::string fifo = dir.file("SERVIDORES.cfg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null"), dir.path()}) {
        SCOPED_TRACE(path);
        const bool ended = config_test::endsWithoutWaitingOn(fifo, [&] {
            EXPECT_EQ(FileOpen(path, fmOpenRead), -1);
            EXPECT_EQ(FileOpen(path, fmOpenRead | fmShareDenyNone), -1);
            std::string why;
            EXPECT_FALSE(readRegularFile(path, &why));
            EXPECT_EQ(why, path == dir.path() ? "Is a directory" : "not a regular file");
        });
        EXPECT_TRUE(ended) << "the open waits";
    }
    config_test::writeBytes(dir.file("f"), "x\n");
    EXPECT_EQ(readRegularFile(dir.file("f")), "x\n");
}

TEST(Files, OpenShareNothingExcludesOtherOpeners)
{
    TempDir dir;
    const std::string path = dir.file("f");
    config_test::writeBytes(path, "x");
    const int first = FileOpen(path, fmOpenRead);
    ASSERT_GT(first, 0);
    EXPECT_EQ(FileOpen(path, fmOpenRead), -1);
    const int shared = FileOpen(path, fmOpenRead | fmShareDenyNone);
    EXPECT_GT(shared, 0);
    FileClose(shared);
    FileClose(first);
    const int again = FileOpen(path, fmOpenRead);
    EXPECT_GT(again, 0);
    FileClose(again);
}
