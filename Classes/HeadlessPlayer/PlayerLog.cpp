#include "Classes/HeadlessPlayer/PlayerLog.h"

#include <unistd.h>

#include <cstdio>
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
