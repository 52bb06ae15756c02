#include "platform/data/Field.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "platform/data/DatabaseError.h"
#include "platform/text/Text.h"

namespace plat::data {

using plat::text::Cp1252;
using plat::sql::Kind;
using plat::sql::Value;

const char* fieldKindName(FieldKind kind, bool fixedChar)
{
    switch (kind) {
    case FieldKind::Integer: return "Integer";
    case FieldKind::String: return fixedChar ? "FixedChar" : "String";
    case FieldKind::Date: return "Date";
    case FieldKind::FMTBcd: return "FMTBcd";
    }
    return "Unknown";
}

const char* columnKindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return "Integer";
    case Kind::Text: return "String";
    case Kind::Date: return "Date";
    case Kind::Decimal: return "FMTBcd";
    case Kind::Other: break;
    }
    return "Unknown";
}

static Kind valueKind(FieldKind k)
{
    switch (k) {
    case FieldKind::Integer: return Kind::Integer;
    case FieldKind::String: return Kind::Text;
    case FieldKind::Date: return Kind::Date;
    case FieldKind::FMTBcd: return Kind::Decimal;
    }
    return Kind::Other;
}

static std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

Cp1252 decimalToString(std::int64_t unscaled, int scale)
{
    const bool negative = unscaled < 0;
    std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(unscaled) : static_cast<std::uint64_t>(unscaled);
    const auto p = static_cast<std::uint64_t>(pow10(scale));
    std::string out = std::to_string(mag / p);
    std::uint64_t frac = mag % p;
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        digits.insert(0, static_cast<std::size_t>(scale) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        out += '.' + digits;
    }
    return Cp1252::fromBytes(negative ? "-" + out : out);
}

static std::int64_t parseInteger(const Cp1252& text)
{
    std::int64_t v = 0;
    const char* b = text.c_str();
    const char* e = b + text.size();
    if (b != e && *b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (text.empty() || ec != std::errc() || p != e)
        throw DatabaseError(format("'%s' is not a valid integer value", {text}));
    return v;
}

// The most digits a decimal of scale 4 can hold in the 64 bits it is kept in.
constexpr int kMaxDecimalPrecision = 18;

// "19", "-0.8", "19,5": a point or a comma before the decimals. The text is taken only
// when it fits the field exactly: at most precision - 4 digits before the point (leading
// zeros aside) and at most 4 after it (trailing zeros aside). Anything else would be
// stored as another value than the one typed, so it is refused, never cut or rounded.
static std::int64_t parseDecimal(const Cp1252& text, int precision = kMaxDecimalPrecision)
{
    auto refuse = [&]() -> std::int64_t { throw DatabaseError(format("'%s' is not a valid BCD value", {text})); };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::string whole, frac;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            (point ? frac : whole) += c;
        else if ((c == '.' || c == ',') && !point)
            point = true;
        else
            return refuse();
    }
    if (whole.empty() && frac.empty())
        return refuse();
    const std::size_t significant = whole.find_first_not_of('0');
    whole.erase(0, significant == std::string::npos ? whole.size() : significant);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    const int wholeDigits = std::min(precision, kMaxDecimalPrecision) - kDecimalScale;
    if (static_cast<int>(whole.size()) > wholeDigits || static_cast<int>(frac.size()) > kDecimalScale)
        return refuse();
    frac.append(static_cast<std::size_t>(kDecimalScale) - frac.size(), '0');
    std::int64_t v = 0;
    for (char c : whole + frac)
        v = v * 10 + (c - '0');
    return negative ? -v : v;
}

static Cp1252 valueText(const Value& v)
{
    if (v.null)
        return {};
    switch (v.kind) {
    case Kind::Integer: return Cp1252::number(v.number);
    case Kind::Decimal: return decimalToString(v.number, v.scale);
    case Kind::Date: return plat::text::dateToStr(QDate::fromJulianDay(v.number));
    case Kind::Text:
    case Kind::Other: return v.text;
    }
    return v.text;
}

Value normalise(const Value& v, FieldKind kind)
{
    const Kind want = valueKind(kind);
    if (v.null)
        return Value::nullOf(want);
    if (v.kind == want && (want != Kind::Decimal || v.scale == kDecimalScale))
        return v;
    switch (kind) {
    case FieldKind::Integer:
        if (v.kind == Kind::Decimal)
            return Value::ofInt(v.number / pow10(v.scale));
        return Value::ofInt(parseInteger(valueText(v)));
    case FieldKind::FMTBcd:
        if (v.kind == Kind::Decimal) {
            if (v.scale <= kDecimalScale)
                return Value::ofDecimal(v.number * pow10(kDecimalScale - v.scale), kDecimalScale);
            return Value::ofDecimal(v.number / pow10(v.scale - kDecimalScale), kDecimalScale);
        }
        if (v.kind == Kind::Integer)
            return Value::ofDecimal(v.number * pow10(kDecimalScale), kDecimalScale);
        return Value::ofDecimal(parseDecimal(valueText(v)), kDecimalScale);
    case FieldKind::Date:
        if (v.kind == Kind::Text || v.kind == Kind::Other) {
            try {
                return Value::ofDate(plat::text::strToDate(v.text).toJulianDay());
            } catch (const DatabaseError&) {
                throw;
            } catch (const plat::text::TextError& e) {
                throw DatabaseError(e.text());
            }
        }
        throw DatabaseError("Invalid value for a date field");
    case FieldKind::String:
        return Value::ofText(valueText(v));
    }
    return v;
}

Field::Field(FieldOwner& dataSet, Cp1252 objectName_, Cp1252 fieldName_, FieldKind kind, int size_)
    : objectName(std::move(objectName_)), fieldName(std::move(fieldName_)), size(size_), dataSet_(&dataSet),
      kind_(kind)
{
    if (kind_ == FieldKind::FMTBcd) {
        scale = kDecimalScale;
        if (size == 0)
            size = 15;
    }
    dataSet_->addField(this);
}

Field::~Field()
{
    if (persistent_)
        dataSet_->removeField(this);
}

Value Field::value() const { return dataSet_->currentValue(index_); }
bool Field::isNull() const { return value().null; }
Cp1252 Field::asString() const { return valueText(value()); }

std::int64_t Field::asInteger() const
{
    Value v = value();
    if (v.null)
        return 0;
    return normalise(v, FieldKind::Integer).number;
}

std::int64_t Field::asCurrency() const
{
    Value v = value();
    if (v.null)
        return 0;
    return normalise(v, FieldKind::FMTBcd).number;
}

QDate Field::asDate() const
{
    Value v = value();
    if (v.null || v.kind != Kind::Date)
        return {};
    return QDate::fromJulianDay(v.number);
}

void Field::setValue(const Value& v) { dataSet_->setCurrentValue(*this, normalise(v, kind_)); }
void Field::setAsInteger(std::int64_t v) { setValue(Value::ofInt(v)); }
void Field::setAsString(const Cp1252& text)
{
    if (text.empty())
        clear();
    else if (kind_ == FieldKind::FMTBcd)
        // Checked against this field's precision, not only the 64 bits a decimal is kept in.
        setValue(Value::ofDecimal(parseDecimal(text, size > 0 ? size : 15), kDecimalScale));
    else
        setValue(Value::ofText(text));
}
void Field::setAsDate(const QDate& d)
{
    setValue(d.isValid() ? Value::ofDate(d.toJulianDay()) : Value::nullOf(Kind::Date));
}
void Field::setAsCurrency(std::int64_t tenThousandths) { setValue(Value::ofDecimal(tenThousandths, kDecimalScale)); }
void Field::clear() { setValue(Value::nullOf(valueKind(kind_))); }

} // namespace plat::data
