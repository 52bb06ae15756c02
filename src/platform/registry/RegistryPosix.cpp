#ifndef _WIN32
#include "platform/registry/Registry.h"

#include "platform/files/Encoding.h"
#include "platform/registry/RegFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace plat::registry {

std::string localMachineHivePath()
{
    const char* env = std::getenv("CONTABILIZAR_POS_HKLM");
    return env && *env ? env : "/etc/contabilizar-pos/HKLM.reg";
}

struct Registry::Impl {
    Hive hive;
    std::string key;   // folded path of the open key below the root
};

Registry::Registry(std::uint32_t access) : access_(access) {}
Registry::~Registry() = default;

void Registry::setRootKey(RootKey root)
{
    CloseKey();
    root_ = root;
}

void Registry::CloseKey() { impl_.reset(); }

namespace {

// The hive is read afresh at each opening: the file is small, and a change to it is
// seen by the next lookup as a change to the registry would be.
std::optional<Hive> loadHive(RootKey root)
{
    if (root != RootKey::LocalMachine)
        return std::nullopt;   // only HKEY_LOCAL_MACHINE has a hive here
    std::ifstream in(localMachineHivePath(), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return parseRegFile(text.str(), "HKEY_LOCAL_MACHINE");
}

} // namespace

bool Registry::OpenKey(const std::string& path, bool /*canCreate*/)
{
    // The accessor reads only: a missing key stays missing, as a key that cannot be
    // created with read access does on Windows.
    std::string rel = path;
    std::string folded;
    if (!rel.empty() && rel[0] == '\\')
        rel.erase(0, 1);
    else if (impl_)
        folded = impl_->key;
    const std::string below = foldKeyPath(plat::files::cp1252ToUtf8(rel));
    if (!below.empty())
        folded += (folded.empty() ? "" : "\\") + below;
    auto hive = loadHive(root_);
    if (!hive || !hive->count(folded))
        return false;
    impl_ = std::make_unique<Impl>();
    impl_->hive = std::move(*hive);
    impl_->key = folded;
    return true;
}

std::string Registry::ReadString(const std::string& name)
{
    if (!impl_)
        return {};
    const auto& values = impl_->hive.at(impl_->key).values;
    const auto it = values.find(foldName(plat::files::cp1252ToUtf8(name)));
    if (it == values.end() || it->second.data.empty())
        return {};
    const RegValue& v = it->second;
    if (v.type != REG_SZ && v.type != REG_EXPAND_SZ)
        throw std::runtime_error("Invalid data type for '" + name + "'");
    // Up to the first NUL character.
    std::string units;
    for (std::size_t k = 0; k + 1 < v.data.size(); k += 2) {
        if (v.data[k] == '\0' && v.data[k + 1] == '\0')
            break;
        units.append(v.data, k, 2);
    }
    return plat::files::utf16leToCp1252(units);
}

} // namespace plat::registry
#endif
