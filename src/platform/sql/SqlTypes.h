#pragma once
// Values and results as the SQL layer hands them to the data layer. Texts are the
// database's bytes (Windows-1252), never converted.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/text/Cp1252.h"
#include "platform/text/TextError.h"

namespace plat::sql {

enum class Kind : std::uint8_t { Integer, Text, Date, Decimal, Other };

struct Value {
    // Ordered so that a value packs into 48 bytes: a statement's parameters and a row of a
    // ResultSet hold one per column.
    Kind kind = Kind::Other;
    bool null = true;
    int scale = 0;        // Decimal only: digits after the point
    // Integer: the value. Decimal: the unscaled value (value * 10^scale).
    // Date: the Julian day number (as QDate::toJulianDay).
    std::int64_t number = 0;
    plat::text::Cp1252 text;   // Text: the bytes; Other: a readable rendering

    static Value ofInt(std::int64_t v) { Value x; x.kind = Kind::Integer; x.null = false; x.number = v; return x; }
    static Value ofText(plat::text::Cp1252 v) { Value x; x.kind = Kind::Text; x.null = false; x.text = std::move(v); return x; }
    static Value ofDate(std::int64_t julianDay) { Value x; x.kind = Kind::Date; x.null = false; x.number = julianDay; return x; }
    static Value ofDecimal(std::int64_t unscaled, int scale) { Value x; x.kind = Kind::Decimal; x.null = false; x.number = unscaled; x.scale = scale; return x; }
    static Value nullOf(Kind k) { Value x; x.kind = k; return x; }
};

static_assert(sizeof(Value) <= 48);

struct Column {
    plat::text::Cp1252 name;   // as the server names it (alias when given)
    Kind kind = Kind::Other;
    int scale = 0;        // Decimal: digits after the point
    int length = 0;       // Text: declared length in characters
};

struct ResultSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

// One fetched row, read where the driver holds it: valid only during the RowSink::row
// call that hands it over. The typed reads are for a column of that kind and not null.
class FetchedRow {
public:
    virtual bool isNull(std::size_t column) const = 0;
    // Integer: the value. Decimal: the unscaled value. Date: the Julian day number.
    virtual std::int64_t number(std::size_t column) const = 0;
    virtual std::string_view text(std::size_t column) const = 0;   // Text
    // Any column, as a ResultSet would hold it.
    virtual Value value(std::size_t column) const = 0;

protected:
    ~FetchedRow() = default;
};

// Takes a result row by row as it is fetched, so that a reader that keeps the rows in a
// form of its own never holds them twice. columns() comes first, once, even for a result
// without rows; an exception from either ends the statement and passes on.
class RowSink {
public:
    virtual void columns(const std::vector<Column>& columns) = 0;
    virtual void row(const FetchedRow& row) = 0;

protected:
    ~RowSink() = default;
};

// A failure of the driver or the server. what() is the server's own message in
// Windows-1252, as every error text of the tool; it never carries the password.
class SqlError : public plat::text::TextError {
public:
    explicit SqlError(const plat::text::Cp1252& what, bool connectionLost = false)
        : TextError(what), connectionLost_(connectionLost) {}
    // The failure was the loss of the connection (the network or the server went away,
    // or the server shut the attachment down): the connection now counts as closed.
    bool connectionLost() const { return connectionLost_; }

private:
    bool connectionLost_ = false;
};

} // namespace plat::sql
