#include "platform/files/Encoding.h"

#include <QString>

#include "platform/text/Text.h"

// The file system and the hive file speak UTF-8 (and UTF-16LE inside hex(2) values); the
// rest of the tool keeps Windows-1252 bytes. One conversion serves the whole tool.
namespace plat::files {

std::string cp1252ToUtf8(const std::string& bytes)
{
    return plat::text::fromCp1252(bytes).toStdString();
}

std::string utf8ToCp1252(const std::string& text)
{
    return plat::text::toCp1252(QString::fromStdString(text));
}

std::string utf16leToCp1252(const std::string& bytes)
{
    const auto* units = reinterpret_cast<const char16_t*>(bytes.data());
    return plat::text::toCp1252(QString::fromUtf16(units, static_cast<qsizetype>(bytes.size() / 2)));
}

} // namespace plat::files
