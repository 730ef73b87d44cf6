// The harness's logs: lines of text, each with the frame it came in (the
// time manager's frame count), in a form two runs of the same scene repeat
// byte for byte: objects by name, never by id, and numbers as %.6g.
//
//   Events()    what recorder behaviours heard, the input given, the engine's
//               error and warning lines
//   DrawCalls() per frame and camera, each draw call of the recording device:
//               pass, shader, material, queue, renderers and sorting order,
//               vertex and index counts, textures, scissor and viewport
//   Sounds()    the sound kit's recording output: channel starts (clip,
//               group, DSP clock and delay) and stops, and per frame each
//               playing channel's volume and pitch
//   Tweens()    what the toolkit's tweens and the tweening kit report each
//               update (LudraEngine/TweenReport.h): target, property, factor
//               and value
//
// The lines live in memory mapped from the system, since the engine's memory
// manager, which serves operator new, is gone once the player has shut down
// and checks read the logs after that, and out of the script collector's
// roots. Lines past a log's room are dropped and counted as a failure at
// Finish.
#pragma once

#include <cstdint>
#include <string>

class ScreenLog
{
public:
    explicit constexpr ScreenLog(int store) : m_Store(store) {}

    // A line for the current frame (printf-style), or for the given one.
    void Add(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void AddAt(int32_t frame, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    // A line of the text as it stands, unformatted.
    void AddTextAt(int32_t frame, const char* text) const;

    int Count() const;
    // The line without its frame, and its frame ("" and -1 past the end).
    const char* Text(int index) const;
    int32_t Frame(int index) const;
    // The first line at or after `from` whose text is `text`, or that starts
    // with `prefix`; -1 when none.
    int Find(const char* text, int from = 0) const;
    int FindStarting(const char* prefix, int from = 0) const;
    int CountOf(const char* text) const;
    int CountStarting(const char* prefix) const;
    void Clear() const;
    // Lines dropped for want of room since the last Clear.
    int Dropped() const;
    // Each line as "<frame> <text>", one a line: to stderr, or into a file
    // (false when it cannot be written).
    void Print() const;
    bool WriteTo(const std::string& path) const;

private:
    int m_Store;
};

const ScreenLog& Events();
const ScreenLog& DrawCalls();
const ScreenLog& Sounds();
const ScreenLog& Tweens();

// The frame the harness's logs give lines added without one: the frame
// count of the main thread once the player runs, else -1. Installed by the
// harness.
void SetScreenLogFrameSource(int32_t (*source)());
