#include "config/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <stdexcept>

#include "platform/text/Text.h"

namespace pos::config {
namespace {

// The file's path as the operator reads it in the error box (Windows-1252 bytes, like
// every text of the box): the name is taken from the file system's UTF-8, not its bytes.
std::string shownPath(const QString& path)
{
    return plat::text::toCp1252(QDir::toNativeSeparators(path));
}

[[noreturn]] void refuse(const QString& path, const std::string& why, const std::string& remedy)
{
    throw std::runtime_error("El archivo de configuraci\xF3n " + shownPath(path) + " " + why +
                             ". No se usa ninguno de sus ajustes (tampoco el formato de fecha). " + remedy);
}

// What the file is, seen through a descriptor opened without waiting, so that a FIFO or
// a device named as the settings file cannot stop the start-up. Nothing when the file
// does not exist.
std::optional<struct stat> statWithoutBlocking(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        refuse(path, "no se puede leer", "Revise sus permisos.");
    }
    struct stat st{};
    const int rc = ::fstat(fd, &st);
    ::close(fd);
    if (rc != 0)
        refuse(path, "no se puede leer", "Revise sus permisos.");
    return st;
}

} // namespace

QString Settings::filePath()
{
    const QString explicitPath = qEnvironmentVariable("CONTABILIZAR_POS_CONFIG");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + "/.config";
    return base + "/contabilizar-pos/contabilizar-pos.ini";
}

Settings Settings::load() { return load(filePath()); }

Settings Settings::load(const QString& path)
{
    Settings s;
    const std::optional<struct stat> st = statWithoutBlocking(path);
    if (!st)
        return s;
    if (!S_ISREG(st->st_mode))
        refuse(path, "no es un archivo com\xFAn", "Indique un archivo de texto.");

    QSettings ini(path, QSettings::IniFormat);
    // QSettings reads an unquoted value with commas as a list; put such a value back
    // together. A value with ";" (a comment to QSettings) or edge blanks must be quoted.
    auto text = [&](const char* key) {
        const QVariant v = ini.value(key);
        return plat::text::toCp1252(v.typeId() == QMetaType::QStringList ? v.toStringList().join(',')
                                                                           : v.toString());
    };
    s.database = text("Conexion/Database");
    s.userName = text("Conexion/User_Name");
    s.password = text("Conexion/Password");
    s.shortDateFormat = ini.value("Regional/ShortDateFormat").toString();

    if (!s.password.empty()) {
        // As ssh does with its keys: a password that others can read, or a file that
        // others can change or that belongs to someone else, is not one this tool trusts.
        const std::string chmod = "Deje que solo su due\xF1o pueda leerlo y escribirlo (chmod 600) o borre la contrase\xF1" "a.";
        if (st->st_uid != ::geteuid())
            refuse(path, "guarda una contrase\xF1" "a y pertenece a otro usuario",
                   "H\xE1gase su due\xF1o (chown) o borre la contrase\xF1" "a.");
        if (st->st_mode & (S_IRGRP | S_IROTH))
            refuse(path, "guarda una contrase\xF1" "a y otros usuarios pueden leerlo", chmod);
        if (st->st_mode & (S_IWGRP | S_IWOTH))
            refuse(path, "guarda una contrase\xF1" "a y otros usuarios pueden modificarlo", chmod);
    }
    return s;
}

} // namespace pos::config
