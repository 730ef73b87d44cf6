// A road: what a player does in the main city after the login, step by
// step, one frame at a time. Each road is a file of this folder and a line
// of the table in RoadTable.cpp; the login input's "road=<name>" line picks
// one. A road keeps its state in its object and writes its lines through
// the writer of the steps it was made with.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace roads
{
class RoadSteps;

// The frame a road walks in: the run's frame count and the clock's time,
// and the frame the run entered the main city in.
struct RoadFrame
{
    long number = 0;
    double now = 0;
    long entered = 0;
};

enum class RoadOutcome
{
    WALKING,  // more frames to come
    DONE,     // the road's end reached: the run's frames now count from here
    FAILED,   // said why; the run ends with status 1
};

class Road
{
public:
    virtual ~Road() = default;
    virtual RoadOutcome Walk(const RoadFrame& frame) = 0;
};

struct RoadEntry
{
    const char* line;  // of the login input, "road=ware"
    const char* name;  // the prefix of its lines, "Ware"
    std::unique_ptr<Road> (*make)(RoadSteps& steps);
    // Walked beside the run's road until its end, which the run does not
    // wait for.
    bool beside = false;
    // It writes the battle's frame --battle-frame-png asks for.
    bool battleFrame = false;
};

std::span<const RoadEntry> RoadTable();
// The table's road the login input's line picks, or null.
const RoadEntry* FindRoad(std::string_view line);

// The roads the login input asks for by lines of their own: the developer
// form before the login ("dev-login=", developer builds) and a rename from
// the city ("rename=").
std::unique_ptr<Road> MakeDevLoginRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeRenameRoad(RoadSteps& steps);
}  // namespace roads
