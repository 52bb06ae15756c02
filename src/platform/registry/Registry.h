#pragma once
// Read access to the registry. On Windows it is the registry itself; on POSIX,
// HKEY_LOCAL_MACHINE is a hive file in the registry's own text export format
// ("Windows Registry Editor Version 5.00") that the caller names, so that value types
// (and the wrong-type error) behave as they do there. Key paths, value names and texts are
// UTF-16, the registry's own, in std::u16string: this header is built for Windows without
// Qt too. Key paths and value names match regardless of case.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace plat::registry {

constexpr std::uint32_t KEY_READ = 0x20019;

enum class RootKey : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    CurrentConfig = 0x80000005,
};
constexpr RootKey HKEY_LOCAL_MACHINE = RootKey::LocalMachine;

// Whether HKEY_LOCAL_MACHINE is a hive file that the caller names (POSIX) rather than the
// registry itself (Windows).
#ifdef _WIN32
inline constexpr bool kLocalMachineIsAHiveFile = false;
#else
inline constexpr bool kLocalMachineIsAHiveFile = true;
#endif

// One accessor, one open key at a time; the key is closed when the accessor goes.
class Registry {
public:
    explicit Registry(std::uint32_t access = KEY_READ);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    void setRootKey(RootKey root);   // closes the open key

    // On POSIX, the hive file that holds HKEY_LOCAL_MACHINE; without one that key holds
    // no keys. A hive that cannot be read or parsed reads as holding no keys, and stderr
    // says why (for a line that does not read, its number). Ignored on Windows, where
    // the registry itself holds it.
    void setLocalMachineHive(std::filesystem::path file);

    // Opens an existing key: a path that begins with a backslash from the root key,
    // any other from the key already open (or the root when none is). The hive file is
    // read-only: there a missing key is never created, whatever canCreate says. False
    // when the key is missing or cannot be read, and when the hive file cannot be read
    // or parsed.
    bool OpenKey(const std::u16string& path, bool canCreate = false);
    void CloseKey();

    // The value's text up to its first NUL; an expandable string comes back
    // unexpanded. Empty when no key is open, or the value is missing or holds no data.
    // Throws std::runtime_error "Invalid data type for '<name>'" (Windows-1252, as every
    // error text of the tool) when the value holds data of any type other than a string.
    std::u16string ReadString(const std::u16string& name);

private:
    struct Impl;
#ifdef _WIN32
    std::uint32_t access_;   // the hive file on POSIX is read-only whatever is asked
#endif
    RootKey root_ = RootKey::CurrentUser;
#ifndef _WIN32
    std::filesystem::path hive_;
#endif
    std::unique_ptr<Impl> impl_;
};

} // namespace plat::registry
