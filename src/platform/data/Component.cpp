#include "platform/data/Component.h"

#include <algorithm>

#include "platform/text/AsciiCase.h"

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

Component* ComponentRegistry::find(const std::string& name) const
{
    for (Component* c : components_)
        if (plat::text::sameTextAscii(c->name(), name))
            return c;
    return nullptr;
}

void ComponentRegistry::add(Component* c) { components_.push_back(c); }

void ComponentRegistry::remove(Component* c)
{
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

} // namespace plat::data
