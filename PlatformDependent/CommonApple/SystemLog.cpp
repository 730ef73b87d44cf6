/*
 * Formats printf-style messages to standard error and flushes after each; the variadic form
 * forwards to the va_list one.
 */
#include "PlatformDependent/CommonApple/SystemLog.h"

#include <cstdio>

void PlatformSystemLogV(const char* format, va_list args)
{
    std::vfprintf(stderr, format, args);
    std::fflush(stderr);
}

void PlatformSystemLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PlatformSystemLogV(format, args);
    va_end(args);
}
