#ifdef _WIN32
#include "platform/registry/Registry.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace plat::registry {


struct Registry::Impl {
    HKEY key = nullptr;
    std::string path;
    ~Impl() { if (key) RegCloseKey(key); }
};

Registry::Registry(std::uint32_t access) : access_(access) {}
Registry::~Registry() = default;

void Registry::setRootKey(RootKey root)
{
    CloseKey();
    root_ = root;
}

void Registry::setLocalMachineHive(std::string /*file*/) {}   // the real registry holds it

void Registry::CloseKey() { impl_.reset(); }

bool Registry::OpenKey(const std::string& path, bool canCreate)
{
    std::string full = path;
    if (!full.empty() && full[0] == '\\')
        full.erase(0, 1);
    else if (impl_ && !impl_->path.empty())
        full = impl_->path + "\\" + full;
    HKEY root = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root_));
    HKEY key = nullptr;
    LONG rc = canCreate
        ? RegCreateKeyExA(root, full.c_str(), 0, nullptr, 0, access_, nullptr, &key, nullptr)
        : RegOpenKeyExA(root, full.c_str(), 0, access_, &key);
    if (rc != ERROR_SUCCESS)
        return false;
    impl_ = std::make_unique<Impl>();
    impl_->key = key;
    impl_->path = full;
    return true;
}

std::string Registry::ReadString(const std::string& name)
{
    if (!impl_)
        return {};
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(impl_->key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::vector<char> buf(size + 1, '\0');
    if (RegQueryValueExA(impl_->key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size)
        != ERROR_SUCCESS)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw std::runtime_error("Invalid data type for '" + name + "'");
    return std::string(buf.data());
}

} // namespace plat::registry
#endif
