#pragma once
// What the tool asks of a database: statements, stored procedures and an explicit
// transaction. Two classes answer it: FirebirdSession, one attachment through the client
// library, and SqlConnection, the named connection that opens (and, after a loss, reopens)
// such a session with its parameters and hands each call to it.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sql/SqlTypes.h"

namespace plat::sql {

class SqlSession {
public:
    // Statements run inside the explicit transaction when one is active, otherwise each in
    // a transaction of its own that is committed when the statement has run (rolled back
    // when it fails). Parameters bind to "?" markers in order. A failure raises SqlError;
    // one that says the connection is gone (SqlError::connectionLost) leaves the session
    // closed: what the attachment held is given back without complaint.
    virtual ResultSet select(const plat::text::Cp1252& sql, const std::vector<Value>& params) = 0;
    // The same, handing each row to `sink` as it is fetched instead of collecting them.
    virtual void select(const plat::text::Cp1252& sql, const std::vector<Value>& params, RowSink& sink) = 0;
    // Returns the rows affected. Inside an explicit transaction a statement is prepared
    // once for its text and kept until the transaction ends: a save sends the same few
    // statements for every row.
    virtual std::int64_t execute(const plat::text::Cp1252& sql, const std::vector<Value>& params) = 0;
    // Executes a stored procedure; each parameter is matched by name (case-insensitive)
    // to the procedure's declared inputs, and the inputs after the last one given keep
    // their defaults. Output is not read back.
    virtual void executeProcedure(const plat::text::Cp1252& procedure,
                                  const std::vector<std::pair<plat::text::Cp1252, Value>>& params) = 0;

    // One explicit transaction at a time: starting a second, or ending none, raises.
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

protected:
    ~SqlSession() = default;
};

// Watches what a session does with what it must neither keep nor repeat: the attachment
// parameters as they are when their buffer is given back (the password must be gone), and
// every statement that the server prepares (a save's statements once per transaction).
// A connection hands its observer to each session it opens; the program has none, the
// tests watch through one.
class SessionObserver {
public:
    virtual void attachParametersReleased(const unsigned char* /*bytes*/, std::size_t /*size*/) {}
    virtual void statementPrepared(const plat::text::Cp1252& /*sql*/) {}

protected:
    ~SessionObserver() = default;
};

} // namespace plat::sql
