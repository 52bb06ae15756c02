#pragma once
// The data layer's error: what() is the whole text the operator sees, in Windows-1252 as
// every error text of the tool, already carrying the component's name as a "Name: "
// prefix where the platform puts one.
#include <initializer_list>
#include <stdexcept>

#include "platform/text/Cp1252.h"

namespace plat::data {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const plat::text::Cp1252& what) : std::runtime_error(what.bytes()) {}
    plat::text::Cp1252 text() const { return plat::text::Cp1252::fromBytes(std::string_view(what())); }
};

// "Name: message" when the component has a name, the bare message otherwise.
[[noreturn]] void raise(const plat::text::Cp1252& componentName, const plat::text::Cp1252& message);

// printf-like replacement of the single "%s" placeholders in order.
plat::text::Cp1252 format(const plat::text::Cp1252& pattern, std::initializer_list<plat::text::Cp1252> args);

} // namespace plat::data
