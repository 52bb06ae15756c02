#pragma once
// The registry's text export format ("Windows Registry Editor Version 5.00"), read
// into the keys and values of one root key.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace plat::registry {

enum ValueType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

struct RegValue {
    std::uint32_t type = REG_NONE;
    std::string data;   // the bytes as the registry holds them (strings in UTF-16LE)
};

struct RegKey {
    std::map<std::string, RegValue> values;   // by folded name; "" is the default value
};

// Keys by their folded path below the root ("" is the root itself, "SOFTWARE\VELTRO"
// a key below it). Every parent of a key that the file names exists too.
using Hive = std::map<std::string, RegKey>;

// Upper-cases a UTF-8 key path or value name so that matches ignore case, as Windows does.
std::string foldName(const std::string& utf8);
// A key path folded the same way; a doubled or a trailing backslash adds no component.
std::string foldKeyPath(const std::string& utf8);

// Reads the sections of the root key rootName (e.g. "HKEY_LOCAL_MACHINE") from the
// text of an export: UTF-8 (with or without a byte order mark) or UTF-16LE with its
// mark. Sections of other root keys are skipped. Nothing when the text is not such an
// export or any line of it does not read.
std::optional<Hive> parseRegFile(const std::string& text, const std::string& rootName);

} // namespace plat::registry
