#include "config/Settings.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <stdexcept>

#include "platform/text/Text.h"

namespace pos::config {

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
    if (!QFile::exists(path))
        return s;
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
        // As database clients do with their password files: a password that others can
        // read is not one that this tool will use.
        struct stat st{};
        const QByteArray native = QFile::encodeName(path);
        if (::stat(native.constData(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IROTH)) != 0)
            throw std::runtime_error(
                "El archivo de configuraci\xF3n " + std::string(native.constData()) +
                " guarda una contrase\xF1" "a y otros usuarios pueden leerlo. "
                "Quite el permiso de lectura al grupo y a los dem\xE1s (chmod 600) o borre la contrase\xF1" "a.");
    }
    return s;
}

} // namespace pos::config
