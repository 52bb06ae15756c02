#include "platform/files/Files.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace plat::files;
using config_test::TempDir;

TEST(Files, BackslashesAreSeparators)
{
    EXPECT_EQ(nativePath(QStringLiteral("\\SERVIDORES.cfg")), QStringLiteral("/SERVIDORES.cfg"));
    EXPECT_EQ(nativePath(QStringLiteral("dir\\\\SERVIDORES.cfg")), QStringLiteral("dir//SERVIDORES.cfg"));

    // An accented folder, named with backslashes, is the folder the file system spells in UTF-8.
    TempDir dir;
    std::filesystem::create_directory(dir.file("A\xC3\xB1o"));
    config_test::writeBytes(dir.file("A\xC3\xB1o/f.cfg"), "x");
    const int h = FileOpen(dir.qpath() + QString::fromUtf8("\\A\xC3\xB1o\\f.cfg"), fmOpenRead);
    EXPECT_GT(h, 0);
    FileClose(h);
}

TEST(Files, OpenSeekReadClose)
{
    TempDir dir;
    config_test::writeBytes(dir.file("f.cfg"), "hello");
    // A Windows path with a directory that ends in a backslash still opens.
    const int h = FileOpen(dir.qpath() + "\\\\f.cfg", fmOpenRead);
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
    config_test::writeBytes(dir.file("a"), "x");
    EXPECT_EQ(FileOpen(dir.qfile("missing"), fmOpenRead), -1);
    EXPECT_EQ(FileOpen(dir.qpath(), fmOpenRead), -1);   // a directory is no file
    // A name with a NUL names no file, not the file before the NUL.
    EXPECT_EQ(FileOpen(dir.qfile("a") + QChar(0) + "b", fmOpenRead), -1);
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
            EXPECT_EQ(FileOpen(QString::fromStdString(path), fmOpenRead), -1);
            EXPECT_EQ(FileOpen(QString::fromStdString(path), fmOpenRead | fmShareDenyNone), -1);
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
    const QString path = dir.qfile("f");
    config_test::writeBytes(dir.file("f"), "x");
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
