#include "Runtime/Utilities/CpuFeatures.h"

namespace
{
struct CpuFeatures
{
    bool avx, avx2;
};

// Asked once a process: the answers cannot change while it runs.
const CpuFeatures& AskedCpuFeatures()
{
    static const CpuFeatures features = {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        __builtin_cpu_supports("avx") != 0, __builtin_cpu_supports("avx2") != 0
#else
        false, false
#endif
    };
    return features;
}
}  // namespace

bool CpuHasAvx2()
{
    return AskedCpuFeatures().avx2;
}

bool CpuHasAvx()
{
    return AskedCpuFeatures().avx;
}
