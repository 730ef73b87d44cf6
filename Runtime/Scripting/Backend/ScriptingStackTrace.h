// Script stack traces for the engine's log: the record made from a script
// exception, the post-processing of a raw trace and the log preprocessor that
// attaches the current script stack to messages written on the main thread.
// The script side (LudraEngine.StackTraceUtility) is found by name; without it
// an exception reads as "<class>: <message>" with no trace.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Scripting/ScriptingTypes.h"

struct LogCapturedTrace;

struct StackTraceInfo
{
    std::string condition;
    std::string strippedStacktrace;  // processed
    std::string stacktrace;          // raw
    int32_t errorNum = 0;
    std::string file;
    int32_t line = 0;
};

// The assembly and namespace of the engine's script classes.
inline constexpr const char* kEngineAssemblyName = "LudraEngine.dll";
inline constexpr const char* kEngineNameSpace = "LudraEngine";
// What a script exception's record names as its file: this runtime keeps no
// source locations.
inline constexpr const char* kNoSourceLocation = "<source location not available>";

StackTraceInfo scripting_stack_trace_info_for(ScriptingException* exception);
void PostprocessStacktrace(const char* raw, std::string& processed);
// The engine's script-side trace texts made without script objects, so that
// a log message's trace can be made on the log writer's thread from its
// addresses; the engine assembly registers them when it is declared.
struct ScriptLogTraceTexts
{
    // On the thread that logs: what the texts depend on (the project folder).
    std::string (*context)() = nullptr;
    // On any thread: the raw trace of captured addresses, and its cleaned form.
    std::string (*rawTrace)(void* const* addresses, int count, const std::string& context) = nullptr;
    std::string (*cleanTrace)(const std::string& raw, const std::string& context) = nullptr;
};
void SetScriptLogTraceTexts(const ScriptLogTraceTexts* texts);

// Installed with RegisterLogPreprocessor when the script manager awakes.
void ExtractStacktrace(const std::string& condition, std::string& processedTrace, std::string& rawTrace,
                       int errorNumber, std::string& file, int* line, int32_t mode, int32_t instanceID);
// Installed with RegisterLogTraceCapturer beside it: the same traces, taken
// as addresses and made text by the log writer (declines while the engine
// assembly's texts are not registered, leaving them to ExtractStacktrace).
bool CaptureStacktrace(std::string& file, int* line, int32_t mode, LogCapturedTrace& trace);
