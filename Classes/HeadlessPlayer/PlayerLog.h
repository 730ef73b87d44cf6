#pragma once

#include <string>

namespace roads
{
class RoadWriter;
}

// --log-file: the file keeps everything the process writes (its standard
// output and error too, unless verbose), the console what Say and the
// console's rules let through. False when the file cannot be written.
bool OpenPlayerLog(const std::string& path, bool verbose, roads::RoadWriter& writer);
