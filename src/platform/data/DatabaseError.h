#pragma once
// The data layer's error: text() is the whole text the operator sees, in Windows-1252 as
// every error text of the tool, already carrying the component's name as a "Name: "
// prefix where Windows' data access puts one.
#include <initializer_list>

#include "platform/text/Cp1252.h"
#include "platform/text/TextError.h"

namespace plat::data {

class DatabaseError : public plat::text::TextError {
public:
    explicit DatabaseError(const plat::text::Cp1252& what) : TextError(what) {}
};

// "Name: message" when the component has a name, the bare message otherwise.
[[noreturn]] void raise(const plat::text::Cp1252& componentName, const plat::text::Cp1252& message);

// printf-like replacement of the single "%s" placeholders in order.
plat::text::Cp1252 format(const plat::text::Cp1252& pattern, std::initializer_list<plat::text::Cp1252> args);

} // namespace plat::data
