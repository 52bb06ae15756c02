#include "platform/data/SqlDataSets.h"

#include "platform/data/DatabaseError.h"
#include "platform/text/AsciiCase.h"

namespace plat::data {

plat::sql::SqlConnection& SqlDataSet::connection()
{
    if (!sqlConnection)
        raise(name(), "Missing SQLConnection property");
    if (!sqlConnection->connected())
        sqlConnection->setConnected(true);
    return *sqlConnection;
}

plat::sql::ResultSet SqlDataSet::select(const std::string& sql, const std::vector<plat::sql::Value>& params)
{
    return connection().select(sql, params);
}

Param& SqlStoredProc::paramByName(const std::string& wanted)
{
    for (Param& p : params) {
        if (plat::text::sameTextAscii(p.name, wanted))
            return p;
    }
    raise(name(), format("Parameter '%s' not found", {wanted}));
}

void SqlStoredProc::execProc()
{
    std::vector<std::pair<std::string, plat::sql::Value>> args;
    args.reserve(params.size());
    for (const Param& p : params)
        args.emplace_back(p.name, p.value);
    connection().executeProcedure(storedProcName, args);
}

} // namespace plat::data
