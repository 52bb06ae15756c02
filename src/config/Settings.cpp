#include "config/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <stdexcept>

#include "platform/text/Cp1252.h"

namespace pos::config {
namespace {

// The refusal is put together as text, path included, and only the finished message
// goes into the exception's Windows-1252.
[[noreturn]] void refuse(const QString& path, const QString& why, const QString& remedy)
{
    const QString text = QStringLiteral("El archivo de configuraci\u00F3n ") + QDir::toNativeSeparators(path) + ' ' +
                         why + QStringLiteral(". No se usa ninguno de sus ajustes (tampoco el formato de fecha). ") +
                         remedy;
    throw std::runtime_error(plat::text::Cp1252::fromQString(text).bytes());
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
        refuse(path, QStringLiteral("no se puede leer"), QStringLiteral("Revise sus permisos."));
    }
    struct stat st{};
    const int rc = ::fstat(fd, &st);
    ::close(fd);
    if (rc != 0)
        refuse(path, QStringLiteral("no se puede leer"), QStringLiteral("Revise sus permisos."));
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
        refuse(path, QStringLiteral("no es un archivo com\u00FAn"), QStringLiteral("Indique un archivo de texto."));

    QSettings ini(path, QSettings::IniFormat);
    // QSettings reads an unquoted value with commas as a list; put such a value back
    // together. A value with ";" (a comment to QSettings) or edge blanks must be quoted.
    auto text = [&](const char* key) {
        const QVariant v = ini.value(key);
        return v.typeId() == QMetaType::QStringList ? v.toStringList().join(',') : v.toString();
    };
    s.database = text("Conexion/Database");
    s.userName = text("Conexion/User_Name");
    s.password = text("Conexion/Password");
    s.shortDateFormat = ini.value("Regional/ShortDateFormat").toString();

    if (!s.password.isEmpty()) {
        // As ssh does with its keys: a password that others can read, or a file that
        // others can change or that belongs to someone else, is not one this tool trusts.
        const QString chmod =
            QStringLiteral("Deje que solo su due\u00F1o pueda leerlo y escribirlo (chmod 600) o borre la contrase\u00F1a.");
        if (st->st_uid != ::geteuid())
            refuse(path, QStringLiteral("guarda una contrase\u00F1a y pertenece a otro usuario"),
                   QStringLiteral("H\u00E1gase su due\u00F1o (chown) o borre la contrase\u00F1a."));
        if (st->st_mode & (S_IRGRP | S_IROTH))
            refuse(path, QStringLiteral("guarda una contrase\u00F1a y otros usuarios pueden leerlo"), chmod);
        if (st->st_mode & (S_IWGRP | S_IWOTH))
            refuse(path, QStringLiteral("guarda una contrase\u00F1a y otros usuarios pueden modificarlo"), chmod);
    }

    // The connection sends these in the database's code page: a character it lacks would
    // arrive as "?" (another folder, a login that fails).
    const std::pair<const char*, const QString*> presets[] = {
        {"Conexion/Database", &s.database}, {"Conexion/User_Name", &s.userName}, {"Conexion/Password", &s.password}};
    for (const auto& [key, value] : presets)
        if (!plat::text::Cp1252::holds(*value))
            refuse(path,
                   QStringLiteral("tiene en ") + QLatin1String(key) +
                       QStringLiteral(" caracteres que no se pueden enviar a la base de datos"),
                   QStringLiteral("Escriba ese valor sin ellos."));
    return s;
}

} // namespace pos::config
