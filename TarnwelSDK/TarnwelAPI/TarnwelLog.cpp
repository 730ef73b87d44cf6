#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"

#include <cstdio>
#include <cstring>

namespace tarnwel
{
void TarnwelLog(const char* file, int line, const char* function, const char* message)
{
    const char* slash = std::strrchr(file, '/');
    std::fprintf(stderr, "%s:%d\t%s\t%s\n", slash != nullptr ? slash + 1 : file, line, function, message);
}
}  // namespace tarnwel
