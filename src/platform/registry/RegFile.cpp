#include "platform/registry/RegFile.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string_view>

namespace plat::registry {
namespace {

// The reader makes one pass over the text and keeps only the key asked for: an export
// can hold key paths of millions of components and as many [-key] removals, and nothing
// here may cost more than a constant per byte of it, in time or in memory.

const char kHeader[] = "Windows Registry Editor Version 5.00";

using View = std::string_view;

// A line that does not read; the reader adds its number.
struct Malformed {
    const char* why;
};

// A quoted text as the registry stores it: UTF-16LE with its closing NUL.
std::string toUtf16le(View utf8)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    const QByteArray bytes = encoder(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    std::string out(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    out.append(2, '\0');
    return out;
}

View trimRight(View s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::size_t skipBlanks(View s, std::size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The export's lines, each without its line end and the blanks before it, numbered from 1.
class Lines {
public:
    explicit Lines(View text) : text_(text) {}
    bool next(View& line)
    {
        if (pos_ >= text_.size())
            return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == View::npos)
            end = text_.size();
        line = trimRight(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        ++number_;
        return true;
    }
    std::size_t number() const { return number_; }

private:
    View text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

// A quoted text from s[i] (the opening quote) with its escapes \\ and \"; i ends past the
// closing quote. The text is kept only when asked for: the other keys' values are checked,
// not stored.
std::string readQuoted(View s, std::size_t& i, bool keep)
{
    std::string out;
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            ++i;
            return out;
        }
        if (c == '\\') {
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                throw Malformed{"in a quoted text only \\ or \" may follow a backslash"};
            ++i;
        }
        if (keep)
            out += s[i];
    }
    throw Malformed{"a quoted text has no closing quote"};
}

// Comma-separated hex bytes; a trailing backslash continues the list on the next line.
std::string readHexBytes(View text, Lines& lines, bool keep)
{
    std::string all;
    for (;;) {
        text = trimRight(text);
        if (!text.empty() && text.back() == '\\') {
            text.remove_suffix(1);
            all.append(text);
            if (!lines.next(text))
                throw Malformed{"a hex list is continued past the end of the file"};
            continue;
        }
        all.append(text);
        break;
    }
    std::string bytes;
    std::size_t i = skipBlanks(all, 0);
    if (i == all.size())
        return bytes;
    for (;;) {
        i = skipBlanks(all, i);
        const int hi = i < all.size() ? hexDigit(all[i]) : -1;
        if (hi < 0)
            throw Malformed{"a hex list holds something that is not a hex byte"};
        int v = hi;
        ++i;
        if (i < all.size() && hexDigit(all[i]) >= 0)
            v = v * 16 + hexDigit(all[i++]);
        if (keep)
            bytes += static_cast<char>(v);
        i = skipBlanks(all, i);
        if (i == all.size())
            return bytes;
        if (all[i] != ',')
            throw Malformed{"the bytes of a hex list must be separated by commas"};
        ++i;
        // The exporter ends a continued line with a comma before the backslash.
        if (skipBlanks(all, i) == all.size())
            return bytes;
    }
}

struct Data {
    bool remove = false;
    RegValue value;
};

// The data after "name=": the rest of the line, and any lines that a hex list continues on.
Data readData(View rest, Lines& lines, bool keep)
{
    Data d;
    if (rest == "-") {
        d.remove = true;
        return d;
    }
    if (!rest.empty() && rest[0] == '"') {
        std::size_t j = 0;
        const std::string text = readQuoted(rest, j, keep);
        if (skipBlanks(rest, j) != rest.size())
            throw Malformed{"something follows the closing quote of a text"};
        d.value = {REG_SZ, keep ? toUtf16le(text) : std::string()};
        return d;
    }
    if (rest.starts_with("dword:")) {
        const View digits = rest.substr(6);
        if (digits.empty() || digits.size() > 8)
            throw Malformed{"a dword takes 1 to 8 hex digits"};
        std::uint32_t v = 0;
        for (char c : digits) {
            if (hexDigit(c) < 0)
                throw Malformed{"a dword takes 1 to 8 hex digits"};
            v = v * 16 + static_cast<std::uint32_t>(hexDigit(c));
        }
        for (int k = 0; k < 4; ++k)
            d.value.data += static_cast<char>((v >> (8 * k)) & 0xFF);
        d.value.type = REG_DWORD;
        return d;
    }
    std::uint32_t type = REG_BINARY;
    std::size_t j;
    if (rest.starts_with("hex:")) {
        j = 4;
    } else if (rest.starts_with("hex(")) {
        const std::size_t close = rest.substr(0, 14).find("):", 4);
        if (close == View::npos || close == 4)
            throw Malformed{"a hex(type) value needs its type in 1 to 8 hex digits"};
        type = 0;
        for (std::size_t k = 4; k < close; ++k) {
            if (hexDigit(rest[k]) < 0)
                throw Malformed{"a hex(type) value needs its type in 1 to 8 hex digits"};
            type = type * 16 + static_cast<std::uint32_t>(hexDigit(rest[k]));
        }
        j = close + 2;
    } else {
        throw Malformed{"a value must be a quoted text, dword:, hex:, hex(type): or - (removed)"};
    }
    d.value = {type, readHexBytes(rest.substr(j), lines, keep)};
    return d;
}

std::string foldView(View utf8)
{
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::string up(utf8);
        for (char& c : up)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return up;
    }
    const QByteArray up = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUpper().toUtf8();
    return std::string(up.constData(), static_cast<std::size_t>(up.size()));
}

// Upper-casing never makes or unmakes a backslash (no UTF-8 sequence holds one), so the
// whole path is folded at once and then split.
std::string foldPathView(View utf8)
{
    const std::string folded = foldView(utf8);
    std::string path;
    path.reserve(folded.size());
    std::size_t start = 0;
    while (start <= folded.size()) {
        std::size_t end = folded.find('\\', start);
        if (end == std::string::npos)
            end = folded.size();
        if (end > start) {
            if (!path.empty())
                path += '\\';
            path.append(folded, start, end - start);
        }
        start = end + 1;
    }
    return path;
}

// Splits "ROOT\A\B" into the folded path below the root; nothing when the root differs.
std::optional<std::string> keyBelowRoot(View path, const std::string& foldedRoot)
{
    const std::size_t slash = path.find('\\');
    if (foldView(path.substr(0, slash)) != foldedRoot)
        return std::nullopt;
    return slash == View::npos ? std::string() : foldPathView(path.substr(slash + 1));
}

// Whether the folded key path a is upper or one of its subkeys ("" is the root, above all).
// Costs at most the length of upper.
bool atOrBelow(const std::string& a, const std::string& upper)
{
    if (upper.empty())
        return true;
    return a.size() >= upper.size() && a.compare(0, upper.size(), upper) == 0 &&
           (a.size() == upper.size() || a[upper.size()] == '\\');
}

// The export as UTF-8: ours are UTF-8 (a byte order mark allowed), the registry editor
// writes UTF-16LE with its mark, which is converted into storage.
View decodeText(const std::string& raw, std::string& storage)
{
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xFE) {
        QStringDecoder fromUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        const QString s = fromUtf16(QByteArrayView(raw.data() + 2, static_cast<qsizetype>(raw.size() - 2)));
        const QByteArray utf8 = s.toUtf8();
        storage.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        return storage;
    }
    const View text = raw;
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

} // namespace

std::string foldName(const std::string& utf8) { return foldView(utf8); }

std::string foldKeyPath(const std::string& utf8) { return foldPathView(utf8); }

RegKeyRead readRegKey(const std::string& raw, const std::string& rootName, const std::string& target,
                      const std::string* onlyValue)
{
    RegKeyRead result;
    std::string decoded;
    Lines lines(decodeText(raw, decoded));
    View line;
    if (!lines.next(line) || line != kHeader) {
        result.badLine = 1;
        result.why = "the first line must read \"Windows Registry Editor Version 5.00\"";
        return result;
    }

    const std::string foldedRoot = foldName(rootName);
    bool exists = false;
    RegKey key;
    bool inSection = false;
    bool inTarget = false;   // value lines go to the key asked for
    std::size_t lineNo = 1;
    try {
        while (lines.next(line)) {
            lineNo = lines.number();
            const std::size_t i = skipBlanks(line, 0);
            if (i == line.size() || line[i] == ';')
                continue;
            if (line[i] == '[') {
                if (line.back() != ']')
                    throw Malformed{"a key line must end in ]"};
                View path = line.substr(i + 1, line.size() - i - 2);
                const bool remove = path.starts_with('-');
                if (remove)
                    path.remove_prefix(1);
                if (path.empty())
                    throw Malformed{"a key line names no key"};
                inSection = true;
                inTarget = false;
                const std::optional<std::string> below = keyBelowRoot(path, foldedRoot);
                if (!below)
                    continue;   // another root key
                if (remove) {
                    // A removed key takes its subkeys with it; the values that follow are dropped.
                    if (atOrBelow(target, *below)) {
                        exists = false;
                        key.values.clear();
                    }
                    continue;
                }
                // Every parent of a key exists as well.
                exists = exists || atOrBelow(*below, target);
                inTarget = *below == target;
                continue;
            }
            if (line[i] != '"' && line[i] != '@')
                throw Malformed{"a line must be a [key], a \"name\"=value, an @=value or a ; comment"};
            if (!inSection)
                throw Malformed{"a value comes before any [key] line"};
            std::string name;
            std::size_t j = i;
            if (line[j] == '@')
                ++j;
            else
                name = readQuoted(line, j, inTarget);
            j = skipBlanks(line, j);
            if (j >= line.size() || line[j] != '=')
                throw Malformed{"a value name must be followed by ="};
            std::string folded;
            bool keep = inTarget;
            if (keep) {
                folded = foldName(name);
                keep = !onlyValue || folded == *onlyValue;
            }
            Data data = readData(line.substr(skipBlanks(line, j + 1)), lines, keep);
            if (!keep)
                continue;
            if (data.remove)
                key.values.erase(folded);
            else
                key.values[folded] = std::move(data.value);
        }
    } catch (const Malformed& m) {
        result.badLine = lineNo;
        result.why = m.why;
        return result;
    }
    if (exists)
        result.key = std::move(key);
    return result;
}

} // namespace plat::registry
