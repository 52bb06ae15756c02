#pragma once
// An ordered list of "name=value" lines with the lookup and setter rules of the
// connection parameter list: a name is the text up to the first "=", names match
// without regard to ASCII case from the top (first match counts), the setter replaces
// the matching line in place by "name=value" with the name as given, appends when
// nothing matches, and removes the line when the value is empty. The lines are the
// connection's parameters, so they are in the database's code page.
#include <vector>

#include "platform/text/Cp1252.h"

namespace plat::text {

class NameValueList {
public:
    NameValueList() = default;
    explicit NameValueList(std::vector<Cp1252> lines) : lines_(std::move(lines)) {}

    const std::vector<Cp1252>& lines() const { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    int indexOfName(const Cp1252& name) const;      // -1 when missing
    Cp1252 name(int index) const;
    Cp1252 value(const Cp1252& name) const;         // empty when missing
    void setValue(const Cp1252& name, const Cp1252& value);
    void add(Cp1252 line) { lines_.push_back(std::move(line)); }

private:
    std::vector<Cp1252> lines_;
};

} // namespace plat::text
