#include "platform/data/DatabaseError.h"

namespace plat::data {

void raise(const std::string& componentName, const std::string& message)
{
    if (componentName.empty())
        throw DatabaseError(message);
    throw DatabaseError(componentName + ": " + message);
}

std::string format(const std::string& pattern, std::initializer_list<std::string> args)
{
    std::string out;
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
