// The headless driver in the application shell's place: starts the engine
// on a data folder, runs frames until a frame count or a quit request, and
// tears the engine down.
//   ludra_headless --data <folder> [--frames N]
#include <chrono>
#include <cstdio>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Runtime/File/DataFileFailures.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The console as a person reads it: an engine message without a source file
// ends in "(Filename:  Line: n)", which says nothing, so it is left out; and
// texts from damaged files may carry any bytes, so control characters other
// than line breaks and tabs are shown as '?'.
bool PrintReadably(LogType, const char* format, va_list args)
{
    char buffer[8192];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string text(buffer);
    const size_t at = text.rfind("(Filename:  Line: ");
    if (at != std::string::npos && text.find(')', at) != std::string::npos &&
        text.find_first_not_of("\n", text.find(')', at) + 1) == std::string::npos)
    {
        size_t cut = at;
        while (cut > 0 && (text[cut - 1] == ' ' || text[cut - 1] == '\n'))
            --cut;
        text = text.substr(0, cut) + "\n";
    }
    for (char& c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F)
            c = '?';
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return false;
}

// One line naming every file of the data folder that failed to load; false
// when there was one.
bool ReportDataFileFailures(const std::string& data)
{
    const int unresolved = PersistentManager::GetUnresolvedReferenceCount();
    if (unresolved > 0)
        std::fprintf(stdout, "%d references in the data folder cannot be resolved and read as null\n", unresolved);
    const auto failures = GetDataFileFailures();
    if (failures.empty())
        return true;
    // Named inside the folder where they are in it.
    const std::string folder = std::filesystem::absolute(data).lexically_normal().string() + "/";
    std::string line = "The data folder " + data + " did not load completely:";
    for (size_t i = 0; i < failures.size(); ++i)
    {
        std::string name = failures[i].first;
        if (name.compare(0, folder.size(), folder) == 0)
            name.erase(0, folder.size());
        line += (i ? "; " : " ") + name + " (" + failures[i].second + ")";
    }
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F)
            c = '?';
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string data;
    long frames = 300;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::strtol(argv[++i], nullptr, 10);
        else
        {
            std::fprintf(stderr, "usage: %s --data <folder> [--frames N]\n", argv[0]);
            return 2;
        }
    }
    if (data.empty() || frames < 0 || frames > 100000000)
    {
        std::fprintf(stderr, "usage: %s --data <folder> [--frames N]\n", argv[0]);
        return 2;
    }

    SetLogEntryHandler(&PrintReadably);
    RuntimeInitialize();
    if (!PlayerInitEngineNoGraphics(data, data + "/.."))
    {
        ReportDataFileFailures(data);
        return 1;
    }
    if (!PlayerInitEngineGraphics(true))
    {
        ReportDataFileFailures(data);
        return 1;
    }
    PlayerLoadFirstLevel();

    const auto start = std::chrono::steady_clock::now();
    long run = 0;
    while (run < frames)
    {
        PlayerLoop(true, false, nullptr);
        ++run;
        InputManager* input = GetInputManagerPtr();
        if (input != nullptr && input->GetShouldQuit())
            break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!PlayerCleanup(true))
        return 1;
    RuntimeCleanup();
    std::printf("Ran %ld frames, average frame time %.4f ms\n", run, run > 0 ? seconds * 1000.0 / double(run) : 0.0);
    return ReportDataFileFailures(data) ? 0 : 1;
}
