#pragma once
// A named non-visual component. The name is what errors are prefixed with; components find
// each other by reference, wired when they are made, never by name.
#include "platform/text/Cp1252.h"

namespace plat::data {

class Component {
public:
    explicit Component(plat::text::Cp1252 name) : name_(std::move(name)) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const plat::text::Cp1252& name() const { return name_; }

private:
    plat::text::Cp1252 name_;
};

} // namespace plat::data
