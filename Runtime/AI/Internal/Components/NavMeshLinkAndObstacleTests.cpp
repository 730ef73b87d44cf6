/*
 * Exercises off-mesh links and obstacles against a small test scene, including how both read
 * records of older versions. Link tests change a link or its end transforms, call Step so that the
 * pending update runs, then inspect the connection inside the navmesh. Obstacle tests move or
 * scale the object and watch the moving state, the version counter and the world shape. The
 * old-version tests write a stand-alone struct with the old field names, stamp its type tree with
 * the old version and read it into the real component.
 */
#include <cmath>

#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"
#include "Tests/Runtime/AI/NavigationSceneTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace navtest;

namespace
{
using OffMeshLinkTest = NavigationTest;
using NavMeshObstacleTest = NavigationTest;

struct LinkScene
{
    GameObject* start;
    GameObject* end;
    OffMeshLink* link;
};

const dtOffMeshConnection* Connection(const OffMeshLink& link)
{
    return GetNavMeshManager().GetInternalNavMesh()->getOffMeshConnection(link.GetConnectionRef());
}

// A version-1 obstacle: a capsule by radius and height.
struct ObstacleV1
{
    // Both values differ from the fallbacks in the version-1 reader (0.5 and 2), so the test can
    // tell fields that were read from fields that were missed.
    float radius = 1.0f;
    float height = 4.0f;
    static const char* GetTypeString() { return "NavMeshObstacle"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(radius, "m_Radius");
        transfer.Transfer(height, "m_Height");
    }
};

// A version-2 link, whose area was named as a layer.
struct LinkV2
{
    uint32_t layer = 5;
    static const char* GetTypeString() { return "OffMeshLink"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(layer, "m_NavMeshLayer");
    }
};

// Links from the polygon under a point to a polygon or connection.
int LinksInto(const Vector3f& at, dtPolyRef target)
{
    const dtNavMesh& mesh = *GetNavMeshManager().GetInternalNavMesh();
    // The narrow search box keeps the hit to the polygon at the point, while the taller y allows
    // for a difference in height.
    const float ext[3] = {0.1f, 1.0f, 0.1f};
    float nearest[3];
    const dtPolyRef poly = mesh.findNearestPoly(at.GetPtr(), ext, nearest);
    int n = 0;
    // A polygon's links form a chain through next that ends at -1; each one whose ref equals the
    // target adds 1.
    for (int li = mesh.getFirstLink(poly); li != -1; li = mesh.getLink(li).next)
        n += mesh.getLink(li).ref == target;
    return n;
}

void StoreRootAsVersion(TypeTree& tree, int version)
{
    // The reader picks its upgrade branch by the version on the root node, so this is what makes
    // the record count as old.
    tree.GetNodeMutable(tree.Root()).m_Version = int16_t(version);
}
} // namespace

class OffMeshLinkScene : public OffMeshLinkTest
{
protected:
    // The ends are set after the link component has been added, so the connection appears with a
    // later update; callers use Step or UpdatePositions before they look at it.
    LinkScene Link(const Vector3f& a, const Vector3f& b)
    {
        LinkScene s;
        s.start = &Object(a);
        s.end = &Object(b);
        s.link = &Add<OffMeshLink>(Object());
        s.link->SetStartTransform(s.start->QueryComponentTransform());
        s.link->SetEndTransform(s.end->QueryComponentTransform());
        return s;
    }
};

TEST_F(OffMeshLinkScene, LinksWithoutBothEndsOrOnTheUnwalkableAreaJoinNothing)
{
    ASSERT_EQ(Load(Data(1, 8)), 1);
    LinkScene unwalkable = Link(Vector3f(1, 0, 1), Vector3f(6, 0, 6));
    // Area 1 is refused before any connection is made, so the ref stays 0 although both ends are
    // on the mesh.
    unwalkable.link->SetAreaIndex(1);
    LinkScene oneEnd = Link(Vector3f(1, 0, 2), Vector3f(6, 0, 2));
    oneEnd.link->SetEndTransform(nullptr);
    LinkScene closed = Link(Vector3f(1, 0, 3), Vector3f(6, 0, 3));
    closed.link->SetActivated(false);
    Step();
    EXPECT_EQ(unwalkable.link->GetConnectionRef(), 0u);
    EXPECT_EQ(oneEnd.link->GetConnectionRef(), 0u);
    // A deactivated link still has its connection; only the flags are 0, and activating it turns
    // them to 1.
    ASSERT_NE(closed.link->GetConnectionRef(), 0u);
    EXPECT_EQ(Connection(*closed.link)->flags, 0u);
    closed.link->SetActivated(true);
    Step();
    EXPECT_EQ(Connection(*closed.link)->flags, 1u);
}

TEST_F(OffMeshLinkScene, AOneWayLinkIsEnteredOnlyFromItsStart)
{
    ASSERT_EQ(Load(Data(1, 8)), 1);
    // The two corners must lie in different polygons, or the count taken at the end would find the
    // start's own link.
    LinkScene s = Link(Vector3f(0.5f, 0, 0.5f), Vector3f(7.5f, 0, 7.5f));
    s.link->SetBiDirectional(false);
    Step();
    ASSERT_NE(s.link->GetConnectionRef(), 0u);
    EXPECT_EQ(Connection(*s.link)->bidirectional, 0);
    // Only the start's polygon links into the connection.
    EXPECT_EQ(LinksInto(Vector3f(0.5f, 0, 0.5f), s.link->GetConnectionRef()), 1);
    EXPECT_EQ(LinksInto(Vector3f(7.5f, 0, 7.5f), s.link->GetConnectionRef()), 0);
    s.link->SetBiDirectional(true);
    Step();
    EXPECT_EQ(LinksInto(Vector3f(7.5f, 0, 7.5f), s.link->GetConnectionRef()), 1);
}

TEST_F(OffMeshLinkScene, AutoUpdateFollowsMovesBeyondTheRadiusOnly)
{
    ASSERT_EQ(Load(Data(1, 8)), 1);
    LinkScene s = Link(Vector3f(1, 0, 1), Vector3f(6, 0, 6));
    s.link->SetAutoUpdatePositions(true);
    Step();
    const dtPolyRef first = s.link->GetConnectionRef();
    ASSERT_NE(first, 0u);
    // The threshold comes from the connection, so it can be checked only after the first step has
    // built one.
    EXPECT_FLOAT_EQ(s.link->GetMoveThreshold(), 0.5f);
    // The end is 0.3 from where it was connected, within the threshold of 0.5, so the same ref
    // must survive.
    s.end->QueryComponentTransform()->SetPosition(Vector3f(6.3f, 0, 6));
    Step();
    EXPECT_EQ(s.link->GetConnectionRef(), first);
    // Distance is taken from the connected end at x = 6, not from the last position: 0.7 passes
    // 0.5, whereas the 0.4 since the previous move would not. The rebuild yields a new ref.
    s.end->QueryComponentTransform()->SetPosition(Vector3f(6.7f, 0, 6));
    Step();
    EXPECT_NE(s.link->GetConnectionRef(), first);
    EXPECT_NE(s.link->GetConnectionRef(), 0u);
}

TEST_F(OffMeshLinkScene, ALinkMadeBeforeDataConnectsOnItsNextUpdate)
{
    LinkScene s = Link(Vector3f(1, 0, 1), Vector3f(6, 0, 6));
    // As a link woken from a scene: both ends set, its one update made.
    s.link->UpdatePositions();
    Step();
    EXPECT_EQ(s.link->GetConnectionRef(), 0u);
    ASSERT_EQ(Load(Data(1, 8)), 1);
    // The earlier update cleared the pending flag although no mesh was there to connect to, so
    // loading data and stepping does not try again. An explicit UpdatePositions does.
    Step();
    EXPECT_EQ(s.link->GetConnectionRef(), 0u);
    s.link->UpdatePositions();
    EXPECT_NE(s.link->GetConnectionRef(), 0u);
    // The mesh going takes the connection along.
    Manager().Cleanup();
    EXPECT_EQ(s.link->GetConnectionRef(), 0u);
}

TEST_F(OffMeshLinkScene, AVersionTwoLinkReadsItsLayerAsTheArea)
{
    LinkV2 old;
    OffMeshLink& link = Add<OffMeshLink>(Object());
    // The lambda runs on the type tree before the read, so the area arrives through the old field
    // name.
    transfertest::SafeReadThroughTree(old, link, [](TypeTree& t) { StoreRootAsVersion(t, 2); });
    EXPECT_EQ(link.GetAreaIndex(), 5u);
}

TEST_F(NavMeshObstacleTest, ANewObstacleAndItsClamps)
{
    NavMeshObstacle& o = Add<NavMeshObstacle>(Object());
    EXPECT_EQ(o.GetShape(), kObstacleShapeBox);
    EXPECT_EQ(o.GetExtents(), Vector3f(0.5f, 1.0f, 0.5f));
    EXPECT_EQ(o.GetCenter(), Vector3f::zero);
    EXPECT_FALSE(o.GetCarving());
    EXPECT_TRUE(o.GetCarveOnlyStationary());
    EXPECT_FLOAT_EQ(o.GetMoveThreshold(), 0.1f);
    EXPECT_FLOAT_EQ(o.GetTimeToStationary(), 0.5f);

    // Any shape other than the box is turned into the capsule, 7 included.
    o.SetShape(7);
    EXPECT_EQ(o.GetShape(), kObstacleShapeCapsule);
    // Negative, zero and NaN extents all end at 1e-5, so no axis is left without size.
    o.SetExtents(Vector3f(-1, 0, std::nanf("")));
    EXPECT_EQ(o.GetExtents(), Vector3f(1e-5f, 1e-5f, 1e-5f));
    o.SetMoveThreshold(std::nanf(""));
    EXPECT_EQ(o.GetMoveThreshold(), 0.0f);
}

TEST_F(NavMeshObstacleTest, MovesAndRestsCountInTheVersion)
{
    NavMeshObstacle& o = Add<NavMeshObstacle>(Object());
    Transform& t = TransformOf(o);
    Step();
    const int start = o.GetVersion();
    EXPECT_FALSE(o.IsMoving());
    // Exactly the threshold is no move.
    t.SetPosition(Vector3f(0.1f, 0, 0));
    Step();
    EXPECT_EQ(o.GetVersion(), start);
    // The move to 0.1 took no snapshot, so this one is measured from 0 and its 0.25 passes the
    // threshold of 0.1.
    t.SetPosition(Vector3f(0.25f, 0, 0));
    Step();
    EXPECT_TRUE(o.IsMoving());
    // A whole move costs two versions: one when it starts, and one when the obstacle has rested
    // long enough.
    EXPECT_EQ(o.GetVersion(), start + 1);
    // Rest of less than half a second is not yet rest.
    Step(24);
    EXPECT_TRUE(o.IsMoving());
    Step(2);
    EXPECT_FALSE(o.IsMoving());
    EXPECT_EQ(o.GetVersion(), start + 2);

    // A threshold of 0 still needs a move of more than 1e-5.
    o.SetMoveThreshold(0.0f);
    // The 5e-6 step is under the floor of 1e-5; the next one, to 0.26, is about 0.01 and passes
    // it.
    t.SetPosition(Vector3f(0.25f + 5e-6f, 0, 0));
    Step();
    EXPECT_FALSE(o.IsMoving());
    t.SetPosition(Vector3f(0.26f, 0, 0));
    Step();
    EXPECT_TRUE(o.IsMoving());
}

TEST_F(NavMeshObstacleTest, WorldShapesFollowTheScale)
{
    NavMeshObstacle& o = Add<NavMeshObstacle>(Object());
    o.SetShape(kObstacleShapeCapsule);
    o.SetExtents(Vector3f(0.5f, 1, 0.5f));
    TransformOf(o).SetLocalScale(Vector3f(2, 1, 3));
    // A capsule stays round, so both horizontal extents take the larger scale: 0.5 * max(2, 3) =
    // 1.5. A box would have 1.0 in x.
    const Vector3f e = o.GetWorldExtents();
    EXPECT_FLOAT_EQ(e.x, 1.5f);
    EXPECT_FLOAT_EQ(e.z, 1.5f);
    EXPECT_FLOAT_EQ(e.y, 1.0f);
    NavMeshCarveData carve;
    ASSERT_TRUE(o.GetCarveData(carve));
    EXPECT_FLOAT_EQ(carve.bounds.m_Max.x, 1.5f);

    // Transforms gone wrong give no carve record.
    TransformOf(o).SetPosition(Vector3f(std::nanf(""), 0, 0));
    EXPECT_FALSE(o.GetCarveData(carve));
}

TEST_F(NavMeshObstacleTest, AVersionOneObstacleIsACapsuleOfItsRadiusAndHeight)
{
    ObstacleV1 old;
    NavMeshObstacle& o = Add<NavMeshObstacle>(Object());
    transfertest::SafeReadThroughTree(old, o, [](TypeTree& t) { StoreRootAsVersion(t, 1); });
    EXPECT_EQ(o.GetShape(), kObstacleShapeCapsule);
    // Height 4 is halved into the y extent, and the centre is raised by the same 2, which leaves
    // the capsule's bottom at the object's origin.
    EXPECT_EQ(o.GetExtents(), Vector3f(1, 2, 1));
    EXPECT_FLOAT_EQ(o.GetCenter().y, 2.0f);
    EXPECT_FALSE(o.GetCarveOnlyStationary());
}
