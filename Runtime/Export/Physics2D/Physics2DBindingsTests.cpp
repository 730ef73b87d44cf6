/*
 * Drives the script-facing 2D physics calls from native code against real colliders and bodies,
 * and compares what comes back with the wrappers of the native components. The functions in
 * bridgetest start the runtime, its registrations and its assemblies for the shared test
 * environment. The fixture then puts a settings object into the manager context for each test, and
 * its helpers build game objects and look up their wrappers. Three of the tests go from a script
 * call to the native side; the last goes the other way and turns a native collision record into
 * the script object that a message handler is given.
 */
#include "Runtime/Export/Physics2D/Physics2DBindings.h"

#include <limits>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Transform.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

// The 2D physics classes join the engine's before the bridge's environment starts them.
const bool gPhysics2DInstalled = (InstallPhysics2DModule(), true);

namespace bridgetest
{
void DeclareBridgeTestAssembly()
{
    // The body is empty because these tests use no script classes of their own, but the manager is
    // still made with this assembly's name.
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {});
}
void SetRoutinesTarget(ScriptingObject*) {}
void StartBridgeTestRuntime()
{
    // Initialize has to come before the registrations, which need a running script runtime, and
    // both assemblies are declared before the manager is made with their names.
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterPhysics2DInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace
{
namespace script = LudraEngine;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each test gets a Physics2DSettings of its own, while the physics module, once started, is not
// shut down by this fixture.
class Physics2DBindingsTest : public bridgetest::BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        ASSERT_TRUE(gPhysics2DInstalled);
        // Started only when no interface is there yet, so a module left running by an earlier test
        // is reused.
        if (GetIPhysics2D() == nullptr)
            InitializeModule_Physics2D();
        m_Settings = static_cast<Physics2DSettings*>(
            Object::Produce(ClassID_Physics2DSettings, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, m_Settings);
        ASSERT_NE(GetPhysicsWorld2D(), nullptr);
    }
    void TearDown() override
    {
        BridgeTest::TearDown();
        // The base has torn down by now with the settings still in the context. The entry is
        // cleared before the object is destroyed, so the context never holds a dangling pointer.
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Settings);
    }
    // Takes a component by hand through the steps of its creation: defaults from Reset, then
    // attachment, then the awake call. Awake comes last so that the component already has its game
    // object when it wakes.
    template <class T>
    T& Add(GameObject& go)
    {
        auto* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        component->Reset();
        go.AddComponentInternal(component);
        go.SetSupportedMessagesDirty();
        component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *component;
    }
    ::BoxCollider2D& Box(const Vector3f& position)
    {
        GameObject* go = NewGameObject(true);
        // Reset comes before SetPosition, which it would otherwise undo, and both come before the
        // collider is added, so the collider wakes at its final place.
        go->QueryComponentTransform()->Reset();
        go->QueryComponentTransform()->SetPosition(position);
        return Add<::BoxCollider2D>(*go);
    }
    // Gives the expected side of the comparisons. They compare pointers, so they hold only if a
    // call hands back the very wrapper that belongs to the native object.
    template <class T>
    static auto* Wrapper(Object& object)
    {
        return Kelto::Cast<T>(Scripting::ScriptingWrapperFor(&object));
    }
    Physics2DSettings* m_Settings = nullptr;
};

TEST_F(Physics2DBindingsTest, RaycastsHandBackWrappersAndMissesStayZero)
{
    // No collider has been made yet, so this ray has nothing to hit.
    const script::RaycastHit2D miss = script::Physics2D::Raycast(script::Vector2{0, 0}, script::Vector2{1, 0}, kInf, -1);
    EXPECT_EQ(miss.get_collider(), nullptr);
    EXPECT_EQ(miss.get_point().x, 0);
    EXPECT_EQ(miss.get_normal().x, 0);
    EXPECT_EQ(miss.m_Distance, 0);
    EXPECT_EQ(miss.get_fraction(), 0);
    EXPECT_EQ(miss.get_transform(), nullptr);

    ::BoxCollider2D& box = Box(Vector3f(11, 0, 0));
    // The direction has length 2. The box spans x from 10.5 to 11.5, so a fraction of 10.5 shows
    // that distance is measured along the normalised direction; in units of the given vector it
    // would be 5.25.
    const script::RaycastHit2D hit = script::Physics2D::Raycast(script::Vector2{0, 0}, script::Vector2{2, 0}, kInf, -1);
    EXPECT_EQ(hit.get_collider(), Wrapper<script::BoxCollider2D>(box));
    EXPECT_NEAR(hit.get_fraction(), 10.5f, 1e-3f);  // the unit box's near side
    EXPECT_EQ(hit.get_normal().x, -1);
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    // Without a body the collider's own transform answers.
    EXPECT_EQ(hit.get_transform(), Wrapper<script::Transform>(*box.GetGameObject().QueryComponentTransform()));

    Kelto::Array<script::RaycastHit2D>* all =
        script::Physics2D::RaycastAll(script::Vector2{0, 0}, script::Vector2{1, 0}, 100, -1);
    ASSERT_EQ(all->m_Length, 1);
    EXPECT_EQ(all->begin()[0].get_collider(), hit.get_collider());
    // At y = 5 the ray passes above the box, whose top is at 0.5. The result is an empty array and
    // not null, as the direct read of its length requires.
    EXPECT_EQ(script::Physics2D::RaycastAll(script::Vector2{0, 5}, script::Vector2{1, 0}, 100, -1)->m_Length, 0);

    // With collider and body destroyed, nothing answers and nothing raises.
    ::Rigidbody2D& body = Add<::Rigidbody2D>(box.GetGameObject());
    const script::RaycastHit2D onBody =
        script::Physics2D::Raycast(script::Vector2{0, 0}, script::Vector2{1, 0}, kInf, -1);
    EXPECT_EQ(onBody.get_rigidbody(), Wrapper<script::Rigidbody2D>(body));
    // onBody was filled before this and outlives the objects it refers to.
    DestroyObjectHighLevel(box.GetGameObjectPtr());
    EXPECT_EQ(onBody.get_rigidbody(), nullptr);
    EXPECT_EQ(onBody.get_transform(), nullptr);
}

TEST_F(Physics2DBindingsTest, PointTestsGiveNullOrArraysByDepth)
{
    EXPECT_EQ(script::Physics2D::OverlapPoint(script::Vector2{0, 0}, -1), nullptr);
    Kelto::Array<script::Collider2D*>* none = script::Physics2D::OverlapPointAll(script::Vector2{0, 0}, -1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_Length, 0);

    ::BoxCollider2D& high = Box(Vector3f(0, 0, 4));
    ::BoxCollider2D& low = Box(Vector3f(0, 0, -1));
    // The collider at z = -1 wins over the one at z = 4 although it was made later: depth decides,
    // not age.
    EXPECT_EQ(script::Physics2D::OverlapPoint(script::Vector2{0, 0}, -1), Wrapper<script::Collider2D>(low));
    Kelto::Array<script::Collider2D*>* both = script::Physics2D::OverlapPointAll(script::Vector2{0, 0}, -1);
    ASSERT_EQ(both->m_Length, 2);
    // The array runs upwards in depth, so index 1 is the box at z = 4.
    EXPECT_EQ(both->begin()[1], Wrapper<script::Collider2D>(high));
}

TEST_F(Physics2DBindingsTest, ColliderMembersReachTheirNativeComponents)
{
    ::BoxCollider2D& box = Box(Vector3f(0, 0, 0));
    auto* wrapper = Wrapper<script::BoxCollider2D>(box);
    wrapper->set_isTrigger(true);
    EXPECT_TRUE(box.GetIsTrigger());
    wrapper->set_offset(script::Vector2{1, 2});
    EXPECT_EQ(box.GetOffset(), Vector2f(1, 2));
    wrapper->set_size(script::Vector2{3, 4});
    EXPECT_EQ(box.GetSize(), Vector2f(3, 4));
    EXPECT_EQ(wrapper->get_attachedRigidbody(), nullptr);
    ::Rigidbody2D& body = Add<::Rigidbody2D>(box.GetGameObject());
    // The body was added after the wrapper was fetched, so the property has to look it up at the
    // time of the call.
    EXPECT_EQ(wrapper->get_attachedRigidbody(), Wrapper<script::Rigidbody2D>(body));
    DestroyObjectHighLevel(&box);
    // The wrapper outlives its native collider. Its members then raise, unlike the getters of
    // RaycastHit2D, which answer null.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { wrapper->set_isTrigger(false); }), "NullReferenceException");
}
TEST_F(Physics2DBindingsTest, ACollisionIsSeenFromTheReceiversSide)
{
    ::BoxCollider2D& a = Box(Vector3f(0, 0, 0));
    ::BoxCollider2D& b = Box(Vector3f(1, 0, 0));
    ::Rigidbody2D& bodyB = Add<::Rigidbody2D>(b.GetGameObject());
    Collision2D record;
    record.colliderA = &a;
    record.colliderB = &b;
    record.rigidbodyB = &bodyB;
    record.contactCount = 2;
    record.manifold.normal = Vector2f(1, 0);
    record.manifold.points[0] = Vector2f(0.5f, 0.5f);
    record.manifold.points[1] = Vector2f(0.5f, -0.5f);
    record.relativeVelocity = Vector2f(2, 3);
    record.enabled = false;
    // Flipped, the receiver is a: it sees b and b's body, and the velocity (2, 3) turns into (-2,
    // -3). Unflipped, the receiver is b: it sees a, which has no body, and the vectors keep their
    // signs.
    const struct
    {
        bool flipped;
        Object* body;
        ::BoxCollider2D* other;
        ::BoxCollider2D* own;
        float sign;
    } cases[] = {{true, &bodyB, &b, &a, -1}, {false, nullptr, &a, &b, 1}};
    for (const auto& c : cases)
    {
        record.flipped = c.flipped;
        auto* collision = Kelto::Cast<script::Collision2D>(GetIPhysics2D()->ConvertCollision2DToScripting(&record));
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(static_cast<script::Rigidbody2D*>(collision->rigidbody),
                  c.body != nullptr ? Wrapper<script::Rigidbody2D>(*c.body) : nullptr);
        EXPECT_EQ(static_cast<script::Collider2D*>(collision->collider), Wrapper<script::Collider2D>(*c.other));
        EXPECT_EQ(collision->relativeVelocity.x, 2 * c.sign);
        EXPECT_EQ(collision->relativeVelocity.y, 3 * c.sign);
        EXPECT_FALSE(collision->enabled);
        Kelto::Array<script::ContactPoint2D>* points = collision->contacts;
        ASSERT_EQ(points->m_Length, 2);
        for (int i = 0; i < 2; ++i)
        {
            const script::ContactPoint2D& point = points->begin()[i];
            // Only directions are turned round; the contact positions and their order stay the
            // same from both sides.
            EXPECT_EQ(point.point.y, i == 0 ? 0.5f : -0.5f);
            EXPECT_EQ(point.normal.x, c.sign);
            // In a contact, collider is the other party and otherCollider the receiver's own.
            EXPECT_EQ(static_cast<script::Collider2D*>(point.collider), Wrapper<script::Collider2D>(*c.other));
            EXPECT_EQ(static_cast<script::Collider2D*>(point.otherCollider), Wrapper<script::Collider2D>(*c.own));
        }
    }
}
}  // namespace
