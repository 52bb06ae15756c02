#include "platform/sql/FirebirdSession.h"

#include <dlfcn.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <map>
#include <mutex>

#include <firebird/Interface.h>

#include <QStringDecoder>

#include "platform/text/AsciiCase.h"
#include <QString>

namespace plat::sql {

using namespace Firebird;
using plat::text::Cp1252;

namespace {

// ---- the client library --------------------------------------------------------

struct Client {
    IMaster* master = nullptr;
    IUtil* util = nullptr;
    IProvider* provider = nullptr;
};

// The client library converts file names between UTF-8 and the code set of the
// process's LC_CTYPE, which it reads once. A process left in the "C" locale has ASCII
// there, and no accented folder or company code could be opened: it takes UTF-8, the
// code set of file names on this system, instead. A locale that names another code set
// was chosen by someone and stays.
void preferUtf8FileNames()
{
    const char* codeSet = nl_langinfo(CODESET);
    if (codeSet && std::strcmp(codeSet, "ANSI_X3.4-1968") == 0)   // glibc's name for ASCII
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The library stays loaded for the life of the process: Firebird's client keeps
// threads and plugins of its own that do not survive an unload.
// Text of the system (a file name, the loader's message) in an error of the tool.
Cp1252 localText(const std::string& text) { return Cp1252::fromQString(QString::fromLocal8Bit(text)); }

Client& loadClient(const std::filesystem::path& vendorLib)
{
    static std::mutex guard;
    static std::map<std::filesystem::path, Client> loaded;
    std::lock_guard lock(guard);
    if (auto it = loaded.find(vendorLib); it != loaded.end())
        return it->second;
    preferUtf8FileNames();

    void* handle = dlopen(vendorLib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw SqlError("Unable to load the database client library " + localText(vendorLib.native()) +
                       (why ? ": " + localText(why) : Cp1252()));
    }
    using GetMaster = IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster)
        throw SqlError("The library " + localText(vendorLib.native()) +
                       " is not a Firebird client library (fb_get_master_interface is missing)");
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

// The server's words as the tool's error text. Its own messages are ASCII; what they
// quote of ours (a path, a user name) went out as UTF-8 and comes back so. A text that
// is not UTF-8 stays as it is.
Cp1252 statusText(IUtil* util, IStatus* status)
{
    char buf[4096];
    util->formatStatus(buf, sizeof buf, status);
    buf[sizeof buf - 1] = '\0';
    const QByteArrayView bytes(buf, qsizetype(std::strlen(buf)));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? Cp1252::fromBytes(std::string_view(buf)) : Cp1252::fromQString(text);
}

// The client's codes for a connection that is gone: the network failed, or the server
// went down or shut the database or this attachment down. Only the codes count: the
// texts are the client's own and may come translated.
bool isConnectionLoss(IStatus* status)
{
    static constexpr ISC_STATUS kLost[] = {isc_network_error,      isc_net_read_err, isc_net_write_err,
                                           isc_lost_db_connection, isc_conn_lost,    isc_att_shutdown,
                                           isc_shutdown};
    const intptr_t* v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t tag = *v++;
        const intptr_t arg = *v++;
        if (tag == isc_arg_gds && std::find(std::begin(kLost), std::end(kLost), arg) != std::end(kLost))
            return true;
        if (tag == isc_arg_cstring)
            ++v;   // after its length comes the text
    }
    return false;
}

// Overwrites memory that held a secret; the volatile writes cannot be left out as dead.
void wipe(void* p, std::size_t n)
{
    auto* b = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = 0;
}

// Windows-1252 to UTF-8, written straight into `out`, so that a converted password leaves
// no copy of its own behind. The five bytes that the code page leaves undefined map to
// the control characters of the same number, as the screen's codec maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t cp1252CodePoint(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : c; }

std::size_t utf8Length(std::string_view cp1252)
{
    std::size_t n = 0;
    for (unsigned char c : cp1252) {
        const char16_t u = cp1252CodePoint(c);
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    return n;
}

template <class Out> void appendUtf8(Out& out, std::string_view cp1252)
{
    for (unsigned char c : cp1252) {
        const char16_t u = cp1252CodePoint(c);
        if (u < 0x80) {
            out.push_back(static_cast<typename Out::value_type>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<typename Out::value_type>(0xC0 | (u >> 6)));
            out.push_back(static_cast<typename Out::value_type>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<typename Out::value_type>(0xE0 | (u >> 12)));
            out.push_back(static_cast<typename Out::value_type>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<typename Out::value_type>(0x80 | (u & 0x3F)));
        }
    }
}

// The attachment parameters (DPB) in a buffer of our own, with room for the most that
// they can hold, so that it never moves and the password in it is wiped however the
// attach ends.
class AttachParameters {
public:
    explicit AttachParameters(SessionObserver* observer) : observer_(observer)
    {
        bytes_.reserve(kCapacity);
        bytes_.push_back(isc_dpb_version1);
    }
    ~AttachParameters()
    {
        wipe(bytes_.data(), bytes_.size());
        if (observer_)
            observer_->attachParametersReleased(bytes_.data(), bytes_.size());
    }
    AttachParameters(const AttachParameters&) = delete;
    AttachParameters& operator=(const AttachParameters&) = delete;

    void addFlag(unsigned char tag)
    {
        bytes_.push_back(tag);
        bytes_.push_back(0);
    }
    void addInt(unsigned char tag, int value)
    {
        bytes_.push_back(tag);
        bytes_.push_back(4);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<unsigned char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
    }
    // A text of the tool (Windows-1252) goes as UTF-8, which isc_dpb_utf8_filename
    // declares for every text of the block.
    void addText(unsigned char tag, const Cp1252& text, const char* what)
    {
        const std::size_t n = utf8Length(text.view());
        if (n > 255)
            throw SqlError("The " + Cp1252(what) + " is longer than the 255 bytes that the "
                           "database client takes");
        bytes_.push_back(tag);
        bytes_.push_back(static_cast<unsigned char>(n));
        appendUtf8(bytes_, text.view());
    }
    const unsigned char* data() const { return bytes_.data(); }
    unsigned size() const { return static_cast<unsigned>(bytes_.size()); }

private:
    // The version byte, four texts of up to 255 bytes, the dialect and the flag.
    static constexpr std::size_t kCapacity = 1 + 4 * (2 + 255) + 6 + 2;
    SessionObserver* observer_;
    std::vector<unsigned char> bytes_;
};

// Releases an interface object when the scope ends, whatever way it ends.
template <class T> struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* x) : p(x) {}
    Ref(Ref&& o) noexcept : p(o.take()) {}
    Ref& operator=(Ref&& o) noexcept
    {
        if (this != &o) {
            drop();
            p = o.take();
        }
        return *this;
    }
    ~Ref() { drop(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    // For a call that gives the object back itself (a commit, a rollback, a close).
    T* take() { T* x = p; p = nullptr; return x; }

private:
    void drop()
    {
        if (!p)
            return;
        if constexpr (requires(T* t) { t->release(); })
            p->release();
        else
            p->dispose();
        p = nullptr;
    }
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

Cp1252 renderTime(IUtil* util, ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, frac = 0;
    util->decodeTime(t, &h, &m, &s, &frac);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", h, m, s);
    return buf;
}

Cp1252 renderDate(IUtil* util, ISC_DATE d)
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
    Ref<ITransaction> explicitTra;
    Ref<ITransaction> retainedTra;   // the statements' own transaction when commits retain
    // The statements run inside the explicit transaction, by their text: a save sends the
    // same few statements for every row, and each is prepared once. They go when the
    // transaction ends, so that nothing prepared outlives what the save saw of the tables.
    std::map<Cp1252, Ref<IStatement>> prepared;

    IMaster* master() const { return client->master; }
    IUtil* util() const { return client->util; }

    // Raises the failure as the tool's error. When it says that the connection is gone,
    // what the attachment held is given back first: the session is closed, and the
    // connection opens a new one for the next access.
    [[noreturn]] void fail(const FbException& e)
    {
        const bool lost = isConnectionLoss(e.getStatus());
        Cp1252 text = statusText(util(), e.getStatus());
        if (lost) {
            CheckStatusWrapper st(master()->getStatus());
            release(st);
            st.dispose();
        }
        throw SqlError(text, lost);
    }

    // Rolls back the transactions still open and detaches. Every object is given back
    // whatever fails (on a lost connection everything fails); the failure of the detach,
    // if any, is left in st.
    void release(CheckStatusWrapper& st)
    {
        prepared.clear();
        for (Ref<ITransaction>* tra : {&explicitTra, &retainedTra}) {
            if (!*tra)
                continue;
            st.init();
            (*tra)->rollback(&st);
            if (!(st.getState() & IStatus::STATE_ERRORS))
                tra->take();   // the rollback gave it back
            *tra = {};
        }
        if (!attachment)
            return;
        st.init();
        attachment->detach(&st);
        if (st.getState() & IStatus::STATE_ERRORS)
            attachment->release();
        attachment = nullptr;
    }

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
                return fn(explicitTra.p, true);
            Ref<ITransaction> own;
            if (options.commitRetain) {
                if (!retainedTra)
                    retainedTra = Ref<ITransaction>(begin());
            } else {
                own = Ref<ITransaction>(begin());
            }
            ITransaction* tra = options.commitRetain ? retainedTra.p : own.p;
            try {
                auto result = fn(tra, false);
                Status st(master());
                if (options.commitRetain) {
                    tra->commitRetaining(&st);
                } else {
                    tra->commit(&st);
                    own.take();   // the commit gave it back
                }
                return result;
            } catch (...) {
                endAfterFailure(own);
                throw;
            }
        } catch (const FbException& e) {
            fail(e);
        }
    }

    void endAfterFailure(Ref<ITransaction>& own)
    {
        CheckStatusWrapper st(master()->getStatus());
        if (options.commitRetain) {
            retainedTra->rollbackRetaining(&st);
            if (st.getState() & IStatus::STATE_ERRORS)
                retainedTra = {};
        } else {
            own->rollback(&st);
            if (!(st.getState() & IStatus::STATE_ERRORS))
                own.take();   // the rollback gave it back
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
            throw SqlError("The statement has " + Cp1252::number(n) + " parameters, " +
                           Cp1252::number(std::int64_t(params.size())) + " given");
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
                std::memcpy(data + sizeof len, v.text.c_str(), v.text.size());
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

    Cp1252 readBlob(ITransaction* tra, const ISC_QUAD& id)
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
        return Cp1252::fromBytes(std::move(out));
    }

    // Where each column of the output message lies, read once per statement: a row is
    // then read without a call into the client library for each of its values.
    struct Cell {
        unsigned offset = 0, nullOffset = 0, type = 0, length = 0;
    };

    std::vector<Cell> layout(IMessageMetadata* meta)
    {
        Status st(master());
        std::vector<Cell> cells(meta->getCount(&st));
        for (unsigned i = 0; i < cells.size(); ++i) {
            cells[i].offset = meta->getOffset(&st, i);
            cells[i].nullOffset = meta->getNullOffset(&st, i);
            cells[i].type = meta->getType(&st, i) & ~1u;
            cells[i].length = meta->getLength(&st, i);
        }
        return cells;
    }

    // The row in the output buffer, read in place.
    class Fetched final : public FetchedRow {
    public:
        Fetched(Impl& session, ITransaction* tra, const std::vector<Column>& cols, const std::vector<Cell>& cells,
                const unsigned char* buf)
            : session_(session), tra_(tra), cols_(cols), cells_(cells), buf_(buf) {}

        bool isNull(std::size_t i) const override
        {
            short flag;
            std::memcpy(&flag, buf_ + cells_[i].nullOffset, sizeof flag);
            return flag != 0;
        }

        std::int64_t number(std::size_t i) const override
        {
            const unsigned char* data = buf_ + cells_[i].offset;
            switch (cells_[i].type) {
            case SQL_SHORT: { ISC_SHORT x; std::memcpy(&x, data, sizeof x); return x; }
            case SQL_LONG: { ISC_LONG x; std::memcpy(&x, data, sizeof x); return x; }
            case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, data, sizeof x); return x; }
            case SQL_TYPE_DATE: {
                ISC_DATE d; std::memcpy(&d, data, sizeof d);
                return static_cast<std::int64_t>(d) + kJulianOfFirebirdEpoch;
            }
            default: return 0;
            }
        }

        std::string_view text(std::size_t i) const override
        {
            const auto* data = reinterpret_cast<const char*>(buf_ + cells_[i].offset);
            switch (cells_[i].type) {
            case SQL_TEXT: return {data, cells_[i].length};
            case SQL_VARYING: {
                ISC_USHORT len; std::memcpy(&len, data, sizeof len);
                return {data + sizeof len, len};
            }
            default: return {};
            }
        }

        Value value(std::size_t i) const override
        {
            Value v = Value::nullOf(cols_[i].kind);
            v.scale = cols_[i].scale;
            if (isNull(i))
                return v;
            v.null = false;
            const unsigned char* data = buf_ + cells_[i].offset;
            IUtil* util = session_.util();
            switch (cells_[i].type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
            case SQL_TYPE_DATE: v.number = number(i); break;
            case SQL_TEXT:
            case SQL_VARYING: v.text = Cp1252::fromBytes(text(i)); break;
            case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, data, sizeof t); v.text = renderTime(util, t); break; }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts; std::memcpy(&ts, data, sizeof ts);
                v.text = renderDate(util, ts.timestamp_date) + " " + renderTime(util, ts.timestamp_time);
                break;
            }
            case SQL_FLOAT: { float x; std::memcpy(&x, data, sizeof x); char b[64]; std::snprintf(b, sizeof b, "%.7g", x); v.text = b; break; }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: { double x; std::memcpy(&x, data, sizeof x); char b[64]; std::snprintf(b, sizeof b, "%.15g", x); v.text = b; break; }
            case SQL_BOOLEAN: v.text = *data ? "True" : "False"; break;
            case SQL_BLOB: { ISC_QUAD q; std::memcpy(&q, data, sizeof q); v.text = session_.readBlob(tra_, q); break; }
            default: break;
            }
            return v;
        }

    private:
        Impl& session_;
        ITransaction* tra_;
        const std::vector<Column>& cols_;
        const std::vector<Cell>& cells_;
        const unsigned char* buf_;
    };

    IStatement* prepare(ITransaction* tra, const Cp1252& sql)
    {
        Status st(master());
        if (options.observer)
            options.observer->statementPrepared(sql);
        return attachment->prepare(&st, tra, static_cast<unsigned>(sql.size()), sql.c_str(),
                                   static_cast<unsigned>(options.dialect),
                                   IStatement::PREPARE_PREFETCH_METADATA);
    }

    void select(const Cp1252& sql, const std::vector<Value>& params, RowSink& sink)
    {
        inTransaction([&](ITransaction* tra, bool) {
            Status st(master());
            Ref<IStatement> stmt(prepare(tra, sql));
            Input in = bindInput(stmt.p, params);
            Ref<IMessageMetadata> out(stmt->getOutputMetadata(&st));
            const std::vector<Column> columns = describe(out.p);
            sink.columns(columns);
            if (columns.empty()) {   // not a query: run it, there is nothing to read
                stmt->execute(&st, tra, in.meta.p, in.buffer.data(), nullptr, nullptr);
                return 0;
            }
            const std::vector<Cell> cells = layout(out.p);
            std::vector<unsigned char> buf(out->getMessageLength(&st));
            const Fetched row(*this, tra, columns, cells, buf.data());
            Ref<IResultSet> cursor(stmt->openCursor(&st, tra, in.meta.p, in.buffer.data(), out.p, 0));
            while (cursor->fetchNext(&st, buf.data()) == IStatus::RESULT_OK)
                sink.row(row);
            cursor->close(&st);
            cursor.p = nullptr;   // close releases it
            return 0;
        });
    }

    std::int64_t execute(const Cp1252& sql, const std::vector<Value>& params)
    {
        return inTransaction([&](ITransaction* tra, bool isExplicit) {
            Status st(master());
            Ref<IStatement> own;
            IStatement* stmt = nullptr;
            if (isExplicit) {
                Ref<IStatement>& kept = prepared[sql];
                if (!kept)
                    kept = Ref<IStatement>(prepare(tra, sql));
                stmt = kept.p;
            } else {
                own = Ref<IStatement>(prepare(tra, sql));
                stmt = own.p;
            }
            Input in = bindInput(stmt, params);
            Ref<IMessageMetadata> out(stmt->getOutputMetadata(&st));
            std::vector<unsigned char> buf(out->getMessageLength(&st));
            const bool hasOutput = out->getCount(&st) > 0;
            stmt->execute(&st, tra, in.meta.p, in.buffer.data(),
                          hasOutput ? out.p : nullptr, hasOutput ? buf.data() : nullptr);
            return static_cast<std::int64_t>(stmt->getAffectedRecords(&st));
        });
    }
};

SessionOptions::~SessionOptions() { password.wipe(); }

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
    // The session needs the password only to attach.
    impl->options.password.wipe();
    impl->buildTpb();
    IUtil* util = impl->util();
    // The path and every text of the parameters go as UTF-8, declared so by
    // isc_dpb_utf8_filename; without it the client takes them in the system's code page,
    // and an accented folder or company code fails with "Cannot transliterate".
    std::string path;
    appendUtf8(path, options.database.view());
    AttachParameters dpb(options.observer);
    dpb.addFlag(isc_dpb_utf8_filename);
    if (!options.userName.empty())
        dpb.addText(isc_dpb_user_name, options.userName, "user name");
    if (!options.password.empty())
        dpb.addText(isc_dpb_password, options.password, "password");
    if (!options.roleName.empty())
        dpb.addText(isc_dpb_sql_role_name, options.roleName, "role name");
    if (!options.charSet.empty())
        dpb.addText(isc_dpb_lc_ctype, options.charSet, "character set");
    dpb.addInt(isc_dpb_sql_dialect, options.dialect);
    try {
        Status st(impl->master());
        impl->attachment = impl->client->provider->attachDatabase(&st, path.c_str(), dpb.size(), dpb.data());
    } catch (const FbException& e) {
        throw SqlError(statusText(util, e.getStatus()));
    }
    return std::unique_ptr<FirebirdSession>(new FirebirdSession(std::move(impl)));
}

void FirebirdSession::close()
{
    Impl& d = *impl_;
    if (!d.attachment)
        return;
    CheckStatusWrapper st(d.master()->getStatus());
    d.release(st);
    // A connection that the server or the network already dropped has nothing left to
    // close; any other refusal is reported.
    const bool failed = (st.getState() & IStatus::STATE_ERRORS) && !isConnectionLoss(&st);
    const Cp1252 text = failed ? statusText(d.util(), &st) : Cp1252();
    st.dispose();
    if (failed)
        throw SqlError(text);
}

ResultSet FirebirdSession::select(const Cp1252& sql, const std::vector<Value>& params)
{
    struct Collect final : RowSink {
        ResultSet result;
        void columns(const std::vector<Column>& c) override { result.columns = c; }
        void row(const FetchedRow& r) override
        {
            std::vector<Value> values;
            values.reserve(result.columns.size());
            for (std::size_t i = 0; i < result.columns.size(); ++i)
                values.push_back(r.value(i));
            result.rows.push_back(std::move(values));
        }
    } collect;
    impl_->select(sql, params, collect);
    return std::move(collect.result);
}

void FirebirdSession::select(const Cp1252& sql, const std::vector<Value>& params, RowSink& sink)
{
    impl_->select(sql, params, sink);
}

std::int64_t FirebirdSession::execute(const Cp1252& sql, const std::vector<Value>& params)
{
    return impl_->execute(sql, params);
}

namespace {

Cp1252 quoteIdentifier(const Cp1252& name)
{
    Cp1252 q = "\"";
    for (char c : name.view()) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + "\"";
}

} // namespace

void FirebirdSession::executeProcedure(const Cp1252& procedure,
                                       const std::vector<std::pair<Cp1252, Value>>& params)
{
    // The stored name of the procedure (names are matched without regard to case).
    const ResultSet found = select(
        "select trim(rdb$procedure_name) from rdb$procedures "
        "where upper(trim(rdb$procedure_name)) = ? and rdb$package_name is null",
        {Value::ofText(Cp1252::fromBytes(plat::text::upperAscii(procedure.bytes())))});
    if (found.rows.empty()) {
        // Let the server say it in its own words.
        impl_->execute("execute procedure " + procedure, {});
        throw SqlError("Procedure unknown\n-" + procedure);
    }
    const Cp1252 stored = found.rows[0][0].text;
    const ResultSet declared = select(
        "select trim(rdb$parameter_name) from rdb$procedure_parameters "
        "where rdb$procedure_name = ? and rdb$parameter_type = 0 and rdb$package_name is null "
        "order by rdb$parameter_number",
        {Value::ofText(stored)});

    std::vector<Value> values(declared.rows.size());
    std::size_t used = 0;   // declared inputs up to the last one given; later ones keep their defaults
    for (const auto& [name, value] : params) {
        std::size_t i = 0;
        while (i < declared.rows.size() && !plat::text::sameTextAscii(declared.rows[i][0].text.view(), name.view()))
            ++i;
        if (i == declared.rows.size())
            throw SqlError("Parameter '" + name + "' not found");
        values[i] = value;
        used = std::max(used, i + 1);
    }
    values.resize(used);
    Cp1252 sql = "execute procedure " + quoteIdentifier(stored);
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
        impl_->explicitTra = Ref<ITransaction>(impl_->begin());
    } catch (const FbException& e) {
        impl_->fail(e);
    }
}

void FirebirdSession::commit()
{
    if (!impl_->explicitTra)
        throw SqlError("No transaction is active");
    try {
        Status st(impl_->master());
        impl_->explicitTra->commit(&st);
        impl_->explicitTra.take();   // the commit gave it back
        impl_->prepared.clear();
    } catch (const FbException& e) {
        impl_->fail(e);   // still active unless the connection is gone: the caller may roll it back
    }
}

void FirebirdSession::rollback()
{
    if (!impl_->explicitTra)
        throw SqlError("No transaction is active");
    impl_->prepared.clear();
    Ref<ITransaction> tra = std::move(impl_->explicitTra);
    try {
        Status st(impl_->master());
        tra->rollback(&st);
        tra.take();   // the rollback gave it back
    } catch (const FbException& e) {
        tra = {};   // before the attachment may go
        impl_->fail(e);
    }
}

bool FirebirdSession::inTransaction() const { return bool(impl_->explicitTra); }

} // namespace plat::sql
