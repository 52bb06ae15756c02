/*
 * An in-memory dataset. open() runs the provider's query through a Loader, which builds or binds
 * the fields and fills a RowStore. rows_ keeps the slots in storage order, view_ holds the slots
 * the filter shows, and cursor_ indexes view_. edit(), insert() and append() work on the current
 * slot, and post() or cancel() return to Browse. The statuses Stored, Modified, Inserted and
 * Deleted form the change log, which applyUpdates turns into statements inside one transaction.
 * Observers are told of each change synchronously. Moves and filter changes first run
 * checkBrowseMode, so a pending edit is posted or cancelled before the view changes.
 */
#include "platform/data/ClientDataSet.h"

#include <algorithm>
#include <cctype>

#include "platform/data/Provider.h"
#include "platform/text/AsciiCase.h"

namespace plat::data {

using plat::text::Cp1252;
using plat::sql::Kind;
using plat::sql::Value;

namespace {

// Gives the kind of a field made for a column of this kind; Text and Other columns both become
// String fields.
FieldKind kindOfColumn(Kind k)
{
    switch (k) {
    case Kind::Integer: return FieldKind::Integer;
    case Kind::Date: return FieldKind::Date;
    case Kind::Decimal: return FieldKind::FMTBcd;
    case Kind::Text:
    case Kind::Other: break;
    }
    return FieldKind::String;
}

// Each field kind reads exactly one column kind; Loader::columns refuses a persistent field whose
// column has any other kind.
bool compatible(FieldKind f, Kind c)
{
    switch (f) {
    case FieldKind::Integer: return c == Kind::Integer;
    case FieldKind::String: return c == Kind::Text;
    case FieldKind::Date: return c == Kind::Date;
    case FieldKind::FMTBcd: return c == Kind::Decimal;
    }
    return false;
}

// Values of one field kind (both normalised).
bool sameValue(const Value& a, const Value& b)
{
    // Two nulls are equal and a null never equals a value; otherwise a's kind alone picks text or
    // number comparison, so both must already be normalised to the same kind.
    if (a.null || b.null)
        return a.null == b.null;
    if (a.kind == Kind::Text || a.kind == Kind::Other)
        return a.text == b.text;
    return a.number == b.number;
}

// The name stays bare when it is non-empty, does not start with a digit and holds only uppercase
// letters, digits, '_' or '$'; anything else is double-quoted with inner quotes doubled. E.g.
// ORDERS stays ORDERS, while Orders becomes "Orders" because of its lowercase letters, and a"b
// becomes "a""b".
Cp1252 identifier(const Cp1252& name)
{
    // The casts keep bytes above 127 from reaching the ctype functions as negative values.
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (unsigned char c : name.view())
        plain = plain && (std::isupper(c) || std::isdigit(c) || c == '_' || c == '$');
    if (plain)
        return name;
    Cp1252 out = "\"";
    for (char c : name.view()) {
        out += c;
        if (c == '"')
            out += c;
    }
    return out + '"';
}

} // namespace

ClientDataSet::ClientDataSet(Cp1252 name, DataSetProvider* provider)
    : Component(std::move(name)), provider(provider)
{
}

// Observers are told while the dataset and its fields still exist; the fields made from result
// columns go afterwards.
ClientDataSet::~ClientDataSet()
{
    observers_.forEach([](DataSetObserver& o) { o.dataSetDestroyed(); });
    ownedFields_.clear();
}

void ClientDataSet::fail(const Cp1252& message) const { raise(name(), message); }

void ClientDataSet::checkActive() const
{
    if (!active())
        fail("Cannot perform this operation on a closed dataset");
}

// The index is set before the push, so it equals the field's position in fields_.
void ClientDataSet::addField(Field* f)
{
    setIndex(*f, static_cast<int>(fields_.size()));
    fields_.push_back(f);
}

// Removing a field shifts the later ones down, so each remaining field is renumbered to its new
// position.
void ClientDataSet::removeField(Field* f)
{
    fields_.erase(std::remove(fields_.begin(), fields_.end(), f), fields_.end());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        setIndex(*fields_[i], static_cast<int>(i));
}

// fail never returns, so a bad index never reaches the vector.
Field& ClientDataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        fail("List index out of bounds (" + Cp1252::number(index) + ")");
    return *fields_[static_cast<std::size_t>(index)];
}

// Linear search in field order with an ASCII case-insensitive comparison; when two fields share a
// name, the first one is returned.
Field* ClientDataSet::findField(const Cp1252& n) const
{
    for (Field* f : fields_)
        if (plat::text::sameTextAscii(f->fieldName.view(), n.view()))
            return f;
    return nullptr;
}

Field& ClientDataSet::fieldByName(const Cp1252& n) const
{
    if (Field* f = findField(n))
        return *f;
    fail(format("Field '%s' not found", {n}));
}

DataSetProvider& ClientDataSet::checkedProvider() const
{
    if (!provider)
        fail("Missing data provider or data packet");
    return *provider;
}

// ---------------------------------------------------------------- open / close

// Binds the result's columns to the fields as they come, then stores each fetched row
// straight into the columns, without a value per cell in between.
class ClientDataSet::Loader final : public plat::sql::RowSink {
public:
    // Holds the dataset by reference; it lives only for one getRecords call inside open().
    explicit Loader(ClientDataSet& ds) : ds_(ds) {}

    // Must come before any row(). With no fields declared, one owned field is made per column,
    // carrying the column's name, its length and a kind from kindOfColumn. A Plan is then made per
    // field, recording which column it reads and how. Last, the old rows are dropped and the store
    // is reset with one column per field kind.
    void columns(const std::vector<plat::sql::Column>& cols) override
    {
        std::vector<Field*>& fields = ds_.fields_;
        if (fields.empty()) {
            for (const auto& col : cols) {
                auto f = std::make_unique<Field>(ds_, col.name, col.name, kindOfColumn(col.kind), col.length);
                makeOwned(*f);
                ds_.ownedFields_.push_back(std::move(f));
            }
        }
        // plan_[i] serves store column i, which is field i.
        plan_.resize(fields.size());
        std::vector<FieldKind> kinds;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& f = *fields[i];
            kinds.push_back(f.kind());
            std::size_t at = i;
            // Fields made from this very result take their column by position: two columns
            // may share a name ("SELECT MAX(A), MAX(B)" gives two MAX columns).
            if (persistent(f)) {
                auto it = std::find_if(cols.begin(), cols.end(), [&](const plat::sql::Column& c) {
                    return plat::text::sameTextAscii(c.name.view(), f.fieldName.view());
                });
                if (it == cols.end())
                    ds_.fail(format("Field '%s' not found", {f.displayName()}));
                if (!compatible(f.kind(), it->kind))
                    ds_.fail(format("Type mismatch for field '%s', expecting: %s actual: %s",
                                    {f.displayName(), fieldKindName(f.kind(), f.fixedChar), columnKindName(it->kind)}));
                // A persistent field reads the first column whose name matches its own, whatever
                // that column's position.
                at = static_cast<std::size_t>(it - cols.begin());
            }
            const plat::sql::Column& col = cols[at];
            Plan& p = plan_[i];
            p.column = at;
            p.kind = f.kind();
            // When the kinds match directly, the number or text is copied as is; any other
            // pairing, such as a String field over an Other column, goes through normalise in
            // row().
            if (f.kind() == FieldKind::String && col.kind == Kind::Text) {
                p.how = How::Text;
            } else if ((f.kind() == FieldKind::Integer && col.kind == Kind::Integer) ||
                       (f.kind() == FieldKind::Date && col.kind == Kind::Date)) {
                p.how = How::Number;
            } else if (f.kind() == FieldKind::FMTBcd && col.kind == Kind::Decimal) {
                // The decimal's own scale brought to the field's, as normalise() does.
                p.how = How::Scaled;
                // At most one of the two loops runs. A column scale below kDecimalScale multiplies
                // by ten per missing digit: scale 2 against a field scale of 4 gives multiply 100.
                // A column scale above it divides instead.
                for (int d = col.scale; d < kDecimalScale; ++d)
                    p.multiply *= 10;
                for (int d = kDecimalScale; d < col.scale; ++d)
                    p.divide *= 10;
            } else {
                p.how = How::Convert;
            }
        }
        // Rows from an earlier load are released before the store takes the new column kinds.
        ds_.dropRows();
        ds_.store_.reset(kinds);
    }

    // Each fetched row gets a new Stored slot, appended to rows_ in fetch order.
    void row(const plat::sql::FetchedRow& r) override
    {
        RowStore& store = ds_.store_;
        const Slot s = store.add(RowStatus::Stored);
        ds_.rows_.push_back(s);
        for (std::size_t i = 0; i < plan_.size(); ++i) {
            const Plan& p = plan_[i];
            // Null cells are skipped because a fresh slot already holds nulls.
            if (r.isNull(p.column))
                continue;   // a new row is all nulls
            switch (p.how) {
            case How::Number: store.setNumber(s, i, r.number(p.column)); break;
            // The multiplication comes before the division. E.g. a raw 1234 at scale 2 with
            // multiply 100 is stored as 123400.
            case How::Scaled: store.setNumber(s, i, r.number(p.column) * p.multiply / p.divide); break;
            case How::Text: store.setText(s, i, r.text(p.column)); break;
            case How::Convert: store.set(s, i, normalise(r.value(p.column), p.kind)); break;
            }
        }
    }

private:
    enum class How : std::uint8_t { Number, Scaled, Text, Convert };
    struct Plan {
        std::size_t column = 0;
        How how = How::Convert;
        FieldKind kind = FieldKind::String;
        std::int64_t multiply = 1, divide = 1;
    };
    ClientDataSet& ds_;
    std::vector<Plan> plan_;
};

// state_ turns Browse only after the load and the filter parse have both succeeded. If either
// throws, the rows are dropped and the fields made by this load are removed, so the dataset stays
// closed and keeps only its persistent fields.
void ClientDataSet::open()
{
    if (active())
        return;
    DataSetProvider& provider = checkedProvider();
    try {
        Loader loader(*this);
        provider.getRecords(commandText, loader);
        // The filter is parsed after the load because parseFilter looks its field up by name among
        // the fields just bound or made.
        activeFilter_.reset();
        if (filtered_)
            activeFilter_ = parseFilter(filter_);
    } catch (...) {
        dropRows();
        for (auto& f : ownedFields_)
            removeField(f.get());
        ownedFields_.clear();
        throw;
    }
    state_ = DataSetState::Browse;
    modified_ = false;
    // The view is built under the new filter, and the cursor is then put on the first shown row.
    rebuildView();
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyStateChanged();
    notifyDataSetChanged();
}

// Lets go of every row, giving their memory back.
void ClientDataSet::dropRows()
{
    // Resetting with no kinds leaves the store without columns until the next load.
    store_.reset({});
    rows_ = {};
    view_ = {};
    originals_ = {};
}

void ClientDataSet::close()
{
    if (!active())
        return;
    // Pending changes are discarded without being applied.
    dropRows();
    cursor_ = -1;
    eof_ = bof_ = true;
    insertRow_ = RowStore::kNone;
    editBackup_.clear();
    modified_ = false;
    activeFilter_.reset();
    // The owned fields go too, so the next open makes fresh ones from whatever columns its result
    // has.
    for (auto& f : ownedFields_)
        removeField(f.get());
    ownedFields_.clear();
    state_ = DataSetState::Inactive;
    notifyStateChanged();
    notifyDataSetChanged();
}

// ---------------------------------------------------------------- view and filter

std::optional<ClientDataSet::FilterExpr> ClientDataSet::parseFilter(const Cp1252& expression) const
{
    // Accepts NAME = 'text' or NAME = number, with optional spaces around the parts. In the quoted
    // form, '' stands for a quote, so 'It''s' gives It's. Blank text gives no filter, and any
    // trailing characters make the expression invalid.
    const std::string_view e = expression.view();
    std::size_t i = 0;
    auto skip = [&] {
        while (i < e.size() && std::isspace(static_cast<unsigned char>(e[i])))
            ++i;
    };
    skip();
    if (i == e.size())
        return std::nullopt;
    // fail throws, so bad() never returns; its return type only lets it stand in return
    // statements.
    auto bad = [&]() -> std::optional<FilterExpr> { fail(format("Invalid filter expression: %s", {expression})); };
    std::size_t start = i;
    while (i < e.size() && (std::isalnum(static_cast<unsigned char>(e[i])) || e[i] == '_' || e[i] == '$'))
        ++i;
    if (i == start)
        return bad();
    // The name is not looked up until the whole text has parsed.
    const Cp1252 column = Cp1252::fromBytes(e.substr(start, i - start));
    skip();
    if (i == e.size() || e[i] != '=')
        return bad();
    ++i;
    skip();
    Cp1252 constant;
    if (i < e.size() && e[i] == '\'') {
        ++i;
        bool closed = false;
        while (i < e.size()) {
            if (e[i] == '\'') {
                if (i + 1 < e.size() && e[i + 1] == '\'') {
                    constant += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            constant += e[i++];
        }
        if (!closed)
            return bad();
    } else {
        std::size_t s = i;
        // The scan takes any run of digits, '-' and '.'; whether that run is a value of the
        // field's kind is left to normalise below.
        while (i < e.size() && (std::isdigit(static_cast<unsigned char>(e[i])) || e[i] == '-' || e[i] == '.'))
            ++i;
        if (i == s)
            return bad();
        constant = Cp1252::fromBytes(e.substr(s, i - s));
    }
    skip();
    if (i != e.size())
        return bad();
    // An unknown name raises "Field not found" rather than filtering everything out.
    const Field& f = fieldByName(column);
    FilterExpr x;
    x.fieldIndex = f.index();
    // The constant takes the field's kind: a date field reads it in the short date format.
    x.constant = normalise(Value::ofText(constant), f.kind());
    return x;
}

// A null cell never passes, so a filter hides every row where its field is null.
bool ClientDataSet::passes(Slot s) const
{
    if (!activeFilter_)
        return true;
    const auto column = static_cast<std::size_t>(activeFilter_->fieldIndex);
    return !store_.isNull(s, column) && store_.same(s, column, activeFilter_->constant);
}

// The cursor stays on the same slot while that slot is still shown; otherwise the old position is
// clamped into the new view. E.g. cursor 5 on a row the filter now hides, in a view of 3 rows,
// gives cursor 2. A row being inserted stays shown even when it fails the filter.
void ClientDataSet::rebuildView()
{
    // Taken before the view is cleared, since currentSlot reads view_ and cursor_.
    const Slot current = currentSlot();
    view_.clear();
    for (Slot s : rows_)
        if (store_.status(s) != RowStatus::Deleted && (s == insertRow_ || passes(s)))
            view_.push_back(s);
    auto it = std::find(view_.begin(), view_.end(), current);
    if (it != view_.end())
        cursor_ = static_cast<int>(it - view_.begin());
    else
        cursor_ = view_.empty() ? -1 : std::min<int>(std::max(cursor_, 0), static_cast<int>(view_.size()) - 1);
}

// Returns kNone for cursor -1 and for any index past the view.
ClientDataSet::Slot ClientDataSet::currentSlot() const
{
    if (cursor_ < 0 || cursor_ >= static_cast<int>(view_.size()))
        return RowStore::kNone;
    return view_[static_cast<std::size_t>(cursor_)];
}

// Takes a row out of the storage order for good and gives its slot back.
void ClientDataSet::eraseRow(Slot s)
{
    // The caller removes the slot from view_; this drops it from the storage order and from
    // originals_, and the store may then reuse it.
    rows_.erase(std::find(rows_.begin(), rows_.end(), s));
    originals_.erase(s);
    store_.release(s);
}

// While closed, only the text is kept, and open() parses it. While open, a pending edit is
// finished first.
void ClientDataSet::setFilter(const Cp1252& expression)
{
    if (!active()) {
        filter_ = expression;
        return;
    }
    checkBrowseMode();
    // The parse runs before filter_ changes, so an invalid expression raises and leaves the old
    // filter in force.
    if (filtered_ && expression != filter_) {
        activeFilter_ = parseFilter(expression);
        filter_ = expression;
        rebuildView();
        notifyDataSetChanged();
    } else {
        filter_ = expression;
    }
    // Whenever the filter is on, the cursor returns to the first shown row, even if the text did
    // not change.
    if (filtered_)
        first();
}

// Mirrors setFilter: closed datasets only keep the flag; open ones parse filter_ when turning on,
// where a parse error raises before the flag changes.
void ClientDataSet::setFiltered(bool v)
{
    if (!active()) {
        filtered_ = v;
        return;
    }
    checkBrowseMode();
    if (v != filtered_) {
        if (v)
            activeFilter_ = parseFilter(filter_);
        else
            activeFilter_.reset();
        filtered_ = v;
        rebuildView();
        notifyDataSetChanged();
    }
    // first() runs even when the flag was already at v.
    first();
}

// ---------------------------------------------------------------- navigation

bool ClientDataSet::isEmpty() const
{
    checkActive();
    return view_.empty();
}

int ClientDataSet::recordCount() const
{
    checkActive();
    return static_cast<int>(view_.size());
}

bool ClientDataSet::eof() const
{
    checkActive();
    return eof_;
}

bool ClientDataSet::bof() const
{
    checkActive();
    return bof_;
}

void ClientDataSet::checkBrowseForMove()
{
    checkActive();
    checkBrowseMode();
}

void ClientDataSet::first()
{
    checkBrowseForMove();
    // An empty view leaves cursor -1 with both bof and eof set.
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyScrolled();
}

void ClientDataSet::last()
{
    checkBrowseForMove();
    // On an empty view this gives cursor -1, and bof is set as well as eof.
    cursor_ = static_cast<int>(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    notifyScrolled();
}

void ClientDataSet::next()
{
    checkBrowseForMove();
    // At the last row the cursor stays put and only eof is set; bof is cleared only by a real
    // move.
    if (cursor_ + 1 < static_cast<int>(view_.size())) {
        ++cursor_;
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
    notifyScrolled();
}

void ClientDataSet::prior()
{
    checkBrowseForMove();
    // At row 0 (or -1) the cursor stays and only bof is set.
    if (cursor_ > 0) {
        --cursor_;
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
    notifyScrolled();
}

// Calls checkBrowseForMove first, so a pending edit is finished even when nothing matches. On a
// miss no scroll notification is sent.
bool ClientDataSet::locate(const Cp1252& fieldName, const Cp1252& value)
{
    checkBrowseForMove();
    const Field& f = fieldByName(fieldName);
    const auto idx = static_cast<std::size_t>(f.index());
    std::optional<Value> key;
    // A String field compares the raw text; any other kind first reads the text as a value of the
    // field's kind.
    if (f.kind() == FieldKind::String) {
        key = Value::ofText(value);
    } else {
        try {
            key = normalise(Value::ofText(value), f.kind());
        } catch (const std::exception&) {
            return false;   // a text that is no value of the field's kind matches nothing
        }
    }
    for (std::size_t i = 0; i < view_.size(); ++i) {
        // Null cells never match, and the view is searched from its top, not from the cursor.
        if (!store_.isNull(view_[i], idx) && store_.same(view_[i], idx, *key)) {
            cursor_ = static_cast<int>(i);
            bof_ = eof_ = false;
            notifyScrolled();
            return true;
        }
    }
    return false;
}

int ClientDataSet::currentRow() const { return active() ? cursor_ : -1; }

// A pending edit is finished before the check for an empty view. E.g. row 9 in a view of 4 rows
// lands on row 3.
void ClientDataSet::moveTo(int row)
{
    checkBrowseForMove();
    if (view_.empty())
        return;
    cursor_ = std::clamp(row, 0, static_cast<int>(view_.size()) - 1);
    bof_ = eof_ = false;
    notifyScrolled();
}

Value ClientDataSet::valueAt(int row, int fieldIndex) const
{
    // field() raises on a bad index even when the dataset is closed.
    const Field& f = field(fieldIndex);
    // A closed dataset or a row outside the view gives a null Value, of the kind that an empty
    // Value normalises to for this field.
    if (!active() || row < 0 || row >= static_cast<int>(view_.size()))
        return Value::nullOf(normalise(Value{}, f.kind()).kind);
    return store_.get(view_[static_cast<std::size_t>(row)], static_cast<std::size_t>(fieldIndex));
}

Cp1252 ClientDataSet::textAt(int row, int fieldIndex) const
{
    // Null gives empty text; any other value is converted as a String field would read it.
    Value v = valueAt(row, fieldIndex);
    if (v.null)
        return {};
    return normalise(v, FieldKind::String).text;
}

Value ClientDataSet::currentValue(int fieldIndex) const
{
    // With no current row, the field sees an empty Value normalised to its kind.
    const Slot s = active() ? currentSlot() : RowStore::kNone;
    if (s == RowStore::kNone)
        return normalise(Value{}, field(fieldIndex).kind());
    return store_.get(s, static_cast<std::size_t>(fieldIndex));
}

void ClientDataSet::setCurrentValue(Field& f, Value v)
{
    checkActive();
    // Writes only go into a row being edited or inserted; they go into the store at once, and
    // editBackup_ keeps the old values for cancel.
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        fail("Dataset not in edit or insert mode");
    store_.set(currentSlot(), static_cast<std::size_t>(f.index()), v);
    // modified_ is what makes checkBrowseMode post rather than cancel.
    modified_ = true;
    notifyRecordChanged(&f);
}

// ---------------------------------------------------------------- editing

void ClientDataSet::setState(DataSetState s)
{
    // Observers hear nothing when the state does not change.
    if (s == state_)
        return;
    state_ = s;
    notifyStateChanged();
}

void ClientDataSet::edit()
{
    // Editing twice, or editing a row being inserted, does nothing.
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    // With no row shown, edit() starts an insert instead.
    if (view_.empty()) {
        insert();
        return;
    }
    const Slot s = currentSlot();
    // The copy for cancel() is taken at every edit.
    editBackup_ = store_.row(s);
    // The values as read are recorded only for a Stored row; a row already Modified keeps the
    // entry from its first edit, so the where clause still matches the row as the database holds
    // it.
    if (store_.status(s) == RowStatus::Stored)
        originals_[s] = editBackup_;
    modified_ = false;
    setState(DataSetState::Edit);
}

void ClientDataSet::insert()
{
    startInsert(false);
}

void ClientDataSet::append()
{
    startInsert(true);
}

// A new empty row in insert state: before the current row, or after the last row shown.
void ClientDataSet::startInsert(bool atEnd)
{
    // A pending edit is posted or cancelled before the new slot is made.
    checkBrowseForMove();
    const Slot s = store_.add(RowStatus::Inserted);
    // insert() places the row before the current slot in both rows_ and view_, taking over the
    // cursor's index; append(), or an insert into an empty view, places it at the end of rows_.
    // E.g. cursor 2 in 5 shown rows: insert puts the new row at index 2, and append puts it at
    // index 5.
    const Slot before = atEnd ? RowStore::kNone : currentSlot();
    rows_.insert(before != RowStore::kNone ? std::find(rows_.begin(), rows_.end(), before) : rows_.end(), s);
    const int at = before != RowStore::kNone ? cursor_ : static_cast<int>(atEnd ? view_.size() : 0);
    view_.insert(view_.begin() + at, s);
    cursor_ = at;
    insertRow_ = s;
    modified_ = false;
    bof_ = eof_ = false;
    // state_ is set directly, so stateChanged is sent even from Browse, after dataSetChanged.
    state_ = DataSetState::Insert;
    notifyDataSetChanged();
    notifyStateChanged();
}

void ClientDataSet::post()
{
    checkActive();
    // Outside edit or insert state post() does nothing; otherwise the observers write their
    // pending text before the row is checked.
    if (takePendingEdit())
        postRow();
}

// True when a row is being edited or inserted, once the controls have written into it
// what they still hold typed.
bool ClientDataSet::takePendingEdit()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return false;
    // Observers may call setCurrentValue here, which sets modified_.
    observers_.call(&DataSetObserver::updateData);
    return true;
}

// Posts the row in edit or insert state once the controls have written their pending text.
void ClientDataSet::postRow()
{
    const Slot s = currentSlot();
    // The error has no dataset prefix, and the row stays in edit or insert state so the caller can
    // complete it.
    for (const Field* f : fields_)
        if (f->required && store_.isNull(s, static_cast<std::size_t>(f->index())))
            throw DatabaseError(format("Field '%s' must have a value", {f->displayName()}));
    // Clearing insertRow_ makes the posted row count as a pending insertion and subject to the
    // filter.
    if (state_ == DataSetState::Insert) {
        insertRow_ = RowStore::kNone;
    } else if (store_.status(s) == RowStatus::Stored) {
        const std::vector<Value>& original = originals_.at(s);
        bool changed = false;
        for (std::size_t i = 0; i < original.size(); ++i)
            changed = changed || !store_.same(s, i, original[i]);
        // An edit that changed nothing leaves the row Stored and forgets its originals.
        if (changed)
            store_.setStatus(s, RowStatus::Modified);
        else
            originals_.erase(s);
    }
    editBackup_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    // A posted row that no longer satisfies the filter leaves the view.
    rebuildView();
    notifyStateChanged();
    notifyDataSetChanged();
}

// cancel() does nothing outside edit or insert state and sends no notification then.
void ClientDataSet::cancel()
{
    checkActive();
    // The inserted slot leaves the view and is freed; the cursor steps back only when it pointed
    // past the new end.
    if (state_ == DataSetState::Insert) {
        const Slot s = insertRow_;
        insertRow_ = RowStore::kNone;
        view_.erase(std::remove(view_.begin(), view_.end(), s), view_.end());
        eraseRow(s);
        // E.g. appending to 3 rows puts the cursor on 3; after cancel the view has 3 rows, and the
        // cursor goes back to 2.
        if (cursor_ >= static_cast<int>(view_.size()))
            cursor_ = static_cast<int>(view_.size()) - 1;
        eof_ = view_.empty();
        bof_ = view_.empty();
    } else if (state_ == DataSetState::Edit) {
        const Slot s = currentSlot();
        // The row gets the values it had when edit() began.
        store_.setRow(s, editBackup_);
        if (store_.status(s) == RowStatus::Stored)
            originals_.erase(s);
    } else {
        return;
    }
    // Also clears modified_, so a later checkBrowseMode has nothing to post.
    editBackup_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    notifyStateChanged();
    notifyDataSetChanged();
}

void ClientDataSet::checkBrowseMode()
{
    // After the observers have written their text, a row with any change is posted, and an
    // untouched one is cancelled, so an untouched insert leaves no empty row behind.
    checkActive();
    if (!takePendingEdit())
        return;
    if (modified_)
        postRow();
    else
        cancel();
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    // A row not yet posted is simply dropped.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    // An edit in progress is discarded, not posted, before the row is deleted.
    if (state_ == DataSetState::Edit)
        cancel();
    if (view_.empty())
        fail("Cannot perform this operation on an empty dataset");
    const Slot s = currentSlot();
    // A posted insertion never reached the database, so it leaves with no trace in the change log.
    if (store_.status(s) == RowStatus::Inserted) {
        eraseRow(s);
    } else {
        // The where-all statement needs the values as they were read.
        if (store_.status(s) == RowStatus::Modified) {
            // A Modified row goes back to its values as read, so the delete's where clause matches
            // the stored row.
            store_.setRow(s, originals_.at(s));
            originals_.erase(s);
        }
        store_.setStatus(s, RowStatus::Deleted);
    }
    // Measured before the erase. The row that followed takes over the cursor's index, and deleting
    // the last row moves the cursor up one.
    const bool wasLast = cursor_ == static_cast<int>(view_.size()) - 1;
    view_.erase(view_.begin() + cursor_);
    if (view_.empty()) {
        cursor_ = -1;
        eof_ = bof_ = true;
    } else if (wasLast) {
        cursor_ = static_cast<int>(view_.size()) - 1;
        eof_ = true;
    } else {
        eof_ = false;
    }
    notifyDataSetChanged();
}

// ---------------------------------------------------------------- change log

int ClientDataSet::changeCount() const
{
    // Counts every non-Stored slot in rows_, including deleted ones, which stay there until saved,
    // but not a row whose insert has not yet been posted.
    int n = 0;
    for (Slot s : rows_)
        n += store_.status(s) != RowStatus::Stored && s != insertRow_;
    return n;
}

// Applies the pending changes in one transaction: deletions first (so that a row being
// replaced is freed before its replacement arrives), then edits, then insertions. A
// change is refused when its statement fails or touches other than exactly one row.
// With maxErrors m >= 0 the save stops once more than m changes are refused and rolls
// back; -1 tries everything and commits what was accepted. Values are always bound as
// parameters, never spliced into the statement.
ClientDataSet::ApplyOutcome ClientDataSet::applyUpdates(int maxErrors)
{
    // checkBrowseMode posts or cancels a pending edit; a post that fails raises before anything is
    // sent.
    checkActive();
    checkBrowseMode();

    // Grouped by status and in storage order within a group. E.g. rows_ holding a Inserted, b
    // Deleted and c Modified yields b, c, a.
    std::vector<Slot> changes;
    for (auto status : {RowStatus::Deleted, RowStatus::Modified, RowStatus::Inserted})
        for (Slot s : rows_)
            if (store_.status(s) == status)
                changes.push_back(s);
    ApplyOutcome outcome;
    outcome.changes = static_cast<int>(changes.size());
    // With nothing pending, no transaction is started and the provider is not needed.
    if (changes.empty())
        return outcome;

    DataSetProvider& p = checkedProvider();
    const Cp1252 table = identifier(p.updateTableName());
    plat::sql::SqlConnection& conn = p.connection();

    // One condition per field, using "is null" for a null value because "= ?" never matches null.
    // Parameters are appended after any set parameters. E.g. fields A and B with B null give "
    // where A = ? and B is null" with one parameter.
    auto whereAll = [&](const std::vector<Value>& asRead, std::vector<Value>& params) {
        Cp1252 w;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            w += i ? " and " : " where ";
            w += identifier(fields_[i]->fieldName);
            if (asRead[i].null) {
                w += " is null";
            } else {
                w += " = ?";
                params.push_back(asRead[i]);
            }
        }
        return w;
    };

    conn.startTransaction();
    std::vector<Slot> accepted;
    // maxErrors -1 never stops; 0 stops at the first refusal; 2 stops at the third.
    const auto tooMany = [&] { return maxErrors != -1 && static_cast<int>(outcome.refused.size()) > maxErrors; };
    try {
        for (Slot r : changes) {
            const RowStatus status = store_.status(r);
            const std::vector<Value> values = store_.row(r);
            Cp1252 sql;
            std::vector<Value> params;
            if (status == RowStatus::Deleted) {
                sql = "delete from " + table + whereAll(values, params);
            } else if (status == RowStatus::Inserted) {
                // Every field is listed and bound, nulls included.
                Cp1252 cols, marks;
                for (std::size_t i = 0; i < fields_.size(); ++i) {
                    cols += (i ? ", " : "") + identifier(fields_[i]->fieldName);
                    marks += i ? ", ?" : "?";
                    params.push_back(values[i]);
                }
                sql = "insert into " + table + " (" + cols + ") values (" + marks + ")";
            } else {
                // For a Modified row, edit() recorded its values as read; the set lists only the
                // fields whose values differ from them.
                const std::vector<Value>& original = originals_.at(r);
                Cp1252 set;
                for (std::size_t i = 0; i < fields_.size(); ++i) {
                    if (sameValue(values[i], original[i]))
                        continue;
                    set += (set.empty() ? " set " : ", ") + identifier(fields_[i]->fieldName) + " = ?";
                    params.push_back(values[i]);
                }
                sql = "update " + table + set + whereAll(original, params);
            }
            // Each change runs under a savepoint, so that a refused change leaves nothing
            // behind even when the rest is committed (a where-all delete that matched two
            // identical rows must not remove both).
            std::optional<Refusal> refusal;
            auto refuse = [&](Refusal::Why why) {
                refusal = Refusal{status == RowStatus::Deleted    ? Refusal::Change::Deletion
                                  : status == RowStatus::Inserted ? Refusal::Change::Insertion
                                                                  : Refusal::Change::Update,
                                  why, 0, {}, values};
            };
            conn.execute("SAVEPOINT CDS_CHANGE");
            try {
                // n is the count of rows the statement touched.
                const std::int64_t n = conn.execute(sql, params);
                if (n == 0) {
                    refuse(Refusal::Why::RowChanged);
                } else if (n != 1) {
                    refuse(Refusal::Why::SeveralRows);
                    refusal->rowsMatched = n;
                }
            } catch (const plat::sql::SqlError& e) {
                // Only SqlError becomes a refusal; any other exception reaches the outer catch and
                // rolls back the whole save.
                refuse(Refusal::Why::Server);
                refusal->serverText = e.text();
            }
            if (refusal)
                conn.execute("ROLLBACK TO SAVEPOINT CDS_CHANGE");
            // The savepoint is released whether or not it was rolled back, so the next change can
            // set it again.
            conn.execute("RELEASE SAVEPOINT CDS_CHANGE ONLY");
            if (!refusal) {
                accepted.push_back(r);
                continue;
            }
            // A refused row keeps its status and stays in the change log.
            outcome.refused.push_back(std::move(*refusal));
            if (tooMany())
                break;
        }
        // When there are too many refusals, everything is rolled back, including the accepted
        // changes; saved() then reports 0.
        if (tooMany()) {
            conn.rollback();
            accepted.clear();
            outcome.rolledBack = true;
        } else {
            conn.commit();
        }
    } catch (...) {
        // A failure during rollback is swallowed so that the original exception is the one
        // rethrown.
        if (conn.inTransaction()) {
            try {
                conn.rollback();
            } catch (...) {
            }
        }
        throw;
    }

    if (!accepted.empty()) {
        // The deleted rows leave in one pass: a crowded day deletes thousands.
        std::vector<Slot> gone;
        // Accepted edits and insertions become Stored and lose their originals; accepted deletions
        // are collected so their slots can be freed.
        for (Slot r : accepted) {
            if (store_.status(r) == RowStatus::Deleted) {
                gone.push_back(r);
            } else {
                store_.setStatus(r, RowStatus::Stored);
                originals_.erase(r);
            }
        }
        // Sorting lets each slot of rows_ be tested by binary search, so rows_ is filtered in one
        // pass instead of one erase per deleted row.
        std::sort(gone.begin(), gone.end());
        rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                                   [&](Slot r) { return std::binary_search(gone.begin(), gone.end(), r); }),
                    rows_.end());
        for (Slot r : gone)
            store_.release(r);
        // The view and the cursor are refreshed only when something was stored.
        rebuildView();
        notifyDataSetChanged();
    }
    return outcome;
}

// ---------------------------------------------------------------- data sources

bool DataSetObserver::observe(ClientDataSet* dataSet)
{
    // A null dataset leaves the current one without joining another.
    return hook_.join(dataSet ? &dataSet->observers_ : nullptr);
}

// Every joined observer is called synchronously, before the method that changed the dataset
// returns.
void ClientDataSet::notifyDataSetChanged() { observers_.call(&DataSetObserver::dataSetChanged); }
void ClientDataSet::notifyRecordChanged(Field* f) { observers_.call(&DataSetObserver::recordChanged, f); }
void ClientDataSet::notifyScrolled() { observers_.call(&DataSetObserver::scrolled); }
void ClientDataSet::notifyStateChanged() { observers_.call(&DataSetObserver::stateChanged); }

} // namespace plat::data
