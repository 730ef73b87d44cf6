// Navigation in the real player: tools/assetwriter/navigation-scene.txt, a
// 2 x 2-tile ramp baked apart with a one-way link over a seam, two agents
// that stand on it, and a carving box its ObstacleMover slides onto the
// border of two tiles and then wholly onto one; the frame after the second
// carve against its golden.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/Internal/NavMesh/NavMesh.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace navigationscreen
{
// Slides its object from where it starts to `border`, rests there, slides
// on to `inside` and rests for good; each slide takes slideSeconds, the
// first rest restSeconds. Logs "arrived <border|inside>" on each arrival.
class ObstacleMover : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(LudraEngine::Vector3, border);
    KELTO_MEMBER(LudraEngine::Vector3, inside);
    KELTO_MEMBER(float, slideSeconds);
    KELTO_MEMBER(float, restSeconds);
    KELTO_MEMBER(LudraEngine::Vector3, m_Start, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_StartTime, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, m_Arrivals, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Start, ())
    {
        // Place and time are taken at Start, so the slides count from there and not from the start
        // of the player.
        m_Start = get_transform()->get_position();
        m_StartTime = LudraEngine::Time::get_time();
    }
    KELTO_METHOD_DECL(void, Update, ())
    {
        const float t = LudraEngine::Time::get_time() - m_StartTime;
        const float second = slideSeconds + restSeconds;
        // The place when no case below applies, which is the final rest. With slides of 2 s and a
        // rest of 1 s, the box slides to the border until 2, rests until 3, slides on until 5 and
        // then stays. A slide time of 0 enters neither Lerp case, so nothing is divided by it.
        LudraEngine::Vector3 at = inside;
        if (t < slideSeconds)
            at = LudraEngine::Vector3::Lerp(m_Start, border, t / slideSeconds);
        else if (t < second)
            at = border;
        else if (t < second + slideSeconds)
            at = LudraEngine::Vector3::Lerp(border, inside, (t - second) / slideSeconds);
        get_transform()->set_position(at);
        const int32_t arrivals = t >= second + slideSeconds ? 2 : t >= slideSeconds ? 1 : 0;
        // The count goes up at the start of each rest, so each arrival is logged once and not on
        // every resting frame. The position is already set by then.
        if (arrivals > m_Arrivals)
            Record("arrived", arrivals == 1 ? "border" : "inside");
        m_Arrivals = arrivals;
    }
};
}  // namespace navigationscreen

KELTO_DEFINE_NAMED(navigationscreen::ObstacleMover, "Tests", "ObstacleMover")

namespace
{
// The ramp's plane, as the scene bakes and draws it.
float RampHeight(float x, float z)
{
    // At the walker's target, (6.5, 1.5), this gives 0.65 + 0.075 = 0.725.
    return 0.1f * x + 0.05f * z;
}

std::string SceneText()
{
    std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/tools/assetwriter/navigation-scene.txt", std::ios::binary);
    std::ostringstream text;
    // A file that cannot be read leaves the text empty, which RunNavigationScene checks before it
    // builds.
    text << in.rdbuf();
    return text.str();
}

template <class T>
T* ComponentOf(int classID, const char* name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects);
    for (Object* object : objects)
    {
        // The cast is not checked at run time, so the class ID and T must name the same class.
        auto* component = static_cast<T*>(object);
        if (std::string(component->GetGameObject().GetName()) == name)
            return component;
    }
    return nullptr;
}

Vector3f PositionOf(const Ludra::Component& component)
{
    return component.GetGameObject().QueryComponentTransform()->GetPosition();
}

// The tiles of layer 1 whose live data is no longer their baked blob, a bit
// each: 1 south-west, 2 south-east, 4 north-west, 8 north-east.
int CarvedTiles()
{
    const NavMeshManager& manager = GetNavMeshManager();
    int carved = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            const dtMeshTile* tile = manager.GetInternalNavMesh()->getTileAt(1, x, y);
            const unsigned char* baked = nullptr;
            int size = 0;
            // Compares addresses, not contents: a tile counts as carved while it points to data
            // other than the baked blob, and as restored once it points back. The bit is y * 2 +
            // x, so x = 1, y = 1 gives 1 << 3 = 8. A missing tile counts as not carved.
            if (tile != nullptr && manager.GetSourceTileDataAt(1, x, y, baked, size) && tile->data != baked)
                carved |= 1 << (y * 2 + x);
        }
    return carved;
}

int Count(int bits)
{
    return __builtin_popcount(unsigned(bits));
}

bool Near(const Vector3f& a, const Vector3f& b)
{
    return Magnitude(a - b) < 1e-3f;
}

int RunNavigationScene()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.classes = [] { Kelto::ClassOf<navigationscreen::ObstacleMover>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = SceneText();
    harness.Check(!scene.empty(), "the scene description reads");
    harness.Build(scene.c_str());
    // Leaves before the engine's managers are asked for anything, but still through Finish, which
    // gives the exit status.
    if (!harness.Launch())
        return harness.Finish();
    harness.RunFrames(2);

    NavMeshManager& manager = GetNavMeshManager();
    // With no mesh loaded the count is 0 and the check below fails.
    const int tiles = manager.GetInternalNavMesh() != nullptr ? manager.GetInternalNavMesh()->getTileCount() : 0;
    harness.Check(manager.GetLayerCount() == 1 && tiles == 4, "the scene's data loads as one layer of four tiles");
    std::printf("Navigation: layer %d, %d tiles\n", manager.GetLayerCount(), tiles);

    NavMeshAgent* walker = ComponentOf<NavMeshAgent>(ClassID_NavMeshAgent, "Walker");
    NavMeshAgent* stander = ComponentOf<NavMeshAgent>(ClassID_NavMeshAgent, "Stander");
    OffMeshLink* link = ComponentOf<OffMeshLink>(ClassID_OffMeshLink, "Link");
    // The rest of the run uses these three without asking again, so it ends here if one is missing
    // or an agent is not in the crowd.
    if (walker == nullptr || stander == nullptr || link == nullptr || !walker->HasAgent() || !stander->HasAgent())
    {
        harness.Fail("both agents join the crowd and the link loads");
        return harness.Finish();
    }
    for (NavMeshAgent* agent : {walker, stander})
    {
        const Vector3f at = PositionOf(*agent);
        // The 0.5 is the agents' base offset: the object's position is that far above the ramp
        // under it.
        harness.Check(std::fabs(at.y - (RampHeight(at.x, at.z) + 0.5f)) < 1e-3f,
                      "an agent placed above the ramp stands on it at its base offset");
    }
    harness.Check(link->GetConnectionRef() != 0, "the link joins the two tiles");

    // No system operation hands out destinations: the crowd takes the move.
    const float target[3] = {6.5f, RampHeight(6.5f, 1.5f), 1.5f};
    harness.Check(manager.GetCrowdSystem()->requestMoveTarget(walker->GetCrowdHandle(), target),
                  "the crowd takes the walker's target");

    // Every frame: is the walker on the link, and what the box's rests carved.
    const Vector3f border(4, 1.2f, 6), inside(6.5f, 1.45f, 6);
    const NavMeshObstacle* box = ComponentOf<NavMeshObstacle>(ClassID_NavMeshObstacle, "Box");
    bool onLink = false, firstCarveAtBorder = false, secondCarveInside = false, recarved = false;
    int firstCarve = 0, secondCarve = 0;
    std::string firstNorthEast;  // the north-east tile as the first rest carved it
    // The lambda below copies the tile's bytes, since carving changes the data the tile points to
    // and a kept pointer could not show the difference.
    auto northEast = [&manager] {
        const dtMeshTile* tile = manager.GetInternalNavMesh()->getTileAt(1, 1, 1);
        return tile != nullptr ? std::string(reinterpret_cast<const char*>(tile->data), size_t(tile->dataSize))
                               : std::string();
    };
    harness.RunUntil(
        [&] {
            // Kept once true, as the walker is on the link for only part of its way.
            onLink = onLink || walker->GetInternalAnimationPolyRef() == link->GetConnectionRef();
            const int carved = CarvedTiles();
            // Waits for two carved tiles at once, so a frame in which just one is done is not
            // taken for the first carve. The box's place is noted in the same frame.
            if (firstCarve == 0 && Count(carved) == 2)
            {
                firstCarve = carved;
                firstCarveAtBorder = box != nullptr && Near(PositionOf(*box), border);
                firstNorthEast = northEast();
            }
            else if (firstCarve != 0 && secondCarve == 0 && Count(carved) == 1)
            {
                secondCarve = carved;
                secondCarveInside = box != nullptr && Near(PositionOf(*box), inside);
                // The north-east bit is set after both carves and cannot tell them apart, so the
                // bytes are compared with those of the first.
                recarved = northEast() != firstNorthEast;
            }
            // The two carves and the crossing may end in either order, so the run goes on until
            // both are done.
            return secondCarve != 0 && PositionOf(*walker).x > 6.0f;
        },
        "the walker crossing and the box's two carves", 600);

    const Vector3f walked = PositionOf(*walker);
    harness.Check(onLink && walked.x > 6.0f, "the crowd carries the walker across the link");
    harness.Check(std::fabs(walked.y - (RampHeight(walked.x, walked.z) + 0.5f)) < 1e-2f,
                  "the walker stays on the ramp at its base offset");
    if (onLink && walked.x > 6.0f)
        std::printf("Navigation: agent crossed the link\n");
    // 4 | 8 is 12, the two northern tiles; any other pair fails.
    harness.Check(firstCarve == (4 | 8) && firstCarveAtBorder,
                  "resting on the northern tiles' border, the box carves both");
    std::printf("Navigation: carved %d tiles\n", Count(firstCarve));
    harness.Check(secondCarve == 8 && secondCarveInside && recarved,
                  "resting wholly on the north-east tile, it re-carves that one and restores the other");
    // Tiles in the first carve but not in the second: 12 & ~8 = 4, the north-west one, so 1 is
    // printed.
    std::printf("Navigation: restored %d tile\n", Count(firstCarve & ~secondCarve));
    harness.Check(Events().Find("Box arrived border") >= 0 && Events().Find("Box arrived inside") >= 0,
                  "the mover reports both arrivals");
    harness.RunFrames(1);
    harness.MatchesGolden("navigation-scene");
    return harness.Finish();
}

TEST(NavigationScene, HeadlessPlayerRunsTheNavigationScene)
{
    // The child starts the program anew, so the crowd and mesh begin without anything from other
    // tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunNavigationScene()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
