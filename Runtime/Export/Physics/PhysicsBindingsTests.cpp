/*
 * Runs the physics bindings from the script side against real native components and checks both
 * ends of each call. The physics classes are installed during static initialisation, the runtime
 * start then registers the internal calls and declares the assemblies, and the fixture supplies a
 * physics manager for each test. Tests build native boxes, bodies and joints, act on them through
 * their script wrappers, and compare the results with the native state. Several of them finally
 * destroy the native object to see how a wrapper left behind behaves.
 */
#include "Runtime/Export/Physics/PhysicsBindings.h"

#include <limits>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Physics.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

// The physics classes join the engine's before the bridge's environment starts them.
const bool gPhysicsInstalled = (InstallPhysicsModule(), true);

namespace bridgetest
{
void DeclareBridgeTestAssembly()
{
    // The game assembly is declared with an empty body: it has to exist under its name for the
    // manager created below, but these tests need no classes in it.
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {});
}
void SetRoutinesTarget(ScriptingObject*) {}
// The order counts: the runtime is initialised first, then the internal calls are registered, then
// the assemblies are declared, and last comes the manager that is given their names.
void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterPhysicsInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace
{
namespace script = LudraEngine;

// Gives each test its own physics manager and helpers for making boxes and finding their wrappers.
class PhysicsBindingsTest : public bridgetest::BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // The comma expression yields true once the install has run, so this ties every test to
        // that static initialiser.
        ASSERT_TRUE(gPhysicsInstalled);
        m_Manager = static_cast<PhysicsManager*>(
            Object::Produce(ClassID_PhysicsManager, 0, kMemBaseObject, kCreateAndRegister));
        // Published in the manager context, where the bindings' manager lookup finds it; without a
        // manager every raycast would report a miss.
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, m_Manager);
    }
    void TearDown() override
    {
        // The base class tears down while the manager still exists. The context entry is then
        // cleared before the manager is destroyed, so no lookup can return a dangling pointer.
        BridgeTest::TearDown();
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Manager);
    }
    ::BoxCollider& Box(const Vector3f& position, uint32_t layer = 0)
    {
        // Position and layer are set on the game object before the collider wakes, so the box
        // starts out where the test wants it.
        GameObject* go = NewGameObject(true);
        go->QueryComponentTransform()->Reset();
        go->QueryComponentTransform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = static_cast<::BoxCollider*>(
            Object::Produce(ClassID_BoxCollider, 0, kMemBaseObject, kCreateAndRegister));
        // Reset gives the box its defaults. The raycast tests rely on a size of 1: a box at z = 5
        // has its near face at 4.5.
        box->Reset();
        go->AddComponentInternal(box);
        go->SetSupportedMessagesDirty();
        // Waking comes last, once the box belongs to a game object with a transform.
        box->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *box;
    }
    // Gives the script object that stands for the box. Tests compare these pointers directly, so
    // they also check that one collider keeps one wrapper.
    static script::BoxCollider* Wrapper(::BoxCollider& box)
    {
        return Kelto::Cast<script::BoxCollider>(Scripting::ScriptingWrapperFor(&box));
    }
    PhysicsManager* m_Manager = nullptr;
};

// The direction has length 5 on purpose. The near face is 4.5 away, and a ray that kept the long
// direction would report 4.5 / 5 = 0.9 instead.
TEST_F(PhysicsBindingsTest, RaycastNormalisesTheDirectionAndHandsBackTheCollidersWrapper)
{
    ::BoxCollider& box = Box(Vector3f(0, 0, 5), 3);
    script::RaycastHit hit{};
    ASSERT_TRUE(script::Physics::Raycast(script::Vector3{0, 0, 0}, script::Vector3{0, 0, 5}, hit, 100.0f));
    EXPECT_FLOAT_EQ(hit.get_distance(), 4.5f);  // along the unit direction
    EXPECT_FLOAT_EQ(hit.get_point().z, 4.5f);
    EXPECT_EQ(hit.get_normal().z, -1.0f);
    EXPECT_EQ(hit.get_collider(), Wrapper(box));
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    // A box has no mesh triangles, so no face index is reported.
    EXPECT_EQ(hit.m_FaceID, -1);

    // A miss or a direction too short for a query nulls the collider the record held.
    const struct
    {
        script::Vector3 origin, direction;
        int32_t mask;
    } misses[] = {
        {{9, 9, 0}, {0, 0, 1}, -1},
        {{0, 0, 0}, {0, 0, 1e-6f}, -1},
        {{0, 0, 0}, {0, 0, 1}, 0},
        {{0, 0, 0}, {0, 0, 1}, 1 << 2},
    };
    // Each row misses for its own reason: an origin off to the side, a direction of length 1e-6,
    // an empty mask, and a mask with only bit 2 (value 4) while the box is on layer 3 (value 8).
    for (const auto& miss : misses)
    {
        // The record must hold a collider before the miss, or the null check after it would prove
        // nothing.
        ASSERT_NE(hit.get_collider(), nullptr);
        EXPECT_FALSE(script::Physics::Raycast(miss.origin, miss.direction, hit, 100.0f, miss.mask));
        EXPECT_EQ(hit.get_collider(), nullptr);
        // Hits the box again to refill the record for the next row.
        script::Physics::Raycast(script::Vector3{0, 0, 0}, script::Vector3{0, 0, 1}, hit, 100.0f);
    }
}

// The nearer box on layer 2 has to be passed over, and the one 5000 units away found without any
// distance being given. Layer 31 is the sign bit of the 32-bit mask, so it also shows that the top
// bit survives the crossing.
TEST_F(PhysicsBindingsTest, TheRayOnlyFormSearchesWithoutLimitAndIgnoresLayerTwoOnly)
{
    Box(Vector3f(0, 0, 5), 2);
    ::BoxCollider& far = Box(Vector3f(0, 0, 5000), 31);
    script::RaycastHit hit{};
    ASSERT_TRUE(script::Physics::Raycast(script::Ray(script::Vector3{0, 0, 0}, script::Vector3{0, 0, 1}), hit));
    EXPECT_EQ(hit.get_collider(), Wrapper(far));
}

TEST_F(PhysicsBindingsTest, RaycastAllGivesEveryHitAndAnEmptyArrayForNone)
{
    ::BoxCollider& a = Box(Vector3f(0, 0, 5));
    ::BoxCollider& b = Box(Vector3f(0, 0, 8));
    Kelto::Array<script::RaycastHit>* hits = script::Physics::RaycastAll(
        script::Ray(script::Vector3{0, 0, 0}, script::Vector3{0, 0, 1}), std::numeric_limits<float>::infinity(), -1);
    ASSERT_EQ(hits->m_Length, 2);
    // The order of the hits is not part of the contract, so the test finds out which element is
    // the first box and expects the second box in the other.
    const bool inOrder = hits->begin()[0].get_collider() == Wrapper(a);
    EXPECT_EQ(hits->begin()[inOrder ? 1 : 0].get_collider(), Wrapper(b));
    // The values only select a case. The first has y = 0 and becomes a valid ray that starts at x
    // = 50 and meets nothing; the second is used as the direction itself and is too short.
    for (const auto& miss : {script::Vector3{0, 0, 0}, script::Vector3{0, 1e-6f, 0}})
    {
        Kelto::Array<script::RaycastHit>* none =
            script::Physics::RaycastAll(script::Vector3{50, 0, 0}, miss.y == 0 ? script::Vector3{0, 0, 1} : miss, 100, -1);
        // Both cases must give an array of length 0, not null.
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->m_Length, 0);
    }
}

TEST_F(PhysicsBindingsTest, CollidersAndBoxesReachTheirNativeComponents)
{
    ::BoxCollider& box = Box(Vector3f(0, 0, 5));
    script::BoxCollider* wrapper = Wrapper(box);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->get_enabled());
    wrapper->set_enabled(false);
    // The native shape exists only while the collider is enabled, which makes it a direct witness
    // that the script call arrived.
    EXPECT_EQ(box.GetShape(), nullptr);
    wrapper->set_enabled(true);
    ASSERT_NE(box.GetShape(), nullptr);
    wrapper->set_isTrigger(true);
    EXPECT_TRUE(box.GetIsTrigger());
    wrapper->set_size(script::Vector3{4, 2, 1});
    wrapper->set_center(script::Vector3{0, 1, 0});
    EXPECT_EQ(box.GetSize(), Vector3f(4, 2, 1));
    EXPECT_EQ(wrapper->get_center().y, 1.0f);
    EXPECT_EQ(wrapper->get_size().x, 4.0f);
    EXPECT_EQ(wrapper->get_attachedRigidbody(), nullptr);

    script::RaycastHit hit{};
    // Hits only because of the new size and centre: the box now spans y from 0 to 2, whereas the
    // default one ended at 0.5. It is still a trigger here, so the query is expected to report
    // triggers too.
    ASSERT_TRUE(script::Physics::Raycast(script::Vector3{0, 1, 0}, script::Vector3{0, 0, 1}, hit, 100.0f));
    // Destroys the native side only; the wrapper and the hit record stay in the test's hands for
    // the next two checks.
    DestroyObjectHighLevel(box.GetGameObjectPtr());
    EXPECT_EQ(hit.get_rigidbody(), nullptr);  // the collider is gone: null, nothing raised
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { wrapper->get_enabled(); }), "NullReferenceException");
}
TEST_F(PhysicsBindingsTest, BodiesTakeTheirSettingsAndVelocitiesFromScripts)
{
    ::BoxCollider& box = Box(Vector3f(0, 0, 0));
    auto* body = static_cast<::Rigidbody*>(Object::Produce(ClassID_Rigidbody, 0, kMemBaseObject, kCreateAndRegister));
    body->Reset();
    // The body joins the game object that already carries the box, which is how the collider comes
    // to have an attached body.
    box.GetGameObject().AddComponentInternal(body);
    body->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    script::BoxCollider* collider = Wrapper(box);
    script::Rigidbody* wrapper = collider->get_attachedRigidbody();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper, Kelto::Cast<script::Rigidbody>(Scripting::ScriptingWrapperFor(body)));
    wrapper->set_drag(2.5f);
    wrapper->set_angularDrag(0.5f);
    wrapper->set_useGravity(false);
    wrapper->set_velocity(script::Vector3{1, 2, 3});
    wrapper->set_angularVelocity(script::Vector3{0, 1, 0});
    EXPECT_EQ(wrapper->get_drag(), 2.5f);
    EXPECT_EQ(wrapper->get_angularDrag(), 0.5f);
    // The bindings offer scripts only setters for gravity and the velocities, so the native body
    // is asked for the result.
    EXPECT_FALSE(body->GetUseGravity());
    EXPECT_EQ(body->GetVelocity(), Vector3f(1, 2, 3));
    EXPECT_EQ(body->GetAngularVelocity(), Vector3f(0, 1, 0));
    // Comes after the velocity checks, as a PhysX actor takes no velocities while it is kinematic.
    wrapper->set_isKinematic(true);
    EXPECT_TRUE(wrapper->get_isKinematic());
    EXPECT_TRUE(body->GetIsKinematic());
    DestroyObjectHighLevel(body);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { wrapper->get_drag(); }), "NullReferenceException");
    DestroyObjectHighLevel(box.GetGameObjectPtr());
}

TEST_F(PhysicsBindingsTest, ASpringJointTakesItsBodyAnchorAndSpringFromScripts)
{
    // Makes a box with a body on the same game object and returns the body; the joint needs two of
    // them.
    auto body = [&](const Vector3f& position) -> ::Rigidbody& {
        ::BoxCollider& box = Box(position);
        auto* made = static_cast<::Rigidbody*>(Object::Produce(ClassID_Rigidbody, 0, kMemBaseObject, kCreateAndRegister));
        made->Reset();
        box.GetGameObject().AddComponentInternal(made);
        made->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *made;
    };
    ::Rigidbody& own = body(Vector3f(0, 0, 0));
    ::Rigidbody& other = body(Vector3f(0, 3, 0));
    auto* joint = static_cast<::SpringJoint*>(Object::Produce(ClassID_SpringJoint, 0, kMemBaseObject, kCreateAndRegister));
    joint->Reset();
    own.GetGameObject().AddComponentInternal(joint);
    joint->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    auto* wrapper = Kelto::Cast<script::SpringJoint>(Scripting::ScriptingWrapperFor(joint));
    ASSERT_NE(wrapper, nullptr);
    auto* otherWrapper = Kelto::Cast<script::Rigidbody>(Scripting::ScriptingWrapperFor(&other));
    EXPECT_EQ(wrapper->get_connectedBody(), nullptr);
    wrapper->set_connectedBody(otherWrapper);
    EXPECT_EQ(wrapper->get_connectedBody(), otherWrapper);
    // Connecting a joint to the body it sits on is expected to change nothing, so the previous
    // body is still there afterwards.
    wrapper->set_connectedBody(Kelto::Cast<script::Rigidbody>(Scripting::ScriptingWrapperFor(&own)));
    EXPECT_EQ(wrapper->get_connectedBody(), otherWrapper);
    wrapper->set_anchor(script::Vector3{0, 1, 0});
    wrapper->set_spring(20);
    wrapper->set_damper(1);
    wrapper->set_maxDistance(2);
    EXPECT_EQ(joint->GetAnchor(), Vector3f(0, 1, 0));
    // Looks past the component at the PhysX joint itself, to show that the script's values got as
    // far as the simulation.
    auto* kit = static_cast<PxDistanceJoint*>(joint->GetKitJoint());
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getStiffness(), 20.0f);
    EXPECT_EQ(kit->getDamping(), 1.0f);
    EXPECT_EQ(kit->getMaxDistance(), 2.0f);
    // Null is a valid value here: it detaches the other body and ties the joint to the world.
    wrapper->set_connectedBody(nullptr);
    EXPECT_EQ(joint->GetConnectedBody(), PPtr<::Rigidbody>());
    // The joint goes before the bodies it links, and its wrapper must then raise like any other
    // whose native object is gone.
    DestroyObjectHighLevel(joint);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { wrapper->set_spring(1); }), "NullReferenceException");
    DestroyObjectHighLevel(own.GetGameObjectPtr());
    DestroyObjectHighLevel(other.GetGameObjectPtr());
}

// A controller's touch as scripts see it: the wrappers and the numbers, no push.
TEST_F(PhysicsBindingsTest, AControllersTouchReachesScriptsAsItsHitObject)
{
    ::BoxCollider& box = Box(Vector3f(0, 0, 0));
    // Set by RegisterPhysicsInternalCalls during the runtime start, so a null here means that the
    // registration did not run.
    ControllerColliderHitMaker maker = GetControllerColliderHitMaker();
    ASSERT_NE(maker, nullptr);
    // The controller is left unset, and the script object is expected to show it as null.
    ControllerColliderHitRecord record;
    record.collider = &box;
    record.point = Vector3f(1, 2, 3);
    record.normal = Vector3f(0, 1, 0);
    record.moveDirection = Vector3f(1, 0, 0);
    record.moveLength = 0.25f;
    auto* hit = Kelto::Cast<script::ControllerColliderHit>(maker(record));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->get_collider(), Wrapper(box));
    EXPECT_EQ(hit->get_controller(), nullptr);
    EXPECT_EQ(hit->get_point().y, 2.0f);
    EXPECT_EQ(hit->get_normal().y, 1.0f);
    EXPECT_EQ(hit->get_moveDirection().x, 1.0f);
    EXPECT_EQ(hit->get_moveLength(), 0.25f);
    EXPECT_EQ(hit->m_Push, 0);
}
}  // namespace
