#include "platform/ui/LookupComboBox.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/ErrorGuard.h"

namespace plat::ui {

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}


void LookupComboBox::setListSource(plat::data::DataSource* source)
{
    if (!linkTo(source))
        return;
    refreshList();
}

void LookupComboBox::setKeyField(const plat::text::Cp1252& name)
{
    keyField_ = name;
    refreshList();
}

void LookupComboBox::setListField(const plat::text::Cp1252& name)
{
    listField_ = name;
    refreshList();
}

plat::text::Cp1252 LookupComboBox::text() const
{
    return currentIndex() < 0 ? plat::text::Cp1252() : plat::text::Cp1252::fromQString(currentText());
}

// Reads the rows by position so that filling the list leaves the dataset's cursor alone.
void LookupComboBox::refreshList()
{
    filling_ = true;
    clear();
    keys_.clear();
    plat::data::ClientDataSet* ds = linkedSource() ? linkedSource()->dataSet() : nullptr;
    plat::data::Field* key = ds ? ds->findField(keyField_) : nullptr;
    plat::data::Field* list = ds ? ds->findField(listField_) : nullptr;
    int chosen = -1;
    if (ds && ds->active() && key && list) {
        const int rows = ds->recordCount();
        for (int r = 0; r < rows; ++r) {
            keys_.push_back(ds->textAt(r, key->index()));
            addItem(ds->textAt(r, list->index()).toQString());
            if (chosen < 0 && !keyValue_.empty() && keys_.back() == keyValue_)
                chosen = r;
        }
    }
    if (chosen < 0)
        keyValue_.clear();
    setCurrentIndex(chosen);
    filling_ = false;
}

bool LookupComboBox::setKeyValue(const plat::text::Cp1252& key)
{
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            choose(static_cast<int>(i));
            return currentIndex() == static_cast<int>(i);
        }
    }
    keyValue_.clear();
    setCurrentIndex(-1);
    return false;
}

void LookupComboBox::choose(int index)
{
    if (filling_ || index < 0 || index >= static_cast<int>(keys_.size()))
        return;
    const plat::text::Cp1252 key = keys_[static_cast<std::size_t>(index)];
    guarded([&] {
        plat::data::ClientDataSet* ds = linkedSource() ? linkedSource()->dataSet() : nullptr;
        if (ds && ds->active() && !ds->locate(keyField_, key))
            ds->moveTo(index);
    });
    keyValue_ = key;
    setCurrentIndex(index);
}

void LookupComboBox::dataSetChanged() { refreshList(); }
void LookupComboBox::dataSetReplaced() { refreshList(); }

} // namespace plat::ui
