#include "platform/data/Component.h"

#include <algorithm>
#include <cctype>

namespace plat::data {

Component::Component(std::string name, ComponentRegistry* owner) : name_(std::move(name)), owner_(owner)
{
    if (owner_)
        owner_->add(this);
}

Component::~Component()
{
    if (owner_)
        owner_->remove(this);
}

static bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

Component* ComponentRegistry::find(const std::string& name) const
{
    for (Component* c : components_)
        if (sameName(c->name(), name))
            return c;
    return nullptr;
}

void ComponentRegistry::add(Component* c) { components_.push_back(c); }

void ComponentRegistry::remove(Component* c)
{
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

} // namespace plat::data
