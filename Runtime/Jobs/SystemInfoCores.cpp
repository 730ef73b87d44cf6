/*
 * Counts the processors online through sysconf.
 */
#include "Runtime/Jobs/SystemInfoCores.h"

#include <unistd.h>

namespace systeminfo
{
int GetNumberOfCores()
{
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // A failed sysconf gives -1, returned as 1.
    return cores < 1 ? 1 : static_cast<int>(cores);
}
}
