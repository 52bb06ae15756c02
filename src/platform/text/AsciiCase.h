#pragma once
// Names and settings the tool matches without regard to case (components, fields,
// procedure and connection parameters) fold ASCII letters only: a byte above 127 is a
// Windows-1252 character and matches only itself, whatever the process's locale.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat::text {

constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upperAscii(std::string s)
{
    for (char& c : s)
        c = upperAscii(c);
    return s;
}

constexpr bool sameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

} // namespace plat::text
