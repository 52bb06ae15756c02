#pragma once

namespace pos::app {

// Points the embedded engine's lock files (FIREBIRD_LOCK) at a folder of the operator's
// own, unless the environment already names one. Firebird's default, /tmp/firebird, is
// made by the first user who opens a database in-process, for that user's group alone;
// every other operator of the workstation would then be refused an embedded entry
// ("Permission denied /tmp/firebird/"). The engine locks each database file for the
// process that opened it, so separate lock folders cannot let two operators share one.
void useOwnFirebirdLockFolder();

} // namespace pos::app
