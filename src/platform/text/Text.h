#pragma once
// Text helpers of the platform kind: quoting of SQL texts and the workstation's short
// date format. Windows-1252 text and its conversion to the screen's are Cp1252's.
#include <QDate>
#include <QString>
#include <string>

#include "platform/text/Cp1252.h"

namespace plat::text {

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
