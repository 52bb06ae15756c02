#include "config/InstallDir.h"
#include "config/ServerList.h"
#include "platform/files/Files.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using config_test::ScopedEnv;
using config_test::TempDir;
using Entries = QStringList;
using Outcome = pos::config::InstallDirLookup::Outcome;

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

    // The window's creation steps up to its server picker.
    void loadServerList()
    {
        list_.clear();
        pos::config::readServerList(pos::config::serverListPath(pos::config::lookUpInstallDir().directory), list_);
    }

    TempDir dir_;
    ScopedEnv env_{"CONTABILIZAR_POS_HKLM", dir_.file("HKLM.reg")};
    Entries list_{"left over"};
};

} // namespace

TEST_F(Startup, ReadsTheServerListOfTheInstallationDirectory)
{
    // A folder whose name Windows-1252 cannot spell whole: the registry's text reaches the
    // file system unchanged.
    const std::string accented = dir_.file("Tarnix A\xC3\xB1o \xE4\xB8\xAD");
    std::filesystem::create_directory(accented);
    for (const std::string& d : {dir_.path(), accented})
        config_test::writeBytes(d + "/SERVIDORES.cfg", "localhost\r\n192.168.0.2:\r\n");
    // The directory as the suite stores it, ending in a backslash or not.
    for (const std::string& installDir : {dir_.path(), dir_.path() + "\\", accented}) {
        SCOPED_TRACE(installDir);
        writeDirectory(installDir);
        const pos::config::InstallDirLookup found = pos::config::lookUpInstallDir();
        EXPECT_EQ(found.outcome, Outcome::Found);
        EXPECT_EQ(found.directory, QString::fromUtf8(installDir));
        loadServerList();
        EXPECT_EQ(list_, (Entries{"localhost", "192.168.0.2:"}));
    }
    EXPECT_EQ(pos::config::serverListPath(dir_.qpath() + "\\"), dir_.qpath() + "\\\\SERVIDORES.cfg");
}

TEST_F(Startup, KeyMissingIsReportedAndLooksAtTheRoot)
{
    // A hive without the key (only its parent), and no hive file at all.
    config_test::writeBytes(dir_.file("HKLM.reg"),
                            std::string(config_test::kHiveHeader) + "[HKEY_LOCAL_MACHINE\\Software\\Veltro]\r\n");
    for (const std::string& hive : {dir_.file("HKLM.reg"), dir_.file("missing.reg")}) {
        SCOPED_TRACE(hive);
        ScopedEnv where("CONTABILIZAR_POS_HKLM", hive);
        testing::internal::CaptureStderr();
        const pos::config::InstallDirLookup found = pos::config::lookUpInstallDir();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(found.outcome, Outcome::KeyNotFound);
        EXPECT_TRUE(found.directory.isEmpty());
        // Whoever set the workstation up learns where the key was looked for and how to
        // point at another registry export.
        EXPECT_NE(said.find("HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018 was looked for in " + hive),
                  std::string::npos) << said;
        EXPECT_NE(said.find("$CONTABILIZAR_POS_HKLM"), std::string::npos) << said;
    }
    // With no directory the list is looked for at the root of the file system.
    EXPECT_EQ(pos::config::serverListPath(QString()), QStringLiteral("\\SERVIDORES.cfg"));
    EXPECT_EQ(plat::files::nativePath(pos::config::serverListPath(QString())), QStringLiteral("/SERVIDORES.cfg"));
}

TEST_F(Startup, EmptyDirectoryIsFound)
{
    for (const char* values : {"", "\"Directorio\"=\"\"\r\n", "\"Directorio\"=hex:\r\n"}) {
        SCOPED_TRACE(values);
        writeHive(values);
        const pos::config::InstallDirLookup found = pos::config::lookUpInstallDir();
        EXPECT_EQ(found.outcome, Outcome::Found);
        EXPECT_TRUE(found.directory.isEmpty());
    }
}

TEST_F(Startup, ExpandableDirectoryIsUsedUnexpanded)
{
    // "%TARNIX_DIR%" as UTF-16LE with its closing NUL.
    writeHive("\"Directorio\"=hex(2):25,00,54,00,41,00,52,00,4e,00,49,00,58,00,5f,00,44,00,49,00,52,00,25,00,00,00\r\n");
    ScopedEnv var("TARNIX_DIR", dir_.path());
    config_test::writeBytes(dir_.file("SERVIDORES.cfg"), "s1\n");
    EXPECT_EQ(pos::config::lookUpInstallDir().directory, QStringLiteral("%TARNIX_DIR%"));
    loadServerList();
    EXPECT_TRUE(list_.empty());
}

TEST_F(Startup, NumericDirectoryIsAnInvalidType)
{
    writeHive("\"Directorio\"=dword:00000001\r\n");
    const pos::config::InstallDirLookup found = pos::config::lookUpInstallDir();
    EXPECT_EQ(found.outcome, Outcome::InvalidType);
    EXPECT_EQ(found.error, QStringLiteral("Invalid data type for 'Directorio'"));
    EXPECT_TRUE(found.directory.isEmpty());
}

TEST_F(Startup, AServerListThatIsAFifoIsAFileThatCannotBeRead)
{
    writeDirectory(dir_.path());
    const std::string fifo = dir_.file("SERVIDORES.cfg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const bool ended = config_test::endsWithoutWaitingOn(fifo, [&] { loadServerList(); });
    EXPECT_TRUE(ended) << "the start-up waits on the server list";
    EXPECT_TRUE(list_.empty());
}
