#include "config/Settings.h"
#include "platform/text/Cp1252.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QString write(const QByteArray& content, mode_t mode, uid_t owner = ::geteuid())
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        const QByteArray native = QFile::encodeName(path);
        EXPECT_EQ(::chown(native.constData(), owner, static_cast<gid_t>(-1)), 0);
        EXPECT_EQ(::chmod(native.constData(), mode), 0);
        return path;
    }
    // The error text of a refused file; empty when it was read.
    static std::string refusal(const QString& file)
    {
        try {
            pos::config::Settings::load(file);
            return {};
        } catch (const std::runtime_error& e) {
            return e.what();
        }
    }

    QTemporaryDir tmp;
    // An accented folder: the refusal names the file, and the name must read right.
    QString dir = [this] {
        QDir(tmp.path()).mkdir(QString::fromUtf8("jos\xC3\xA9"));
        return tmp.path() + QString::fromUtf8("/jos\xC3\xA9");
    }();
    QString path = dir + "/contabilizar-pos.ini";
};

TEST_F(SettingsTest, ReadsThePresetsAndTheDateFormat)
{
    write("[Conexion]\nDatabase=/srv/datos/A\xC3\xB1o/tarnix.fdb\nUser_Name=SYSDBA\n"
          "Password=\"s3=cr;et, x\"\n[Regional]\nShortDateFormat=dd.MM.yyyy\n", 0600);
    const auto s = pos::config::Settings::load(path);
    EXPECT_EQ(s.database, QStringLiteral("/srv/datos/A\u00F1o/tarnix.fdb"));
    EXPECT_EQ(s.userName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.password, QStringLiteral("s3=cr;et, x"));
    EXPECT_EQ(s.shortDateFormat, QStringLiteral("dd.MM.yyyy"));

    const auto none = pos::config::Settings::load(dir + "/missing.ini");
    EXPECT_TRUE(none.database.isEmpty() && none.userName.isEmpty() && none.password.isEmpty());
    EXPECT_TRUE(none.shortDateFormat.isEmpty());
}

TEST_F(SettingsTest, RefusesAPasswordOthersCouldReadOrChange)
{
    const uid_t me = ::geteuid();
    const uid_t other = me + 4242;
    const QByteArray withPassword = "[Conexion]\nPassword=x\n[Regional]\nShortDateFormat=dd.MM.yyyy\n";
    const QByteArray withoutPassword = "[Conexion]\nUser_Name=u\n";
    struct Case {
        const char* what;
        QByteArray content;
        mode_t mode;
        uid_t owner;
        const char* reason;   // nullptr: the file is read
    } cases[] = {
        {"world-readable", withPassword, 0644, me, "otros usuarios pueden leerlo"},
        {"group-readable", withPassword, 0640, me, "otros usuarios pueden leerlo"},
        {"group-writable", withPassword, 0620, me, "otros usuarios pueden modificarlo"},
        {"world-writable", withPassword, 0602, me, "otros usuarios pueden modificarlo"},
        {"another user's", withPassword, 0600, other, "pertenece a otro usuario"},
        {"private", withPassword, 0600, me, nullptr},
        {"owner read-only", withPassword, 0400, me, nullptr},
        {"no password, open to all", withoutPassword, 0666, other, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != me && me != 0) {
            std::cerr << "skipped, giving a file to another user needs root: " << c.what << "\n";
            continue;
        }
        QFile::remove(path);
        write(c.content, c.mode, c.owner);
        const std::string text = refusal(path);
        if (!c.reason) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        // The box decodes the error's Windows-1252: the whole path reads as the operator
        // typed it, accented folder included.
        const QString shown = plat::text::Cp1252::fromBytes(text).toQString();
        EXPECT_TRUE(shown.contains(path + QStringLiteral(" guarda una contrase\u00F1a"))) << shown.toStdString();
        EXPECT_NE(text.find("No se usa ninguno de sus ajustes (tampoco el formato de fecha)."),
                  std::string::npos) << text;
        EXPECT_EQ(text.find("Password=x"), std::string::npos) << text;
    }
}

// The connection would send each of them with a "?" in place of the Cyrillic letter.
TEST_F(SettingsTest, RefusesPresetsTheCodePageCannotHold)
{
    for (const char* key : {"Database", "User_Name", "Password"}) {
        SCOPED_TRACE(key);
        write(QByteArray("[Conexion]\n") + key + "=a\xD0\x96" "b\n", 0600);
        const std::string text = refusal(path);
        EXPECT_NE(text.find(std::string(" tiene en Conexion/") + key +
                            " caracteres que no se pueden enviar a la base de datos. No se usa ninguno de sus ajustes"),
                  std::string::npos)
            << text;
    }
}

TEST_F(SettingsTest, AFileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    // A FIFO with no writer would hold a plain open forever.
    const QByteArray fifo = QFile::encodeName(dir + "/fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    for (const QString& file : {QFile::decodeName(fifo), dir}) {
        SCOPED_TRACE(file.toStdString());
        std::string text;
        const bool ended = config_test::endsWithoutWaitingOn(fifo.toStdString(), [&] { text = refusal(file); });
        EXPECT_TRUE(ended) << "the start-up waits on the settings file";
        EXPECT_NE(text.find("no es un archivo com\xFAn. No se usa ninguno de sus ajustes"), std::string::npos)
            << text;
    }
}

TEST_F(SettingsTest, FileIsFoundThroughTheEnvironment)
{
    qputenv("CONTABILIZAR_POS_CONFIG", "/x/y.ini");
    EXPECT_EQ(pos::config::Settings::filePath(), "/x/y.ini");
    qunsetenv("CONTABILIZAR_POS_CONFIG");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(pos::config::Settings::filePath(), "/cfg/contabilizar-pos/contabilizar-pos.ini");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(pos::config::Settings::filePath().endsWith("/.config/contabilizar-pos/contabilizar-pos.ini"));
}

} // namespace
