#include "platform/data/Provider.h"

#include "platform/data/DatabaseError.h"

namespace plat::data {

void DataSetProvider::getRecords(const plat::text::Cp1252& commandText, plat::sql::RowSink& sink)
{
    if (!dataSet)
        raise(name(), "Missing DataSet property");
    if (allowCommandText && !commandText.empty()) {
        if (auto* q = dynamic_cast<SqlQuery*>(dataSet))
            q->sql = commandText;
        return dataSet->select(commandText, {}, sink);
    }
    if (auto* t = dynamic_cast<SqlTable*>(dataSet)) {
        if (t->tableName.empty())
            raise(t->name(), "Missing TableName property");
        return t->select("select * from " + t->tableName, {}, sink);
    }
    if (auto* q = dynamic_cast<SqlQuery*>(dataSet)) {
        if (q->sql.empty())
            raise(q->name(), "No SQL statement available");
        return q->select(q->sql, {}, sink);
    }
    raise(name(), "Dataset does not return a result set");
}

plat::text::Cp1252 DataSetProvider::updateTableName() const
{
    if (auto* t = dynamic_cast<SqlTable*>(dataSet); t && !t->tableName.empty())
        return t->tableName;
    // Deriving a table from an arbitrary statement is guesswork: changes are only written
    // through table components.
    raise(name(), "Unable to resolve the table to update");
}

plat::sql::SqlConnection& DataSetProvider::connection()
{
    if (!dataSet)
        raise(name(), "Missing DataSet property");
    return dataSet->connection();
}

} // namespace plat::data
