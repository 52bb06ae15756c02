#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

#include "ConfigTestSupport.h"

#include <gtest/gtest.h>

using namespace plat::registry;
using config_test::ScopedEnv;
using config_test::TempDir;

namespace {

// "%TARNIX%\dir" as UTF-16LE, split over a continued line as the exporter writes it.
const char kHive[] =
    "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n"
    "\"Directorio\"=\"C:\\\\Tarnix \\\"2018\\\"\\\\\"\r\n"
    "\"Vacio\"=\"\"\r\n"
    "\"Expandible\"=hex(2):25,00,54,00,41,00,52,00,4e,00,49,00,58,00,25,00,5c,00,\\\r\n"
    "  64,00,69,00,72,00,00,00\r\n"
    "\"ConNul\"=hex(2):61,00,00,00,62,00,00,00\r\n"
    "\"ExpVacio\"=hex(2):\r\n"
    "\"Numero\"=dword:00000010\r\n"
    "\"Binario\"=hex:01,02\r\n"
    "\"BinVacio\"=hex:\r\n"
    "\"Lista\"=hex(7):61,00,00,00,00,00\r\n"
    "\"Acento\"=\"A\xC3\xB1o \xE2\x82\xAC \xE4\xB8\xAD\"\r\n"
    "@=\"defecto\"\r\n"
    "; a comment\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Otro]\r\n"
    "\"X\"=\"y\"\r\n";

class RegistryHive : public ::testing::Test {
protected:
    void writeHive(const std::string& body) { config_test::writeBytes(hivePath(), config_test::kHiveHeader + body); }
    std::string hivePath() const { return dir_.file("HKLM.reg"); }

    TempDir dir_;
    ScopedEnv env_{"CONTABILIZAR_POS_HKLM", dir_.file("HKLM.reg")};
};

bool opens(const std::string& key)
{
    Registry reg(KEY_READ);
    reg.setRootKey(HKEY_LOCAL_MACHINE);
    return reg.OpenKey(key, false);
}

} // namespace

TEST_F(RegistryHive, ReadString)
{
    writeHive(kHive);
    Registry reg(KEY_READ);
    reg.setRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Veltro\\Tarnix2018", false));

    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {
        {"Directorio", "C:\\Tarnix \"2018\"\\"},
        {"DIRECTORIO", "C:\\Tarnix \"2018\"\\"},
        {"Vacio", ""},
        {"Expandible", "%TARNIX%\\dir"},   // never expanded
        {"ConNul", "a"},
        {"ExpVacio", ""},
        {"BinVacio", ""},                  // no data: empty whatever the type
        {"Falta", ""},
        {"Acento", "A\xF1o \x80 ?"},       // Windows-1252; what it lacks becomes '?'
        {"", "defecto"},
    };
    ScopedEnv var("TARNIX", "/opt/tarnix");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(reg.ReadString(r.name), r.text);
    }
}

TEST_F(RegistryHive, OtherTypesWithDataAreInvalid)
{
    writeHive(kHive);
    Registry reg(KEY_READ);
    reg.setRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Veltro\\Tarnix2018", false));
    for (const char* name : {"Numero", "Binario", "Lista"}) {
        SCOPED_TRACE(name);
        try {
            reg.ReadString(name);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid data type for '") + name + "'");
        }
    }
}

TEST_F(RegistryHive, KeyPaths)
{
    writeHive(kHive);
    EXPECT_TRUE(opens("\\Software\\Veltro\\Tarnix2018"));
    EXPECT_TRUE(opens("\\SOFTWARE\\veltro\\TARNIX2018\\"));
    EXPECT_TRUE(opens("\\Software\\Veltro"));      // a parent the file only implies
    EXPECT_TRUE(opens("Software\\Veltro"));        // relative to the root when no key is open
    EXPECT_FALSE(opens("\\Software\\Veltro\\Tarnix"));
    EXPECT_FALSE(opens("\\Software\\Otro"));       // a key of another root key

    Registry reg(KEY_READ);
    reg.setRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_TRUE(reg.OpenKey("Veltro\\Tarnix2018", false));   // relative to the open key
    EXPECT_EQ(reg.ReadString("Vacio"), "");
    EXPECT_FALSE(reg.OpenKey("Nada", true));                  // never created
    EXPECT_FALSE(reg.OpenKey("\\Software\\Veltro\\Tarnix2018\\Nada", true));

    Registry user(KEY_READ);
    user.setRootKey(RootKey::CurrentUser);
    EXPECT_FALSE(user.OpenKey("\\Software\\Otro", false));
}

TEST_F(RegistryHive, NoHiveOrUnreadableHiveOpensNothing)
{
    EXPECT_FALSE(opens("\\Software"));   // no file
    const std::string good = "[HKEY_LOCAL_MACHINE\\Software]\r\n";
    const std::string notExports[] = {
        "REGEDIT4\r\n\r\n" + good,   // the old ANSI format is not read
        good,                           // no header
        "",
    };
    for (const std::string& text : notExports) {
        SCOPED_TRACE(text);
        config_test::writeBytes(hivePath(), text);
        EXPECT_FALSE(opens("\\Software"));
    }

    const std::string badBodies[] = {
        good + "\"A\"=\"unterminated\r\n",
        good + "\"A\"=\"bad \\n escape\"\r\n",
        good + "\"A\"=hex:01,02,\\\r\n",   // continuation with nothing after it
        good + "\"A\"=hex:01,zz\r\n",
        good + "\"A\"=dword:123456789\r\n",
        good + "\"A\"=text\r\n",
        good + "garbage\r\n",
        "\"A\"=\"before any key\"\r\n",
        "[HKEY_LOCAL_MACHINE\\Software\r\n",
    };
    for (const std::string& body : badBodies) {
        SCOPED_TRACE(body);
        writeHive(body);
        EXPECT_FALSE(opens("\\Software"));
    }
    writeHive(good);
    EXPECT_TRUE(opens("\\Software"));
}

TEST(RegFile, ExportVariants)
{
    // UTF-16LE with its mark, as the registry editor writes it; a removed key and value.
    const std::string utf8 = std::string(config_test::kHiveHeader) +
                             "[HKEY_LOCAL_MACHINE\\A\\B]\r\n\"V\"=\"1\"\r\n\"W\"=\"2\"\r\n\"W\"=-\r\n"
                             "[HKEY_LOCAL_MACHINE\\C\\D]\r\n[-HKEY_LOCAL_MACHINE\\C]\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : utf8) {
        utf16 += c;
        utf16 += '\0';
    }
    for (const std::string& text : {utf8, "\xEF\xBB\xBF" + utf8, utf16}) {
        const auto hive = parseRegFile(text, "HKEY_LOCAL_MACHINE");
        ASSERT_TRUE(hive);
        ASSERT_TRUE(hive->count("A\\B"));
        EXPECT_TRUE(hive->at("A\\B").values.count("V"));
        EXPECT_FALSE(hive->at("A\\B").values.count("W"));
        EXPECT_FALSE(hive->count("C"));
        EXPECT_FALSE(hive->count("C\\D"));
    }
}
