#include "platform/data/ClientDataSet.h"

#include <algorithm>
#include <cctype>

#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"
#include "platform/text/AsciiCase.h"

namespace plat::data {

using plat::text::Cp1252;
using plat::sql::Kind;
using plat::sql::Value;

namespace {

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
    if (a.null || b.null)
        return a.null == b.null;
    if (a.kind == Kind::Text || a.kind == Kind::Other)
        return a.text == b.text;
    return a.number == b.number;
}

Cp1252 identifier(const Cp1252& name)
{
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

ClientDataSet::~ClientDataSet()
{
    sources_.forEach([](DataSource& s) { s.setDataSet(nullptr); });
    ownedFields_.clear();
}

void ClientDataSet::fail(const Cp1252& message) const { raise(name(), message); }

void ClientDataSet::checkActive() const
{
    if (!active())
        fail("Cannot perform this operation on a closed dataset");
}

void ClientDataSet::addField(Field* f)
{
    f->index_ = static_cast<int>(fields_.size());
    fields_.push_back(f);
}

void ClientDataSet::removeField(Field* f)
{
    fields_.erase(std::remove(fields_.begin(), fields_.end(), f), fields_.end());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->index_ = static_cast<int>(i);
}

Field& ClientDataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        fail("List index out of bounds (" + Cp1252::number(index) + ")");
    return *fields_[static_cast<std::size_t>(index)];
}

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

void ClientDataSet::open()
{
    if (active())
        return;
    plat::sql::ResultSet result = checkedProvider().getRecords(commandText);
    try {
        bindResult(std::move(result));
        activeFilter_.reset();
        if (filtered_)
            activeFilter_ = parseFilter(filter_);
    } catch (...) {
        rows_.clear();
        for (auto& f : ownedFields_)
            removeField(f.get());
        ownedFields_.clear();
        throw;
    }
    state_ = DataSetState::Browse;
    modified_ = false;
    rebuildView();
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyStateChanged();
    notifyDataSetChanged();
}

void ClientDataSet::bindResult(plat::sql::ResultSet&& result)
{
    if (fields_.empty()) {
        for (const auto& col : result.columns) {
            auto f = std::make_unique<Field>(*this, col.name, col.name, kindOfColumn(col.kind), col.length);
            f->persistent_ = false;
            ownedFields_.push_back(std::move(f));
        }
    }
    std::vector<std::size_t> columnOf(fields_.size());
    bool identity = fields_.size() == result.columns.size();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = *fields_[i];
        // Fields made from this very result take their column by position: two columns
        // may share a name ("SELECT MAX(A), MAX(B)" gives two MAX columns).
        if (!f.persistent_) {
            columnOf[i] = i;
            continue;
        }
        auto it = std::find_if(result.columns.begin(), result.columns.end(),
                               [&](const plat::sql::Column& c) { return plat::text::sameTextAscii(c.name.view(), f.fieldName.view()); });
        if (it == result.columns.end())
            fail(format("Field '%s' not found", {f.displayName()}));
        if (f.persistent_ && !compatible(f.kind(), it->kind))
            fail(format("Type mismatch for field '%s', expecting: %s actual: %s",
                        {f.displayName(), fieldKindName(f.kind(), f.fixedChar), columnKindName(it->kind)}));
        columnOf[i] = static_cast<std::size_t>(it - result.columns.begin());
        identity = identity && columnOf[i] == i;
    }

    // The rows are moved out of the result one by one so that a large table is never
    // held twice.
    rows_.clear();
    rows_.reserve(result.rows.size());
    for (auto& src : result.rows) {
        auto row = std::make_unique<Row>();
        if (identity) {
            row->values = std::move(src);
        } else {
            row->values.reserve(fields_.size());
            for (std::size_t i = 0; i < fields_.size(); ++i)
                row->values.push_back(std::move(src[columnOf[i]]));
            std::vector<Value>().swap(src);
        }
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            Value& v = row->values[i];
            if (v.null || v.kind != Kind::Decimal || v.scale != kDecimalScale || fields_[i]->kind() != FieldKind::FMTBcd)
                v = normalise(v, fields_[i]->kind());
        }
        rows_.push_back(std::move(row));
    }
}

void ClientDataSet::close()
{
    if (!active())
        return;
    rows_.clear();
    view_.clear();
    cursor_ = -1;
    eof_ = bof_ = true;
    insertRow_ = nullptr;
    editBackup_.clear();
    modified_ = false;
    activeFilter_.reset();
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
    const std::string_view e = expression.view();
    std::size_t i = 0;
    auto skip = [&] {
        while (i < e.size() && std::isspace(static_cast<unsigned char>(e[i])))
            ++i;
    };
    skip();
    if (i == e.size())
        return std::nullopt;
    auto bad = [&]() -> std::optional<FilterExpr> { fail(format("Invalid filter expression: %s", {expression})); };
    std::size_t start = i;
    while (i < e.size() && (std::isalnum(static_cast<unsigned char>(e[i])) || e[i] == '_' || e[i] == '$'))
        ++i;
    if (i == start)
        return bad();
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
        while (i < e.size() && (std::isdigit(static_cast<unsigned char>(e[i])) || e[i] == '-' || e[i] == '.'))
            ++i;
        if (i == s)
            return bad();
        constant = Cp1252::fromBytes(e.substr(s, i - s));
    }
    skip();
    if (i != e.size())
        return bad();
    const Field& f = fieldByName(column);
    FilterExpr x;
    x.fieldIndex = f.index();
    // The constant takes the field's kind: a date field reads it in the short date format.
    x.constant = normalise(Value::ofText(constant), f.kind());
    return x;
}

bool ClientDataSet::passes(const Row& r) const
{
    if (!activeFilter_)
        return true;
    const Value& v = r.values[static_cast<std::size_t>(activeFilter_->fieldIndex)];
    return !v.null && sameValue(v, activeFilter_->constant);
}

void ClientDataSet::rebuildView()
{
    Row* current = currentRowPtr();
    view_.clear();
    for (auto& r : rows_)
        if (r->status != Row::Status::Deleted && (r.get() == insertRow_ || passes(*r)))
            view_.push_back(r.get());
    auto it = std::find(view_.begin(), view_.end(), current);
    if (it != view_.end())
        cursor_ = static_cast<int>(it - view_.begin());
    else
        cursor_ = view_.empty() ? -1 : std::min<int>(std::max(cursor_, 0), static_cast<int>(view_.size()) - 1);
}

ClientDataSet::Row* ClientDataSet::currentRowPtr() const
{
    if (cursor_ < 0 || cursor_ >= static_cast<int>(view_.size()))
        return nullptr;
    return view_[static_cast<std::size_t>(cursor_)];
}

void ClientDataSet::setFilter(const Cp1252& expression)
{
    if (!active()) {
        filter_ = expression;
        return;
    }
    checkBrowseMode();
    if (filtered_ && expression != filter_) {
        activeFilter_ = parseFilter(expression);
        filter_ = expression;
        rebuildView();
        notifyDataSetChanged();
    } else {
        filter_ = expression;
    }
    if (filtered_)
        first();
}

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
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyScrolled();
}

void ClientDataSet::last()
{
    checkBrowseForMove();
    cursor_ = static_cast<int>(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    notifyScrolled();
}

void ClientDataSet::next()
{
    checkBrowseForMove();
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
    if (cursor_ > 0) {
        --cursor_;
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
    notifyScrolled();
}

bool ClientDataSet::locate(const Cp1252& fieldName, const Cp1252& value)
{
    checkBrowseForMove();
    const Field& f = fieldByName(fieldName);
    const auto idx = static_cast<std::size_t>(f.index());
    std::optional<Value> key;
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
        const Value& v = view_[i]->values[idx];
        if (!v.null && sameValue(v, *key)) {
            cursor_ = static_cast<int>(i);
            bof_ = eof_ = false;
            notifyScrolled();
            return true;
        }
    }
    return false;
}

int ClientDataSet::currentRow() const { return active() ? cursor_ : -1; }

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
    const Field& f = field(fieldIndex);
    if (!active() || row < 0 || row >= static_cast<int>(view_.size()))
        return Value::nullOf(normalise(Value{}, f.kind()).kind);
    return view_[static_cast<std::size_t>(row)]->values[static_cast<std::size_t>(fieldIndex)];
}

Cp1252 ClientDataSet::textAt(int row, int fieldIndex) const
{
    Value v = valueAt(row, fieldIndex);
    if (v.null)
        return {};
    return normalise(v, FieldKind::String).text;
}

Value ClientDataSet::currentValue(int fieldIndex) const
{
    const Row* r = active() ? currentRowPtr() : nullptr;
    if (!r)
        return normalise(Value{}, field(fieldIndex).kind());
    return r->values[static_cast<std::size_t>(fieldIndex)];
}

void ClientDataSet::setCurrentValue(Field& f, Value v)
{
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        fail("Dataset not in edit or insert mode");
    Row* r = currentRowPtr();
    r->values[static_cast<std::size_t>(f.index())] = std::move(v);
    modified_ = true;
    notifyRecordChanged(&f);
}

// ---------------------------------------------------------------- editing

void ClientDataSet::setState(DataSetState s)
{
    if (s == state_)
        return;
    state_ = s;
    notifyStateChanged();
}

void ClientDataSet::edit()
{
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    if (view_.empty()) {
        insert();
        return;
    }
    Row* r = currentRowPtr();
    editBackup_ = r->values;
    if (r->status == Row::Status::Stored)
        r->original = std::make_unique<std::vector<Value>>(r->values);
    modified_ = false;
    setState(DataSetState::Edit);
}

static std::vector<Value> emptyValues(const std::vector<Field*>& fields)
{
    std::vector<Value> v;
    v.reserve(fields.size());
    for (const Field* f : fields)
        v.push_back(normalise(Value{}, f->kind()));
    return v;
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
    checkBrowseForMove();
    auto row = std::make_unique<Row>();
    row->status = Row::Status::Inserted;
    row->values = emptyValues(fields_);
    Row* raw = row.get();
    Row* before = atEnd ? nullptr : currentRowPtr();
    auto pos = before ? std::find_if(rows_.begin(), rows_.end(), [&](auto& p) { return p.get() == before; })
                      : rows_.end();
    rows_.insert(pos, std::move(row));
    const int at = before ? cursor_ : static_cast<int>(atEnd ? view_.size() : 0);
    view_.insert(view_.begin() + at, raw);
    cursor_ = at;
    insertRow_ = raw;
    modified_ = false;
    bof_ = eof_ = false;
    state_ = DataSetState::Insert;
    notifyDataSetChanged();
    notifyStateChanged();
}

void ClientDataSet::post()
{
    checkActive();
    if (takePendingEdit())
        postRow();
}

// True when a row is being edited or inserted, once the controls have written into it
// what they still hold typed.
bool ClientDataSet::takePendingEdit()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return false;
    sources_.forEach([](DataSource& s) { s.notifyUpdateData(); });
    return true;
}

// Posts the row in edit or insert state once the controls have written their pending text.
void ClientDataSet::postRow()
{
    Row* r = currentRowPtr();
    for (const Field* f : fields_)
        if (f->required && r->values[static_cast<std::size_t>(f->index())].null)
            throw DatabaseError(format("Field '%s' must have a value", {f->displayName()}));
    if (state_ == DataSetState::Insert) {
        insertRow_ = nullptr;
    } else if (r->status == Row::Status::Stored) {
        bool changed = false;
        for (std::size_t i = 0; i < r->values.size(); ++i)
            changed = changed || !sameValue(r->values[i], (*r->original)[i]);
        if (changed)
            r->status = Row::Status::Modified;
        else
            r->original.reset();
    }
    editBackup_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    // A posted row that no longer satisfies the filter leaves the view.
    rebuildView();
    notifyStateChanged();
    notifyDataSetChanged();
}

void ClientDataSet::cancel()
{
    checkActive();
    if (state_ == DataSetState::Insert) {
        Row* r = insertRow_;
        insertRow_ = nullptr;
        view_.erase(std::remove(view_.begin(), view_.end(), r), view_.end());
        rows_.erase(std::find_if(rows_.begin(), rows_.end(), [&](auto& p) { return p.get() == r; }));
        if (cursor_ >= static_cast<int>(view_.size()))
            cursor_ = static_cast<int>(view_.size()) - 1;
        eof_ = view_.empty();
        bof_ = view_.empty();
    } else if (state_ == DataSetState::Edit) {
        Row* r = currentRowPtr();
        r->values = std::move(editBackup_);
        if (r->status == Row::Status::Stored)
            r->original.reset();
    } else {
        return;
    }
    editBackup_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    notifyStateChanged();
    notifyDataSetChanged();
}

void ClientDataSet::checkBrowseMode()
{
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
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit)
        cancel();
    if (view_.empty())
        fail("Cannot perform this operation on an empty dataset");
    Row* r = currentRowPtr();
    if (r->status == Row::Status::Inserted) {
        rows_.erase(std::find_if(rows_.begin(), rows_.end(), [&](auto& p) { return p.get() == r; }));
    } else {
        // The where-all statement needs the values as they were read.
        if (r->status == Row::Status::Modified) {
            r->values = std::move(*r->original);
            r->original.reset();
        }
        r->status = Row::Status::Deleted;
    }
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
    int n = 0;
    for (const auto& r : rows_)
        n += r->status != Row::Status::Stored && r.get() != insertRow_;
    return n;
}

// Applies the pending changes in one transaction: deletions first (so that a row being
// replaced is freed before its replacement arrives), then edits, then insertions. A
// change is refused when its statement fails or touches other than exactly one row.
// With maxErrors m >= 0 the save stops once more than m changes are refused and rolls
// back; -1 tries everything and commits what was accepted. Values are always bound as
// parameters, never spliced into the statement.
int ClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    lastChanges_ = 0;
    refusals_.clear();

    std::vector<Row*> changes;
    for (auto status : {Row::Status::Deleted, Row::Status::Modified, Row::Status::Inserted})
        for (auto& r : rows_)
            if (r->status == status)
                changes.push_back(r.get());
    lastChanges_ = static_cast<int>(changes.size());
    if (changes.empty())
        return 0;

    DataSetProvider& p = checkedProvider();
    const Cp1252 table = identifier(p.updateTableName());
    plat::sql::SqlConnection& conn = p.connection();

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
    std::vector<Row*> accepted;
    int refusals = 0;
    try {
        for (Row* r : changes) {
            Cp1252 sql;
            std::vector<Value> params;
            if (r->status == Row::Status::Deleted) {
                sql = "delete from " + table + whereAll(r->values, params);
            } else if (r->status == Row::Status::Inserted) {
                Cp1252 cols, marks;
                for (std::size_t i = 0; i < fields_.size(); ++i) {
                    cols += (i ? ", " : "") + identifier(fields_[i]->fieldName);
                    marks += i ? ", ?" : "?";
                    params.push_back(r->values[i]);
                }
                sql = "insert into " + table + " (" + cols + ") values (" + marks + ")";
            } else {
                Cp1252 set;
                for (std::size_t i = 0; i < fields_.size(); ++i) {
                    if (sameValue(r->values[i], (*r->original)[i]))
                        continue;
                    set += (set.empty() ? " set " : ", ") + identifier(fields_[i]->fieldName) + " = ?";
                    params.push_back(r->values[i]);
                }
                sql = "update " + table + set + whereAll(*r->original, params);
            }
            // Each change runs under a savepoint, so that a refused change leaves nothing
            // behind even when the rest is committed (a where-all delete that matched two
            // identical rows must not remove both).
            std::optional<Refusal> refusal;
            auto refuse = [&](Refusal::Why why) {
                refusal = Refusal{r->status == Row::Status::Deleted    ? Refusal::Change::Deletion
                                  : r->status == Row::Status::Inserted ? Refusal::Change::Insertion
                                                                       : Refusal::Change::Update,
                                  why, 0, {}, r->values};
            };
            conn.execute("SAVEPOINT CDS_CHANGE");
            try {
                const std::int64_t n = conn.execute(sql, params);
                if (n == 0) {
                    refuse(Refusal::Why::RowChanged);
                } else if (n != 1) {
                    refuse(Refusal::Why::SeveralRows);
                    refusal->rowsMatched = n;
                }
            } catch (const plat::sql::SqlError& e) {
                refuse(Refusal::Why::Server);
                refusal->serverText = e.text();
            }
            if (refusal)
                conn.execute("ROLLBACK TO SAVEPOINT CDS_CHANGE");
            conn.execute("RELEASE SAVEPOINT CDS_CHANGE ONLY");
            if (!refusal) {
                accepted.push_back(r);
                continue;
            }
            refusals_.push_back(std::move(*refusal));
            ++refusals;
            if (maxErrors != -1 && refusals > maxErrors)
                break;
        }
        if (maxErrors != -1 && refusals > maxErrors) {
            conn.rollback();
            accepted.clear();
        } else {
            conn.commit();
        }
    } catch (...) {
        if (conn.inTransaction()) {
            try {
                conn.rollback();
            } catch (...) {
            }
        }
        refusals_.clear();
        throw;
    }

    if (!accepted.empty()) {
        for (Row* r : accepted) {
            if (r->status == Row::Status::Deleted) {
                r->status = Row::Status::Stored;   // marks it for removal below
                r->values.clear();
            } else {
                r->status = Row::Status::Stored;
                r->original.reset();
            }
        }
        rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                                   [&](auto& r) { return r->values.size() != fields_.size(); }),
                    rows_.end());
        rebuildView();
        notifyDataSetChanged();
    }
    return refusals;
}

Cp1252 ClientDataSet::Refusal::reason() const
{
    switch (why) {
    case Why::RowChanged: return "Record not found or changed by another user";
    case Why::SeveralRows: return "Too many records affected by the change (" + Cp1252::number(rowsMatched) + ")";
    case Why::Server: return serverText.empty() ? "The change was refused" : serverText;
    }
    return {};
}

// ---------------------------------------------------------------- data sources

void ClientDataSet::notifyDataSetChanged()
{
    sources_.forEach([](DataSource& s) { s.notifyDataSetChanged(); });
}
void ClientDataSet::notifyRecordChanged(Field* f)
{
    sources_.forEach([f](DataSource& s) { s.notifyRecordChanged(f); });
}
void ClientDataSet::notifyScrolled()
{
    sources_.forEach([](DataSource& s) { s.notifyScrolled(); });
}
void ClientDataSet::notifyStateChanged()
{
    sources_.forEach([](DataSource& s) { s.notifyStateChanged(); });
}

} // namespace plat::data
