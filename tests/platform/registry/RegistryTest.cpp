/*
 * Tests the registry reader that answers lookups from an exported .reg file standing in for
 * HKEY_LOCAL_MACHINE. The RegistryHive fixture writes an export into a temporary folder, and each
 * test builds a fresh read-only Registry on it, opens keys and reads strings through the same
 * calls the program makes. The RegFile tests call readRegKey directly on export text to check
 * parsing, text encodings, key removals and the line number reported for a bad file. Bad files are
 * expected to be reported on stderr, with the same line number readRegKey gives in badLine.
 */
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include <QString>

#include <sys/stat.h>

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
    "\"ConBom\"=hex(1):ff,fe,61,00,00,00\r\n"
    "\"ExpVacio\"=hex(2):\r\n"
    "\"Numero\"=dword:00000010\r\n"
    "\"Binario\"=hex:01,02\r\n"
    "\"BinVacio\"=hex:\r\n"
    "\"Lista\"=hex(7):61,00,00,00,00,00\r\n"
    "\"Acento\"=\"A\xC3\xB1o \xE2\x82\xAC \xE4\xB8\xAD\"\r\n"
    "@=\"defecto\"\r\n"
    "; a comment\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\A\xC3\xB1o \xE4\xB8\xAD]\r\n"
    "\"\xC3\x91" "and\xC3\xBA\"=\"s\xC3\xAD\"\r\n"
    "[HKEY_CURRENT_USER\\Software\\Otro]\r\n"
    "\"X\"=\"y\"\r\n";

class RegistryHive : public ::testing::Test {
protected:
    // Prepends the shared header, so a test body gives only sections; bodies that must lack the
    // header are written with writeBytes directly.
    void writeHive(const std::string& body) { config_test::writeBytes(hivePath(), config_test::kHiveHeader + body); }
    // The export lives in dir_, so each test starts with no hive until it writes one.
    std::string hivePath() const { return dir_.file("HKLM.reg"); }

    // A read-only accessor on HKEY_LOCAL_MACHINE as this test's export holds it.
    std::unique_ptr<Registry> localMachine() const
    {
        // Read-only: the tests expect OpenKey with its create flag set to return false for a
        // missing key rather than make it.
        auto reg = std::make_unique<Registry>(KEY_READ);
        reg->setLocalMachineHive(hivePath());
        reg->setRootKey(HKEY_LOCAL_MACHINE);
        return reg;
    }

    // Each call builds a new accessor, so no key is open (a path without a leading backslash
    // resolves from the root), and a hive rewritten between calls is what the next call sees.
    bool opens(const std::u16string& key) { return localMachine()->OpenKey(key, false); }

    TempDir dir_;
};

// Used only for badLine, which must match the line that the Registry names on stderr for the same
// text.
RegKeyRead parseRegFile(const std::string& text)
{
    return readRegKey(text, "HKEY_LOCAL_MACHINE", "SOFTWARE");
}

} // namespace

TEST_F(RegistryHive, ReadString)
{
    writeHive(kHive);
    const auto regp = localMachine();
    Registry& reg = *regp;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Veltro\\Tarnix2018", false));

    // A value name and the text ReadString must return for it in the Veltro\Tarnix2018 key of
    // kHive.
    struct Row {
        std::u16string name;
        std::u16string text;
    };
    // Rows cover a name matched in another case, an empty string, expandable text left as written
    // even with TARNIX set, data cut at its first NUL ("ConNul" gives "a"), and a missing name,
    // which reads as empty instead of throwing.
    const Row rows[] = {
        {u"Directorio", u"C:\\Tarnix \"2018\"\\"},
        {u"DIRECTORIO", u"C:\\Tarnix \"2018\"\\"},
        {u"Vacio", u""},
        {u"Expandible", u"%TARNIX%\\dir"},   // never expanded
        {u"ConNul", u"a"},
        {u"ConBom", u"\uFEFFa"},             // a leading mark is part of the text
        {u"ExpVacio", u""},
        {u"BinVacio", u""},                  // no data: empty whatever the type
        {u"Falta", u""},
        {u"Acento", u"A\u00F1o \u20AC \u4E2D"},
        {u"", u"defecto"},
    };
    // TARNIX is set during the loop, so a lookup that expanded "%TARNIX%" would return a path
    // beginning /opt/tarnix rather than the text as written.
    ScopedEnv var("TARNIX", "/opt/tarnix");
    for (const Row& r : rows) {
        // The UTF-16 name goes through QString to get a narrow string for the trace.
        SCOPED_TRACE(QString::fromStdU16String(r.name).toStdString());
        EXPECT_EQ(reg.ReadString(r.name), r.text);
    }
    // Names beyond ASCII match regardless of case too.
    ASSERT_TRUE(reg.OpenKey(u"\\SOFTWARE\\A\u00D1O \u4E2D", false));
    EXPECT_EQ(reg.ReadString(u"\u00F1AND\u00DA"), u"s\u00ED");
}

TEST_F(RegistryHive, OtherTypesWithDataAreInvalid)
{
    writeHive(kHive);
    const auto regp = localMachine();
    Registry& reg = *regp;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Veltro\\Tarnix2018", false));
    // Each of these holds data of a type other than string (a dword, binary bytes, a multi-string
    // list); "BinVacio" is binary too but has no data, and it read as empty above.
    for (const char16_t* name : {u"Numero", u"Binario", u"Lista"}) {
        const std::string shown = QString::fromUtf16(name).toStdString();
        SCOPED_TRACE(shown);
        try {
            reg.ReadString(name);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // The message quotes the value name exactly as it was asked for.
            EXPECT_EQ(std::string(e.what()), "Invalid data type for '" + shown + "'");
        }
    }
}

TEST_F(RegistryHive, KeyPaths)
{
    writeHive(kHive);
    EXPECT_TRUE(opens(u"\\Software\\Veltro\\Tarnix2018"));
    // A trailing backslash and a different letter case still name the same key.
    EXPECT_TRUE(opens(u"\\SOFTWARE\\veltro\\TARNIX2018\\"));
    EXPECT_TRUE(opens(u"\\Software\\Veltro"));      // a parent the file only implies
    EXPECT_TRUE(opens(u"Software\\Veltro"));        // relative to the root when no key is open
    // Matching is by whole path components: "Tarnix" is only a prefix of "Tarnix2018", not a key.
    EXPECT_FALSE(opens(u"\\Software\\Veltro\\Tarnix"));
    // "Otro" appears only in the file's HKEY_CURRENT_USER section, which is not the root these
    // accessors read.
    EXPECT_FALSE(opens(u"\\Software\\Otro"));       // a key of another root key

    const auto regp = localMachine();
    Registry& reg = *regp;
    ASSERT_TRUE(reg.OpenKey(u"\\Software", false));
    EXPECT_TRUE(reg.OpenKey(u"Veltro\\Tarnix2018", false));   // relative to the open key
    EXPECT_EQ(reg.ReadString(u"Vacio"), u"");
    EXPECT_FALSE(reg.OpenKey(u"Nada", true));                  // never created
    EXPECT_FALSE(reg.OpenKey(u"\\Software\\Veltro\\Tarnix2018\\Nada", true));

    // An accessor on HKEY_CURRENT_USER is given no hive at all, so even the key that the export
    // lists under that root does not open.
    Registry user(KEY_READ);
    user.setRootKey(RootKey::CurrentUser);
    EXPECT_FALSE(user.OpenKey(u"\\Software\\Otro", false));
}

TEST_F(RegistryHive, NoHiveOrUnreadableHiveOpensNothing)
{
    // What is wrong goes to stderr with the file and the first line that does not read.
    auto opensSaying = [&](const std::u16string& key, std::string& said) {
        // gtest's internal capture collects what the open writes to stderr, so the message can be
        // checked.
        testing::internal::CaptureStderr();
        const bool opened = opens(key);
        said = testing::internal::GetCapturedStderr();
        return opened;
    };
    std::string said;
    // No hive has been written yet in this test, so the message names the path with the system's
    // error text.
    EXPECT_FALSE(opensSaying(u"\\Software", said));   // no file
    EXPECT_NE(said.find(hivePath() + ": No such file or directory"), std::string::npos) << said;

    const std::string good = "[HKEY_LOCAL_MACHINE\\Software]\r\n";
    struct Bad {
        std::string text;
        int line;
    } bad[] = {
        {"REGEDIT4\r\n\r\n" + good, 1},   // the old ANSI format is not read
        {good, 1},                           // no header
        {"", 1},
        {config_test::kHiveHeader + good + "\"A\"=\"unterminated\r\n", 4},
        {config_test::kHiveHeader + good + "\"A\"=\"bad \\n escape\"\r\n", 4},
        {config_test::kHiveHeader + good + "\"A\"=hex:01,02,\\\r\n", 4},   // continued into nothing
        {config_test::kHiveHeader + good + "\"A\"=hex:01,\\\r\n  02,zz\r\n\"B\"=-\r\n", 4},
        {config_test::kHiveHeader + good + "\"A\"=dword:123456789\r\n", 4},
        {config_test::kHiveHeader + good + "\"A\"=hex(123456789):00\r\n", 4},
        {config_test::kHiveHeader + good + "\"A\"=text\r\n", 4},
        {config_test::kHiveHeader + good + "; fine\r\n\r\n\"A\"=\"1\"\r\ngarbage\r\n[x\r\n", 7},
        {config_test::kHiveHeader + std::string("\"A\"=\"before any key\"\r\n"), 3},
        {config_test::kHiveHeader + std::string("[HKEY_LOCAL_MACHINE\\Software\r\n"), 3},
        {config_test::kHiveHeader + std::string("[-]\r\n"), 3},
        // Sections of other root keys are checked too.
        {config_test::kHiveHeader + good + "[HKEY_CURRENT_USER\\X]\r\n\"A\"=zz\r\n", 5},
    };
    // Each rewrite is checked through both readers, and both must name the same line.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        config_test::writeBytes(hivePath(), b.text);
        EXPECT_FALSE(opensSaying(u"\\Software", said));
        EXPECT_NE(said.find(hivePath() + ", line " + std::to_string(b.line) + ": "), std::string::npos) << said;
        EXPECT_EQ(parseRegFile(b.text).badLine, static_cast<std::size_t>(b.line));
    }
    // A header and one section with no values are enough to open, and nothing is written to
    // stderr.
    writeHive(good);
    EXPECT_TRUE(opensSaying(u"\\Software", said));
    EXPECT_EQ(said, "");
}

TEST_F(RegistryHive, AHiveThatIsAFifoIsAFileThatCannotBeRead)
{
    // A FIFO in place of the hive: a plain open of it would block, since no writer ever comes.
    ASSERT_EQ(::mkfifo(hivePath().c_str(), 0600), 0);
    std::string said;
    // ended tells whether the lookup returned without waiting on the FIFO.
    const bool ended = config_test::endsWithoutWaitingOn(hivePath(), [&] {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(opens(u"\\Software"));
        said = testing::internal::GetCapturedStderr();
    });
    EXPECT_TRUE(ended) << "the lookup waits on the hive";
    EXPECT_NE(said.find(hivePath() + ": not a regular file"), std::string::npos) << said;
}

TEST(RegFile, ExportVariants)
{
    // UTF-16LE with its mark, as the registry editor writes it; a removed key and value.
    const std::string utf8 = std::string(config_test::kHiveHeader) +
                             "[HKEY_LOCAL_MACHINE\\A\\B]\r\n\"V\"=\"1\"\r\n\"W\"=\"2\"\r\n\"W\"=-\r\n"
                             "[HKEY_LOCAL_MACHINE\\C\\D]\r\n[-HKEY_LOCAL_MACHINE\\C]\r\n";
    // Putting a zero byte after each byte gives UTF-16LE only because the export text is ASCII;
    // the two leading bytes are the byte-order mark.
    std::string utf16 = "\xFF\xFE";
    for (char c : utf8) {
        utf16 += c;
        utf16 += '\0';
    }
    // The same export as plain UTF-8, UTF-8 with its mark, and UTF-16LE must parse alike.
    for (const std::string& text : {utf8, "\xEF\xBB\xBF" + utf8, utf16}) {
        const auto ab = readRegKey(text, "HKEY_LOCAL_MACHINE", "A\\B").key;
        ASSERT_TRUE(ab);
        // "W" is set and then removed by "=-" in the same section, so only "V" remains.
        EXPECT_TRUE(ab->values.count("V"));
        EXPECT_FALSE(ab->values.count("W"));
        // Removing C takes C\D with it, although C\D had a section of its own earlier.
        EXPECT_FALSE(readRegKey(text, "HKEY_LOCAL_MACHINE", "C").key);
        EXPECT_FALSE(readRegKey(text, "HKEY_LOCAL_MACHINE", "C\\D").key);
    }
}

TEST(RegFile, KeysAndRemovals)
{
    // Sections in order, then which keys exist and what "V" of the key holds.
    struct Case {
        // Sections are written after the header, in order, under the root named "R".
        const char* sections;
        const char* key;
        bool exists;
        const char* v;   // nullptr: no such value
    } cases[] = {
        {"[R\\A\\B]\n\"V\"=\"1\"\n", "A\\B", true, "1"},
        {"[R\\A\\B]\n", "A", true, nullptr},                        // a parent the file only implies
        {"[R\\A\\B]\n", "", true, nullptr},                         // and the root
        {"[R\\A\\B]\n", "A\\BC", false, nullptr},
        {"[R\\A\\BC]\n", "A\\B", false, nullptr},
        {"[R\\A\\B]\n\"V\"=\"1\"\n[R\\A\\B\\C]\n\"V\"=\"2\"\n[R\\A\\B]\n\"W\"=\"3\"\n", "A\\B", true, "1"},
        {"[R\\A\\B]\n[-R\\A\\B]\n", "A\\B", false, nullptr},
        {"[R\\A\\B]\n[-R\\A\\B]\n", "A", true, nullptr},            // its parent stays
        {"[R\\A\\B\\C]\n[-R\\A]\n", "A\\B\\C", false, nullptr},     // a removal takes the subkeys
        {"[R\\A\\B\\C]\n[-R\\A]\n", "", true, nullptr},
        {"[R\\A\\B\\C]\n[-R\\A\\B\\C\\D]\n", "A\\B\\C", true, nullptr},
        {"[R\\A\\B]\n\"V\"=\"1\"\n[-R\\A]\n[R\\A\\B\\C]\n", "A\\B", true, nullptr},   // back, empty
        {"[R\\A\\B]\n[-R]\n", "", false, nullptr},
        {"[-R\\A]\n\"V\"=\"dropped\"\n[R\\A]\n", "A", true, nullptr},
        {"[-R\\A\\B]\n", "A", false, nullptr},                      // removing creates nothing
        {"[r\\a\\\\b\\]\n\"v\"=\"1\"\n", "A\\B", true, "1"},      // case and doubled separators
        {"[R\\A]\n\"V\"=\"1\"\n[OTHER\\A]\n\"V\"=\"2\"\n", "A", true, "1"},
    };
    // Among the cases: a section repeated later adds to its key and keeps "V"; values after a
    // removal line belong to no key, and the key is made anew, empty, by the later section; a
    // section of another root ("OTHER") changes nothing under "R".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sections) + " -> " + c.key);
        const RegKeyRead read = readRegKey(std::string(config_test::kHiveHeader) + c.sections, "R", c.key);
        // No case is malformed, so every read must succeed with badLine 0.
        EXPECT_EQ(read.badLine, 0u) << read.why;
        ASSERT_EQ(read.key.has_value(), c.exists);
        if (!read.key)
            continue;
        const auto v = read.key->values.find("V");
        if (!c.v) {
            EXPECT_EQ(v, read.key->values.end());
        } else {
            ASSERT_NE(v, read.key->values.end());
            // Data are kept as raw UTF-16LE bytes with the terminating NUL: "1" is '1', 0, 0, 0,
            // four bytes.
            EXPECT_EQ(v->second.data, std::string(c.v) + '\0' + '\0' + '\0');   // "1" in UTF-16LE with its NUL
        }
    }
}

TEST_F(RegistryHive, GeneratedExports)
{
    // Shapes that a reader can choke on, small here; benchmarks/registry_export times them
    // at 10 MB.
    std::string deep = "Software";
    // A key 20000 components deep below Software.
    for (int n = 0; n < 20000; ++n)
        deep += "\\k";
    std::string removals;
    // 2000 keys, each made with a subkey and a value and then removed, so neither K1999 nor K5\Sub
    // exists at the end.
    for (int n = 0; n < 2000; ++n) {
        const std::string k = "HKEY_LOCAL_MACHINE\\Software\\K" + std::to_string(n);
        removals += "[" + k + "\\Sub]\r\n\"X\"=\"1\"\r\n[-" + k + "]\r\n";
    }
    std::string values = "[HKEY_LOCAL_MACHINE\\Software]\r\n";
    // 5000 values in Software itself, read back at both ends (V0 and v4999, the latter in another
    // case).
    for (int n = 0; n < 5000; ++n)
        values += "\"V" + std::to_string(n) + "\"=\"" + std::to_string(n) + "\"\r\n";
    // The final line removes K7 a second time; removing a key that is already gone is no error.
    writeHive("[HKEY_LOCAL_MACHINE\\" + deep + "]\r\n\"Deep\"=\"yes\"\r\n" + removals + values +
              "[-HKEY_LOCAL_MACHINE\\Software\\K7]\r\n");

    // Widening each char to char16_t is exact only because deep is ASCII.
    const std::u16string deep16(deep.begin(), deep.end());   // ASCII
    const auto regp = localMachine();
    Registry& reg = *regp;
    ASSERT_TRUE(reg.OpenKey(u"\\" + deep16, false));
    EXPECT_EQ(reg.ReadString(u"Deep"), u"yes");
    ASSERT_TRUE(reg.OpenKey(u"\\Software", false));
    EXPECT_EQ(reg.ReadString(u"V0"), u"0");
    EXPECT_EQ(reg.ReadString(u"v4999"), u"4999");
    // "Deep" belongs to the deep key, not to Software, so here it reads as empty.
    EXPECT_EQ(reg.ReadString(u"Deep"), u"");
    // The first 1000 units are "Software" (8) plus 496 pairs of "\k" (992), so the path ends on a
    // whole component.
    EXPECT_TRUE(opens(u"\\" + deep16.substr(0, 1000)));   // a parent deep down
    EXPECT_FALSE(opens(u"\\Software\\K1999"));
    EXPECT_FALSE(opens(u"\\Software\\K5\\Sub"));
}
