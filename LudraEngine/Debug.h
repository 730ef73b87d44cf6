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
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The message's ToString ("Null" for none) as a script log line.
    KELTO_STATIC_OVERLOAD_DECL(void, Log, (System::Object* message));
    KELTO_STATIC_OVERLOAD_DECL(void, LogError, (System::Object* message));
    // These raise NullReferenceException for a null message.
    KELTO_STATIC_OVERLOAD_DECL(void, LogError, (System::Object* message, LudraEngine::Object* context));
    KELTO_STATIC_OVERLOAD_DECL(void, LogWarning, (System::Object* message));
    KELTO_STATIC_OVERLOAD_DECL(void, LogWarning, (System::Object* message, LudraEngine::Object* context));
    // Through the bridge's exception logger; a null exception logs nothing.
    KELTO_STATIC_OVERLOAD_DECL(void, LogException, (System::Exception* exception));
    KELTO_STATIC_OVERLOAD_DECL(void, LogException, (System::Exception* exception, LudraEngine::Object* context));

    // Draws nothing in this system.
    KELTO_METHOD_DECL(static void, DrawLine, (Vector3 start, Vector3 end, Color color));

    // The fixed text of a null message.
    static constexpr const char* kNullText = "Null";

private:
    // Level 0 log, 1 warning, anything else error.
    KELTO_METHOD_DECL(static void, Internal_Log, (int32_t level, System::String* msg, LudraEngine::Object* obj));
    KELTO_METHOD_DECL(static void, Internal_LogException, (System::Exception* exception, LudraEngine::Object* obj));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_DrawLine, (Vector3& start, Vector3& end, Color& color, float duration, bool depthTest));
};
}  // namespace LudraEngine
