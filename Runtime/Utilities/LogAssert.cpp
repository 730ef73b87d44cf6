#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>

namespace
{
// Handler words are set at start-up and read without locks.
LogEntryHandler gEntryHandler = nullptr;
LogEntryObserver gEntryObserver = nullptr;
LogPreprocessor gPreprocessor = nullptr;
std::FILE* gConsoleFile = nullptr;

// 1 while this thread is inside the message pipeline: a message logged from a
// handler is dropped rather than recursing.
thread_local int tInsidePipeline = 0;

void PrintConsole(LogType channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintConsole(LogType channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(channel, format, args);
    va_end(args);
}

void LogAt(int32_t mode, const char* message, int32_t instanceID, const std::source_location& where)
{
    DebugStringToFile(message, 0, "", static_cast<int>(where.line()), mode, instanceID, 0, nullptr);
}
}

LogType ModeToLogType(int32_t mode)
{
    if (mode & 0x20000)
        return LogType_Exception;
    if (mode & 0x102951)
        return LogType_Error;
    if (mode & 0x2)
        return LogType_Assert;
    if (mode & 0x1280)
        return LogType_Warning;
    return LogType_Log;
}

LogType ModeToConsoleChannel(int32_t mode)
{
    if (mode & 0x404)
        return LogType_Log;
    if (mode & 0x280)
        return LogType_Warning;
    if (mode & 0x2)
        return LogType_Assert;
    return LogType_Error;
}

void DebugStringToFile(const char* message, int errorNumber, const char* file, int line, int32_t mode,
                       int32_t instanceID, int32_t identifier, LogEntryCallback entryCallback)
{
    if (gPreprocessor == nullptr)
    {
        DebugStringToFilePostprocessedStacktrace(message, "", "", errorNumber, file, line, mode, instanceID,
                                                 identifier, entryCallback);
        return;
    }
    std::string condition(message ? message : "");
    std::string fileString(file ? file : "");
    std::string stripped;
    std::string full;
    int lineCopy = line;
    gPreprocessor(condition, stripped, full, errorNumber, fileString, &lineCopy, mode, instanceID);
    DebugStringToFilePostprocessedStacktrace(message, stripped.c_str(), full.c_str(), errorNumber,
                                             fileString.c_str(), lineCopy, mode, instanceID, identifier,
                                             entryCallback);
}

void DebugStringToFilePostprocessedStacktrace(const char* condition, const char* strippedStackTrace,
                                              const char* stackTrace, int errorNumber, const char* file, int line,
                                              int32_t mode, int32_t instanceID, int32_t /*identifier*/,
                                              LogEntryCallback /*entryCallback*/)
{
    if (tInsidePipeline == 1)
        return;
    tInsidePipeline = 1;

    if (condition == nullptr)
        condition = "";
    if (file == nullptr)
        file = "";

    std::string consoleText(condition);
    if (stackTrace != nullptr)
    {
        consoleText += '\n';
        consoleText += stackTrace;
    }
    // The short text (condition and stripped trace) would feed the clean-message
    // handlers; nothing in the system registers one, so it is not built.
    (void)strippedStackTrace;

    if (gEntryObserver != nullptr)
        gEntryObserver(condition, stackTrace != nullptr ? stackTrace : "", mode, instanceID);

    const LogType channel = ModeToConsoleChannel(mode);
    const bool multiLine = consoleText.find('\n') != std::string::npos;
    if (multiLine)
    {
        if (errorNumber != 0)
            PrintConsole(channel, "%s \n(Error: %i Filename: %s Line: %i)\n\n", consoleText.c_str(), errorNumber,
                         file, line);
        else
            PrintConsole(channel, "%s \n(Filename: %s Line: %i)\n\n", consoleText.c_str(), file, line);
    }
    else
    {
        if (errorNumber != 0)
            PrintConsole(channel, "%s (Error: %i Filename: %s Line: %i)\n", consoleText.c_str(), errorNumber, file,
                         line);
        else
            PrintConsole(channel, "%s (Filename: %s Line: %i)\n", consoleText.c_str(), file, line);
    }

    tInsidePipeline = 0;
}

void printf_consolev(LogType type, const char* format, va_list args)
{
    if (gEntryHandler != nullptr)
    {
        va_list copy;
        va_copy(copy, args);
        const bool letThrough = gEntryHandler(type, format, copy);
        va_end(copy);
        if (!letThrough)
            return;
    }
    if (gConsoleFile == nullptr)
        gConsoleFile = stdout;
    if (gConsoleFile == nullptr)
        return;
    std::vfprintf(gConsoleFile, format, args);
    std::fflush(gConsoleFile);
}

void printf_console(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Console, format, args);
    va_end(args);
}

void InternalLogConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Log, format, args);
    va_end(args);
}

void InternalWarningConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Warning, format, args);
    va_end(args);
}

void InternalAssertConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Assert, format, args);
    va_end(args);
}

void InternalErrorConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Error, format, args);
    va_end(args);
}

void SetLogEntryHandler(LogEntryHandler handler)
{
    gEntryHandler = handler;
}

void RegisterLogPreprocessor(LogPreprocessor preprocessor)
{
    gPreprocessor = preprocessor;
}

void SetLogEntryObserver(LogEntryObserver observer)
{
    gEntryObserver = observer;
}

void ReleaseLogHandlers()
{
    // No clean-message handlers are ever registered; nothing to release.
}

void SetConsoleFile(std::FILE* file)
{
    gConsoleFile = file;
}

void DebugTextLineByLine(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    const size_t maxLength = maxLineLength == -1 ? 1023 : static_cast<size_t>(maxLineLength < 1 ? 1 : maxLineLength);
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    while (isBreak(*text))
        ++text;
    std::string line;
    while (*text != '\0')
    {
        size_t length = 0;
        while (text[length] != '\0' && !isBreak(text[length]))
            ++length;
        const bool cut = length > maxLength;
        if (cut)
            length = maxLength;
        line.assign(text, length);
        printf_console("%s\n", line.c_str());
        text += length;
        if (!cut)
            while (isBreak(*text))
                ++text;
    }
}

void ErrorString(const char* message, std::source_location where)
{
    LogAt(LogMode::Error, message, 0, where);
}

void ErrorString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Error, message.c_str(), 0, where);
}

void ErrorStringObject(const std::string& message, int32_t instanceID, std::source_location where)
{
    LogAt(LogMode::Error, message.c_str(), instanceID, where);
}

void WarningString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Warning, message.c_str(), 0, where);
}

void WarningStringObject(const std::string& message, int32_t instanceID, std::source_location where)
{
    LogAt(LogMode::Warning, message.c_str(), instanceID, where);
}

void LogString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Log, message.c_str(), 0, where);
}

void AssertString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Assert, message.c_str(), 0, where);
}
