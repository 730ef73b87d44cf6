/*
 * Checks colliders against a live Box2D world, from the repair of stored data to the frame, offset
 * and material of the built shapes. Adding a collider to an active object builds its fixtures at
 * once, so tests read the Box2D shapes straight back or step the world first. ReadStored and
 * StoredBox feed in values that the setters would not let through. The last test is a tool that
 * writes seed files and checks little itself.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PlatformEffector2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
using Collider2DTest = Physics2DTest;

template <class Stored, class T>
void ReadStored(Stored& stored, T& object)
{
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(object, tree, bytes);
    object.CheckConsistency();
}

// Carries a box's stored fields under the names and version the reader looks for. Only version 1
// writes m_Center.
struct StoredBox
{
    int version = 2;
    Vector2f size = Vector2f(0, 0);
    // One finite and one infinite component show that a single bad value discards the whole
    // centre.
    Vector2f centre = Vector2f(3, std::numeric_limits<float>::infinity());
    static const char* GetTypeString() { return "BoxCollider2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(size, "m_Size");
        if (version == 1)
            transfer.Transfer(centre, "m_Center");
    }
};

TEST_F(Collider2DTest, StoredBoxesAreRepairedAndTinyOnesMakeNoFixture)
{
    BoxCollider2D& box = Add<BoxCollider2D>(Object());
    StoredBox stored;
    ReadStored(stored, box);
    EXPECT_EQ(box.GetSize(), Vector2f(0.0001f, 0.0001f));
    // The size raised to 0.0001 is valid as a field but too small to build, so the refusal shows
    // only in the status and the empty fixture list.
    box.RecreateCollider(false, nullptr);
    EXPECT_TRUE(box.GetFixtures().empty());
    EXPECT_EQ(box.GetShapeStatus(), kShapeRejected);

    // The first version's centre is the offset; a non-finite one is the origin.
    stored.version = 1;
    // A NaN is repaired differently from a zero: it falls back to the default size of 1, where
    // zero was raised to 0.0001.
    stored.size = Vector2f(std::numeric_limits<float>::quiet_NaN(), 1);
    ReadStored(stored, box);
    EXPECT_EQ(box.GetSize(), Vector2f(1, 1));
    EXPECT_EQ(box.GetOffset(), Vector2f(0, 0));
    stored.centre = Vector2f(3, 4);
    ReadStored(stored, box);
    EXPECT_EQ(box.GetOffset(), Vector2f(3, 4));
}

TEST_F(Collider2DTest, FieldsAnimationWroteRebuildTheShapeAndKeepItsContacts)
{
    BoxCollider2D& box = Add<BoxCollider2D>(Object());
    // Two unit boxes centred 0.9 apart overlap by 0.1, so one step is enough to make a contact.
    // Gravity is switched off so that the body does not fall.
    Rigidbody2D& body = Add<Rigidbody2D>(Object(Vector3f(0, 0.9f, 0)));
    body.SetGravityScale(0);
    BoxCollider2D& resting = Add<BoxCollider2D>(body.GetGameObject());
    StepFor(1);
    ASSERT_NE(GetCollisionListener2D().Find(&box, &resting), nullptr);

    // The animation binding writes the stored field, then wakes the collider with mode 16.
    StoredBox stored;
    // The size is read in without SetSize, which would rebuild by itself; the rebuild below can
    // then come only from waking with mode 16.
    stored.size = Vector2f(3, 3);
    ReadStored(stored, box);
    box.AwakeFromLoad(16);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    float right = 0;
    for (int i = 0; i < shape.m_count; ++i)
        right = std::max(right, shape.m_vertices[i].x);
    // The rightmost vertex is half the new width of 3. The old unit box would give 0.5.
    EXPECT_NEAR(right, 1.5f, 1e-5f);
    const Collision2D* record = GetCollisionListener2D().Find(&box, &resting);
    ASSERT_NE(record, nullptr);
    // No step runs after the rebuild, so the record still shows the mark that Cleanup gave it.
    EXPECT_EQ(record->contactMode, Collision2D::kContactRecreated);
}

TEST_F(Collider2DTest, ShapesAreBuiltInTheChosenBodysFrame)
{
    GameObject& parent = Object();
    Transform& parentTransform = *parent.QueryComponentTransform();
    // The quaternion takes half the angle, so a quarter of pi here turns the parent by 90 degrees.
    parentTransform.SetRotation(Quaternionf(0, 0, std::sin(float(M_PI) / 4), std::cos(float(M_PI) / 4)));
    Add<Rigidbody2D>(parent);
    GameObject& child = Object(Vector3f(0, 0, 0), &parentTransform);
    child.QueryComponentTransform()->SetLocalPosition(Vector3f(2, 0, 0));
    // The child has no rigid body, so its fixture goes on the parent's body.
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    b2Vec2 centre(0, 0);
    // A box has four vertices, so weights of 0.25 add up to their average, which is the centre.
    for (int i = 0; i < shape.m_count; ++i)
        centre += 0.25f * shape.m_vertices[i];
    // The child's local (2, 0) lies at world (0, 2) under the turned parent. Getting (2, 0) back
    // proves the shape is in the body's frame and not the world's.
    EXPECT_NEAR(centre.x, 2, 1e-5f);
    EXPECT_NEAR(centre.y, 0, 1e-5f);

    GameObject& scaled = Object();
    scaled.QueryComponentTransform()->SetLocalScale(Vector3f(-3, 2, 1));
    CircleCollider2D& circle = Add<CircleCollider2D>(scaled);
    ASSERT_EQ(circle.GetFixtures().size(), 1u);
    // The default radius 0.5 is multiplied by 3, the larger of the absolute planar scales; the
    // minus sign has no effect.
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetShape()->m_radius, 1.5f);
}

TEST_F(Collider2DTest, TinyOffsetChangesDoNotRebuild)
{
    BoxCollider2D& box = Add<BoxCollider2D>(Object());
    const b2Fixture* before = box.GetFixtures()[0];
    // The step is under the setter's tolerance, so the same fixture must remain and the stored
    // offset must not move either.
    box.SetOffset(Vector2f(0.000001f, 0));
    EXPECT_EQ(box.GetFixtures()[0], before);
    EXPECT_EQ(box.GetOffset(), Vector2f(0, 0));
}

TEST_F(Collider2DTest, EdgesWeldClosePointsAndStopBoxesFromBothSides)
{
    EdgeCollider2D& edge = Add<EdgeCollider2D>(Object());
    const Vector2f one[] = {Vector2f(3, 3)};
    // One point makes no edge, so the call is refused and the two points from before stay.
    EXPECT_FALSE(edge.SetPoints(one, 1));
    EXPECT_EQ(edge.GetPoints().size(), 2u);
    const Vector2f close[] = {Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(1, 0)};
    ASSERT_TRUE(edge.SetPoints(close, 3));
    // The first two points are 0.001 apart and merge into one, so three points give a chain of two
    // and the far end survives.
    ASSERT_EQ(edge.GetChain().size(), 2u);
    EXPECT_EQ(edge.GetChain()[1], Vector2f(1, 0));

    const Vector2f floor[] = {Vector2f(-5, 0), Vector2f(5, 0)};
    edge.SetPoints(floor, 2);
    // Without gravity only the launch speed moves the bodies, so the runs from above and below are
    // alike.
    Settings()->SetGravity(Vector2f(0, 0));
    Settings()->AwakeFromLoad(kDidLoadFromDisk);
    struct
    {
        float y, speed;
    } cases[] = {{2, -10}, {-2, 10}};
    for (const auto& c : cases)
    {
        Rigidbody2D& body = Add<Rigidbody2D>(Object(Vector3f(0, c.y, 0)));
        Add<BoxCollider2D>(body.GetGameObject());
        body.GetBody()->SetLinearVelocity(b2Vec2(0, c.speed));
        StepFor(50);
        // Multiplying by the start height makes one test serve both sides. A box resting on the
        // line is about 0.5 from it, which gives about 1 in either case; a box that went through
        // would give a negative product.
        EXPECT_GT(body.GetBody()->GetPosition().y * c.y, 0.4f) << c.y;
    }
}

TEST_F(Collider2DTest, FrictionAndBouncinessComeFromTheMaterialOrTheDefaults)
{
    BoxCollider2D& plain = Add<BoxCollider2D>(Object());
    EXPECT_FLOAT_EQ(plain.GetFixtures()[0]->GetFriction(), 0.4f);
    EXPECT_EQ(plain.GetFixtures()[0]->GetRestitution(), 0);

    PhysicsMaterial2D* material = MakeObject<PhysicsMaterial2D>();
    material->Reset();
    EXPECT_FLOAT_EQ(material->GetFriction(), 0.4f);
    // Setting -1 and 200000 and then checking consistency shows both ends of the repair: friction
    // rises to 0 and bounciness drops to 100000.
    material->SetFriction(-1);
    material->SetBounciness(200000);
    material->CheckConsistency();
    EXPECT_EQ(material->GetFriction(), 0);
    EXPECT_EQ(material->GetBounciness(), 100000);
    material->SetBounciness(0.5f);
    plain.SetMaterial(PPtr<PhysicsMaterial2D>(material));
    // SetMaterial only stores the reference, so the fixture has to be rebuilt before it shows the
    // new values.
    plain.RecreateCollider(false, nullptr);
    EXPECT_EQ(plain.GetFixtures()[0]->GetFriction(), 0);
    EXPECT_EQ(plain.GetFixtures()[0]->GetRestitution(), 0.5f);
    DestroyObjectHighLevel(material);
}
// Writes the seeds of the 2D physics fuzz target into $PHYSICS2D_FUZZ_SEEDS.
TEST_F(Collider2DTest, DISABLED_WriteFuzzSeeds)
{
    // The DISABLED_ prefix makes googletest skip this test unless disabled tests are asked for, so
    // a normal run never needs the variable.
    const char* folder = std::getenv("PHYSICS2D_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    // Each part is its length in two bytes, low byte first, and then its data: 300 bytes start
    // with 0x2C, 0x01. A part has to stay below 65536 bytes for the length to hold.
    auto part = [](std::vector<uint8_t>& seed, auto& object) {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(object, bytes);
        seed.push_back(uint8_t(bytes.size() & 0xFF));
        seed.push_back(uint8_t(bytes.size() >> 8));
        seed.insert(seed.end(), bytes.begin(), bytes.end());
    };
    // The index varies the settings so that the three seeds take different branches; for example,
    // only seed 1 has no gravity and a kinematic body.
    for (int index = 0; index < 3; ++index)
    {
        Physics2DSettings* settings = MakeObject<Physics2DSettings>();
        settings->Reset();
        settings->SetGravity(Vector2f(0, index == 1 ? 0.0f : -20.0f));
        PhysicsMaterial2D* material = MakeObject<PhysicsMaterial2D>();
        material->Reset();
        material->SetBounciness(index == 2 ? 0.8f : 0.0f);
        Rigidbody2D* body = MakeObject<Rigidbody2D>();
        body->Reset();
        body->SetInterpolation(index);
        body->SetIsKinematic(index == 1);
        BoxCollider2D* box = MakeObject<BoxCollider2D>();
        box->Reset();
        CircleCollider2D* circle = MakeObject<CircleCollider2D>();
        circle->Reset();
        EdgeCollider2D* edge = MakeObject<EdgeCollider2D>();
        edge->Reset();
        PolygonCollider2D* polygon = MakeObject<PolygonCollider2D>();
        polygon->Reset();
        // The last seed gets a concave L-shaped outline with a triangle inside it, in place of the
        // polygon's default shape.
        if (index == 2)
            polygon->SetPaths({{Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2),
                                Vector2f(0, 2)},
                               {Vector2f(0.2f, 0.2f), Vector2f(0.4f, 0.2f), Vector2f(0.4f, 0.4f)}},
                              false);
        // The parts carry no type tag, so a reader can tell them apart only by their order, which
        // has to stay the same on both sides.
        std::vector<uint8_t> seed = {0};
        part(seed, *settings);
        part(seed, *material);
        part(seed, *body);
        part(seed, *box);
        part(seed, *circle);
        part(seed, *edge);
        part(seed, *polygon);
        // The joints, the constant force and the effectors.
        DistanceJoint2D* distance = MakeObject<DistanceJoint2D>();
        distance->Reset();
        distance->SetMaxDistanceOnly(index == 1);
        SpringJoint2D* spring = MakeObject<SpringJoint2D>();
        spring->Reset();
        spring->SetFrequency(index == 2 ? 0.0f : 3.0f);
        HingeJoint2D* hinge = MakeObject<HingeJoint2D>();
        hinge->Reset();
        hinge->SetUseLimits(index != 0);
        hinge->SetUseMotor(index == 2);
        SliderJoint2D* slider = MakeObject<SliderJoint2D>();
        slider->Reset();
        slider->SetUseLimits(index == 1);
        WheelJoint2D* wheel = MakeObject<WheelJoint2D>();
        wheel->Reset();
        wheel->SetUseMotor(index == 1);
        ConstantForce2D* force = MakeObject<ConstantForce2D>();
        force->Reset();
        force->SetTorque(float(index) * 10);
        AreaEffector2D* area = MakeObject<AreaEffector2D>();
        area->Reset();
        area->SetForceVariation(float(index));
        PointEffector2D* point = MakeObject<PointEffector2D>();
        point->Reset();
        point->SetForceMode(index);
        SurfaceEffector2D* surface = MakeObject<SurfaceEffector2D>();
        surface->Reset();
        surface->SetUseFriction(index != 1);
        PlatformEffector2D* platform = MakeObject<PlatformEffector2D>();
        platform->Reset();
        platform->SetSideAngleVariance(float(index) * 20);
        part(seed, *distance);
        part(seed, *spring);
        part(seed, *hinge);
        part(seed, *slider);
        part(seed, *wheel);
        part(seed, *force);
        part(seed, *area);
        part(seed, *point);
        part(seed, *surface);
        part(seed, *platform);
        // The leading colons are needed because the test fixture has its own Object function,
        // which hides the class name here.
        for (::Object* object : std::initializer_list<::Object*>{distance, spring, hinge, slider, wheel, force, area,
                                                                 point, surface, platform})
            DestroySingleObject(object);
        const std::string path = std::string(folder) + "/seed-" + std::to_string(index);
        // Binary mode keeps the C library from translating newline bytes on platforms that do so,
        // which would break the stored lengths.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(seed.data(), 1, seed.size(), file);
        std::fclose(file);
        for (::Object* object : std::initializer_list<::Object*>{settings, material, body, box, circle, edge, polygon})
            DestroySingleObject(object);
    }
}
}  // namespace
