#pragma once

#include <cstdarg>
#include <string>

#include "Runtime/Utilities/LogAssert.h"

namespace roads
{
class RoadWriter;
}

// --log-file: the file keeps everything the process writes (its standard
// output and error too, unless verbose), the console what Say and the
// console's rules let through. False when the file cannot be written.
bool OpenPlayerLog(const std::string& path, bool verbose, roads::RoadWriter& writer);

// The engine's log entries, as the shell hands them to the front, on the
// console of the writer (which --log-file may have replaced).
class EngineEntries
{
public:
    explicit EngineEntries(roads::RoadWriter& writer) : m_Writer(writer) {}

    void Entry(LogType channel, const char* format, va_list args);

private:
    roads::RoadWriter& m_Writer;
    bool m_NoOutputDeviceSaid = false;
};
