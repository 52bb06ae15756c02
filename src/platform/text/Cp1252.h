#pragma once
// Text in the database's encoding: Windows-1252, one byte per character. Statements,
// field values, the connection's parameters and the data layer's own error texts travel
// as this type from the driver up to the widgets, where they turn into QString; a bare
// std::string never holds them, so the compiler keeps them apart from paths and settings
// (QString) and from the window's texts (QString).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include <QStringView>

class QString;

namespace plat::text {

class Cp1252 {
public:
    Cp1252() = default;
    // A literal of the source: ASCII, or Windows-1252 escapes such as "\xF3" for "ó".
    Cp1252(const char* bytes) : bytes_(bytes) {}

    // Bytes already in the code page (read from the database, or built from other Cp1252).
    static Cp1252 fromBytes(std::string bytes)
    {
        Cp1252 t;
        t.bytes_ = std::move(bytes);
        return t;
    }
    static Cp1252 fromBytes(std::string_view bytes) { return fromBytes(std::string(bytes)); }
    // Screen text: each character the code page lacks becomes one "?", as Windows'
    // conversion to its ANSI code page does. A surrogate pair is one character; a
    // surrogate without its partner is one the code page lacks, wherever it stands.
    static Cp1252 fromQString(QStringView text);
    // Whether every character of the text is in the code page, so that fromQString
    // gives it back unaltered.
    static bool holds(QStringView text);
    // ASCII digits, with a "-" when negative.
    static Cp1252 number(std::int64_t value) { return fromBytes(std::to_string(value)); }

    QString toQString() const;
    // Bytes in the code page as screen text, without making a Cp1252 of them first.
    static QString toQString(std::string_view bytes);

    const std::string& bytes() const { return bytes_; }
    std::string_view view() const { return bytes_; }
    const char* c_str() const { return bytes_.c_str(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    char operator[](std::size_t i) const { return bytes_[i]; }
    void clear() { bytes_.clear(); }
    // Overwrites the bytes before letting them go (a password), so that no copy of the
    // secret lingers in freed memory.
    void wipe();
    void reserve(std::size_t n) { bytes_.reserve(n); }

    Cp1252& operator+=(const Cp1252& other)
    {
        bytes_ += other.bytes_;
        return *this;
    }
    Cp1252& operator+=(char c)
    {
        bytes_ += c;
        return *this;
    }
    friend Cp1252 operator+(Cp1252 a, const Cp1252& b) { return a += b; }
    friend Cp1252 operator+(Cp1252 a, char c) { return a += c; }

    friend bool operator==(const Cp1252&, const Cp1252&) = default;
    friend std::strong_ordering operator<=>(const Cp1252&, const Cp1252&) = default;

private:
    std::string bytes_;
};

// The bytes as they are (test failure messages, logs).
std::ostream& operator<<(std::ostream& os, const Cp1252& text);

} // namespace plat::text
