// Internal calls of LudraEngine.Debug.
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int32_t InstanceIDOf(ScriptingObject* object)
{
    return object ? Scripting::GetInstanceIDFromScriptingWrapper(object) : 0;
}

// Takes the string as the caller passes it: a call through another function
// type (the by-value wrapper included) is undefined.
void Debug_CUSTOM_Internal_Log(int32_t level, ScriptingString* message, ScriptingObject* obj)
{
    ICallString msg(message);
    int32_t mode = level == 0 ? LogMode::ScriptLog : level == 1 ? LogMode::ScriptWarning : LogMode::ScriptError;
    // The text is the entry's message, an argument of the log: never a format.
    std::string text = msg.AsUTF8();
    DebugStringToFile(text.c_str(), 0, "", 0, mode, InstanceIDOf(obj));
}

void Debug_CUSTOM_Internal_LogException(ScriptingException* exception, ScriptingObject* obj)
{
    Scripting::LogException(exception, InstanceIDOf(obj), "");
}
// Lines are drawn by nothing in this system.
void Debug_CUSTOM_INTERNAL_CALL_DrawLine(const void*, const void*, const void*, float, bool) {}
}  // namespace

void Register_LudraEngine_Debug_INTERNAL_CALL_DrawLine()
{
    Kelto::AddInternalCall("LudraEngine.Debug::INTERNAL_CALL_DrawLine",
                           reinterpret_cast<const void*>(&Debug_CUSTOM_INTERNAL_CALL_DrawLine));
}
void Register_LudraEngine_Debug_Internal_Log()
{
    Kelto::AddInternalCall("LudraEngine.Debug::Internal_Log", reinterpret_cast<const void*>(&Debug_CUSTOM_Internal_Log));
}
void Register_LudraEngine_Debug_Internal_LogException()
{
    Kelto::AddInternalCall("LudraEngine.Debug::Internal_LogException",
                           reinterpret_cast<const void*>(&Debug_CUSTOM_Internal_LogException));
}
