#include "platform/files/Encoding.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace plat::files {
namespace {

// How many input bytes to skip past a character iconv could not convert.
using SkipFn = std::size_t (*)(const char* p, std::size_t left);

std::size_t skipUtf8(const char* p, std::size_t left)
{
    const auto b = static_cast<unsigned char>(*p);
    std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return n < left ? n : left;
}

std::size_t skipUtf16le(const char* p, std::size_t left)
{
    if (left < 4)
        return left < 2 ? left : 2;
    const auto hi = static_cast<unsigned char>(p[1]);
    return (hi >= 0xD8 && hi <= 0xDB) ? 4 : 2;
}

std::size_t skipByte(const char*, std::size_t) { return 1; }

std::string convert(const char* to, const char* from, const std::string& in, SkipFn skip)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("No conversion from ") + from + " to " + to);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char chunk[1024];
    while (srcLeft > 0) {
        char* dst = chunk;
        std::size_t dstLeft = sizeof chunk;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk, dst - chunk);
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // An unmappable or malformed character (EILSEQ), or a cut-off one at the end (EINVAL).
        out += '?';
        const std::size_t n = skip(src, srcLeft);
        src += n;
        srcLeft -= n;
    }
    iconv_close(cd);
    return out;
}

bool isAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string cp1252ToUtf8(const std::string& bytes)
{
    return isAscii(bytes) ? bytes : convert("UTF-8", "WINDOWS-1252", bytes, skipByte);
}

std::string utf8ToCp1252(const std::string& text)
{
    return isAscii(text) ? text : convert("WINDOWS-1252", "UTF-8", text, skipUtf8);
}

std::string utf16leToCp1252(const std::string& bytes)
{
    std::string even = bytes.substr(0, bytes.size() & ~std::size_t{1});
    return convert("WINDOWS-1252", "UTF-16LE", even, skipUtf16le);
}

} // namespace plat::files
