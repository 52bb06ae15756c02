#ifdef _WIN32
#include "platform/registry/Registry.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace plat::registry {
namespace {

// The registry's UTF-16 is Windows' wide text: char16_t and wchar_t share their units here.
const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// A name in the tool's error texts (Windows-1252); what that code page lacks becomes '?'.
std::string cp1252(const std::u16string& s)
{
    if (s.empty())
        return {};
    const int n = WideCharToMultiByte(1252, 0, wide(s), static_cast<int>(s.size()), nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(1252, 0, wide(s), static_cast<int>(s.size()), out.data(), n, "?", nullptr);
    return out;
}

} // namespace

struct Registry::Impl {
    HKEY key = nullptr;
    std::u16string path;
    ~Impl() { if (key) RegCloseKey(key); }
};

Registry::Registry(std::uint32_t access) : access_(access) {}
Registry::~Registry() = default;

void Registry::setRootKey(RootKey root)
{
    CloseKey();
    root_ = root;
}

void Registry::setLocalMachineHive(std::filesystem::path /*file*/) {}   // the real registry holds it

void Registry::CloseKey() { impl_.reset(); }

bool Registry::OpenKey(const std::u16string& path, bool canCreate)
{
    std::u16string full = path;
    if (!full.empty() && full[0] == u'\\')
        full.erase(0, 1);
    else if (impl_ && !impl_->path.empty())
        full = impl_->path + u"\\" + full;
    HKEY root = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root_));
    HKEY key = nullptr;
    LONG rc = canCreate
        ? RegCreateKeyExW(root, wide(full), 0, nullptr, 0, access_, nullptr, &key, nullptr)
        : RegOpenKeyExW(root, wide(full), 0, access_, &key);
    if (rc != ERROR_SUCCESS)
        return false;
    impl_ = std::make_unique<Impl>();
    impl_->key = key;
    impl_->path = full;
    return true;
}

std::u16string Registry::ReadString(const std::u16string& name)
{
    if (!impl_)
        return {};
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(impl_->key, wide(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    // Room for a closing NUL that the stored data may lack; an odd last byte is no character.
    std::vector<char16_t> buf(size / 2 + 1, u'\0');
    if (RegQueryValueExW(impl_->key, wide(name), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size)
        != ERROR_SUCCESS)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw std::runtime_error("Invalid data type for '" + cp1252(name) + "'");
    return std::u16string(buf.data());
}

} // namespace plat::registry
#endif
