// Writes a presented frame to a PNG file so that a person can look at what
// the engine drew: 8-bit RGB, the frame's alpha dropped (the screen shows no
// alpha, and the default background's is nearly zero, which would make the
// picture look empty in most viewers).
#pragma once

#include <cstdint>
#include <string>

// rgba holds width x height pixels, rows top first. False, with the reason
// in error, when the frame is empty or the file cannot be written.
bool WriteFramePNG(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
