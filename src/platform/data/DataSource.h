#pragma once
// Data sources join a client dataset to data-aware controls. Controls implement DataLink
// (Qt-free) and attach it to a DataSource; the dataset tells its sources synchronously
// whenever something a control shows has changed.
#include <string>
#include <vector>

#include "platform/data/Component.h"

namespace plat::data {

class ClientDataSet;
class Field;
class DataSource;

class DataLink {
public:
    virtual ~DataLink();   // leaves its source
    DataLink() = default;
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* linkedSource() const { return linkedSource_; }
    // Rows, filter, open/close or the field list changed: redraw everything.
    virtual void dataSetChanged() {}
    // A value of the current row changed (field null: several fields).
    virtual void recordChanged(Field* /*field*/) {}
    // The current row moved (same rows).
    virtual void scrolled() {}
    // Browse/edit/insert/inactive changed.
    virtual void stateChanged() {}
    // The source was given another dataset (or none).
    virtual void dataSetReplaced() {}
    // Before a row is posted: a control writes the text still pending in its editor
    // into the field (as a grid's in-place editor does when the row is finished).
    virtual void updateData() {}

protected:
    // Leaves the current source and joins another (or none); false when already joined there.
    bool linkTo(DataSource* source);

private:
    DataSource* linkedSource_ = nullptr;
};

class DataSource : public Component {
public:
    explicit DataSource(std::string name, ComponentRegistry* owner = nullptr, ClientDataSet* dataSet = nullptr);
    ~DataSource() override;

    ClientDataSet* dataSet() const { return dataSet_; }
    void setDataSet(ClientDataSet* ds);
    // An edit starts by itself when a control writes into a row in browse state.
    bool autoEdit = true;
    // Puts the dataset in edit state when autoEdit allows it (browse only); returns whether
    // it is then in edit or insert state.
    bool edit();

    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    // Called by the dataset.
    void notifyDataSetChanged();
    void notifyRecordChanged(Field* f);
    void notifyScrolled();
    void notifyStateChanged();
    void notifyUpdateData();

private:
    ClientDataSet* dataSet_ = nullptr;
    std::vector<DataLink*> links_;
};

} // namespace plat::data
