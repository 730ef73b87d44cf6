// The platform's system log. On the device it is the console log; on this
// host it is the process's standard error. The platform layer sits below the
// engine's logging, so its own warnings (damaged preference or information
// files) go here.
#pragma once

#include <cstdarg>

void PlatformSystemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PlatformSystemLogV(const char* format, va_list args);
