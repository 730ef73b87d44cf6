/*
 * Serves the script class Application by passing its static calls to native engine functions. Each
 * LUDRA_ICALL names a function by its script signature and yields a typed pointer, which is then
 * called with the arguments as given. Both LoadLevel forms share one native call through
 * LoadLevelAsync. CallLogCallback runs the other way: it hands a log entry to script delegates
 * held in two statics, and either of them may be null.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Application.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/YieldInstructions.h"

namespace LudraEngine
{

void Application::CallLogCallback(System::String* logString, System::String* stackTrace, LogType type,
                                  bool invokedOnMainThread)
{
    if (invokedOnMainThread && s_LogCallbackHandler != nullptr)
        s_LogCallbackHandler->Invoke(logString, stackTrace, type);
    // Not an else branch: an entry logged on the main thread reaches both handlers when both are
    // set, while one from another thread reaches this handler alone.
    if (s_LogCallbackHandlerThreaded != nullptr)
        s_LogCallbackHandlerThreaded->Invoke(logString, stackTrace, type);
}

void Application::Quit()
{
    LUDRA_ICALL(fn, void (*)(), "LudraEngine.Application::Quit()");
    fn();
}
int32_t Application::get_loadedLevel()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.Application::get_loadedLevel()");
    return fn();
}
bool Application::get_isPlaying()
{
    LUDRA_ICALL(fn, bool (*)(), "LudraEngine.Application::get_isPlaying()");
    return fn();
}
bool Application::get_isEditor()
{
    LUDRA_ICALL(fn, bool (*)(), "LudraEngine.Application::get_isEditor()");
    return fn();
}
int32_t Application::get_platform()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.Application::get_platform()");
    return fn();
}
System::String* Application::get_streamingAssetsPath()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.Application::get_streamingAssetsPath()");
    return fn();
}
System::String* Application::get_persistentDataPath()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.Application::get_persistentDataPath()");
    return fn();
}
void Application::set_targetFrameRate(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(int32_t), "LudraEngine.Application::set_targetFrameRate(System.Int32)");
    fn(value);
}
void Application::LoadLevel(int32_t index)
{
    // The null name makes the index count. The AsyncOperation is dropped, so a caller cannot learn
    // here whether the level was resolved.
    LoadLevelAsync(nullptr, index, false, true);
}
void Application::LoadLevel(System::String* name)
{
    // The index is only a filler, since a name that is not null decides the level. As in the index
    // form, false asks for a replacing load, not an additive one, and true for completion by the
    // next frame.
    LoadLevelAsync(name, -1, false, true);
}
AsyncOperation* Application::LoadLevelAsync(System::String* levelName, int32_t index, bool additive,
                                            bool mustCompleteNextFrame)
{
    // The pointer type and the signature text describe the same four parameters in the same order;
    // change one only together with the other.
    LUDRA_ICALL(fn, AsyncOperation* (*)(System::String*, int32_t, bool, bool),
                "LudraEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)");
    return fn(levelName, index, additive, mustCompleteNextFrame);
}
}  // namespace LudraEngine

namespace LudraEngine
{
KELTO_DEFINE_ENUM(LogType, "LudraEngine.dll", "LudraEngine", "LogType")
KELTO_DEFINE_ENUM(RuntimePlatform, "LudraEngine.dll", "LudraEngine", "RuntimePlatform")
}

KELTO_DEFINE(LudraEngine::Application)
