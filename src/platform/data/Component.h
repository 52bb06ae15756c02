#pragma once
// Named non-visual components and the owner that finds them by name, as a client
// dataset finds its provider among the components of its window.
#include <string>
#include <vector>

namespace plat::data {

class ComponentRegistry;

class Component {
public:
    // Registers itself with the owner (when given) under its name.
    explicit Component(std::string name, ComponentRegistry* owner = nullptr);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& name() const { return name_; }
    ComponentRegistry* owner() const { return owner_; }

private:
    std::string name_;
    ComponentRegistry* owner_;
};

class ComponentRegistry {
public:
    // Case-insensitive (ASCII), like the platform's component lookup; nullptr on a miss.
    Component* find(const std::string& name) const;
    void add(Component* c);
    void remove(Component* c);

private:
    std::vector<Component*> components_;
};

} // namespace plat::data
