// The script-facing log: what game code writes to the engine's log with.
// Messages are arguments of the log, never formats.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Object;
struct Vector3;
struct Color;

class Debug : public System::Object
{
    KELTO_CLASS(Debug, System::Object)
public:
    // The message's ToString ("Null" for none) as a script log line.
    static void Log(System::Object* message);
    static void LogError(System::Object* message);
    // These raise NullReferenceException for a null message.
    static void LogError(System::Object* message, LudraEngine::Object* context);
    static void LogWarning(System::Object* message);
    static void LogWarning(System::Object* message, LudraEngine::Object* context);
    // Through the bridge's exception logger; a null exception logs nothing.
    static void LogException(System::Exception* exception);
    static void LogException(System::Exception* exception, LudraEngine::Object* context);

    // Draws nothing in this system.
    static void DrawLine(Vector3 start, Vector3 end, Color color);

    // The fixed text of a null message.
    static constexpr const char* kNullText = "Null";

private:
    // Level 0 log, 1 warning, anything else error.
    static void Internal_Log(int32_t level, System::String* msg, LudraEngine::Object* obj);
    static void Internal_LogException(System::Exception* exception, LudraEngine::Object* obj);
    static void INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest);
};
}  // namespace LudraEngine
