#include "platform/data/DatabaseError.h"

namespace plat::data {

using plat::text::Cp1252;

void raise(const Cp1252& componentName, const Cp1252& message)
{
    if (componentName.empty())
        throw DatabaseError(message);
    throw DatabaseError(componentName + ": " + message);
}

Cp1252 format(const Cp1252& pattern, std::initializer_list<Cp1252> args)
{
    Cp1252 out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace plat::data
