// Script stack traces for the engine's log: the record made from a script
// exception, the post-processing of a raw trace and the log preprocessor that
// attaches the current script stack to messages written on the main thread.
// The script side (LudraEngine.StackTraceUtility) is found by name; without it
// an exception reads as "<class>: <message>" with no trace.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Scripting/ScriptingTypes.h"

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
// Installed with RegisterLogPreprocessor when the script manager awakes.
void ExtractStacktrace(const std::string& condition, std::string& processedTrace, std::string& rawTrace,
                       int errorNumber, std::string& file, int* line, int32_t mode, int32_t instanceID);
