// Logging of script exceptions with their script stack traces, and the log
// preprocessor that gives main-thread log messages the current script stack.
#include <atomic>
#include <cstdio>
#include <string>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

namespace
{
// The lookup runs afresh on each call and caches nothing. When the class or the method is missing
// the result is the null handle, so callers test IsNull before invoking.
ScriptingMethod StackTraceUtilityMethod(const char* name)
{
    return Scripting::GetMethod(kEngineAssemblyName, kEngineNameSpace, "StackTraceUtility", name);
}

// "<class>: <message>", for runtimes without the script-side helper.
std::string PlainExceptionText(ScriptingException* exception)
{
    std::string message = exception->GetKeltoClass()->name.c_str();
    System::String* text = nullptr;
    try
    {
        // The getter may itself throw. Letting that escape would lose the exception being
        // reported, so text stays null and the result is the class name alone, without the colon.
        text = exception->get_Message();
    }
    catch (...)
    {
    }
    if (!System::String::IsNullOrEmpty(text))
        message += ": " + text->ToUTF8();
    return message;
}

// The record names no source location: the runtime's trace says where the
// exception was raised, frame by frame.
void NoSourceLocation(std::string& file, int32_t& line)
{
    file = kNoSourceLocation;
    line = -1;
}

std::atomic<bool> gProjectFolderSet{false};
std::atomic<const ScriptLogTraceTexts*> gTraceTexts{nullptr};

// The cleaner's project folder is set before its first use.
void SetProjectFolderOnce()
{
    // The exchange lets one caller in across all threads, and it sets the flag before the work is
    // done. That order matters: logging a failure below goes through PostprocessStacktrace, which
    // calls this function again and must find the flag set, or it would recurse. A failed attempt
    // is not repeated.
    if (!gProjectFolderSet.exchange(true))
    {
        ScriptingMethod setFolder = StackTraceUtilityMethod("SetProjectFolder");
        if (!setFolder.IsNull())
        {
            // There is no project folder on the device: the helper strips nothing.
            ScriptingInvocation invocation(setFolder);
            // The exception is logged by hand after the call, so leaving this on would log it
            // twice.
            invocation.logException = false;
            invocation.arguments.AddString("<device>");
            ScriptingException* exception = nullptr;
            invocation.Invoke(&exception);
            if (exception != nullptr)
                Scripting::LogException(exception, 0, "");
        }
    }
}

// Whether a message logged here carries the script stack: the main thread's,
// while it runs script code, unless the message says not to.
bool TakesScriptStack(int32_t mode)
{
    return Thread::CurrentThreadIsMainThread() && scripting_thread_current() != nullptr &&
           (mode & LogMode::DontExtractStacktrace) == 0;
}

// The text after a trace that says where an engine message was logged.
std::string EngineMessagePlace(const std::string& file, const int* line)
{
    char suffix[64];
    std::snprintf(suffix, sizeof(suffix), " line %d]", line != nullptr ? *line : 0);
    return "\n[" + file + suffix;
}

// Turns a captured trace into text later, from what CaptureStacktrace stored in it: addresses,
// context and tail. It reads no state of the logging thread. If the texts are no longer
// registered, both output strings are left as they were.
void ResolveCapturedTrace(const LogCapturedTrace& trace, std::string& stripped, std::string& raw)
{
    // Pairs with the release store in SetScriptLogTraceTexts, so a thread that sees the pointer
    // also sees the function pointers filled in before it was published.
    const ScriptLogTraceTexts* texts = gTraceTexts.load(std::memory_order_acquire);
    if (texts == nullptr)
        return;
    raw = texts->rawTrace(trace.addresses, trace.count, trace.context);
    // Leaving before the tail is added keeps a message without frames from getting a trace made of
    // its logging place alone.
    if (raw.empty())
        return;
    // The tail goes in before cleaning, so the raw text and the input of the cleaner both contain
    // it.
    raw += trace.tail;
    stripped = texts->cleanTrace(raw, trace.context);
}
}  // namespace

void SetScriptLogTraceTexts(const ScriptLogTraceTexts* texts)
{
    // Just the pointer is kept, so the table must stay alive and unchanged while it is registered.
    // Null makes CaptureStacktrace decline again.
    gTraceTexts.store(texts, std::memory_order_release);
}

bool CaptureStacktrace(std::string& file, int* line, int32_t mode, LogCapturedTrace& trace)
{
    const ScriptLogTraceTexts* texts = gTraceTexts.load(std::memory_order_acquire);
    if (texts == nullptr)
        return false;
    // Returning false here, as above, leaves the trace unfilled; a true result means that count,
    // context and resolve are all set.
    if (!TakesScriptStack(mode))
        return false;
    // The folder must be set before context() is read below, because the context carries what the
    // texts depend on and is stored with the trace.
    SetProjectFolderOnce();
    trace.count = Kelto::CaptureNativeStack(trace.addresses, LogCapturedTrace::kMaxAddresses, 0);
    trace.context = texts->context();
    // The place is made into text now, while the caller's file and line are at hand. Messages from
    // script get no tail.
    if ((mode & LogMode::FromScript) == 0)
        trace.tail = EngineMessagePlace(file, line);
    trace.resolve = &ResolveCapturedTrace;
    return true;
}

// When the helper is missing or throws, processed keeps the value it came with, so callers should
// pass in whatever they want to see in that case.
void PostprocessStacktrace(const char* raw, std::string& processed)
{
    SetProjectFolderOnce();
    ScriptingMethod postprocess = StackTraceUtilityMethod("PostprocessStacktrace");
    if (postprocess.IsNull())
        return;
    ScriptingInvocation invocation(postprocess);
    // Logging must stay off: LogException builds its record through
    // scripting_stack_trace_info_for, which calls this function again, so a helper that keeps
    // throwing would recurse without end. The failure goes to the console for the same reason.
    invocation.logException = false;
    invocation.arguments.AddString(raw);
    invocation.arguments.AddBoolean(true);
    ScriptingException* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        printf_console("Failed to postprocess stacktrace\n");
        return;
    }
    processed = scripting_cpp_string_for(static_cast<ScriptingString*>(result));
}

StackTraceInfo scripting_stack_trace_info_for(ScriptingException* exception)
{
    StackTraceInfo info;
    ScriptingMethod extract = StackTraceUtilityMethod("ExtractStringFromExceptionInternal");
    if (extract.IsNull())
    {
        // Without the engine's trace cleaner the runtime's own trace is shown.
        info.condition = PlainExceptionText(exception);
        System::String* trace = nullptr;
        try
        {
            trace = exception->get_StackTrace();
        }
        catch (...)
        {
        }
        info.stacktrace = trace != nullptr ? trace->ToUTF8() : std::string();
        // With no cleaner to run, the processed trace is the same text as the raw one.
        info.strippedStacktrace = info.stacktrace;
        NoSourceLocation(info.file, info.line);
        return info;
    }
    ScriptingString* message = nullptr;
    ScriptingString* trace = nullptr;
    // The exception is passed as the object itself, while the two strings are passed as addresses
    // of the locals, which the script method fills in.
    void* arguments[3] = {exception, &message, &trace};
    ScriptingException* thrown = nullptr;
    // Invoked directly rather than through ScriptingInvocation, so an exception thrown by the
    // helper comes back here and is not logged by a nested LogException.
    scripting_method_invoke(extract, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        ErrorString(std::string("Couldn't extract exception string from exception (another exception of class '") +
                    thrown->GetKeltoClass()->name.c_str() + "' was thrown while processing the stack trace)");
        // A fresh record drops anything half extracted: its strings are empty and its line is 0,
        // not the -1 of a completed record.
        return StackTraceInfo();
    }
    info.condition = scripting_cpp_string_for(message);
    info.stacktrace = scripting_cpp_string_for(trace);
    // If the post-processing fails, strippedStacktrace stays empty while the raw trace is still
    // reported.
    PostprocessStacktrace(info.stacktrace.c_str(), info.strippedStacktrace);
    NoSourceLocation(info.file, info.line);
    return info;
}

void ExtractStacktrace(const std::string&, std::string& processedTrace, std::string& rawTrace, int,
                       std::string& file, int* line, int32_t mode, int32_t)
{
    if (!TakesScriptStack(mode))
        return;
    ScriptingMethod extract = StackTraceUtilityMethod("ExtractStackTrace");
    // The call below passes no argument array, so a helper that expects parameters must not be
    // invoked.
    if (extract.IsNull() || scripting_method_get_argument_count(extract) != 0)
        return;
    ScriptingException* exception = nullptr;
    ScriptingObject* trace = scripting_method_invoke(extract, nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        // This runs while a message is being logged, so the failure is written to the console
        // instead of starting another log message.
        printf_console("The script stack trace of a log message could not be extracted.\n");
        return;
    }
    rawTrace = scripting_cpp_string_for(static_cast<ScriptingString*>(trace));
    if (rawTrace.empty())
        return;
    // The place is appended before post-processing, so it reaches both traces. Messages from
    // script are left without it.
    if ((mode & LogMode::FromScript) == 0)
        rawTrace += EngineMessagePlace(file, line);
    PostprocessStacktrace(rawTrace.c_str(), processedTrace);
}

namespace Scripting
{
// Does nothing for a null exception, so callers may pass on the result of a call unchecked. The
// prefix goes directly in front of the condition with no separator: "Load: " and "E: bad" give
// "Load: E: bad".
void LogException(ScriptingException* exception, int32_t contextInstanceID, const char* prefix)
{
    if (exception == nullptr)
        return;
    StackTraceInfo info = scripting_stack_trace_info_for(exception);
    if (prefix != nullptr && *prefix != '\0')
        info.condition = prefix + info.condition;
    DebugStringToFilePostprocessedStacktrace(info.condition.c_str(), info.strippedStacktrace.c_str(),
                                             info.stacktrace.c_str(), info.errorNum, info.file.c_str(), info.line,
                                             LogMode::ScriptException, contextInstanceID, 0);
}
}  // namespace Scripting
