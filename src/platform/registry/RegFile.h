#pragma once
// The registry's text export format ("Windows Registry Editor Version 5.00"), read for
// one key of one root key.
#include <cstddef>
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

// What reading an export for one key gave.
struct RegKeyRead {
    // The key with its values, or nothing when the export holds no such key. A key exists
    // when a section names it or a key below it (every parent of a named key exists too),
    // and no later [-...] section removes it or a key above it.
    std::optional<RegKey> key;
    // A text that is no export, or a line of it that does not read, makes the whole
    // export unreadable (key stays empty): the first such line, from 1, and why.
    std::size_t badLine = 0;
    std::string why;
};

// Upper-cases a UTF-8 key path or value name so that matches ignore case, as Windows does.
std::string foldName(const std::string& utf8);
// A key path folded the same way; a doubled or a trailing backslash adds no component.
std::string foldKeyPath(const std::string& utf8);

// Reads the key at foldedPath (as foldKeyPath gives it; "" is the root key itself) below
// the root key rootName (e.g. "HKEY_LOCAL_MACHINE") from the text of an export: UTF-8
// (with or without a byte order mark) or UTF-16LE with its mark. Sections of other root
// keys are checked but skipped. One pass, in time and memory linear in the text. With
// onlyValue (a folded name) the key keeps that value alone, so that the memory does not
// grow with the values of the key; kNoValue keeps none.
RegKeyRead readRegKey(const std::string& text, const std::string& rootName, const std::string& foldedPath,
                      const std::string* onlyValue = nullptr);
// A name that no line of an export can hold.
inline const std::string kNoValue = "\n";

} // namespace plat::registry
