// The script side of the application: so far the forwarding of log entries
// to script handlers.
#pragma once

#include "LudraEngine/LogType.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class Application : public System::Object
{
    KELTO_CLASS(Application, System::Object)
public:
    // (condition, stackTrace, type).
    using LogCallback = Kelto::Delegate<void(System::String*, System::String*, LogType)>;

    // Calls the main-thread handler when told this is the main thread, then
    // the threaded handler on any thread. Nothing assigns the handlers yet:
    // the engine's log path does not call this (the bridge only requires it).
    static void CallLogCallback(System::String* logString, System::String* stackTrace, LogType type,
                                bool invokedOnMainThread);

    // Script statics: roots of the collector.
    static LogCallback* s_LogCallbackHandler;
    static LogCallback* s_LogCallbackHandlerThreaded;
};
}  // namespace LudraEngine
