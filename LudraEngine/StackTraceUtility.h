// The formatter of script stack traces the bridge logs with: the current
// script call stack, an exception chain as a message and a trace, and raw
// traces cleaned for display.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace System::Diagnostics
{
class StackTrace;
}

namespace LudraEngine
{
class StackTraceUtility : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static void, SetProjectFolder, (System::String* folder));
    // The current script stack without this method's frame, with files and lines.
    KELTO_METHOD_DECL(static System::String*, ExtractStackTrace, ());
    // One line per frame: "Ns.Class:Method(Type, Type) (at file:line)".
    KELTO_METHOD_DECL(static System::String*, ExtractFormattedStackTrace, (System::Diagnostics::StackTrace* stackTrace));
    KELTO_METHOD_DECL(static System::String*, ExtractStringFromException, (System::Object* exception));
    // `message`: the innermost exception's "Type: message"; `stackTrace`: the
    // chain's traces (innermost first) followed by the current stack.
    KELTO_METHOD_DECL(static void, ExtractStringFromExceptionInternal, (System::Object* exceptiono, System::String*& message,
                                                   System::String*& stackTrace));
    KELTO_METHOD_DECL(static bool, IsSystemStacktraceType, (System::String* name));
    KELTO_METHOD_DECL(static System::String*, PostprocessStacktrace, (System::String* oldString, bool stripEngineInternalInformation));

    // A script static: its storage is a root of the collector.
    KELTO_STATIC_MEMBER(System::String*, projectFolder, .Flags(Kelto::kFieldPrivate));
};

// Lets the log writer make the traces of log messages as the methods above
// do, from their addresses (called when the assembly is declared).
void RegisterLogTraceTexts();
}  // namespace LudraEngine
