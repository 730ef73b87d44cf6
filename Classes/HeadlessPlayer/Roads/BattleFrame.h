// The battle's frame the command line asks for (--battle-frame-png, the
// battle's frame --battle-frame counts from its coming on the screen): a
// battle road writes it; the run keeps the frames up to it.
#pragma once

#include <string>

class HeadlessHost;

namespace roads
{
class RoadWriter;

class BattleFrame
{
public:
    std::string file;  // the PNG to write; empty: none asked for
    long at = 600;     // the battle's frame to write

    // The battle came on the screen in the run's frame.
    void BattleShown(long number) { m_From = number; }
    // Whether the run's frame is one the store keeps for it.
    bool Keeps(long number) const;
    // Writes it, once, in the battle's frame it names (the file name is the
    // command line's), with where each fighter shows in the log.
    void Write(long number, const HeadlessHost* store, RoadWriter& writer);
    // A battle's frame asked for that the run never came to: said at its end.
    void ReportNotReached(long number, RoadWriter& writer);
    // A frame asked for was not written.
    bool Unwritten() const { return m_Unwritten; }

private:
    long m_From = -1;     // the frame the battle came on screen
    bool m_Said = false;  // its line (written or why not) was printed
    bool m_Unwritten = false;
};
}  // namespace roads
