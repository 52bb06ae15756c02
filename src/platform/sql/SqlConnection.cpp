#include "platform/sql/SqlConnection.h"

#include <utility>

#include "platform/sql/FirebirdSession.h"
#include "platform/text/AsciiCase.h"

namespace plat::sql {

using plat::text::Cp1252;

namespace {

// The path as the client receives it: without blanks and control characters at its ends.
Cp1252 trimControls(const Cp1252& text)
{
    const std::string_view s = text.view();
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return Cp1252::fromBytes(s.substr(b, e - b));
}

bool isTrue(const Cp1252& v) { return plat::text::sameTextAscii(v.view(), "True"); }

SessionOptions sessionOptionsFor(const SqlConnection& c)
{
    const auto& p = c.params;
    SessionOptions o;
    o.vendorLib = c.vendorLib;
    o.database = c.database();
    o.userName = p.value("User_Name");
    o.password = p.value("Password");
    o.roleName = p.value("RoleName");
    o.charSet = p.value("ServerCharSet");
    const Cp1252 dialect = p.value("SQLDialect");
    o.dialect = 3;
    if (dialect == "1" || dialect == "2")
        o.dialect = dialect[0] - '0';
    const Cp1252 iso = p.value(c.driverName + " TransIsolation");
    o.isolation = plat::text::sameTextAscii(iso.view(), "RepeatableRead") ? Isolation::RepeatableRead
                : plat::text::sameTextAscii(iso.view(), "DirtyRead")      ? Isolation::DirtyRead
                                                  : Isolation::ReadCommitted;
    o.waitOnLocks = isTrue(p.value("WaitOnLocks"));
    o.commitRetain = isTrue(p.value("CommitRetain"));
    o.observer = c.observer;
    return o;
}

} // namespace

SqlConnection::SqlConnection(Cp1252 name) : connectionName(std::move(name)) {}

SqlConnection::~SqlConnection() = default;

bool SqlConnection::connected() const { return session_ != nullptr; }

Cp1252 SqlConnection::database() const { return trimControls(params.value("Database")); }

void SqlConnection::setConnected(bool value)
{
    if (!value)
        lostTransaction_.reset();   // closing ends the transaction, lost or not
    if (value == connected())
        return;
    if (!value) {
        auto session = std::move(session_);
        session->close();
        return;
    }
    struct Busy {
        const std::function<void(bool)>& f;
        explicit Busy(const std::function<void(bool)>& fn) : f(fn) { if (f) f(true); }
        ~Busy() { if (f) f(false); }
    } busy(onBusy);
    session_ = FirebirdSession::open(sessionOptionsFor(*this));
}

FirebirdSession& SqlConnection::session()
{
    if (!session_)
        setConnected(true);
    return *session_;
}

template <class F> auto SqlConnection::onSession(F&& fn)
{
    FirebirdSession& s = session();
    const bool hadTransaction = s.inTransaction();
    try {
        return fn(s);
    } catch (const SqlError& e) {
        if (e.connectionLost()) {
            // The session has already let go of the attachment.
            session_.reset();
            if (hadTransaction)
                lostTransaction_ = e.text();
        }
        throw;
    }
}

// A statement never runs outside an explicit transaction that the connection lost: until
// rollback() ends it, each one raises the loss again.
template <class F> auto SqlConnection::onStatement(F&& fn)
{
    if (lostTransaction_)
        throw SqlError(*lostTransaction_, true);
    return onSession(std::forward<F>(fn));
}

ResultSet SqlConnection::select(const Cp1252& sql, const std::vector<Value>& params)
{
    return onStatement([&](FirebirdSession& s) { return s.select(sql, params); });
}

void SqlConnection::select(const Cp1252& sql, const std::vector<Value>& params, RowSink& sink)
{
    onStatement([&](FirebirdSession& s) { s.select(sql, params, sink); });
}

std::int64_t SqlConnection::execute(const Cp1252& sql, const std::vector<Value>& params)
{
    return onStatement([&](FirebirdSession& s) { return s.execute(sql, params); });
}

void SqlConnection::executeProcedure(const Cp1252& procedure,
                                     const std::vector<std::pair<Cp1252, Value>>& params)
{
    onStatement([&](FirebirdSession& s) { s.executeProcedure(procedure, params); });
}

void SqlConnection::startTransaction()
{
    if (lostTransaction_)
        throw SqlError("A transaction is already active");
    onSession([](FirebirdSession& s) { s.startTransaction(); });
}

void SqlConnection::commit()
{
    if (lostTransaction_)
        throw SqlError(*lostTransaction_, true);
    if (!session_)
        throw SqlError("No transaction is active");
    onSession([](FirebirdSession& s) { s.commit(); });
}

void SqlConnection::rollback()
{
    if (lostTransaction_) {
        // The server undid it when the attachment went.
        lostTransaction_.reset();
        return;
    }
    if (!session_)
        throw SqlError("No transaction is active");
    // Rolling back is what ends the transaction: a connection lost meanwhile leaves
    // nothing pending.
    try {
        session_->rollback();
    } catch (const SqlError& e) {
        if (e.connectionLost())
            session_.reset();
        throw;
    }
}

bool SqlConnection::inTransaction() const
{
    return lostTransaction_.has_value() || (session_ && session_->inTransaction());
}

} // namespace plat::sql
