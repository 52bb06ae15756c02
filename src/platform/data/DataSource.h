#pragma once
// Data sources join a client dataset to data-aware controls. Controls implement DataLink
// (Qt-free) and attach it to a DataSource; the dataset tells its sources, as their
// DataSetObserver, synchronously whenever something a control shows has changed, and
// each source tells its controls. Both joins undo themselves when either side is
// destroyed, so nobody detaches a control by hand.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Component.h"
#include "platform/data/Hooks.h"

namespace plat::data {

class DataSource;

class DataLink {
public:
    virtual ~DataLink() = default;
    DataLink() = default;
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* linkedSource() const { return hook_.source(); }
    // Rows, filter, open/close or the field list changed: redraw everything.
    virtual void dataSetChanged() {}
    // A value of the current row changed (field null: several fields).
    virtual void recordChanged(Field* /*field*/) {}
    // The current row moved (same rows).
    virtual void scrolled() {}
    // Browse/edit/insert/inactive changed.
    virtual void stateChanged() {}
    // The source was given another dataset (or none), or the source itself is gone.
    virtual void dataSetReplaced() {}
    // Before a row is posted: a control writes the text still pending in its editor
    // into the field (as a grid's in-place editor does when the row is finished).
    virtual void updateData() {}

protected:
    // Leaves the current source and joins another (or none); false when already joined there.
    bool linkTo(DataSource* source);

private:
    friend class DataSource;
    Hooks<DataSource, DataLink>::Hook hook_{this};
};

class DataSource : public Component, private DataSetObserver {
public:
    explicit DataSource(plat::text::Cp1252 name, ClientDataSet* dataSet = nullptr);
    ~DataSource() override;   // its controls are left with no source, and told so

    ClientDataSet* dataSet() const { return observed(); }
    void setDataSet(ClientDataSet* ds);
    // An edit starts by itself when a control writes into a row in browse state.
    bool autoEdit = true;
    // Puts the dataset in edit state when autoEdit allows it (browse only); returns whether
    // it is then in edit or insert state.
    bool edit();

private:
    // What the dataset tells, passed on to each control; a dataset that goes leaves the
    // source with none.
    void dataSetChanged() override;
    void recordChanged(Field* f) override;
    void scrolled() override;
    void stateChanged() override;
    void updateData() override;
    void dataSetDestroyed() override;

    friend class DataLink;
    Hooks<DataSource, DataLink> links_{this};
};

} // namespace plat::data
