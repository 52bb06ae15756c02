#include "platform/text/Text.h"

#include "platform/text/Cp1252.h"
#include "platform/text/TextError.h"

#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <stdexcept>

namespace plat::text {

namespace {

std::mutex overrideMutex;
QString& overridePattern()
{
    static QString pattern;
    return pattern;
}

} // namespace

Cp1252 quotedStr(const Cp1252& text)
{
    Cp1252 out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text.view()) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

// strftime directives as Qt date patterns. What a D_FMT can hold:
//   %d -> dd    %e -> d     %m -> MM    %y -> yy    %Y -> yyyy
//   %D -> MM/dd/yy          %F -> yyyy-MM-dd
//   %b, %h -> MMM   %B -> MMMM   %a -> ddd   %A -> dddd   (names: the C locale's, see dateToStr)
//   %% -> %     %n -> line feed     %t -> tab
// glibc's flags and widths (%-d, %_m, %010Y, %^b, %#a) and the E/O modifiers (%Ey, %Od) are
// read and dropped, except that "-" (no padding) makes %d and %m one-digit-capable (d, M).
// Any other directive (%C, %G, %j, %u ...) has no Qt counterpart for a date and is left out.
// Literal text is kept; a run holding letters or quotes is quoted so that Qt copies it.
QString qtDatePatternFromStrftime(const std::string& format)
{
    const QString f = QString::fromUtf8(format.data(), qsizetype(format.size()));
    QString out;
    QString literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        bool needsQuotes = false;
        for (QChar c : literal)
            if ((c.unicode() < 128 && c.isLetter()) || c == u'\'')
                needsQuotes = true;
        if (needsQuotes) {
            QString q = literal;
            q.replace(u"'"_qs, u"''"_qs);
            out += u'\'' + q + u'\'';
        } else {
            out += literal;
        }
        literal.clear();
    };

    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f.at(i++);
        if (c != u'%') {
            literal += c;
            continue;
        }
        bool noPad = false;
        while (i < f.size() && QStringView(u"_-0^#").contains(f.at(i))) {
            if (f.at(i) == u'-')
                noPad = true;
            ++i;
        }
        while (i < f.size() && f.at(i).isDigit())
            ++i;
        if (i < f.size() && (f.at(i) == u'E' || f.at(i) == u'O'))
            ++i;
        if (i >= f.size())
            break;
        const char16_t d = f.at(i++).unicode();
        QString piece;
        switch (d) {
        case u'd': piece = noPad ? u"d"_qs : u"dd"_qs; break;
        case u'e': piece = u"d"_qs; break;
        case u'm': piece = noPad ? u"M"_qs : u"MM"_qs; break;
        case u'y': piece = u"yy"_qs; break;
        case u'Y': piece = u"yyyy"_qs; break;
        case u'D': piece = u"MM/dd/yy"_qs; break;
        case u'F': piece = u"yyyy-MM-dd"_qs; break;
        case u'b':
        case u'h': piece = u"MMM"_qs; break;
        case u'B': piece = u"MMMM"_qs; break;
        case u'a': piece = u"ddd"_qs; break;
        case u'A': piece = u"dddd"_qs; break;
        case u'%': literal += u'%'; continue;
        case u'n': literal += u'\n'; continue;
        case u't': literal += u'\t'; continue;
        default: continue;
        }
        flushLiteral();
        out += piece;
    }
    flushLiteral();
    return out;
}

QString shortDateFormat()
{
    {
        std::lock_guard lock(overrideMutex);
        if (!overridePattern().isEmpty())
            return overridePattern();
    }
    // The LC_TIME of the environment, read into a locale object of our own rather than
    // through setlocale, so that asking never changes the process's locale.
    std::string dfmt = "%m/%d/%y";
    locale_t loc = newlocale(LC_TIME_MASK, "", locale_t(nullptr));
    if (loc) {
        if (const char* s = nl_langinfo_l(D_FMT, loc); s && *s)
            dfmt = s;
        freelocale(loc);
    }
    return qtDatePatternFromStrftime(dfmt);
}

void setShortDateFormatOverride(const QString& pattern)
{
    std::lock_guard lock(overrideMutex);
    overridePattern() = pattern;
}

Cp1252 dateToStr(const QDate& date)
{
    return Cp1252::fromQString(QLocale::c().toString(date, shortDateFormat()));
}

namespace {

enum class Order { DMY, MDY, YMD };

struct DateShape {
    Order order = Order::MDY;
    QChar separator;     // null when the pattern has none
    int yearLetters = 0; // the year's "y"s: 4 shows it whole, 2 its last two digits, 0 not at all
};

// What the reading needs of the pattern: the order of day, month and year (the first of
// the three letters decides, as on Windows) and the date separator, the first
// character after the first field, outside quotes, that is neither a letter nor a quote.
DateShape shapeOf(const QString& pattern)
{
    DateShape shape;
    bool orderFound = false;
    bool inQuotes = false;
    for (QChar c : pattern) {
        if (c == u'\'') {
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes)
            continue;
        if (c == u'y' && shape.yearLetters >= 0)
            ++shape.yearLetters;
        else if (shape.yearLetters > 0)
            shape.yearLetters = -shape.yearLetters;   // the first run of y's counts
        if (!orderFound && (c == u'd' || c == u'M' || c == u'y')) {
            shape.order = c == u'd' ? Order::DMY : c == u'M' ? Order::MDY : Order::YMD;
            orderFound = true;
        } else if (orderFound && shape.separator.isNull() && !c.isLetter()) {
            shape.separator = c;
        }
    }
    shape.yearLetters = std::abs(shape.yearLetters);
    return shape;
}

// The hundred years that a year of one or two digits falls in: from fifty years before the
// current one on.
int centuryBaseFor(int currentYear)
{
    return currentYear - 50;
}

[[noreturn]] void notADate(const Cp1252& text)
{
    throw TextError("'" + text + "' is not a valid date");
}

} // namespace

QDate strToDate(const Cp1252& text)
{
    return strToDate(text, QDate::currentDate().year());
}

// Windows' reading: two or three numbers joined by the date separator, blanks
// allowed around each, in the pattern's order; two numbers are day and month of the
// current year. A year of one or two digits falls in the hundred years that start fifty
// years before the current one.
QDate strToDate(const Cp1252& typed, int currentYear)
{
    const DateShape shape = shapeOf(shortDateFormat());
    if (shape.separator.isNull() || shape.separator.unicode() > 0xFF)
        notADate(typed);
    const char sep = Cp1252::fromQString(QString(shape.separator))[0];
    const std::string_view text = typed.view();

    size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    auto scanNumber = [&](int& value, int& digits) {
        skipBlanks();
        value = 0;
        digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            value = value * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        return digits > 0;
    };
    auto scanSeparator = [&] {
        if (sep == ' ') {
            // A blank separator is a run of blanks.
            const size_t start = pos;
            skipBlanks();
            return pos > start;
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == sep) {
            ++pos;
            return true;
        }
        return false;
    };

    int n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    if (!scanNumber(n[0], len[0]) || !scanSeparator() || !scanNumber(n[1], len[1]))
        notADate(typed);
    int count = 2;
    {
        const size_t before = pos;
        if (scanSeparator()) {
            if (!scanNumber(n[2], len[2]))
                notADate(typed);
            count = 3;
        } else {
            pos = before;
        }
    }
    skipBlanks();
    if (pos != text.size())
        notADate(typed);

    int y = currentYear, m = 0, d = 0, yearDigits = 4;
    if (count == 2) {
        if (shape.order == Order::DMY) {
            d = n[0];
            m = n[1];
        } else {
            m = n[0];
            d = n[1];
        }
    } else {
        switch (shape.order) {
        case Order::DMY: d = n[0]; m = n[1]; y = n[2]; yearDigits = len[2]; break;
        case Order::MDY: m = n[0]; d = n[1]; y = n[2]; yearDigits = len[2]; break;
        case Order::YMD: y = n[0]; m = n[1]; d = n[2]; yearDigits = len[0]; break;
        }
        if (yearDigits <= 2) {
            const int centuryBase = centuryBaseFor(currentYear);
            y += centuryBase / 100 * 100;
            if (y < centuryBase)
                y += 100;
        }
    }
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        notADate(typed);
    // A date that the format would show as another one ("6/2/1226" as 06/02/26, which
    // reads back as 2026) is refused here, where it is typed, before anything holds it.
    const QDate date(y, m, d);
    const auto [first, last] = datesTheFormatShows(currentYear);
    if (date < first || date > last)
        notADate(typed);
    return date;
}

std::pair<QDate, QDate> datesTheFormatShows(int currentYear)
{
    const int yearLetters = shapeOf(shortDateFormat()).yearLetters;
    if (yearLetters >= 4)
        return {QDate(1, 1, 1), QDate(9999, 12, 31)};
    if (yearLetters > 0) {
        const int base = centuryBaseFor(currentYear);
        return {QDate(base, 1, 1), QDate(base + 99, 12, 31)};
    }
    return {QDate(currentYear, 1, 1), QDate(currentYear, 12, 31)};
}

} // namespace plat::text
