// Where the player's own lines go: the run's milestones on the console (and
// in the log with --log-file), its notes (taps, drags, red dots) in the log
// alone. Written in the log's order, so a line never overtakes the engine's
// entries before it.
#pragma once

#include <cstdarg>
#include <string>

class PlayerConsole;

namespace roads
{
// A printf line as the writer takes it: at most 8 KB, a trailing line
// break dropped.
std::string Formatted(const char* format, va_list args);

class RoadWriter
{
public:
    explicit RoadWriter(PlayerConsole* console) : m_Console(console) {}

    // --log-file hands the lines to a console that also writes the file.
    void Use(PlayerConsole* console) { m_Console = console; }
    PlayerConsole& Console() const { return *m_Console; }

    void Milestone(std::string line);
    void Note(std::string line);
    // "<road>: <milestone>", a road's step as its tests read it.
    void Step(const char* road, const std::string& milestone);

    // printf forms; a trailing line break is dropped.
    void Say(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Noted(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    PlayerConsole* m_Console;
};
}  // namespace roads
