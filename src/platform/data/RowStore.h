#pragma once
// The rows a client dataset holds, kept by column in each field's own kind: a number
// (integer, Julian day, ten-thousandths), a text as its bytes, a null as a bit, and one
// status byte a row. A table of a hundred thousand rates costs some thirty bytes a row,
// where a heap block per row and a 48-byte value per cell cost over three hundred.
//
// A column of numbers holds them in 4 bytes each while every one fits (days always do,
// and so do the ids and rates of a rates table), and moves to 8 bytes each, once, when
// one does not. Numbers, null bits and statuses grow in blocks of a fixed size that
// never move: a table read whole is never copied into a larger block on its way in, so
// the peak of the read is what it keeps, with at most one block spare per column.
//
// A row is known by its slot, which stays put for as long as the row is held; a slot
// given back is reused by the next row added. The values handed in are those of the
// column's kind, as normalise() makes them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/data/Field.h"
#include "platform/sql/SqlTypes.h"
#include "platform/text/Cp1252.h"

namespace plat::data {

enum class RowStatus : std::uint8_t { Stored, Inserted, Modified, Deleted };

class RowStore {
public:
    using Slot = std::uint32_t;
    static constexpr Slot kNone = ~Slot(0);

    // Empty, with one column of each kind given; the memory of earlier rows goes back.
    void reset(const std::vector<FieldKind>& kinds);
    // A row of nulls with the given status, in a slot given back earlier when there is one.
    Slot add(RowStatus status);
    // The slot's row is no longer held; its texts go at once.
    void release(Slot slot);

    RowStatus status(Slot s) const { return status_[s]; }
    void setStatus(Slot s, RowStatus status) { status_[s] = status; }

    bool isNull(Slot s, std::size_t column) const { return columns_[column].isNull(s); }
    plat::sql::Value get(Slot s, std::size_t column) const;
    void set(Slot s, std::size_t column, const plat::sql::Value& v);
    // The value equals v (both null, or both values and equal).
    bool same(Slot s, std::size_t column, const plat::sql::Value& v) const;

    std::vector<plat::sql::Value> row(Slot s) const;
    void setRow(Slot s, const std::vector<plat::sql::Value>& values);

    // For reading a result straight in: a value of the column's kind, not null.
    void setNumber(Slot s, std::size_t column, std::int64_t n) { columns_[column].setNumber(s, n, size_); }
    void setText(Slot s, std::size_t column, std::string_view bytes)
    {
        Column& c = columns_[column];
        c.texts[s] = plat::text::Cp1252::fromBytes(bytes);
        c.setNull(s, false);
    }

private:
    // Elements by index, in blocks that stay where they are once made.
    template <class T> class Blocks {
    public:
        T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
        const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
        // Room for the element at i, the first one past those held so far.
        void extendTo(std::size_t i)
        {
            if (i / kBlock == blocks_.size())
                blocks_.push_back(std::unique_ptr<T[]>(new T[kBlock]()));
        }

    private:
        static constexpr std::size_t kBlock = 4096;
        std::vector<std::unique_ptr<T[]>> blocks_;
    };

    struct Column {
        FieldKind kind = FieldKind::String;
        bool wide = false;                          // numbers in `wides`, else in `narrows`
        Blocks<std::int32_t> narrows;
        Blocks<std::int64_t> wides;
        std::vector<plat::text::Cp1252> texts;      // String
        Blocks<std::uint8_t> nullBits;              // bit s % 8 of byte s / 8

        bool isNull(Slot s) const { return (nullBits[s / 8] >> (s % 8)) & 1u; }
        void setNull(Slot s, bool null)
        {
            const auto bit = static_cast<std::uint8_t>(1u << (s % 8));
            nullBits[s / 8] = null ? (nullBits[s / 8] | bit) : (nullBits[s / 8] & ~bit);
        }
        std::int64_t number(Slot s) const { return wide ? wides[s] : narrows[s]; }
        // `held` is how many rows the store has made so far.
        void setNumber(Slot s, std::int64_t n, std::size_t held)
        {
            if (!wide && n == static_cast<std::int32_t>(n)) {
                narrows[s] = static_cast<std::int32_t>(n);
            } else {
                if (!wide)
                    widen(held);
                wides[s] = n;
            }
            setNull(s, false);
        }
        void widen(std::size_t held);
    };

    std::vector<Column> columns_;
    Blocks<RowStatus> status_;
    std::size_t size_ = 0;   // slots made, released ones included
    std::vector<Slot> free_;
};

} // namespace plat::data
