#include "platform/data/DataSource.h"

#include "platform/data/ClientDataSet.h"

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
    if (!dataSetHook_.join(ds ? &ds->sources_ : nullptr))
        return;
    links_.forEach([](DataLink& l) { l.dataSetReplaced(); });
    notifyDataSetChanged();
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

void DataSource::notifyDataSetChanged()
{
    links_.forEach([](DataLink& l) { l.dataSetChanged(); });
}
void DataSource::notifyRecordChanged(Field* f)
{
    links_.forEach([f](DataLink& l) { l.recordChanged(f); });
}
void DataSource::notifyScrolled()
{
    links_.forEach([](DataLink& l) { l.scrolled(); });
}
void DataSource::notifyStateChanged()
{
    links_.forEach([](DataLink& l) { l.stateChanged(); });
}
void DataSource::notifyUpdateData()
{
    links_.forEach([](DataLink& l) { l.updateData(); });
}

} // namespace plat::data
