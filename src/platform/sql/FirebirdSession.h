#pragma once
// One attachment to a Firebird database through the client library's own interface.
// Private to the SQL layer: SqlConnection turns its parameter list into SessionOptions
// and hands every statement to the session.
#include <filesystem>
#include <memory>

#include "platform/sql/SqlSession.h"

namespace plat::sql {

enum class Isolation { ReadCommitted, RepeatableRead, DirtyRead };

// The texts are Windows-1252, as the connection's parameters hold them.
struct SessionOptions {
    std::filesystem::path vendorLib;   // the client library, loaded on the first open
    plat::text::Cp1252 database;       // "path", "host:path" or "host/port:path"
    plat::text::Cp1252 userName;
    plat::text::Cp1252 password;
    plat::text::Cp1252 roleName;       // empty: none
    plat::text::Cp1252 charSet;        // empty: no connection character set (bytes pass unchanged)
    int dialect = 3;
    Isolation isolation = Isolation::ReadCommitted;
    bool waitOnLocks = true;
    bool commitRetain = false;
    SessionObserver* observer = nullptr;   // null: nobody watches

    ~SessionOptions();   // wipes the password
    SessionOptions() = default;
    SessionOptions(const SessionOptions&) = default;
    SessionOptions& operator=(const SessionOptions&) = default;
};

class FirebirdSession final : public SqlSession {
public:
    // Attaches; raises SqlError with the client's or the server's message. The path,
    // user name, password and role name are Windows-1252 texts.
    static std::unique_ptr<FirebirdSession> open(const SessionOptions& options);

    ~FirebirdSession();   // detaches; a lost attachment is dropped without complaint
    FirebirdSession(const FirebirdSession&) = delete;
    FirebirdSession& operator=(const FirebirdSession&) = delete;

    ResultSet select(const plat::text::Cp1252& sql, const std::vector<Value>& params) override;
    void select(const plat::text::Cp1252& sql, const std::vector<Value>& params, RowSink& sink) override;
    std::int64_t execute(const plat::text::Cp1252& sql, const std::vector<Value>& params) override;
    void executeProcedure(const plat::text::Cp1252& procedure,
                          const std::vector<std::pair<plat::text::Cp1252, Value>>& params) override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    // Detaches, rolling back an explicit transaction still open. Raises when the
    // server refuses; the session is unusable afterwards either way.
    void close();

    struct Impl;
private:
    explicit FirebirdSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace plat::sql
