// Logging of script exceptions. The exception's text is "<class>: <message>";
// the stack-trace helpers of the engine's script assembly refine this once
// the well-known classes exist.
#include <string>

#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Scripting
{
void LogException(ScriptingException* exception, int32_t contextInstanceID, const char* prefix)
{
    if (exception == nullptr)
        return;
    std::string message = prefix ? prefix : "";
    message += exception->GetKeltoClass()->name.c_str();
    System::String* text = nullptr;
    try
    {
        text = exception->get_Message();
    }
    catch (...)
    {
    }
    if (!System::String::IsNullOrEmpty(text))
        message += ": " + text->ToUTF8();
    DebugStringToFilePostprocessedStacktrace(message.c_str(), "", "", 0, "", -1, LogMode::ScriptException,
                                             contextInstanceID);
}
}  // namespace Scripting
