#pragma once
// The tool's errors carry their text in Windows-1252, and a text may hold any byte: a
// value typed with a NUL in it, quoted back in "'...' is not a valid date". what() ends
// at the first NUL, as every C string does; text() is the whole text, and the error box
// shows that.
#include <memory>
#include <stdexcept>

#include "platform/text/Cp1252.h"

namespace plat::text {

class TextError : public std::runtime_error {
public:
    explicit TextError(const Cp1252& text)
        : std::runtime_error(text.bytes()), text_(std::make_shared<const Cp1252>(text))
    {
    }
    const Cp1252& text() const { return *text_; }

private:
    // Shared, so that copying the error (as throwing does) cannot throw.
    std::shared_ptr<const Cp1252> text_;
};

} // namespace plat::text
