#include "platform/text/NameValueList.h"

#include "platform/text/AsciiCase.h"

namespace plat::text {

namespace {

// A line without "=" is all name and no value.
std::string_view nameOf(const std::string& line)
{
    const auto eq = line.find('=');
    return std::string_view(line).substr(0, eq == std::string::npos ? line.size() : eq);
}

} // namespace

int NameValueList::indexOfName(std::string_view name) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (sameTextAscii(nameOf(lines_[i]), name))
            return static_cast<int>(i);
    return -1;
}

std::string NameValueList::name(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return std::string(nameOf(lines_[static_cast<std::size_t>(index)]));
}

std::string NameValueList::value(std::string_view name) const
{
    const int i = indexOfName(name);
    if (i < 0)
        return {};
    const std::string& line = lines_[static_cast<std::size_t>(i)];
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

void NameValueList::setValue(std::string_view name, std::string_view value)
{
    const int i = indexOfName(name);
    if (value.empty()) {
        if (i >= 0)
            lines_.erase(lines_.begin() + i);
        return;
    }
    std::string line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name).append("=").append(value);
    if (i >= 0)
        lines_[static_cast<std::size_t>(i)] = std::move(line);
    else
        lines_.push_back(std::move(line));
}

} // namespace plat::text
