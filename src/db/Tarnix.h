#pragma once
// The main window's SQL connection Tarnix as its layout declares it: the settings and
// the thirteen connection parameters, with the preset database path, user name and
// password (pos::config::Settings supplies them; empty unless configured).
#include <memory>

#include "platform/sql/SqlConnection.h"

namespace pos::db {

struct TarnixPresets {
    plat::text::Cp1252 database;
    plat::text::Cp1252 userName;
    plat::text::Cp1252 password;
};

// The Firebird client library that takes the place of GDS32.DLL.
inline constexpr char kTarnixVendorLib[] = "libfbclient.so.2";

// Gives a (closed) connection Tarnix's settings and parameter list, replacing any list
// it held.
void configureTarnix(plat::sql::SqlConnection& connection, const TarnixPresets& presets);

// A new, closed connection named "Tarnix", configured as above.
std::unique_ptr<plat::sql::SqlConnection> makeTarnix(const TarnixPresets& presets);

} // namespace pos::db
