#pragma once
// The password stays in the process in clear for as long as the program runs, twice: in
// the connection's kept parameters (a lost connection opens again with them) and in the
// password edit's text. Neither copy can go while the program needs it, so the process as
// a whole is kept out of reach instead, as ssh-agent does: not dumpable. Then the kernel
// writes no core file of it when it crashes, and other processes of the same user can
// neither attach to it (a debugger, gcore) nor read its memory (/proc/<pid>/mem).
// The machine's administrator (root, or anyone holding CAP_SYS_PTRACE) still can: no
// process can keep its memory from the kernel's owner.
namespace pos::app {

// First thing at start-up, before any secret is in memory; for good.
void keepMemoryPrivate();

} // namespace pos::app
