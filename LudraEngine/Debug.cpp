#include "LudraEngine/Debug.h"

#include <string>

#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace LudraEngine
{
namespace
{
std::string TextOf(System::Object* message)
{
    if (message == nullptr)
        return "Null";
    try
    {
        System::String* s = message->ToString();
        return s ? s->ToUTF8() : std::string();
    }
    catch (const Kelto::ScriptThrow&)
    {
        return message->GetKeltoClass()->name.c_str();
    }
}

void Write(std::string_view message, int32_t mode)
{
    std::string text(message);
    DebugStringToFile(text.c_str(), 0, "", 0, mode);
}
}  // namespace

void Debug::Log(System::Object* message)
{
    Write(TextOf(message), LogMode::ScriptLog);
}
void Debug::LogWarning(System::Object* message)
{
    Write(TextOf(message), LogMode::ScriptWarning);
}
void Debug::LogError(System::Object* message)
{
    Write(TextOf(message), LogMode::ScriptError);
}
void Debug::Log(std::string_view message)
{
    Write(message, LogMode::ScriptLog);
}
void Debug::LogWarning(std::string_view message)
{
    Write(message, LogMode::ScriptWarning);
}
void Debug::LogError(std::string_view message)
{
    Write(message, LogMode::ScriptError);
}

void Debug::LogException(System::Exception* exception)
{
    Scripting::LogException(exception, 0, "");
}
}  // namespace LudraEngine

KELTO_DEFINE_CLASS(LudraEngine::Debug, "LudraEngine.dll", "LudraEngine", "Debug")
{
    KELTO_METHOD_OVERLOAD(Log, void (*)(System::Object*));
    KELTO_METHOD_OVERLOAD(LogWarning, void (*)(System::Object*));
    KELTO_METHOD_OVERLOAD(LogError, void (*)(System::Object*));
    KELTO_STATIC_METHOD(LogException);
}
