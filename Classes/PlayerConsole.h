// What a player run prints: the console a person reads, and the player's log
// file, which keeps everything.
//
// With a log file the console shows the run's milestones, warnings (their
// first line) and errors (whole, with their stack), and a run of entries
// from one place (the same stack, or the same file and line) shows its first
// and how many followed; every entry, note and milestone goes to the log.
// Verbose, the console shows everything the log holds. Without a log file
// everything goes to the console, as one stream.
//
// Texts are written as a person reads them: an engine message without a
// source file ends in "(Filename:  Line: n)", which says nothing and is left
// out, and the control characters of damaged data (all but line breaks and
// tabs) show as '?'.
#pragma once

#include <cstdio>
#include <string>

#include "Runtime/Utilities/LogAssert.h"

class PlayerConsole
{
public:
    // Everything to `console`.
    explicit PlayerConsole(std::FILE* console) : m_Console(console) {}
    PlayerConsole(std::FILE* console, std::FILE* log, bool verbose)
        : m_Console(console), m_Log(log), m_Verbose(verbose)
    {
    }

    // An engine entry on its console channel, as the engine formatted it.
    void Entry(LogType channel, const std::string& text);
    // A line of the run's own, without its line break: a milestone goes to
    // both, a note to the log (and to the console only when verbose or
    // without a log).
    void Milestone(const std::string& line);
    void Note(const std::string& line);
    // Says how many entries followed the last one shown from its place.
    void Flush();

    // The text as it is written.
    static std::string Readable(const std::string& text);

private:
    void ToConsole(const std::string& text);
    void ToLog(const std::string& text);

    std::FILE* m_Console = nullptr;
    std::FILE* m_Log = nullptr;
    bool m_Verbose = false;
    // The place of the last entry shown, and how many from it were not.
    std::string m_LastPlace;
    int m_Repeats = 0;
};
