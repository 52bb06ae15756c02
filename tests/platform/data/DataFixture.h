#pragma once
// A fresh company database and the window's data components pointed at it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/DataComponents.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/Text.h"
#include "support/CompanyDb.h"

namespace datatest {

class DataTest : public ::testing::Test {
protected:
    void SetUp() override { db = std::make_unique<postest::CompanyDb>(); }
    void TearDown() override
    {
        dc.reset();
        plat::text::setShortDateFormatOverride({});
    }

    // Statements through isql only work before this process attaches (embedded locking).
    void prepare(const plat::text::Cp1252& sql) { db->runIsql(sql); }

    pos::db::DataComponents& components()
    {
        if (!dc) {
            dc = std::make_unique<pos::db::DataComponents>(
                pos::db::TarnixPresets{db->database(), db->user(), db->password()});
        }
        return *dc;
    }

    // A second attachment in this process, as another workstation would be.
    std::unique_ptr<plat::sql::SqlConnection> otherConnection()
    {
        auto c = std::make_unique<plat::sql::SqlConnection>("Other");
        c->params = plat::text::NameValueList(db->connectionParams());
        c->setConnected(true);
        return c;
    }

    std::int64_t count(const plat::text::Cp1252& where)
    {
        auto rs = components().Tarnix->select("select count(*) from AJUSTE_CIERRE " + where);
        return rs.rows.at(0).at(0).number;
    }

    template <class F>
    static plat::text::Cp1252 errorOf(F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return plat::text::Cp1252::fromBytes(std::string_view(e.what()));
        }
        return "(no error)";
    }

    std::unique_ptr<postest::CompanyDb> db;
    std::unique_ptr<pos::db::DataComponents> dc;
};

} // namespace datatest
