// The SDK's diagnostic line on the standard error stream: source file name,
// line, the function's signature and the message, tab-separated. Never
// given a secret.
#pragma once

#include <functional>
#include <string>

namespace tarnwel
{
void TarnwelLog(const char* file, int line, const char* function, const char* message);
// Tests: the lines go to this instead of the stream (none: the stream).
void SetTarnwelLogSinkForTesting(std::function<void(const std::string& line)> sink);
}
