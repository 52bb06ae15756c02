#include "platform/data/DataSource.h"

#include <algorithm>

#include "platform/data/ClientDataSet.h"

namespace plat::data {

DataLink::~DataLink()
{
    if (linkedSource_)
        linkedSource_->removeLink(this);
}

bool DataLink::linkTo(DataSource* source)
{
    if (source == linkedSource_)
        return false;
    if (linkedSource_)
        linkedSource_->removeLink(this);
    linkedSource_ = source;
    if (linkedSource_)
        linkedSource_->addLink(this);
    return true;
}

DataSource::DataSource(std::string name, ComponentRegistry* owner, ClientDataSet* dataSet)
    : Component(std::move(name), owner)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (dataSet_)
        dataSet_->detachSource(this);
}

void DataSource::setDataSet(ClientDataSet* ds)
{
    if (ds == dataSet_)
        return;
    if (dataSet_)
        dataSet_->detachSource(this);
    dataSet_ = ds;
    if (dataSet_)
        dataSet_->attachSource(this);
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->dataSetReplaced();
    notifyDataSetChanged();
}

bool DataSource::edit()
{
    if (!dataSet_ || !dataSet_->active())
        return false;
    if (dataSet_->state() == DataSetState::Browse && autoEdit)
        dataSet_->edit();
    return dataSet_->state() == DataSetState::Edit || dataSet_->state() == DataSetState::Insert;
}

void DataSource::addLink(DataLink* link)
{
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void DataSource::removeLink(DataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

// Copies of the list: a control may detach itself from inside a callback.
void DataSource::notifyDataSetChanged()
{
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->dataSetChanged();
}
void DataSource::notifyRecordChanged(Field* f)
{
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->recordChanged(f);
}
void DataSource::notifyScrolled()
{
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->scrolled();
}
void DataSource::notifyStateChanged()
{
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->stateChanged();
}
void DataSource::notifyUpdateData()
{
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->updateData();
}

} // namespace plat::data
