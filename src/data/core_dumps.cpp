#include "data/core_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace corvalle {

void turnCoreDumpsOff()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // A core pattern that pipes to a collector ignores the limit; this it does not.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace corvalle
