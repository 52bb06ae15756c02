#include "app/MemoryPrivacy.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace pos::app {

void keepMemoryPrivate()
{
#if defined(__linux__)
    // Setting the flag to 0 cannot fail.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

} // namespace pos::app
