#include "platform/sql/FirebirdSession.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <firebird/Interface.h>

namespace plat::sql {

using namespace Firebird;

namespace {

// ---- the client library --------------------------------------------------------

struct Client {
    IMaster* master = nullptr;
    IUtil* util = nullptr;
    IProvider* provider = nullptr;
};

// The library stays loaded for the life of the process: Firebird's client keeps
// threads and plugins of its own that do not survive an unload.
Client& loadClient(const std::string& vendorLib)
{
    static std::mutex guard;
    static std::map<std::string, Client> loaded;
    std::lock_guard lock(guard);
    if (auto it = loaded.find(vendorLib); it != loaded.end())
        return it->second;

    void* handle = dlopen(vendorLib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw SqlError("Unable to load the database client library " + vendorLib +
                       (why ? std::string(": ") + why : std::string()));
    }
    using GetMaster = IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster)
        throw SqlError("The library " + vendorLib + " is not a Firebird client library "
                       "(fb_get_master_interface is missing)");
    Client c;
    c.master = getMaster();
    c.util = c.master->getUtilInterface();
    c.provider = c.master->getDispatcher();
    return loaded.emplace(vendorLib, c).first->second;
}

// A status of its own for each call, so that nothing of an earlier failure lingers.
class Status {
public:
    explicit Status(IMaster* master) : wrapper_(master->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    ThrowStatusWrapper* operator&() { return &wrapper_; }
    ThrowStatusWrapper* get() { return &wrapper_; }
private:
    ThrowStatusWrapper wrapper_;
};

[[noreturn]] void raise(IUtil* util, const FbException& e)
{
    char buf[4096];
    util->formatStatus(buf, sizeof buf, e.getStatus());
    buf[sizeof buf - 1] = '\0';
    throw SqlError(buf);
}

// Releases an interface object when the scope ends, whatever way it ends.
template <class T> struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* x) : p(x) {}
    Ref(Ref&& o) noexcept : p(o.take()) {}
    ~Ref()
    {
        if (!p)
            return;
        if constexpr (requires(T* t) { t->release(); })
            p->release();
        else
            p->dispose();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return p; }
    T* take() { T* x = p; p = nullptr; return x; }
};

// Bytes per character of the character sets whose texts may be multi-byte.
int bytesPerChar(unsigned charSet)
{
    switch (charSet) {
    case 3: return 3;                       // UNICODE_FSS
    case 4: case 69: return 4;              // UTF8, GB18030
    case 5: case 6: case 44: case 56: case 57: case 64: case 68: return 2;
    default: return 1;
    }
}

// Firebird counts days from 17 November 1858; QDate's Julian day of that date is 2400001.
constexpr std::int64_t kJulianOfFirebirdEpoch = 2400001;

std::string renderTime(IUtil* util, ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, frac = 0;
    util->decodeTime(t, &h, &m, &s, &frac);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", h, m, s);
    return buf;
}

std::string renderDate(IUtil* util, ISC_DATE d)
{
    unsigned y = 0, mo = 0, da = 0;
    util->decodeDate(d, &y, &mo, &da);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", y, mo, da);
    return buf;
}

} // namespace

// ---- the session ---------------------------------------------------------------

struct FirebirdSession::Impl {
    Client* client = nullptr;
    SessionOptions options;
    std::vector<unsigned char> tpb;
    IAttachment* attachment = nullptr;
    ITransaction* explicitTra = nullptr;
    ITransaction* retainedTra = nullptr;   // the statements' own transaction when commits retain

    IMaster* master() const { return client->master; }
    IUtil* util() const { return client->util; }

    void buildTpb()
    {
        tpb = {isc_tpb_version3, isc_tpb_write};
        switch (options.isolation) {
        case Isolation::RepeatableRead:
            tpb.push_back(isc_tpb_concurrency);
            break;
        case Isolation::DirtyRead:
        case Isolation::ReadCommitted:
            // Firebird has no dirty read; a reader that sees the last committed version
            // of a record instead of waiting for its writer is the closest.
            tpb.push_back(isc_tpb_read_committed);
            tpb.push_back(isc_tpb_rec_version);
            break;
        }
        tpb.push_back(options.waitOnLocks ? isc_tpb_wait : isc_tpb_nowait);
    }

    ITransaction* begin()
    {
        Status st(master());
        return attachment->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    }

    // Runs fn inside the explicit transaction when there is one, otherwise inside a
    // transaction of the statement's own that ends with it.
    template <class F> auto inTransaction(F&& fn)
    {
        if (!attachment)
            throw SqlError("The connection is closed");
        try {
            if (explicitTra)
                return fn(explicitTra);
            ITransaction* tra = nullptr;
            if (options.commitRetain) {
                if (!retainedTra)
                    retainedTra = begin();
                tra = retainedTra;
            } else {
                tra = begin();
            }
            try {
                auto result = fn(tra);
                Status st(master());
                if (options.commitRetain) {
                    tra->commitRetaining(&st);
                } else {
                    tra->commit(&st);   // releases the object
                }
                return result;
            } catch (...) {
                endAfterFailure(tra);
                throw;
            }
        } catch (const FbException& e) {
            raise(util(), e);
        }
    }

    void endAfterFailure(ITransaction* tra)
    {
        CheckStatusWrapper st(master()->getStatus());
        if (options.commitRetain) {
            tra->rollbackRetaining(&st);
            if (st.getState() & IStatus::STATE_ERRORS) {
                st.init();
                tra->release();
                retainedTra = nullptr;
            }
        } else {
            tra->rollback(&st);
            if (st.getState() & IStatus::STATE_ERRORS)
                tra->release();
        }
        st.dispose();
    }

    // The input message for the given values: each value decides its own wire type,
    // a null keeps the type that the server described.
    struct Input {
        Ref<IMessageMetadata> meta;
        std::vector<unsigned char> buffer;
    };

    Input bindInput(IStatement* stmt, const std::vector<Value>& params)
    {
        Status st(master());
        Ref<IMessageMetadata> described(stmt->getInputMetadata(&st));
        const unsigned n = described->getCount(&st);
        if (n != params.size())
            throw SqlError("The statement has " + std::to_string(n) + " parameters, " +
                           std::to_string(params.size()) + " given");
        Input in;
        if (n == 0)
            return in;
        Ref<IMetadataBuilder> builder(described->getBuilder(&st));
        for (unsigned i = 0; i < n; ++i) {
            const Value& v = params[i];
            if (v.null) {
                builder->setType(&st, i, described->getType(&st, i) | 1);
                continue;
            }
            switch (v.kind) {
            case Kind::Integer:
            case Kind::Decimal:
                builder->setType(&st, i, SQL_INT64 + 1);
                builder->setLength(&st, i, sizeof(ISC_INT64));
                builder->setScale(&st, i, v.kind == Kind::Decimal ? -v.scale : 0);
                break;
            case Kind::Date:
                builder->setType(&st, i, SQL_TYPE_DATE + 1);
                builder->setLength(&st, i, sizeof(ISC_DATE));
                break;
            case Kind::Text:
            case Kind::Other: {
                builder->setType(&st, i, SQL_VARYING + 1);
                builder->setLength(&st, i, static_cast<unsigned>(std::max<std::size_t>(v.text.size(), 1)));
                // Without a connection character set the bytes are declared as having
                // none, so the server stores them in a column's own set unchanged.
                if (options.charSet.empty())
                    builder->setCharSet(&st, i, 0);
                break;
            }
            }
        }
        in.meta.p = builder->getMetadata(&st);
        in.buffer.assign(in.meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < n; ++i) {
            const Value& v = params[i];
            unsigned char* data = in.buffer.data() + in.meta->getOffset(&st, i);
            auto* nullFlag = reinterpret_cast<short*>(in.buffer.data() + in.meta->getNullOffset(&st, i));
            *nullFlag = v.null ? -1 : 0;
            if (v.null)
                continue;
            switch (v.kind) {
            case Kind::Integer:
            case Kind::Decimal: {
                ISC_INT64 x = v.number;
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case Kind::Date: {
                ISC_DATE d = static_cast<ISC_DATE>(v.number - kJulianOfFirebirdEpoch);
                std::memcpy(data, &d, sizeof d);
                break;
            }
            case Kind::Text:
            case Kind::Other: {
                ISC_USHORT len = static_cast<ISC_USHORT>(v.text.size());
                std::memcpy(data, &len, sizeof len);
                std::memcpy(data + sizeof len, v.text.data(), v.text.size());
                break;
            }
            }
        }
        return in;
    }

    std::vector<Column> describe(IMessageMetadata* meta)
    {
        Status st(master());
        std::vector<Column> cols;
        const unsigned n = meta->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            Column c;
            const char* alias = meta->getAlias(&st, i);
            c.name = (alias && *alias) ? alias : meta->getField(&st, i);
            const unsigned type = meta->getType(&st, i) & ~1u;
            const int scale = meta->getScale(&st, i);
            switch (type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                c.kind = scale < 0 ? Kind::Decimal : Kind::Integer;
                c.scale = scale < 0 ? -scale : 0;
                break;
            case SQL_TEXT:
            case SQL_VARYING:
                c.kind = Kind::Text;
                c.length = static_cast<int>(meta->getLength(&st, i)) / bytesPerChar(meta->getCharSet(&st, i));
                break;
            case SQL_TYPE_DATE:
                c.kind = Kind::Date;
                break;
            default:
                c.kind = Kind::Other;
                break;
            }
            cols.push_back(std::move(c));
        }
        return cols;
    }

    std::string readBlob(ITransaction* tra, const ISC_QUAD& id)
    {
        Status st(master());
        ISC_QUAD quad = id;
        Ref<IBlob> blob(attachment->openBlob(&st, tra, &quad, 0, nullptr));
        std::string out;
        char chunk[8192];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            out.append(chunk, got);
        }
        blob->close(&st);
        blob.p = nullptr;   // close releases it
        return out;
    }

    std::vector<Value> readRow(ITransaction* tra, IMessageMetadata* meta,
                               const std::vector<Column>& cols, const unsigned char* buf)
    {
        Status st(master());
        std::vector<Value> row;
        row.reserve(cols.size());
        for (unsigned i = 0; i < cols.size(); ++i) {
            Value v = Value::nullOf(cols[i].kind);
            v.scale = cols[i].scale;
            const auto isNull = *reinterpret_cast<const short*>(buf + meta->getNullOffset(&st, i));
            if (isNull) {
                row.push_back(std::move(v));
                continue;
            }
            v.null = false;
            const unsigned char* data = buf + meta->getOffset(&st, i);
            const unsigned type = meta->getType(&st, i) & ~1u;
            switch (type) {
            case SQL_SHORT: { ISC_SHORT x; std::memcpy(&x, data, sizeof x); v.number = x; break; }
            case SQL_LONG: { ISC_LONG x; std::memcpy(&x, data, sizeof x); v.number = x; break; }
            case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, data, sizeof x); v.number = x; break; }
            case SQL_TEXT:
                v.text.assign(reinterpret_cast<const char*>(data), meta->getLength(&st, i));
                break;
            case SQL_VARYING: {
                ISC_USHORT len; std::memcpy(&len, data, sizeof len);
                v.text.assign(reinterpret_cast<const char*>(data + sizeof len), len);
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE d; std::memcpy(&d, data, sizeof d);
                v.number = static_cast<std::int64_t>(d) + kJulianOfFirebirdEpoch;
                break;
            }
            case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, data, sizeof t); v.text = renderTime(util(), t); break; }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts; std::memcpy(&ts, data, sizeof ts);
                v.text = renderDate(util(), ts.timestamp_date) + " " + renderTime(util(), ts.timestamp_time);
                break;
            }
            case SQL_FLOAT: { float x; std::memcpy(&x, data, sizeof x); char b[64]; std::snprintf(b, sizeof b, "%.7g", x); v.text = b; break; }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: { double x; std::memcpy(&x, data, sizeof x); char b[64]; std::snprintf(b, sizeof b, "%.15g", x); v.text = b; break; }
            case SQL_BOOLEAN: v.text = *data ? "True" : "False"; break;
            case SQL_BLOB: { ISC_QUAD q; std::memcpy(&q, data, sizeof q); v.text = readBlob(tra, q); break; }
            default: break;
            }
            row.push_back(std::move(v));
        }
        return row;
    }

    IStatement* prepare(ITransaction* tra, const std::string& sql)
    {
        Status st(master());
        return attachment->prepare(&st, tra, static_cast<unsigned>(sql.size()), sql.c_str(),
                                   static_cast<unsigned>(options.dialect),
                                   IStatement::PREPARE_PREFETCH_METADATA);
    }

    ResultSet select(const std::string& sql, const std::vector<Value>& params)
    {
        return inTransaction([&](ITransaction* tra) {
            Status st(master());
            Ref<IStatement> stmt(prepare(tra, sql));
            Input in = bindInput(stmt.p, params);
            Ref<IMessageMetadata> out(stmt->getOutputMetadata(&st));
            ResultSet result;
            result.columns = describe(out.p);
            if (result.columns.empty()) {   // not a query: run it, there is nothing to read
                stmt->execute(&st, tra, in.meta.p, in.buffer.data(), nullptr, nullptr);
                return result;
            }
            std::vector<unsigned char> buf(out->getMessageLength(&st));
            Ref<IResultSet> cursor(stmt->openCursor(&st, tra, in.meta.p, in.buffer.data(), out.p, 0));
            while (cursor->fetchNext(&st, buf.data()) == IStatus::RESULT_OK)
                result.rows.push_back(readRow(tra, out.p, result.columns, buf.data()));
            cursor->close(&st);
            cursor.p = nullptr;   // close releases it
            return result;
        });
    }

    std::int64_t execute(const std::string& sql, const std::vector<Value>& params)
    {
        return inTransaction([&](ITransaction* tra) {
            Status st(master());
            Ref<IStatement> stmt(prepare(tra, sql));
            Input in = bindInput(stmt.p, params);
            Ref<IMessageMetadata> out(stmt->getOutputMetadata(&st));
            std::vector<unsigned char> buf(out->getMessageLength(&st));
            const bool hasOutput = out->getCount(&st) > 0;
            stmt->execute(&st, tra, in.meta.p, in.buffer.data(),
                          hasOutput ? out.p : nullptr, hasOutput ? buf.data() : nullptr);
            return static_cast<std::int64_t>(stmt->getAffectedRecords(&st));
        });
    }
};

FirebirdSession::FirebirdSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FirebirdSession::~FirebirdSession()
{
    try {
        close();
    } catch (...) {
        // Nothing to do on the way out: the attachment is gone either way.
    }
}

std::unique_ptr<FirebirdSession> FirebirdSession::open(const SessionOptions& options)
{
    auto impl = std::make_unique<Impl>();
    impl->client = &loadClient(options.vendorLib);
    impl->options = options;
    impl->buildTpb();
    IUtil* util = impl->util();
    try {
        Status st(impl->master());
        Ref<IXpbBuilder> dpb(util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        if (!options.userName.empty())
            dpb->insertString(&st, isc_dpb_user_name, options.userName.c_str());
        if (!options.password.empty())
            dpb->insertString(&st, isc_dpb_password, options.password.c_str());
        if (!options.roleName.empty())
            dpb->insertString(&st, isc_dpb_sql_role_name, options.roleName.c_str());
        if (!options.charSet.empty())
            dpb->insertString(&st, isc_dpb_lc_ctype, options.charSet.c_str());
        dpb->insertInt(&st, isc_dpb_sql_dialect, options.dialect);
        impl->attachment = impl->client->provider->attachDatabase(
            &st, options.database.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // The DPB holds the password: wipe it before the builder goes back.
        dpb->clear(&st);
    } catch (const FbException& e) {
        raise(util, e);
    }
    return std::unique_ptr<FirebirdSession>(new FirebirdSession(std::move(impl)));
}

void FirebirdSession::close()
{
    Impl& d = *impl_;
    if (!d.attachment)
        return;
    CheckStatusWrapper st(d.master()->getStatus());
    for (ITransaction** tra : {&d.explicitTra, &d.retainedTra}) {
        if (!*tra)
            continue;
        (*tra)->rollback(&st);
        if (st.getState() & IStatus::STATE_ERRORS) {
            st.init();
            (*tra)->release();
        }
        *tra = nullptr;
    }
    d.attachment->detach(&st);
    const bool failed = (st.getState() & IStatus::STATE_ERRORS) != 0;
    std::string text;
    if (failed) {
        char buf[4096];
        d.util()->formatStatus(buf, sizeof buf, &st);
        buf[sizeof buf - 1] = '\0';
        text = buf;
        d.attachment->release();
    }
    d.attachment = nullptr;
    st.dispose();
    // A connection that the server or the network already dropped has nothing left
    // to close; any other refusal is reported.
    if (failed && text.find("shutdown") == std::string::npos &&
        text.find("network") == std::string::npos && text.find("connection") == std::string::npos)
        throw SqlError(text);
}

ResultSet FirebirdSession::select(const std::string& sql, const std::vector<Value>& params)
{
    return impl_->select(sql, params);
}

std::int64_t FirebirdSession::execute(const std::string& sql, const std::vector<Value>& params)
{
    return impl_->execute(sql, params);
}

namespace {

std::string upperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string quoteIdentifier(const std::string& name)
{
    std::string q = "\"";
    for (char c : name) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + "\"";
}

} // namespace

void FirebirdSession::executeProcedure(const std::string& procedure,
                                       const std::vector<std::pair<std::string, Value>>& params)
{
    // The stored name of the procedure (names are matched without regard to case).
    const ResultSet found = impl_->select(
        "select trim(rdb$procedure_name) from rdb$procedures "
        "where upper(trim(rdb$procedure_name)) = ? and rdb$package_name is null",
        {Value::ofText(upperAscii(procedure))});
    if (found.rows.empty()) {
        // Let the server say it in its own words.
        impl_->execute("execute procedure " + procedure, {});
        throw SqlError("Procedure unknown\n-" + procedure);
    }
    const std::string stored = found.rows[0][0].text;
    const ResultSet declared = impl_->select(
        "select trim(rdb$parameter_name) from rdb$procedure_parameters "
        "where rdb$procedure_name = ? and rdb$parameter_type = 0 and rdb$package_name is null "
        "order by rdb$parameter_number",
        {Value::ofText(stored)});

    std::vector<Value> values(declared.rows.size());
    std::size_t used = 0;   // declared inputs up to the last one given; later ones keep their defaults
    for (const auto& [name, value] : params) {
        std::size_t i = 0;
        while (i < declared.rows.size() && upperAscii(declared.rows[i][0].text) != upperAscii(name))
            ++i;
        if (i == declared.rows.size())
            throw SqlError("Parameter '" + name + "' not found");
        values[i] = value;
        used = std::max(used, i + 1);
    }
    values.resize(used);
    std::string sql = "execute procedure " + quoteIdentifier(stored);
    if (used > 0) {
        sql += "(";
        for (std::size_t i = 0; i < used; ++i)
            sql += i ? ", ?" : "?";
        sql += ")";
    }
    impl_->execute(sql, values);
}

void FirebirdSession::startTransaction()
{
    if (impl_->explicitTra)
        throw SqlError("A transaction is already active");
    try {
        impl_->explicitTra = impl_->begin();
    } catch (const FbException& e) {
        raise(impl_->util(), e);
    }
}

void FirebirdSession::commit()
{
    if (!impl_->explicitTra)
        throw SqlError("No transaction is active");
    try {
        Status st(impl_->master());
        impl_->explicitTra->commit(&st);
        impl_->explicitTra = nullptr;
    } catch (const FbException& e) {
        raise(impl_->util(), e);   // still active: the caller may roll it back
    }
}

void FirebirdSession::rollback()
{
    if (!impl_->explicitTra)
        throw SqlError("No transaction is active");
    ITransaction* tra = impl_->explicitTra;
    impl_->explicitTra = nullptr;
    try {
        Status st(impl_->master());
        tra->rollback(&st);
    } catch (const FbException& e) {
        tra->release();
        raise(impl_->util(), e);
    }
}

bool FirebirdSession::inTransaction() const { return impl_->explicitTra != nullptr; }

} // namespace plat::sql
