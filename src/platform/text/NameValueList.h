#pragma once
// An ordered list of "name=value" lines with the lookup and setter rules of the
// connection parameter list: a name is the text up to the first "=", names match
// without regard to ASCII case from the top (first match counts), the setter replaces
// the matching line in place by "name=value" with the name as given, appends when
// nothing matches, and removes the line when the value is empty.
#include <string>
#include <string_view>
#include <vector>

namespace plat::text {

class NameValueList {
public:
    NameValueList() = default;
    explicit NameValueList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    const std::vector<std::string>& lines() const { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    int indexOfName(std::string_view name) const;      // -1 when missing
    std::string name(int index) const;
    std::string value(std::string_view name) const;     // empty when missing
    void setValue(std::string_view name, std::string_view value);
    void add(std::string line) { lines_.push_back(std::move(line)); }

private:
    std::vector<std::string> lines_;
};

} // namespace plat::text
