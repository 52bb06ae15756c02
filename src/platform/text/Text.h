#pragma once
// Text helpers as Windows has them: quoting of SQL texts and the workstation's short
// date format. Windows-1252 text and its conversion to the screen's are Cp1252's.
#include <QDate>
#include <QString>
#include <string>
#include <utility>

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
// Reads a date written in the short date format; throws TextError "'<text>' is not a
// valid date" when it does not read back.
QDate strToDate(const Cp1252& text);
// The same, with the two-digit-year window taken around the given year instead of
// the current one, so that the reading can be pinned down.
QDate strToDate(const Cp1252& text, int currentYear);

// The dates that the short date format shows so that they read back as themselves: all
// with a four-digit year; with a two-digit one the hundred years that such a year is read
// in (from fifty years before currentYear on); without a year, currentYear's alone.
// strToDate refuses a date outside them and the date picker offers none.
std::pair<QDate, QDate> datesTheFormatShows(int currentYear = QDate::currentDate().year());

// A C library date format (strftime directives, as nl_langinfo(D_FMT) gives it) as a Qt
// date pattern; see Text.cpp for the directives it understands.
QString qtDatePatternFromStrftime(const std::string& format);

} // namespace plat::text
