#pragma once
// The SQL connection: a named parameter list applied to the Firebird client when the
// connection opens. The client library (vendorLib) is loaded at the first open, so a
// missing library is an error of the open, not of the program's start.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sql/SqlSession.h"
#include "platform/text/NameValueList.h"

namespace plat::sql {

class FirebirdSession;   // the driver's attachment, private to the driver

class SqlConnection final : public SqlSession {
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
    // Handed to each session the connection opens (see SessionObserver).
    SessionObserver* observer = nullptr;

    // The calls of SqlSession, on the open session: each opens the connection first when
    // it is closed. A call that fails because the connection was lost raises its SqlError
    // (connectionLost) and leaves the connection closed, so that the next access opens it
    // again with the params it holds then. An explicit transaction that was active went
    // with the connection: until rollback() (or closing) ends it, statements and commit()
    // raise the same error instead of running outside it on a new connection.
    // A statement without parameters may leave them out; the interface has no defaults,
    // so that a call through it and one through the connection cannot differ.
    ResultSet select(const plat::text::Cp1252& sql, const std::vector<Value>& params = {}) override;
    void select(const plat::text::Cp1252& sql, const std::vector<Value>& params, RowSink& sink) override;
    std::int64_t execute(const plat::text::Cp1252& sql, const std::vector<Value>& params = {}) override;
    void executeProcedure(const plat::text::Cp1252& procedure,
                          const std::vector<std::pair<plat::text::Cp1252, Value>>& params) override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

private:
    // The open session; a statement on a closed connection opens it first, as a
    // dataset that opens on a closed connection does.
    FirebirdSession& session();
    // Runs fn on the session; a lost connection closes it (see above).
    template <class F> auto onSession(F&& fn);
    // The same for a statement, refused while a lost transaction is pending.
    template <class F> auto onStatement(F&& fn);
    std::unique_ptr<FirebirdSession> session_;
    std::optional<plat::text::Cp1252> lostTransaction_;   // the error that ended it
};

} // namespace plat::sql
