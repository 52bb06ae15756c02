#pragma once
// The client dataset: all rows of a result held in memory, a cursor over the rows that
// the filter shows, and a change log applied to the database through the provider.
//
// Persistent fields must be destroyed before their dataset (declare them after it).
//
// Every operation is synchronous. Errors are DatabaseError with the dataset's name as a
// prefix, as Windows' data access words them ("CAjuste: Cannot perform this operation on a closed
// dataset"); the required-field error carries no prefix.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/data/Component.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Field.h"
#include "platform/data/Hooks.h"
#include "platform/data/RowStore.h"
#include "platform/sql/SqlTypes.h"

namespace plat::data {

class ClientDataSet;
class DataSetProvider;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What a dataset tells those that show its data (the data sources), synchronously,
// whenever something they show has changed. Declared here, on the dataset's side, so that
// the dataset knows nothing of its sources. An observer watches one dataset at a time,
// and the join undoes itself when either of the two is destroyed.
class DataSetObserver {
public:
    // Rows, filter, open/close or the field list changed.
    virtual void dataSetChanged() = 0;
    // A value of the current row changed (field null: several fields).
    virtual void recordChanged(Field* field) = 0;
    // The current row moved (same rows).
    virtual void scrolled() = 0;
    // Browse/edit/insert/inactive changed.
    virtual void stateChanged() = 0;
    // Before a row is posted: what the controls still hold typed goes into the row.
    virtual void updateData() = 0;
    // The dataset is being destroyed: the observer is no longer joined to it.
    virtual void dataSetDestroyed() = 0;

protected:
    DataSetObserver() = default;
    ~DataSetObserver() = default;
    DataSetObserver(const DataSetObserver&) = delete;
    DataSetObserver& operator=(const DataSetObserver&) = delete;

    ClientDataSet* observed() const { return hook_.source(); }
    // Leaves the dataset watched and watches `dataSet` (or none); false when already there.
    bool observe(ClientDataSet* dataSet);

private:
    Hooks<ClientDataSet, DataSetObserver>::Hook hook_{this};
};

class ClientDataSet : public Component, public FieldOwner {
public:
    explicit ClientDataSet(plat::text::Cp1252 name, DataSetProvider* provider = nullptr);
    ~ClientDataSet() override;

    // Settings.
    DataSetProvider* provider = nullptr;   // wired when the components are made
    plat::text::Cp1252 commandText;   // sent when the provider allows command text

    // Open/close.
    void open();                // nothing when open
    void close();               // drops rows and the change log; nothing when closed
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }

    // Fields: persistent ones when declared, otherwise one per result column (while open).
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) const;                 // Fields[index]
    Field* findField(const plat::text::Cp1252& name) const;   // by column name, case-insensitive
    Field& fieldByName(const plat::text::Cp1252& name) const; // raises "<ds>: Field 'X' not found"

    // Rows shown (after the filter).
    bool isEmpty() const;
    int recordCount() const;
    bool eof() const;
    bool bof() const;
    void first();
    void last();
    void next();
    void prior();
    // Exact, case-sensitive comparison of the field's text with `value`; true and current
    // on the first match in order, false and cursor unchanged on a miss.
    bool locate(const plat::text::Cp1252& fieldName, const plat::text::Cp1252& value);

    // Filter: "FIELD = 'constant'" (the constant read as the field's kind; a date via the
    // short date format). An empty text filters nothing.
    const plat::text::Cp1252& filter() const { return filter_; }
    void setFilter(const plat::text::Cp1252& expression);
    bool filtered() const { return filtered_; }
    void setFiltered(bool v);

    // Editing.
    void edit();
    void insert();     // new empty row before the current one
    void append();     // new empty row after the last one shown
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();
    bool modified() const { return modified_; }

    // Change log.
    int changeCount() const;    // pending insertions, deletions and edits

    // A change that a save sent and the database did not take, and why.
    struct Refusal {
        enum class Change { Deletion, Update, Insertion };
        enum class Why {
            RowChanged,    // no stored row matched: changed or removed since it was read
            SeveralRows,   // the change matched more than one stored row
            Server,        // the server refused the statement
        };
        Change change;
        Why why;
        std::int64_t rowsMatched = 0;        // SeveralRows
        plat::text::Cp1252 serverText;       // Server: the server's words
        std::vector<plat::sql::Value> row;   // deletion: as read; otherwise as it would be stored
    };
    // What a save did, for its caller to decide from: the changes it was asked to send and
    // those the database refused. Refused changes stay pending in the change log.
    struct ApplyOutcome {
        int changes = 0;               // in the change log when the save began
        std::vector<Refusal> refused;
        bool rolledBack = false;       // more refusals than allowed: nothing was stored
        int saved() const { return rolledBack ? 0 : changes - static_cast<int>(refused.size()); }
    };
    // Applies the change log in one transaction (see the .cpp): with maxErrors 0 the first
    // refusal rolls the whole save back, with -1 every change is tried and what the
    // database takes is committed. A refusal is part of the outcome; a failure (the
    // connection lost, a pending edit that cannot be posted) raises.
    ApplyOutcome applyUpdates(int maxErrors);

    // Grid access by shown row (0-based).
    int currentRow() const;          // -1 when no row is shown
    void moveTo(int row);            // clamped; a pending edit is finished first
    plat::sql::Value valueAt(int row, int fieldIndex) const;
    plat::text::Cp1252 textAt(int row, int fieldIndex) const;   // as Field::asString would give it

private:
    friend class DataSetObserver;   // joins observers_
    using Slot = RowStore::Slot;
    struct FilterExpr {
        int fieldIndex = -1;
        plat::sql::Value constant;
    };
    class Loader;   // reads a result into the store as it is fetched

    void checkActive() const;
    void checkBrowseForMove();
    void startInsert(bool atEnd);
    bool takePendingEdit();
    void postRow();
    [[noreturn]] void fail(const plat::text::Cp1252& message) const;
    // FieldOwner
    plat::sql::Value currentValue(int fieldIndex) const override;
    void setCurrentValue(Field& f, plat::sql::Value v) override;
    void addField(Field* f) override;
    void removeField(Field* f) override;
    DataSetProvider& checkedProvider() const;
    void dropRows();
    std::optional<FilterExpr> parseFilter(const plat::text::Cp1252& expression) const;
    bool passes(Slot s) const;
    void rebuildView();
    Slot currentSlot() const;
    void eraseRow(Slot s);
    void setState(DataSetState s);
    void notifyDataSetChanged();
    void notifyRecordChanged(Field* f);
    void notifyScrolled();
    void notifyStateChanged();

    std::vector<Field*> fields_;
    std::vector<std::unique_ptr<Field>> ownedFields_;   // made from the result's columns
    RowStore store_;                 // the rows' values and statuses, a column per field
    std::vector<Slot> rows_;         // storage order, deleted rows included
    std::vector<Slot> view_;         // rows shown
    // The values as read of the stored rows that are being or have been edited: few rows
    // ever are, so they are kept apart rather than beside every row.
    std::unordered_map<Slot, std::vector<plat::sql::Value>> originals_;
    int cursor_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    bool modified_ = false;
    std::vector<plat::sql::Value> editBackup_;
    Slot insertRow_ = RowStore::kNone;

    plat::text::Cp1252 filter_;
    bool filtered_ = false;
    std::optional<FilterExpr> activeFilter_;   // applied filter while open and filtered

    Hooks<ClientDataSet, DataSetObserver> observers_{this};
};

} // namespace plat::data
