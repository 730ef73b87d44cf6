// The navigation scene end to end through the manager's two steps: 2 x 2
// tiles that join no neighbour, a one-way link over the gap between two of
// them, two agents placed above the mesh with a base offset, and a carving
// box that slides onto the border of two tiles, rests, slides wholly onto one
// of them and rests again.
#include <cstdio>

#include "Tests/Runtime/AI/NavigationSceneTestSupport.h"

using namespace navtest;

namespace
{
using NavigationSceneTest = NavigationTest;

// Counts the tiles whose live data pointer differs from their baked source data. A carved tile
// runs on data of its own and a restored one points at the baked data again, so comparing pointers
// is enough. A tile that is missing or has no source data is not counted.
int CarvedTiles(int layer = 1)
{
    const NavMeshManager& manager = GetNavMeshManager();
    int carved = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            const dtMeshTile* tile = manager.GetInternalNavMesh()->getTileAt(layer, x, y);
            const unsigned char* baked = nullptr;
            int size = 0;
            if (tile != nullptr && manager.GetSourceTileDataAt(layer, x, y, baked, size) && tile->data != baked)
                ++carved;
        }
    return carved;
}
} // namespace

TEST_F(NavigationSceneTest, AgentsCrossTheLinkAndTheBoxCarvesWhereItRests)
{
    ASSERT_EQ(Load(Data(2, 4, 0, 0.0f, false)), 1);
    std::printf("Navigation: layer %d, %d tiles\n", Manager().GetLayerCount(),
                Manager().GetInternalNavMesh()->getTileCount());

    OffMeshLink& link = Add<OffMeshLink>(Object());
    // The tiles do not join, so this link from x 3.6 to x 4.4 is what lets agent 0 get from its
    // own tile to the target.
    GameObject& start = Object(Vector3f(3.6f, 0, 1.5f));
    GameObject& end = Object(Vector3f(4.4f, 0, 1.5f));
    link.SetStartTransform(start.QueryComponentTransform());
    link.SetEndTransform(end.QueryComponentTransform());
    // One direction is enough: agent 0 travels from x 1.5 to x 6.5, the same way as start to end.
    link.SetBiDirectional(false);

    NavMeshAgent* agents[2];
    const Vector3f places[2] = {Vector3f(1.5f, 1, 1.5f), Vector3f(1.5f, 1, 5.5f)};
    for (int i = 0; i < 2; ++i)
    {
        GameObject& go = Object(places[i]);
        // The agent is assembled by hand so that its defaults and base offset are set before
        // AwakeFromLoad, after which it must have its crowd agent.
        NavMeshAgent* agent = MakeObject<NavMeshAgent>();
        agent->Reset();
        agent->SetBaseOffset(0.5f);
        GameObject::AddComponentInternal(go, *agent);
        go.SetSupportedMessagesDirty();
        agent->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        ASSERT_TRUE(agent->HasAgent()) << i;
        agents[i] = agent;
    }
    Step();
    // Both agents were placed at height 1. One step brings them to 0.5, the mesh height of 0 plus
    // the base offset of 0.5.
    for (NavMeshAgent* agent : agents)
        EXPECT_FLOAT_EQ(TransformOf(*agent).GetPosition().y, 0.5f);

    // No system operation hands out destinations: the crowd takes the move.
    const float target[3] = {6.5f, 0, 1.5f};
    ASSERT_TRUE(Manager().GetCrowdSystem()->requestMoveTarget(agents[0]->GetCrowdHandle(), target));
    bool onLink = false;
    // Stops once the agent is past x 6, or after 300 steps, so an agent that gets stuck fails the
    // checks below instead of looping forever.
    for (int frame = 0; frame < 300 && TransformOf(*agents[0]).GetPosition().x < 6.0f; ++frame)
    {
        Step();
        // The agent is on the link during only some of the steps, so a single match is remembered.
        onLink = onLink || agents[0]->GetInternalAnimationPolyRef() == link.GetConnectionRef();
    }
    EXPECT_TRUE(onLink);
    EXPECT_GT(TransformOf(*agents[0]).GetPosition().x, 6.0f);
    if (onLink && TransformOf(*agents[0]).GetPosition().x > 6.0f)
        std::printf("Navigation: agent crossed the link\n");

    NavMeshObstacle& box = Add<NavMeshObstacle>(Object(Vector3f(2, 0.5f, 10)));
    box.SetExtents(Vector3f(0.5f, 0.5f, 0.5f));
    box.SetCarving(true);
    Transform& boxTransform = TransformOf(box);
    // Moves the box in 20 equal steps, then runs 40 more with it at rest so that carving can
    // settle. On the first slide, step 10 puts it halfway, at (3, 0.5, 8).
    auto slide = [&](const Vector3f& from, const Vector3f& to) {
        for (int i = 1; i <= 20; ++i)
        {
            boxTransform.SetPosition(from + (to - from) * (float(i) / 20.0f));
            Step();
        }
        Step(40);
    };
    Step(40);
    // At z 10 the box rests beyond the tiles, so there is nothing for it to carve yet.
    EXPECT_EQ(CarvedTiles(), 0);
    // Centred on x 4, the border between the two tiles of the second row, the box overlaps both.
    slide(Vector3f(2, 0.5f, 10), Vector3f(4, 0.5f, 6));
    EXPECT_EQ(CarvedTiles(), 2);
    std::printf("Navigation: carved %d tiles\n", CarvedTiles());
    // At x 6.5 the box lies on the east tile alone, so the west one has to return to its baked
    // data.
    slide(Vector3f(4, 0.5f, 6), Vector3f(6.5f, 0.5f, 6));
    const int carved = CarvedTiles();
    EXPECT_EQ(carved, 1);
    const dtMeshTile* westTile = Manager().GetInternalNavMesh()->getTileAt(1, 0, 1);
    const unsigned char* baked = nullptr;
    int size = 0;
    ASSERT_TRUE(Manager().GetSourceTileDataAt(1, 0, 1, baked, size));
    // The pointer itself must match: equal bytes in a separate buffer would not count as restored.
    EXPECT_EQ(westTile->data, baked);
    std::printf("Navigation: restored %d tile\n", 2 - carved);
}
