#pragma once
// A dataset provider: hands a client dataset the whole result of its SQL component and
// resolves the client dataset's change log into statements on the component's table.
#include <vector>

#include "platform/data/Component.h"
#include "platform/data/SqlDataSets.h"

namespace plat::data {

class DataSetProvider : public Component {
public:
    using Component::Component;
    SqlDataSet* dataSet = nullptr;
    bool allowCommandText = false;   // poAllowCommandText

    // With command text allowed and given, the text becomes the query's statement. Otherwise
    // a table reads itself whole ("select * from TABLE") and a query runs its own statement.
    // The rows go to `sink` as they are fetched.
    void getRecords(const plat::text::Cp1252& commandText, plat::sql::RowSink& sink);

    // The table that changes are written to; raises when the component is not a table.
    plat::text::Cp1252 updateTableName() const;
    plat::sql::SqlConnection& connection();
};

} // namespace plat::data
