#pragma once
// Text helpers of the platform kind: Windows-1252 conversion at the screen's edge,
// quoting of SQL texts, and the workstation's short date format.
#include <QDate>
#include <QString>
#include <string>

#include "platform/text/Cp1252.h"

namespace plat::text {

// Windows-1252 bytes <-> screen text.
QString fromCp1252(const std::string& bytes);
std::string toCp1252(const QString& text);

// The text in single quotes, each single quote inside doubled.
Cp1252 quotedStr(const Cp1252& text);

// The workstation's short date format as a Qt date pattern ("dd/MM/yyyy", ...): the
// tool's setting when one is configured, otherwise the locale's LC_TIME date format.
QString shortDateFormat();
void setShortDateFormatOverride(const QString& pattern);  // tests and settings; empty clears

// The date in the short date format.
Cp1252 dateToStr(const QDate& date);
// Reads a date written in the short date format; throws std::runtime_error
// "'<text>' is not a valid date" (Windows-1252) when it does not read back.
QDate strToDate(const Cp1252& text);
// The same, with the two-digit-year window taken around the given year instead of
// the current one, so that the reading can be pinned down.
QDate strToDate(const Cp1252& text, int currentYear);

// A C library date format (strftime directives, as nl_langinfo(D_FMT) gives it) as a Qt
// date pattern; see Text.cpp for the directives it understands.
QString qtDatePatternFromStrftime(const std::string& format);

} // namespace plat::text
