#pragma once
// The SQL connection: a named parameter list applied to the Firebird client when the
// connection opens. The client library (vendorLib) is loaded at the first open, so a
// missing library is an error of the open, not of the program's start.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sql/SqlTypes.h"
#include "platform/text/NameValueList.h"

namespace plat::sql {

class FirebirdSession;   // the driver's attachment, private to the driver

class SqlConnection {
public:
    explicit SqlConnection(plat::text::Cp1252 connectionName);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    plat::text::Cp1252 connectionName;
    plat::text::Cp1252 driverName = "Interbase";
    std::filesystem::path vendorLib = "libfbclient.so.2";
    plat::text::NameValueList params;

    bool connected() const;
    // The database the connection opens with its parameters as they stand: the Database
    // value as the driver receives it, without the blanks and control characters at its ends.
    plat::text::Cp1252 database() const;
    // true opens with the current params (raises SqlError and stays closed on failure);
    // false closes, doing nothing when already closed.
    void setConnected(bool value);

    // Called with true before an open attempt and false after it, success or not
    // (the window shows the hourglass cursor in between).
    std::function<void(bool busy)> onBusy;

    // Each of these opens the connection first when it is closed.
    // Statements run inside the explicit transaction when one is active, otherwise each
    // in a transaction of its own that is committed when the statement has run
    // (rolled back when it fails). Parameters bind to "?" markers in order.
    // A call that fails because the connection was lost raises its SqlError
    // (connectionLost) and leaves the connection closed, so that the next access opens
    // it again with the params it holds then. An explicit transaction that was active
    // went with the connection: until rollback() (or closing) ends it, statements and
    // commit() raise the same error instead of running outside it on a new connection.
    ResultSet select(const plat::text::Cp1252& sql, const std::vector<Value>& params = {});
    // The same, handing each row to `sink` as it is fetched instead of collecting them.
    void select(const plat::text::Cp1252& sql, const std::vector<Value>& params, RowSink& sink);
    std::int64_t execute(const plat::text::Cp1252& sql, const std::vector<Value>& params = {}); // rows affected
    // Executes a stored procedure; each parameter is matched by name (case-insensitive)
    // to the procedure's declared inputs. Output is not read back.
    void executeProcedure(const plat::text::Cp1252& procedure,
                          const std::vector<std::pair<plat::text::Cp1252, Value>>& params);

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

private:
    // The open session; a statement on a closed connection opens it first, as a
    // dataset that opens on a closed connection does.
    FirebirdSession& session();
    // Runs fn on the session; a lost connection closes it (see above).
    template <class F> auto onSession(F&& fn);
    std::unique_ptr<FirebirdSession> session_;
    std::optional<plat::text::Cp1252> lostTransaction_;   // the error that ended it
};

} // namespace plat::sql
