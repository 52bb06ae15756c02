#pragma once
// The tool's settings file: the connection's preset database path, user name and
// password, and the short date format. All empty when the file does not exist.
//
// Where: $CONTABILIZAR_POS_CONFIG, else $XDG_CONFIG_HOME/contabilizar-pos/contabilizar-pos.ini
// (~/.config/... when XDG_CONFIG_HOME is unset). INI format:
//   [Conexion]  Database=...  User_Name=...  Password=...
//   [Regional]  ShortDateFormat=dd.MM.yyyy   (a Qt date pattern; empty: the locale's)
// A value holding ";" or "," or blanks at its ends goes in double quotes: Password="a;b".
#include <QString>

namespace pos::config {

struct Settings {
    QString database;
    QString userName;
    QString password;
    QString shortDateFormat;

    static QString filePath();
    // Reads the file at filePath(). Refused with std::runtime_error (its text in
    // Windows-1252, as every error of the tool, naming the file and saying that none of its
    // settings is used): a file that is not a regular file or cannot be opened, and a file
    // that holds a password and belongs to another user or that the group or others may
    // read or write, and a file whose database path, user name or password holds a
    // character that Windows-1252 lacks.
    static Settings load();
    static Settings load(const QString& path);
};

} // namespace pos::config
