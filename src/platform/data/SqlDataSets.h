#pragma once
// The SQL components between the connection and the providers: a query, a table and a
// stored procedure. They hold no rows: a provider asks them for a whole result at once.
#include <vector>

#include "platform/data/Component.h"
#include "platform/sql/SqlConnection.h"

namespace plat::data {

class SqlDataSet : public Component {
public:
    using Component::Component;
    plat::sql::SqlConnection* sqlConnection = nullptr;

    // Runs `sql` (with bound parameters) on the connection, opening the connection first
    // when it is closed, and hands the rows to `sink` as they are fetched. Raises
    // DatabaseError "<name>: Missing SQLConnection property" without a connection; server
    // errors pass on as plat::sql::SqlError.
    void select(const plat::text::Cp1252& sql, const std::vector<plat::sql::Value>& params, plat::sql::RowSink& sink);
    plat::sql::SqlConnection& connection();   // connected, as above
};

class SqlQuery : public SqlDataSet {
public:
    using SqlDataSet::SqlDataSet;
    plat::text::Cp1252 sql;   // the statement; a provider allowing command text replaces it
};

class SqlTable : public SqlDataSet {
public:
    using SqlDataSet::SqlDataSet;
    plat::text::Cp1252 tableName;
};

class Param {
public:
    Param(plat::text::Cp1252 name, plat::sql::Kind kind) : name(std::move(name)), value(plat::sql::Value::nullOf(kind)) {}
    plat::text::Cp1252 name;
    plat::sql::Value value;
    void setAsInteger(std::int64_t v) { value = plat::sql::Value::ofInt(v); }
};

class SqlStoredProc : public SqlDataSet {
public:
    using SqlDataSet::SqlDataSet;
    plat::text::Cp1252 storedProcName;
    std::vector<Param> params;

    // Raises DatabaseError "<name>: Parameter '%s' not found" on a miss (case-insensitive).
    Param& paramByName(const plat::text::Cp1252& name);
    // Executes the procedure with its parameters; nothing is read back.
    void execProc();
};

} // namespace plat::data
