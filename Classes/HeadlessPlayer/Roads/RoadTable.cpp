#include "Classes/HeadlessPlayer/Roads/Road.h"

namespace roads
{
std::unique_ptr<Road> MakeWareRoad(RoadSteps& steps);

namespace
{
constexpr RoadEntry kRoads[] = {
    {"road=ware", "Ware", &MakeWareRoad},
};
}  // namespace

std::span<const RoadEntry> RoadTable()
{
    return kRoads;
}

const RoadEntry* FindRoad(std::string_view line)
{
    for (const RoadEntry& entry : kRoads)
        if (line == entry.line)
            return &entry;
    return nullptr;
}
}  // namespace roads
