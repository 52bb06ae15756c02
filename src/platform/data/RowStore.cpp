#include "platform/data/RowStore.h"

namespace plat::data {

using plat::sql::Kind;
using plat::sql::Value;

void RowStore::Column::widen(std::size_t held)
{
    for (std::size_t i = 0; i < held; ++i) {
        wides.extendTo(i);
        wides[i] = narrows[i];
    }
    narrows = {};
    wide = true;
}

void RowStore::reset(const std::vector<FieldKind>& kinds)
{
    // Assigning fresh containers, not clearing, so that the blocks of a large table go back.
    columns_ = std::vector<Column>(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        columns_[i].kind = kinds[i];
    status_ = {};
    size_ = 0;
    free_ = {};
}

RowStore::Slot RowStore::add(RowStatus status)
{
    if (!free_.empty()) {
        const Slot s = free_.back();
        free_.pop_back();
        status_[s] = status;
        return s;   // released as a row of nulls
    }
    const auto s = static_cast<Slot>(size_++);
    status_.extendTo(s);
    status_[s] = status;
    for (Column& c : columns_) {
        if (c.kind == FieldKind::String) {
            c.texts.emplace_back();
        } else if (c.wide) {
            c.wides.extendTo(s);
            c.wides[s] = 0;
        } else {
            c.narrows.extendTo(s);
            c.narrows[s] = 0;
        }
        c.nullBits.extendTo(s / 8);
        c.setNull(s, true);
    }
    return s;
}

void RowStore::release(Slot s)
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        set(s, i, Value{});
    free_.push_back(s);
}

Value RowStore::get(Slot s, std::size_t column) const
{
    const Column& c = columns_[column];
    const bool null = c.isNull(s);
    switch (c.kind) {
    case FieldKind::Integer: return null ? Value::nullOf(Kind::Integer) : Value::ofInt(c.number(s));
    case FieldKind::Date: return null ? Value::nullOf(Kind::Date) : Value::ofDate(c.number(s));
    case FieldKind::FMTBcd: return null ? Value::nullOf(Kind::Decimal) : Value::ofDecimal(c.number(s), kDecimalScale);
    case FieldKind::String: break;
    }
    return null ? Value::nullOf(Kind::Text) : Value::ofText(c.texts[s]);
}

void RowStore::set(Slot s, std::size_t column, const Value& v)
{
    Column& c = columns_[column];
    if (c.kind == FieldKind::String) {
        c.texts[s] = v.null ? plat::text::Cp1252() : v.text;
        c.setNull(s, v.null);
    } else if (v.null) {
        c.setNumber(s, 0, size_);
        c.setNull(s, true);
    } else {
        c.setNumber(s, v.number, size_);
    }
}

bool RowStore::same(Slot s, std::size_t column, const Value& v) const
{
    const Column& c = columns_[column];
    if (c.isNull(s) || v.null)
        return c.isNull(s) && v.null;
    return c.kind == FieldKind::String ? c.texts[s] == v.text : c.number(s) == v.number;
}

std::vector<Value> RowStore::row(Slot s) const
{
    std::vector<Value> values;
    values.reserve(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i)
        values.push_back(get(s, i));
    return values;
}

void RowStore::setRow(Slot s, const std::vector<Value>& values)
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        set(s, i, values[i]);
}

} // namespace plat::data
