#pragma once
// Fields of a client dataset. A field reads and writes the dataset's current row; with no
// current row (closed or empty dataset) it reads as null. The dataset is known here only as
// the FieldOwner it implements, so that fields and datasets do not include each other.
//
// Values are held as plat::sql::Value normalised to the field's kind: Integer (number),
// String (text bytes, Windows-1252), Date (Julian day, day only), FMTBcd (unscaled
// number at scale 4: 0.8 is 8000).
#include <QDate>
#include <cstdint>

#include "platform/sql/SqlTypes.h"
#include "platform/text/Cp1252.h"

namespace plat::data {

class Field;

enum class FieldKind { Integer, String, Date, FMTBcd };

// The Windows data-access names of the field kinds, as the type mismatch error prints them:
// "Integer", "String" (or "FixedChar" for a fixed-width text field), "Date", "FMTBcd".
const char* fieldKindName(FieldKind kind, bool fixedChar = false);
// The name of a result column's kind in the same vocabulary ("Unknown" for Other).
const char* columnKindName(plat::sql::Kind kind);

constexpr int kDecimalScale = 4;

// What a field asks of the dataset whose rows it reads and writes; the client dataset
// implements it. Only fields call it.
class FieldOwner {
protected:
    ~FieldOwner() = default;

    // The current row's value of the field at `fieldIndex`; a null of the field's kind when
    // there is no current row.
    virtual plat::sql::Value currentValue(int fieldIndex) const = 0;
    // Writes the current row (`v` is of the field's kind); raises when the owner is not
    // editing or inserting a row.
    virtual void setCurrentValue(Field& f, plat::sql::Value v) = 0;
    // A persistent field joins its owner's field list when it is made and leaves it when
    // it is destroyed.
    virtual void addField(Field* f) = 0;
    virtual void removeField(Field* f) = 0;

    // The owner keeps each field's position in its list, and marks the fields it made
    // itself from a result's columns as not persistent (it drops them itself).
    static void setIndex(Field& f, int index);
    static void makeOwned(Field& f);
    static bool persistent(const Field& f);

private:
    friend class Field;
};

class Field {
public:
    // A persistent field: appends itself to the dataset's field list (declare fields after
    // their dataset). `objectName` is the field object's name ("CAjusteAJCI_PORC"),
    // `fieldName` the column it binds to.
    Field(FieldOwner& dataSet, plat::text::Cp1252 objectName, plat::text::Cp1252 fieldName,
          FieldKind kind, int size = 0);
    ~Field();
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Settings.
    plat::text::Cp1252 objectName;
    plat::text::Cp1252 fieldName;
    plat::text::Cp1252 displayLabel;   // empty: the column name is shown
    bool required = false;
    bool fixedChar = false;     // String only: a fixed-width (CHAR) field
    int size = 0;               // String: width in characters; FMTBcd: precision
    int scale = 0;              // FMTBcd: always kDecimalScale

    FieldKind kind() const { return kind_; }
    int index() const { return index_; }          // position in the dataset's fields
    // The label when set, else the column name: the name error texts use.
    const plat::text::Cp1252& displayName() const { return displayLabel.empty() ? fieldName : displayLabel; }

    // Reading the current row.
    bool isNull() const;
    plat::sql::Value value() const;
    plat::text::Cp1252 asString() const;         // null -> ""; integer digits; decimal "19.5"; date via dateToStr
    std::int64_t asInteger() const;        // null -> 0; decimal truncates toward zero
    std::int64_t asCurrency() const;       // in ten-thousandths; null -> 0
    QDate asDate() const;                  // null -> invalid date

    // Writing the current row (the dataset must be in edit or insert state).
    void setValue(const plat::sql::Value& v);  // normalised to the field's kind
    void setAsInteger(std::int64_t v);
    // "" sets null; a date via strToDate; a decimal only when it fits precision and scale
    // exactly ("'%s' is not a valid BCD value" otherwise, and nothing is set).
    void setAsString(const plat::text::Cp1252& text);
    void setAsDate(const QDate& d);            // day only
    void setAsCurrency(std::int64_t tenThousandths);
    void clear();

private:
    friend class FieldOwner;
    FieldOwner* dataSet_;
    FieldKind kind_;
    int index_ = -1;
    bool persistent_ = true;
};

inline void FieldOwner::setIndex(Field& f, int index) { f.index_ = index; }
inline void FieldOwner::makeOwned(Field& f) { f.persistent_ = false; }
inline bool FieldOwner::persistent(const Field& f) { return f.persistent_; }

// Value conversions shared by fields, filters and the grid.
plat::sql::Value normalise(const plat::sql::Value& v, FieldKind kind); // throws DatabaseError when impossible
plat::text::Cp1252 decimalToString(std::int64_t unscaled, int scale);

} // namespace plat::data
