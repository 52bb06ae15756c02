#include "platform/data/DataSource.h"

namespace plat::data {

bool DataLink::linkTo(DataSource* source) { return hook_.join(source ? &source->links_ : nullptr); }

DataSource::DataSource(plat::text::Cp1252 name, ClientDataSet* dataSet) : Component(std::move(name))
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // Each control shows nothing from here on, as if it had been given no source.
    links_.forEach([](DataLink& l) {
        l.hook_.leave();
        l.dataSetReplaced();
    });
}

void DataSource::setDataSet(ClientDataSet* ds)
{
    if (!observe(ds))
        return;
    links_.forEach([](DataLink& l) { l.dataSetReplaced(); });
    dataSetChanged();
}

bool DataSource::edit()
{
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->active())
        return false;
    if (ds->state() == DataSetState::Browse && autoEdit)
        ds->edit();
    return ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert;
}

void DataSource::dataSetChanged() { links_.call(&DataLink::dataSetChanged); }
void DataSource::recordChanged(Field* f) { links_.call(&DataLink::recordChanged, f); }
void DataSource::scrolled() { links_.call(&DataLink::scrolled); }
void DataSource::stateChanged() { links_.call(&DataLink::stateChanged); }
void DataSource::updateData() { links_.call(&DataLink::updateData); }
void DataSource::dataSetDestroyed() { setDataSet(nullptr); }

} // namespace plat::data
