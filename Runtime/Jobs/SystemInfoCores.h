// The number of processor cores, as the platform layer reports it.
#pragma once

namespace systeminfo
{
// At least 1.
int GetNumberOfCores();
}
