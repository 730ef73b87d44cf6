// The script-facing log: what game code writes to the engine's log with.
#pragma once

#include <string_view>

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Debug : public System::Object
{
    KELTO_CLASS(Debug, System::Object)
public:
    // The message's text (ToString; "Null" for none) as a script log line.
    static void Log(System::Object* message);
    static void LogWarning(System::Object* message);
    static void LogError(System::Object* message);
    // The exception's class and message as an exception entry; never fails.
    static void LogException(System::Exception* exception);

    // For native callers of the same entries.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};
}  // namespace LudraEngine
