#pragma once
// Windows-1252 <-> UTF-8 for the platform stand-ins that meet the file system and the
// registry file. Characters that Windows-1252 lacks become '?', as the Windows
// conversion to the ANSI code page does.
#include <string>

namespace plat::files {

std::string cp1252ToUtf8(const std::string& bytes);
std::string utf8ToCp1252(const std::string& text);
// UTF-16LE bytes (an odd last byte is ignored) to Windows-1252.
std::string utf16leToCp1252(const std::string& bytes);

} // namespace plat::files
