// The engine's one logging entry point and its console channels.
//
// Every engine message (errors, warnings, assertions, informational lines,
// script log calls and script exceptions) goes through DebugStringToFile. The
// mode bits pick the log type handed to handlers and the console channel; the
// two choices are independent (see ModeToLogType and ModeToConsoleChannel).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <source_location>
#include <string>

enum LogType : int32_t
{
    LogType_Error = 0,
    LogType_Assert = 1,
    LogType_Warning = 2,
    LogType_Log = 3,
    LogType_Exception = 4,
    LogType_Console = 5,
};

// Mode bits passed with every message. The pipeline itself tests only masks;
// these are the values the engine passes.
namespace LogMode
{
inline constexpr int32_t Error = 0x1;
inline constexpr int32_t Assert = 0x2;
inline constexpr int32_t Log = 0x4;
inline constexpr int32_t Warning = 0x200;
inline constexpr int32_t ModuleFailure = 0x8011;    // a failure that leaves a module unusable
inline constexpr int32_t ScriptClassCache = 0x804;  // script classes that cannot be loaded
inline constexpr int32_t ScriptLog = 0x4400;
inline constexpr int32_t ScriptWarning = 0x4200;
inline constexpr int32_t ScriptError = 0x4100;
inline constexpr int32_t ScriptException = 0x20104;
inline constexpr int32_t FromScript = 0x4000;             // read by the script bridge's preprocessor
inline constexpr int32_t DontExtractStacktrace = 0x40000;  // read by the script bridge's preprocessor
}

LogType ModeToLogType(int32_t mode);
// The console channel is named by the log type its printer uses: 3 log, 2 warning, 1 assert, 0 error.
LogType ModeToConsoleChannel(int32_t mode);

// Returns true to let the line through to the console file.
using LogEntryHandler = bool (*)(LogType type, const char* format, va_list args);
// May fill the two stack traces and replace file and line; never the message.
using LogPreprocessor = void (*)(const std::string& condition, std::string& strippedStackTrace, std::string& stackTrace,
                                 int errorNumber, std::string& file, int* line, int32_t mode, int32_t instanceID);
using LogEntryCallback = void (*)();

void DebugStringToFile(const char* message, int errorNumber, const char* file, int line, int32_t mode,
                       int32_t instanceID = 0, int32_t identifier = 0, LogEntryCallback entryCallback = nullptr);

// A null stack trace means "absent"; an empty one is present.
void DebugStringToFilePostprocessedStacktrace(const char* condition, const char* strippedStackTrace,
                                              const char* stackTrace, int errorNumber, const char* file, int line,
                                              int32_t mode, int32_t instanceID = 0, int32_t identifier = 0,
                                              LogEntryCallback entryCallback = nullptr);

void printf_console(const char* format, ...) __attribute__((format(printf, 1, 2)));
void printf_consolev(LogType type, const char* format, va_list args);
void InternalLogConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InternalWarningConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InternalAssertConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InternalErrorConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetLogEntryHandler(LogEntryHandler handler);
// Sees every entry as written, with its mode and context object (the script
// log callback's road; tests read entries through it).
using LogEntryObserver = void (*)(const char* condition, const char* stackTrace, int32_t mode, int32_t instanceID);
void SetLogEntryObserver(LogEntryObserver observer);
void RegisterLogPreprocessor(LogPreprocessor preprocessor);
void ReleaseLogHandlers();

// Prints a long multi-line text one line per console call; -1 means 1023 characters a line.
void DebugTextLineByLine(const char* text, int maxLineLength = -1);

// Where the console channels write; standard output unless set (tests capture it).
void SetConsoleFile(std::FILE* file);

// Engine call sites: an empty file name and the caller's own line, as the engine always logs.
void ErrorString(const char* message, std::source_location where = std::source_location::current());
void ErrorString(const std::string& message, std::source_location where = std::source_location::current());
void ErrorStringObject(const std::string& message, int32_t instanceID,
                       std::source_location where = std::source_location::current());
void WarningString(const std::string& message, std::source_location where = std::source_location::current());
void WarningStringObject(const std::string& message, int32_t instanceID,
                         std::source_location where = std::source_location::current());
void LogString(const std::string& message, std::source_location where = std::source_location::current());
void AssertString(const std::string& message, std::source_location where = std::source_location::current());
