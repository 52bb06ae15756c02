#pragma once
// The lookup picker: lists the list field of every row of its list source's dataset;
// choosing an item makes that row the dataset's current row and keeps its key. It is
// bound to no data field and writes nothing.
#include <QComboBox>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/text/Cp1252.h"

namespace plat::ui {

class LookupComboBox : public QComboBox, public plat::data::DataLink {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void setListSource(plat::data::DataSource* source);
    plat::data::DataSource* listSource() const { return linkedSource(); }
    void setKeyField(const plat::text::Cp1252& name);
    const plat::text::Cp1252& keyField() const { return keyField_; }
    void setListField(const plat::text::Cp1252& name);
    const plat::text::Cp1252& listField() const { return listField_; }

    // The shown text in the database's code page ("" when nothing is chosen).
    plat::text::Cp1252 text() const;
    // The chosen row's key as its field text ("" when nothing is chosen).
    const plat::text::Cp1252& keyValue() const { return keyValue_; }
    // Chooses the row whose key reads `key`; false and nothing chosen when none does.
    bool setKeyValue(const plat::text::Cp1252& key);
    // Rebuilds the list from the dataset.
    void refreshList();

    // DataLink
    void dataSetChanged() override;
    void dataSetReplaced() override;

private:
    void choose(int index);

    plat::text::Cp1252 keyField_;
    plat::text::Cp1252 listField_;
    plat::text::Cp1252 keyValue_;
    std::vector<plat::text::Cp1252> keys_;
    bool filling_ = false;
};

} // namespace plat::ui
