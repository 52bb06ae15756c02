#pragma once
// A named non-visual component. The name is what errors are prefixed with; components find
// each other by reference, wired when they are made, never by name.
#include <string>

namespace plat::data {

class Component {
public:
    explicit Component(std::string name) : name_(std::move(name)) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace plat::data
