#include "LudraEngine/Application.h"

namespace LudraEngine
{
Application::LogCallback* Application::s_LogCallbackHandler = nullptr;
Application::LogCallback* Application::s_LogCallbackHandlerThreaded = nullptr;

void Application::CallLogCallback(System::String* logString, System::String* stackTrace, LogType type,
                                  bool invokedOnMainThread)
{
    if (invokedOnMainThread && s_LogCallbackHandler != nullptr)
        s_LogCallbackHandler->Invoke(logString, stackTrace, type);
    if (s_LogCallbackHandlerThreaded != nullptr)
        s_LogCallbackHandlerThreaded->Invoke(logString, stackTrace, type);
}
}  // namespace LudraEngine

namespace LudraEngine
{
KELTO_DEFINE_ENUM(LogType, "LudraEngine.dll", "LudraEngine", "LogType")
}

KELTO_DEFINE_CLASS(LudraEngine::Application, "LudraEngine.dll", "LudraEngine", "Application")
{
    c.StaticField("s_LogCallbackHandler", &Self::s_LogCallbackHandler, Kelto::kFieldPrivate);
    c.StaticField("s_LogCallbackHandlerThreaded", &Self::s_LogCallbackHandlerThreaded, Kelto::kFieldPrivate);
    KELTO_STATIC_METHOD(CallLogCallback);
}
