#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace tarnwel
{
namespace
{
std::mutex gSinkLock;
std::function<void(const std::string&)> gSink;
}  // namespace

void TarnwelLog(const char* file, int line, const char* function, const char* message)
{
    const char* slash = std::strrchr(file, '/');
    char prefix[512];
    std::snprintf(prefix, sizeof prefix, "%s:%d\t%s\t", slash != nullptr ? slash + 1 : file, line, function);
    {
        std::lock_guard<std::mutex> lock(gSinkLock);
        if (gSink)
        {
            gSink(std::string(prefix) + message);
            return;
        }
    }
    std::fprintf(stderr, "%s%s\n", prefix, message);
}

void SetTarnwelLogSinkForTesting(std::function<void(const std::string& line)> sink)
{
    std::lock_guard<std::mutex> lock(gSinkLock);
    gSink = std::move(sink);
}
}  // namespace tarnwel
