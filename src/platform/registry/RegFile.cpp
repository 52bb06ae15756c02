#include "platform/registry/RegFile.h"

#include <QString>

#include <vector>

namespace plat::registry {
namespace {

const char kHeader[] = "Windows Registry Editor Version 5.00";

std::string toUtf16le(const std::string& utf8)
{
    const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::string out;
    out.reserve((s.size() + 1) * 2);
    for (QChar c : s) {
        out += static_cast<char>(c.unicode() & 0xFF);
        out += static_cast<char>(c.unicode() >> 8);
    }
    out.append(2, '\0');   // REG_SZ data carries its closing NUL
    return out;
}

std::string trimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

std::size_t skipBlanks(const std::string& s, std::size_t i)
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

// A quoted text from s[i] (the opening quote) with its escapes \\ and \"; i ends past
// the closing quote.
std::optional<std::string> readQuoted(const std::string& s, std::size_t& i)
{
    if (i >= s.size() || s[i] != '"')
        return std::nullopt;
    std::string out;
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            ++i;
            return out;
        }
        if (c == '\\') {
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                return std::nullopt;
            out += s[++i];
        } else {
            out += c;
        }
    }
    return std::nullopt;   // unterminated
}

// Comma-separated hex bytes; a trailing backslash continues the list on the next line.
std::optional<std::string> readHexBytes(std::string text, const std::vector<std::string>& lines,
                                        std::size_t& lineNo)
{
    std::string all;
    for (;;) {
        text = trimRight(text);
        if (!text.empty() && text.back() == '\\') {
            text.pop_back();
            all += text;
            if (++lineNo >= lines.size())
                return std::nullopt;
            text = lines[lineNo];
            continue;
        }
        all += text;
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
            return std::nullopt;
        int v = hi;
        ++i;
        if (i < all.size() && hexDigit(all[i]) >= 0)
            v = v * 16 + hexDigit(all[i++]);
        bytes += static_cast<char>(v);
        i = skipBlanks(all, i);
        if (i == all.size())
            return bytes;
        if (all[i] != ',')
            return std::nullopt;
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

std::optional<Data> readData(const std::string& line, std::size_t i, const std::vector<std::string>& lines,
                             std::size_t& lineNo)
{
    Data d;
    const std::string rest = line.substr(i);
    if (rest == "-") {
        d.remove = true;
        return d;
    }
    if (!rest.empty() && rest[0] == '"') {
        std::size_t j = 0;
        auto text = readQuoted(rest, j);
        if (!text || skipBlanks(rest, j) != rest.size())
            return std::nullopt;
        d.value = {REG_SZ, toUtf16le(*text)};
        return d;
    }
    if (rest.rfind("dword:", 0) == 0) {
        const std::string digits = rest.substr(6);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        std::uint32_t v = 0;
        for (char c : digits) {
            if (hexDigit(c) < 0)
                return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(hexDigit(c));
        }
        std::string bytes;
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
        d.value = {REG_DWORD, bytes};
        return d;
    }
    std::uint32_t type = REG_BINARY;
    std::size_t j;
    if (rest.rfind("hex:", 0) == 0) {
        j = 4;
    } else if (rest.rfind("hex(", 0) == 0) {
        const std::size_t close = rest.find("):", 4);
        if (close == std::string::npos || close == 4 || close > 12)
            return std::nullopt;
        type = 0;
        for (std::size_t k = 4; k < close; ++k) {
            if (hexDigit(rest[k]) < 0)
                return std::nullopt;
            type = type * 16 + static_cast<std::uint32_t>(hexDigit(rest[k]));
        }
        j = close + 2;
    } else {
        return std::nullopt;
    }
    auto bytes = readHexBytes(rest.substr(j), lines, lineNo);
    if (!bytes)
        return std::nullopt;
    d.value = {type, *bytes};
    return d;
}

// Splits "ROOT\A\B" into the folded path below the root; nothing when the root differs.
std::optional<std::string> keyBelowRoot(const std::string& path, const std::string& foldedRoot)
{
    const std::size_t slash = path.find('\\');
    if (foldName(path.substr(0, slash)) != foldedRoot)
        return std::nullopt;
    return slash == std::string::npos ? std::string() : foldKeyPath(path.substr(slash + 1));
}

// The export as UTF-8: ours are UTF-8 (a byte order mark allowed), the registry
// editor writes UTF-16LE with its mark.
std::string decodeText(const std::string& raw)
{
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xFE) {
        std::u16string s;
        for (std::size_t k = 2; k + 1 < raw.size(); k += 2)
            s += static_cast<char16_t>(static_cast<unsigned char>(raw[k]) | (static_cast<unsigned char>(raw[k + 1]) << 8));
        const QByteArray utf8 = QString::fromStdU16String(s).toUtf8();
        return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    if (raw.rfind("\xEF\xBB\xBF", 0) == 0)
        return raw.substr(3);
    return raw;
}

} // namespace

std::string foldName(const std::string& utf8)
{
    const QByteArray up = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUpper().toUtf8();
    return std::string(up.constData(), static_cast<std::size_t>(up.size()));
}

std::string foldKeyPath(const std::string& utf8)
{
    std::string folded;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\\', start);
        if (end == std::string::npos)
            end = utf8.size();
        if (end > start) {
            if (!folded.empty())
                folded += '\\';
            folded += foldName(utf8.substr(start, end - start));
        }
        start = end + 1;
    }
    return folded;
}

std::optional<Hive> parseRegFile(const std::string& raw, const std::string& rootName)
{
    const std::string text = decodeText(raw);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(trimRight(text.substr(start, end - start)));
        start = end + 1;
    }
    if (lines.empty() || lines[0] != kHeader)
        return std::nullopt;

    const std::string foldedRoot = foldName(rootName);
    Hive hive;
    bool inSection = false;
    std::optional<std::string> current;   // the key that value lines go to; none for other roots
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::size_t i = skipBlanks(line, 0);
        if (i == line.size() || line[i] == ';')
            continue;
        if (line[i] == '[') {
            if (line.back() != ']')
                return std::nullopt;
            std::string path = line.substr(i + 1, line.size() - i - 2);
            const bool remove = !path.empty() && path[0] == '-';
            if (remove)
                path.erase(0, 1);
            if (path.empty())
                return std::nullopt;
            inSection = true;
            current = keyBelowRoot(path, foldedRoot);
            if (!current)
                continue;
            if (remove) {
                // A removed key takes its subkeys with it.
                const std::string& k = *current;
                for (auto it = hive.begin(); it != hive.end();) {
                    const bool below = k.empty() || it->first == k || it->first.rfind(k + "\\", 0) == 0;
                    it = below ? hive.erase(it) : std::next(it);
                }
                current.reset();
                continue;
            }
            // Every parent of the key exists as well.
            hive[std::string()];
            std::size_t from = 0;
            while (from < current->size()) {
                std::size_t end = current->find('\\', from);
                if (end == std::string::npos)
                    end = current->size();
                hive[current->substr(0, end)];
                from = end + 1;
            }
            continue;
        }
        if (line[i] != '"' && line[i] != '@')
            return std::nullopt;
        if (!inSection)
            return std::nullopt;
        std::string name;
        std::size_t j = i;
        if (line[j] == '@') {
            ++j;
        } else {
            auto quoted = readQuoted(line, j);
            if (!quoted)
                return std::nullopt;
            name = *quoted;
        }
        j = skipBlanks(line, j);
        if (j >= line.size() || line[j] != '=')
            return std::nullopt;
        auto data = readData(line, skipBlanks(line, j + 1), lines, n);
        if (!data)
            return std::nullopt;
        if (!current)
            continue;
        auto& values = hive[*current].values;
        if (data->remove)
            values.erase(foldName(name));
        else
            values[foldName(name)] = data->value;
    }
    return hive;
}

} // namespace plat::registry
