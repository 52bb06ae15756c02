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

void SqlDataSet::select(const plat::text::Cp1252& sql, const std::vector<plat::sql::Value>& params,
                        plat::sql::RowSink& sink)
{
    connection().select(sql, params, sink);
}

Param& SqlStoredProc::paramByName(const plat::text::Cp1252& wanted)
{
    for (Param& p : params) {
        if (plat::text::sameTextAscii(p.name.view(), wanted.view()))
            return p;
    }
    raise(name(), format("Parameter '%s' not found", {wanted}));
}

void SqlStoredProc::execProc()
{
    std::vector<std::pair<plat::text::Cp1252, plat::sql::Value>> args;
    args.reserve(params.size());
    for (const Param& p : params)
        args.emplace_back(p.name, p.value);
    connection().executeProcedure(storedProcName, args);
}

} // namespace plat::data
