/*
 * Reads AJUSTE_CIERRE through Firebird's object interface, which is loaded from the client library
 * at run time. The constructor attaches once and the destructor detaches. Between them, read() may
 * be called any number of times on the same attachment, each call in its own transaction. Every
 * method makes its own status wrapper and disposes of it on each path, and engine errors leave as
 * std::runtime_error carrying the formatted status text.
 */
#pragma once
// The least that a reader of AJUSTE_CIERRE can do through Firebird's own interface: one
// attachment, the table's select, each fetched row copied into a plain struct kept in a
// vector. The rates editor's dataset is measured against it, in time and in memory.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <firebird/Interface.h>

namespace bench {

// The fields hold raw message values: a null column's field keeps whatever bytes the buffer had at
// its offset, and only its bit in nulls marks it.
struct RateRow {
    std::int32_t id = 0;
    std::int32_t from = 0, to = 0;   // Firebird's day numbers
    std::int64_t rate = 0, factor = 0;   // ten-thousandths
    std::uint8_t nulls = 0;   // bit i: column i is null
};

class FloorReader {
public:
    // Attaches to the database (a file, opened by the embedded engine, or host/port:path).
    FloorReader(const std::string& database, const std::string& user, const std::string& password)
    {
        // RTLD_LOCAL keeps the client library's symbols out of the process's global namespace.
        void* lib = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
        auto getMaster = lib ? reinterpret_cast<Firebird::IMaster* (*)()>(dlsym(lib, "fb_get_master_interface")) : nullptr;
        if (!getMaster)
            throw std::runtime_error("the Firebird client library cannot be loaded");
        master_ = getMaster();
        // The wrapper throws FbException on any error status, so the calls below need no checks of
        // their own.
        Firebird::ThrowStatusWrapper st(master_->getStatus());
        try {
            Firebird::IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&st, isc_dpb_user_name, user.c_str());
            dpb->insertString(&st, isc_dpb_password, password.c_str());
            attachment_ = master_->getDispatcher()->attachDatabase(&st, database.c_str(), dpb->getBufferLength(&st),
                                                                   dpb->getBuffer(&st));
            dpb->dispose();
        } catch (const Firebird::FbException& e) {
            st.dispose();
            throw std::runtime_error("the floor reader cannot attach: " + text(e));
        }
        st.dispose();
    }
    ~FloorReader()
    {
        Firebird::ThrowStatusWrapper st(master_->getStatus());
        try {
            // If detach fails the attachment stays open, and release at least drops this object's
            // reference to the interface.
            attachment_->detach(&st);
        } catch (const Firebird::FbException&) {
            attachment_->release();
        }
        st.dispose();
    }
    // A copy would detach the same attachment a second time in its destructor.
    FloorReader(const FloorReader&) = delete;
    FloorReader& operator=(const FloorReader&) = delete;

    // Every row of the table, in the server's order.
    std::vector<RateRow> read()
    {
        using namespace Firebird;
        ThrowStatusWrapper st(master_->getStatus());
        std::vector<RateRow> rows;
        ITransaction* tra = nullptr;
        try {
            tra = attachment_->startTransaction(&st, 0, nullptr);
            const char* sql = "select * from AJUSTE_CIERRE";
            // Dialect 3; prefetching the metadata with the prepare lets getOutputMetadata answer
            // without another round trip.
            IStatement* stmt = attachment_->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
            IMessageMetadata* meta = stmt->getOutputMetadata(&st);
            // Only the count is checked: the copies below take 4 bytes from columns 0 to 2 and 8
            // bytes from columns 3 and 4.
            if (meta->getCount(&st) != 5)
                throw std::runtime_error("AJUSTE_CIERRE has not the five columns");
            unsigned offset[5], nullOffset[5];
            for (unsigned i = 0; i < 5; ++i) {
                offset[i] = meta->getOffset(&st, i);
                nullOffset[i] = meta->getNullOffset(&st, i);
            }
            // One buffer sized to the message is reused for every fetched row.
            std::vector<unsigned char> buf(meta->getMessageLength(&st));
            IResultSet* cursor = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
            // Any result other than RESULT_OK, such as the end of the data, ends the loop.
            while (cursor->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
                RateRow r;
                for (unsigned i = 0; i < 5; ++i) {
                    short null;
                    // memcpy reads the indicator without assuming the byte vector suits a short's
                    // alignment; a null in columns 1 and 4 gives nulls = 2 + 16 = 18.
                    std::memcpy(&null, buf.data() + nullOffset[i], sizeof null);
                    if (null)
                        r.nulls |= static_cast<std::uint8_t>(1u << i);
                }
                std::memcpy(&r.id, buf.data() + offset[0], sizeof r.id);
                std::memcpy(&r.from, buf.data() + offset[1], sizeof r.from);
                std::memcpy(&r.to, buf.data() + offset[2], sizeof r.to);
                std::memcpy(&r.rate, buf.data() + offset[3], sizeof r.rate);
                std::memcpy(&r.factor, buf.data() + offset[4], sizeof r.factor);
                rows.push_back(r);
            }
            // The cursor is closed before its metadata and statement go, and the transaction is
            // committed last.
            cursor->close(&st);
            meta->release();
            stmt->free(&st);
            tra->commit(&st);
        } catch (const FbException& e) {
            const std::string why = text(e);
            st.dispose();
            throw std::runtime_error("the floor reader failed: " + why);
        }
        st.dispose();
        return rows;
    }

private:
    std::string text(const Firebird::FbException& e) const
    {
        char buf[1024];
        // Longer status texts are cut to fit the 1024-byte buffer.
        master_->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
        return buf;
    }

    Firebird::IMaster* master_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
};

} // namespace bench
