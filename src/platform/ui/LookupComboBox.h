#pragma once
// The lookup picker: lists the list field of every row of its list source's dataset;
// choosing an item makes that row the dataset's current row and keeps its key. It is
// bound to no data field and writes nothing.
#include <QComboBox>
#include <string>
#include <vector>

#include "platform/data/DataSource.h"

namespace plat::ui {

class LookupComboBox : public QComboBox, public plat::data::DataLink {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void setListSource(plat::data::DataSource* source);
    plat::data::DataSource* listSource() const { return linkedSource(); }
    void setKeyField(const std::string& name);
    const std::string& keyField() const { return keyField_; }
    void setListField(const std::string& name);
    const std::string& listField() const { return listField_; }

    // The shown text as Windows-1252 bytes ("" when nothing is chosen).
    std::string text() const;
    // The chosen row's key as its field text ("" when nothing is chosen).
    const std::string& keyValue() const { return keyValue_; }
    // Chooses the row whose key reads `key`; false and nothing chosen when none does.
    bool setKeyValue(const std::string& key);
    // Rebuilds the list from the dataset.
    void refreshList();

    // DataLink
    void dataSetChanged() override;
    void dataSetReplaced() override;

private:
    void choose(int index);

    std::string keyField_;
    std::string listField_;
    std::string keyValue_;
    std::vector<std::string> keys_;
    bool filling_ = false;
};

} // namespace plat::ui
