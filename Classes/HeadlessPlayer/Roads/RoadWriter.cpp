#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "Classes/PlayerConsole.h"
#include "Runtime/Utilities/LogWriter.h"

namespace roads
{
std::string Formatted(const char* format, va_list args)
{
    char buffer[8192];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string text(buffer);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The console is read when the line is written, not when it is asked for:
// a line queued before --log-file took over still goes where the run's
// lines go by then.
void RoadWriter::Milestone(std::string line)
{
    WriteInLogOrder([this, line = std::move(line)] { m_Console->Milestone(line); });
}

void RoadWriter::Note(std::string line)
{
    WriteInLogOrder([this, line = std::move(line)] { m_Console->Note(line); });
}

void RoadWriter::Step(const char* road, const std::string& milestone)
{
    Say("%s: %s", road, milestone.c_str());
}

void RoadWriter::Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = Formatted(format, args);
    va_end(args);
    Milestone(std::move(line));
}

void RoadWriter::Noted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = Formatted(format, args);
    va_end(args);
    Note(std::move(line));
}
}  // namespace roads
