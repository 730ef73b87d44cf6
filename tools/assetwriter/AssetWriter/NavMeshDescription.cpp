/*
 * Turns the text of description lines into changes on navigation objects: baked navmesh data,
 * scene settings, areas, agents, off-mesh links and obstacles. RegisterNavMeshDescriptionSetters
 * ties each function here to a class name and a field name. A field setter gets the object and the
 * text, a reference setter gets the object and a target; both return false before changing the
 * object when the input does not fit. The object's own type is not checked in the setters, so the
 * casts rest on the class name used at registration.
 */
#include "tools/assetwriter/AssetWriter/NavMeshDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/NavMeshData.h"
#include "Runtime/AI/NavMeshModule.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace navmeshdescription
{
// The cast is unchecked. It holds because the functions that use it are registered for
// "NavMeshData" alone.
NavMeshData& AsNavMesh(Object& object)
{
    return static_cast<NavMeshData&>(object);
}

// A tile's coordinates are stored in 16 bits of a polygon reference's
// neighbourhood; a writer's grid stays far below.
const long long kMaxTiles = 64;
// With both limits reached, a side of the grid spans 64 * 128 = 8192 cells.
const long long kMaxCells = 128;

// The grid's plane: y = rise.x * x + rise.z * z. The tile maker takes a bare
// function, and the writer runs one description line at a time.
Vector3f gGridRise(0.0f, 0.0f, 0.0f);
float GridHeight(float x, float z)
{
    return gGridRise.x * x + gGridRise.z * z;
}

// Takes "<tiles> <cells> <cell size>", then optionally a byte order, then the options in either
// order, as in "2 4 0.5 big ramp 0.5 0.25 apart". The grid is built only after the whole text has
// been accepted.
bool SetGrid(Object& object, const std::string& value)
{
    std::istringstream in(value);
    std::string tilesWord, cellsWord, sizeWord;
    long long tiles = 0, cells = 0;
    float cellSize = 0.0f;
    // The last test is written as a negated comparison, which is also true for NaN, so that is
    // refused along with zero and negative sizes.
    if (!(in >> tilesWord >> cellsWord >> sizeWord) || !ParseDescriptionIntIn(tilesWord, 1, kMaxTiles, tiles) ||
        !ParseDescriptionIntIn(cellsWord, 1, kMaxCells, cells) || !ParseDescriptionFloat(sizeWord, cellSize) ||
        !(cellSize > 0.0f))
        return false;
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    size_t next = 0;
    std::string order = "little";
    // The byte order counts only as the first word after the three numbers. Further on, "little"
    // or "big" is taken for an unknown option and refused.
    if (next < words.size() && (words[next] == "little" || words[next] == "big"))
        order = words[next++];
    // Each option once: "ramp <rise along x> <rise along z>" tilts the grid
    // into a plane through the origin, "apart" leaves every tile's rim
    // unjoined, so only off-mesh links cross between tiles.
    Vector3f rise(0.0f, 0.0f, 0.0f);
    bool ramp = false, apart = false;
    while (next < words.size())
    {
        // A second "apart" fails this condition, falls to the test for "ramp" below and is refused
        // there.
        if (words[next] == "apart" && !apart)
        {
            apart = true;
            ++next;
            continue;
        }
        std::vector<float> v;
        // The size test stands before the parse, so words[next + 1] and words[next + 2] are read
        // only when they exist: "ramp 0.5" at the end of the text is refused without reaching past
        // the list.
        if (words[next] != "ramp" || ramp || next + 2 >= words.size() ||
            !ParseDescriptionFloats(words[next + 1] + " " + words[next + 2], 2, v))
            return false;
        // The highest corner must stay a finite height.
        const float span = float(tiles) * float(cells) * cellSize;
        // For 2 tiles of 4 cells of size 0.5 the span is 4, so slopes of 0.5 and 0.25 give a
        // height of 3. Absolute values keep slopes of opposite sign from cancelling. A span that
        // overflows is refused even with zero slopes, since zero times infinity is NaN.
        if (!std::isfinite((std::fabs(v[0]) + std::fabs(v[1])) * span))
            return false;
        ramp = true;
        rise = Vector3f(v[0], 0.0f, v[1]);
        next += 3;
    }
    // Blobs are built in the machine's (little-endian) order; a big-endian
    // file's are stored swapped, and its reader swaps them back.
    const bool swapped = order == "big";
    dtQuadGridTile desc;
    desc.cells = int(cells);
    desc.cellSize = cellSize;
    desc.borderLinks = !apart;
    // Has to be set before SetQuadGridTiles, which is handed GridHeight through desc. It is
    // assigned without a ramp too, so the slope of an earlier grid line does not linger.
    gGridRise = rise;
    if (ramp)
        desc.height = &GridHeight;
    SetQuadGridTiles(AsNavMesh(object), int(tiles), desc, swapped);
    return true;
}

// Takes height, radius and climb in that order, as in "2 0.5 0.4". Zero is accepted, a negative
// number is not.
bool SetAgent(Object& object, const std::string& value)
{
    std::vector<float> v;
    if (!ParseDescriptionFloats(value, 3, v) || v[0] < 0.0f || v[1] < 0.0f || v[2] < 0.0f)
        return false;
    // Starts from the parameters already stored, so the ones this line does not name keep their
    // values.
    NavMeshParams params = AsNavMesh(object).GetNavMeshParams();
    params.walkableHeight = v[0];
    params.walkableRadius = v[1];
    params.walkableClimb = v[2];
    AsNavMesh(object).SetNavMeshParams(params);
    return true;
}

// Takes exactly nine words: start x y z, end x y z, radius, area 0..255, and 0 or 1 for the
// direction. "0 0 0 4 0 0 0.5 2 1" links the origin to (4, 0, 0) with radius 0.5 and area 2. Each
// line appends one more link.
bool AddLink(Object& object, const std::string& value)
{
    std::istringstream in(value);
    std::string words[2];
    std::ostringstream numbers;
    // The seven numbers are gathered into a string of their own, because ParseDescriptionFloats
    // takes one text and the count expected in it, while the last two words are parsed as
    // integers.
    for (int i = 0; i < 7; ++i)
    {
        std::string word;
        if (!(in >> word))
            return false;
        numbers << word << ' ';
    }
    std::vector<float> v;
    long long area = 0, both = 0;
    std::string extra;
    // The order matters: v[6] is read only after the parse has succeeded, and a tenth word is
    // refused. The ranges checked here also make the narrowing to uint8_t below lossless.
    if (!(in >> words[0] >> words[1]) || (in >> extra) || !ParseDescriptionFloats(numbers.str(), 7, v) ||
        v[6] < 0.0f || !ParseDescriptionIntIn(words[0], 0, 255, area) || !ParseDescriptionIntIn(words[1], 0, 1, both))
        return false;
    AutoOffMeshLinkData link;
    link.m_Start = Vector3f(v[0], v[1], v[2]);
    link.m_End = Vector3f(v[3], v[4], v[5]);
    link.m_Radius = v[6];
    link.m_Area = uint8_t(area);
    link.m_LinkDirection = uint8_t(both);
    AsNavMesh(object).GetOffMeshLinks().push_back(link);
    return true;
}
// One height mesh of the triangles, three corners of x y z each: one leaf
// over all of them.
bool AddHeightMesh(Object& object, const std::string& value)
{
    // The words are counted first because the parser has to be told how many numbers to expect. A
    // triangle takes nine, so 18 words make two triangles and 17 are refused, as is an empty
    // value.
    std::istringstream in(value);
    size_t count = 0;
    for (std::string word; in >> word;)
        ++count;
    std::vector<float> v;
    if (count == 0 || count % 9 != 0 || !ParseDescriptionFloats(value, count, v))
        return false;
    HeightMeshData mesh;
    MinMaxAABB bounds;
    for (size_t i = 0; i < v.size(); i += 3)
    {
        mesh.m_Vertices.push_back(Vector3f(v[i], v[i + 1], v[i + 2]));
        // Evaluated before the push, the size is the index of the vertex just added. Indices
        // therefore run 0, 1, 2 and so on, and a corner shared by two triangles is stored twice.
        mesh.m_Indices.push_back(int32_t(mesh.m_Indices.size()));
        bounds.Encapsulate(mesh.m_Vertices.back());
    }
    mesh.m_Bounds = AABB(bounds);
    // The leaf starts at 0 and counts triangles, not indices: six indices give 2.
    mesh.m_Nodes.push_back(
        HeightMeshBVNode{bounds.GetMin(), bounds.GetMax(), 0, int32_t(mesh.m_Indices.size() / 3)});
    AsNavMesh(object).GetHeightMeshes().push_back(mesh);
    return true;
}

// The scene's settings name their baked data.
bool SetSettingsData(Object& object, Object& target)
{
    // The target can be whatever object the description names, so its class is checked before the
    // cast.
    if (!target.IsDerivedFrom(ClassID_NavMeshData))
        return false;
    static_cast<NavMeshSettings&>(object).SetNavMeshData(static_cast<NavMeshData*>(&target));
    return true;
}

// The areas as a project made from code starts them.
bool SetAreaDefaults(Object& object, const std::string& value)
{
    // The value may be left out or be "1". Other text, "0" included, is refused rather than read
    // as "off".
    if (!value.empty() && value != "1")
        return false;
    // Reset acts on the whole object, so cost lines belong after this one.
    object.Reset();
    return true;
}

// <area 0..31> <cost>
bool SetAreaCost(Object& object, const std::string& value)
{
    // Exactly two words: "3 2.5" gives area 3 a cost of 2.5, while "3", "3 2.5 1" and "32 1" are
    // refused.
    std::istringstream in(value);
    std::string areaWord, costWord, extra;
    long long area = 0;
    float cost = 0.0f;
    if (!(in >> areaWord >> costWord) || (in >> extra) || !ParseDescriptionIntIn(areaWord, 0, 31, area) ||
        !ParseDescriptionFloat(costWord, cost))
        return false;
    static_cast<NavMeshAreas&>(object).SetAreaCost(unsigned(area), cost);
    return true;
}

// Adds no range of its own, so the offset may be negative, unlike the agent sizes in SetAgent.
bool SetAgentBaseOffset(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v))
        return false;
    static_cast<NavMeshAgent&>(object).SetBaseOffset(v);
    return true;
}

// The member to call and its inclusive range are template arguments, so each use becomes a plain
// function with the signature the registration takes. With the range 0..99, "99" is passed on and
// "100" refused. The bounds must fit in an int, as the value is cast to one.
template <void (NavMeshAgent::*Set)(int), long long kLow, long long kHigh>
bool SetAgentInt(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, kLow, kHigh, v))
        return false;
    (static_cast<NavMeshAgent&>(object).*Set)(int(v));
    return true;
}

// One bit per area: 5 allows areas 0 and 2. The value is parsed as long long because a full mask,
// 4294967295, does not fit in a signed 32-bit integer.
bool SetAgentMask(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 0xFFFFFFFFll, v))
        return false;
    static_cast<NavMeshAgent&>(object).SetWalkableMask(uint32_t(v));
    return true;
}

// Serves both ends of a link; the template argument picks the start or the end. A target that is
// no Transform is refused before the cast.
template <void (OffMeshLink::*Set)(Transform*)>
bool SetLinkEnd(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Transform))
        return false;
    (static_cast<OffMeshLink&>(object).*Set)(static_cast<Transform*>(&target));
    return true;
}

// The range is that of a 32-bit unsigned number, so the cast below does not change the value.
bool SetLinkArea(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 0xFFFFFFFFll, v))
        return false;
    static_cast<OffMeshLink&>(object).SetAreaIndex(unsigned(v));
    return true;
}

// box | capsule
bool SetObstacleShape(Object& object, const std::string& value)
{
    // Only the two exact lower-case words get past this, so in the choice below "not box" can only
    // mean capsule.
    if (value != "box" && value != "capsule")
        return false;
    static_cast<NavMeshObstacle&>(object).SetShape(value == "box" ? kObstacleShapeBox : kObstacleShapeCapsule);
    return true;
}

// Shared by the fields that take three numbers, x y z. A different count is refused.
template <void (NavMeshObstacle::*Set)(const Vector3f&)>
bool SetObstacleVector(Object& object, const std::string& value)
{
    std::vector<float> v;
    if (!ParseDescriptionFloats(value, 3, v))
        return false;
    (static_cast<NavMeshObstacle&>(object).*Set)(Vector3f(v[0], v[1], v[2]));
    return true;
}
}  // namespace navmeshdescription

// The class name in each call must match the class its setter casts to; the compiler can't check
// this, and a mismatch would call members on an object of another type. Field setters receive
// text, reference setters a second object, so the two kinds are registered through different
// functions.
void RegisterNavMeshDescriptionSetters()
{
    using namespace navmeshdescription;
    SetDescriptionFieldSetter("NavMeshData", "grid", &SetGrid);
    SetDescriptionFieldSetter("NavMeshData", "agent", &SetAgent);
    SetDescriptionFieldSetter("NavMeshData", "link", &AddLink);
    SetDescriptionFieldSetter("NavMeshData", "heightmesh", &AddHeightMesh);

    SetDescriptionReferenceSetter("NavMeshSettings", "data", &SetSettingsData);
    SetDescriptionFieldSetter("NavMeshAreas", "defaults", &SetAreaDefaults);
    SetDescriptionFieldSetter("NavMeshAreas", "cost", &SetAreaCost);

    // SetDescriptionFloat and SetDescriptionFlag cover fields that need no more than one number or
    // one switch; the functions above exist for the fields with their own format, range or class
    // check.
    SetDescriptionFieldSetter("NavMeshAgent", "radius", &SetDescriptionFloat<NavMeshAgent, &NavMeshAgent::SetRadius>);
    SetDescriptionFieldSetter("NavMeshAgent", "height", &SetDescriptionFloat<NavMeshAgent, &NavMeshAgent::SetHeight>);
    SetDescriptionFieldSetter("NavMeshAgent", "baseOffset", &SetAgentBaseOffset);
    SetDescriptionFieldSetter("NavMeshAgent", "speed", &SetDescriptionFloat<NavMeshAgent, &NavMeshAgent::SetSpeed>);
    SetDescriptionFieldSetter("NavMeshAgent", "angularSpeed",
                              &SetDescriptionFloat<NavMeshAgent, &NavMeshAgent::SetAngularSpeed>);
    SetDescriptionFieldSetter("NavMeshAgent", "acceleration",
                              &SetDescriptionFloat<NavMeshAgent, &NavMeshAgent::SetAcceleration>);
    SetDescriptionFieldSetter("NavMeshAgent", "stoppingDistance",
                              &SetDescriptionFloat<NavMeshAgent, &NavMeshAgent::SetStoppingDistance>);
    SetDescriptionFieldSetter("NavMeshAgent", "avoidance",
                              &SetAgentInt<&NavMeshAgent::SetObstacleAvoidanceType, 0, 4>);
    SetDescriptionFieldSetter("NavMeshAgent", "priority", &SetAgentInt<&NavMeshAgent::SetAvoidancePriority, 0, 99>);
    SetDescriptionFieldSetter("NavMeshAgent", "walkableMask", &SetAgentMask);
    SetDescriptionFieldSetter("NavMeshAgent", "autoTraverse",
                              &SetDescriptionFlag<NavMeshAgent, &NavMeshAgent::SetAutoTraverseOffMeshLink>);

    SetDescriptionReferenceSetter("OffMeshLink", "start", &SetLinkEnd<&OffMeshLink::SetStartTransform>);
    SetDescriptionReferenceSetter("OffMeshLink", "end", &SetLinkEnd<&OffMeshLink::SetEndTransform>);
    SetDescriptionFieldSetter("OffMeshLink", "area", &SetLinkArea);
    SetDescriptionFieldSetter("OffMeshLink", "costOverride",
                              &SetDescriptionFloat<OffMeshLink, &OffMeshLink::SetCostOverride>);
    SetDescriptionFieldSetter("OffMeshLink", "biDirectional",
                              &SetDescriptionFlag<OffMeshLink, &OffMeshLink::SetBiDirectional>);
    SetDescriptionFieldSetter("OffMeshLink", "activated", &SetDescriptionFlag<OffMeshLink, &OffMeshLink::SetActivated>);
    SetDescriptionFieldSetter("OffMeshLink", "autoUpdate",
                              &SetDescriptionFlag<OffMeshLink, &OffMeshLink::SetAutoUpdatePositions>);

    SetDescriptionFieldSetter("NavMeshObstacle", "shape", &SetObstacleShape);
    SetDescriptionFieldSetter("NavMeshObstacle", "extents", &SetObstacleVector<&NavMeshObstacle::SetExtents>);
    SetDescriptionFieldSetter("NavMeshObstacle", "center", &SetObstacleVector<&NavMeshObstacle::SetCenter>);
    SetDescriptionFieldSetter("NavMeshObstacle", "carve", &SetDescriptionFlag<NavMeshObstacle, &NavMeshObstacle::SetCarving>);
    SetDescriptionFieldSetter("NavMeshObstacle", "carveOnlyStationary",
                              &SetDescriptionFlag<NavMeshObstacle, &NavMeshObstacle::SetCarveOnlyStationary>);
    SetDescriptionFieldSetter("NavMeshObstacle", "moveThreshold",
                              &SetDescriptionFloat<NavMeshObstacle, &NavMeshObstacle::SetMoveThreshold>);
    SetDescriptionFieldSetter("NavMeshObstacle", "timeToStationary",
                              &SetDescriptionFloat<NavMeshObstacle, &NavMeshObstacle::SetTimeToStationary>);
}

// Goes through the navigation module's own installer instead of registering classes one by one.
void RegisterNavMeshDescriptionClass()
{
    InstallNavigationModule();
}
