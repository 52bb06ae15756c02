#pragma once
// The data layer's error: what() is the whole text the operator sees, already carrying
// the component's name as a "Name: " prefix where the platform puts one.
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace plat::data {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Name: message" when the component has a name, the bare message otherwise.
[[noreturn]] void raise(const std::string& componentName, const std::string& message);

// printf-like replacement of the single "%s" placeholders in order.
std::string format(const std::string& pattern, std::initializer_list<std::string> args);

} // namespace plat::data
