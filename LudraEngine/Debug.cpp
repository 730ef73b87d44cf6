/*
 * Turns script log calls into engine internal calls. The public overloads choose a level and a
 * text and hand both to Internal_Log, while exceptions go separately to Internal_LogException.
 * Each wrapper names its internal call by full script signature and passes its arguments on
 * unchanged.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Debug.h"

#include "LudraEngine/Color.h"
#include "LudraEngine/Vector3.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Object.h"

namespace LudraEngine
{
namespace
{
// Lets Log and the one-argument LogError take a null message, which becomes kNullText; the other
// message overloads go through NotNull instead.
System::String* TextOrNull(System::Object* message)
{
    return message == nullptr ? System::String::FromUTF8(Debug::kNullText) : message->ToString();
}
}  // namespace

void Debug::Log(System::Object* message)
{
    Internal_Log(0, TextOrNull(message), nullptr);
}
void Debug::LogError(System::Object* message)
{
    Internal_Log(2, TextOrNull(message), nullptr);
}
void Debug::LogError(System::Object* message, LudraEngine::Object* context)
{
    // NotNull raises before Internal_Log is reached, so a null message leaves no line in the log.
    Internal_Log(2, Kelto::NotNull(message)->ToString(), context);
}
void Debug::LogWarning(System::Object* message)
{
    Internal_Log(1, Kelto::NotNull(message)->ToString(), nullptr);
}
void Debug::LogWarning(System::Object* message, LudraEngine::Object* context)
{
    Internal_Log(1, Kelto::NotNull(message)->ToString(), context);
}
void Debug::LogException(System::Exception* exception)
{
    Internal_LogException(exception, nullptr);
}
void Debug::LogException(System::Exception* exception, LudraEngine::Object* context)
{
    Internal_LogException(exception, context);
}

void Debug::DrawLine(Vector3 start, Vector3 end, Color color)
{
    // The by-value parameters are named locals, so they can bind to the references the internal
    // call takes; duration is 0 and the depth test is on.
    INTERNAL_CALL_DrawLine(start, end, color, 0.0f, true);
}
void Debug::INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest)
{
    LUDRA_ICALL(fn, void (*)(Vector3&, Vector3&, Color&, float, bool),
                "LudraEngine.Debug::INTERNAL_CALL_DrawLine(LudraEngine.Vector3&,LudraEngine.Vector3&,"
                "LudraEngine.Color&,System.Single,System.Boolean)");
    fn(start, end, color, duration, depthTest);
}

void Debug::Internal_Log(int32_t level, System::String* msg, LudraEngine::Object* obj)
{
    // The registered function's own type (its context is any script object): a
    // call through another function type is undefined.
    LUDRA_ICALL(fn, void (*)(int32_t, System::String*, System::Object*),
                "LudraEngine.Debug::Internal_Log(System.Int32,System.String,LudraEngine.Object)");
    fn(level, msg, obj);
}
void Debug::Internal_LogException(System::Exception* exception, LudraEngine::Object* obj)
{
    // The context is passed as System::Object* here as well, for the reason given in Internal_Log.
    LUDRA_ICALL(fn, void (*)(System::Exception*, System::Object*),
                "LudraEngine.Debug::Internal_LogException(System.Exception,LudraEngine.Object)");
    fn(exception, obj);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Debug)
