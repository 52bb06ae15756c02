#include "config/InstallDir.h"
#include "config/ServerList.h"
#include "platform/files/Files.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using config_test::RecordingBoxes;
using config_test::ScopedEnv;
using config_test::TempDir;
using Entries = std::vector<std::string>;

namespace {

// The installation directory as a .reg text: backslashes and quotes escaped.
std::string regText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

class Startup : public ::testing::Test {
protected:
    void writeHive(const std::string& values)
    {
        config_test::writeBytes(dir_.file("HKLM.reg"), std::string(config_test::kHiveHeader) +
                                                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Veltro\\Tarnix2018]\r\n" +
                                                           values);
    }
    void writeDirectory(const std::string& installDir)
    {
        writeHive("\"Directorio\"=\"" + regText(installDir) + "\"\r\n");
    }

    TempDir dir_;
    ScopedEnv env_{"CONTABILIZAR_POS_HKLM", dir_.file("HKLM.reg")};
    RecordingBoxes boxes_;
    Entries list_{"left over"};
};

} // namespace

TEST_F(Startup, ReadsTheServerListOfTheInstallationDirectory)
{
    config_test::writeBytes(dir_.file("SERVIDORES.cfg"), "localhost\r\n192.168.0.2:\r\n");
    // The directory as the suite stores it, ending in a backslash or not.
    for (const std::string& installDir : {dir_.path(), dir_.path() + "\\"}) {
        SCOPED_TRACE(installDir);
        writeDirectory(installDir);
        boxes_.messages.clear();
        EXPECT_EQ(pos::config::diraplicacion(boxes_), installDir);
        pos::config::loadServerList(list_, boxes_);
        EXPECT_EQ(list_, (Entries{"localhost", "192.168.0.2:"}));
        EXPECT_TRUE(boxes_.messages.empty());
    }
    EXPECT_EQ(pos::config::serverListPath(dir_.path() + "\\"), dir_.path() + "\\\\SERVIDORES.cfg");
}

TEST_F(Startup, KeyMissingShowsTheMessageAndLooksAtTheRoot)
{
    // A hive without the key (only its parent), and no hive file at all.
    config_test::writeBytes(dir_.file("HKLM.reg"),
                            std::string(config_test::kHiveHeader) + "[HKEY_LOCAL_MACHINE\\Software\\Veltro]\r\n");
    for (const std::string& hive : {dir_.file("HKLM.reg"), dir_.file("missing.reg")}) {
        SCOPED_TRACE(hive);
        ScopedEnv where("CONTABILIZAR_POS_HKLM", hive);
        boxes_.messages.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(pos::config::diraplicacion(boxes_), "");
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(boxes_.messages.size(), 1u);
        EXPECT_EQ(boxes_.messages[0],
                  "No se encontr\xF3 la Clave HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018\\Directorio");
        // Whoever set the workstation up learns where the key was looked for and how to
        // point at another registry export.
        EXPECT_NE(said.find("HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018 was looked for in " + hive),
                  std::string::npos) << said;
        EXPECT_NE(said.find("$CONTABILIZAR_POS_HKLM"), std::string::npos) << said;
    }
    // With no directory the list is looked for at the root of the file system.
    EXPECT_EQ(pos::config::serverListPath(""), "\\SERVIDORES.cfg");
    EXPECT_EQ(plat::files::nativePath(pos::config::serverListPath("")), "/SERVIDORES.cfg");
}

TEST_F(Startup, EmptyDirectoryWithoutMessage)
{
    for (const char* values : {"", "\"Directorio\"=\"\"\r\n", "\"Directorio\"=hex:\r\n"}) {
        SCOPED_TRACE(values);
        writeHive(values);
        boxes_.messages.clear();
        EXPECT_EQ(pos::config::diraplicacion(boxes_), "");
        EXPECT_TRUE(boxes_.messages.empty());
    }
}

TEST_F(Startup, ExpandableDirectoryIsUsedUnexpanded)
{
    // "%TARNIX_DIR%" as UTF-16LE with its closing NUL.
    writeHive("\"Directorio\"=hex(2):25,00,54,00,41,00,52,00,4e,00,49,00,58,00,5f,00,44,00,49,00,52,00,25,00,00,00\r\n");
    ScopedEnv var("TARNIX_DIR", dir_.path());
    config_test::writeBytes(dir_.file("SERVIDORES.cfg"), "s1\n");
    EXPECT_EQ(pos::config::diraplicacion(boxes_), "%TARNIX_DIR%");
    pos::config::loadServerList(list_, boxes_);
    EXPECT_TRUE(list_.empty());
}

TEST_F(Startup, NumericDirectoryStopsWithTheListEmpty)
{
    writeHive("\"Directorio\"=dword:00000001\r\n");
    try {
        pos::config::loadServerList(list_, boxes_);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Directorio'");
    }
    EXPECT_TRUE(list_.empty());
    EXPECT_TRUE(boxes_.messages.empty());
}

TEST_F(Startup, AServerListThatIsAFifoIsAFileThatCannotBeRead)
{
    writeDirectory(dir_.path());
    const std::string fifo = dir_.file("SERVIDORES.cfg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const bool ended = config_test::endsWithoutWaitingOn(fifo, [&] { pos::config::loadServerList(list_, boxes_); });
    EXPECT_TRUE(ended) << "the start-up waits on the server list";
    EXPECT_TRUE(list_.empty());
    EXPECT_TRUE(boxes_.messages.empty());
}
