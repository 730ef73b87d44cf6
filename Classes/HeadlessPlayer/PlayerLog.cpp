#include "Classes/HeadlessPlayer/PlayerLog.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Classes/HeadlessPlayer/RunStop.h"
#include "Classes/PlayerConsole.h"
#include "Runtime/Utilities/LogWriter.h"

bool OpenPlayerLog(const std::string& path, bool verbose, roads::RoadWriter& writer)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    std::error_code error;
    const std::string shown = std::filesystem::absolute(path, error).lexically_normal().string();
    if (verbose)
    {
        static PlayerConsole both(stdout, file, true);
        writer.Use(&both);
        // A crash writes what waits for the log's writer into the file too
        // (otherwise standard output, which is the file below).
        SetLogCrashDescriptor(fileno(file));
    }
    else
    {
        std::fflush(stdout);
        std::fflush(stderr);
        const int terminal = dup(STDOUT_FILENO);
        std::FILE* console = terminal >= 0 ? fdopen(terminal, "w") : nullptr;
        if (console == nullptr || dup2(fileno(file), STDOUT_FILENO) < 0 || dup2(fileno(file), STDERR_FILENO) < 0)
        {
            std::fclose(file);
            return false;
        }
        std::fclose(file);
        runstop::SetConsole(terminal);
        static PlayerConsole quiet(console, stdout, false);
        writer.Use(&quiet);
    }
    writer.Say("The player's log: %s", shown.empty() ? path.c_str() : shown.c_str());
    return true;
}

void EngineEntries::Entry(LogType channel, const char* format, va_list args)
{
    char buffer[8192];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // The sound library's fall-back to its null output (a machine without an
    // output device): the console says once what it means, the log keeps
    // the engine's error.
    static const char kNoOutputDevice[] = "FMOD failed to initialize the output device";
    if (std::strncmp(buffer, kNoOutputDevice, sizeof kNoOutputDevice - 1) == 0)
    {
        m_Writer.Console().Note(buffer);
        if (!m_NoOutputDeviceSaid)
            m_Writer.Console().Milestone("Sound is off: no audio output device opened");
        m_NoOutputDeviceSaid = true;
        return;
    }
    m_Writer.Console().Entry(channel, buffer);
}
