#include "db/Tarnix.h"

namespace pos::db {

void configureTarnix(plat::sql::SqlConnection& c, const TarnixPresets& presets)
{
    c.connectionName = "Tarnix";
    c.driverName = "Interbase";
    c.vendorLib = kTarnixVendorLib;
    // Loaded as lines, not through the setter: the empty entries stay in the list.
    c.params = plat::text::NameValueList({
        "DriverName=Interbase",
        "BlobSize=-1",
        "CommitRetain=False",
        "Database=" + presets.database,
        "ErrorResourceFile=",
        "LocaleCode=0000",
        "Password=" + presets.password,
        "RoleName=RoleName",
        "ServerCharSet=",
        "SQLDialect=3",
        "Interbase TransIsolation=ReadCommited",
        "User_Name=" + presets.userName,
        "WaitOnLocks=True",
    });
}

std::unique_ptr<plat::sql::SqlConnection> makeTarnix(const TarnixPresets& presets)
{
    auto c = std::make_unique<plat::sql::SqlConnection>("Tarnix");
    configureTarnix(*c, presets);
    return c;
}

} // namespace pos::db
