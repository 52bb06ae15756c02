#include "platform/text/NameValueList.h"

#include <algorithm>

#include "platform/text/AsciiCase.h"

namespace plat::text {

namespace {

// A line without "=" is all name and no value.
std::string_view nameOf(const Cp1252& line)
{
    const std::string_view v = line.view();
    return v.substr(0, std::min(v.find('='), v.size()));
}

} // namespace

int NameValueList::indexOfName(const Cp1252& name) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (sameTextAscii(nameOf(lines_[i]), name.view()))
            return static_cast<int>(i);
    return -1;
}

Cp1252 NameValueList::name(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return Cp1252::fromBytes(nameOf(lines_[static_cast<std::size_t>(index)]));
}

Cp1252 NameValueList::value(const Cp1252& name) const
{
    const int i = indexOfName(name);
    if (i < 0)
        return {};
    const std::string_view line = lines_[static_cast<std::size_t>(i)].view();
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? Cp1252() : Cp1252::fromBytes(line.substr(eq + 1));
}

void NameValueList::setValue(const Cp1252& name, const Cp1252& value)
{
    const int i = indexOfName(name);
    if (value.empty()) {
        if (i >= 0)
            lines_.erase(lines_.begin() + i);
        return;
    }
    Cp1252 line;
    line.reserve(name.size() + 1 + value.size());
    line += name;
    line += '=';
    line += value;
    if (i >= 0)
        lines_[static_cast<std::size_t>(i)] = std::move(line);
    else
        lines_.push_back(std::move(line));
}

} // namespace plat::text
