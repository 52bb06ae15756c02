#pragma once
// GoogleTest shows screen texts as text: in failure messages (a QString, a QStringList)
// and after << on an assertion. UTF-8, whatever the terminal; test logs are read as such.
#include <QString>
#include <QStringList>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
