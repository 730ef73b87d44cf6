/*
 * Tests how the per-frame ray budget is divided among systems and how recorded collisions become
 * messages to game objects. The fixture builds real game objects, systems and listeners, and
 * registers a listener component whose handler logs each message in one shared list. Collisions
 * are not simulated: tests put events into a system's store, sort them and call EndUpdateAll to
 * deliver them. Created objects are tracked by instance ID, since a handler may destroy one in the
 * middle of a test.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Jobs/JobSystem.h"

namespace particlecollisiontest
{
// A global because the clock's lambdas capture nothing and can read only such a variable.
float gDeltaTime = 0.02f;

// Records every "OnParticleCollision" as (receiving game object, argument);
// optionally destroys the system's game object at the first.
class CollisionListener : public Ludra::Component
{
public:
    // Must differ from the ID of every other registered class, since objects are produced and
    // message handlers looked up by it.
    static constexpr int32_t kClassID = 297;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<CollisionListener>("CollisionListener", false); }
    static void InitializeClass()
    {
        GameObject::RegisterMessageHandler(kClassID, kParticleCollisionEvent, &OnCollision, ClassID_GameObject);
    }
    static void OnCollision(Object* receiver, int, MessageData& data)
    {
        CollisionListener& self = *static_cast<CollisionListener*>(receiver);
        const GameObject* other = static_cast<const GameObject*>(data.GetPointer());
        // Stores IDs rather than pointers, so the log can still be compared after an object in it
        // is gone. A message without another object is logged as 0.
        heard.emplace_back(self.GetGameObjectInstanceID(), other != nullptr ? other->GetInstanceID() : 0);
        if (self.destroyOnFirst != nullptr)
        {
            // Copied and cleared before the call, so a further message to this listener, even one
            // sent during the destruction, does not destroy the same object twice.
            GameObject* doomed = self.destroyOnFirst;
            self.destroyOnFirst = nullptr;
            DestroyObjectHighLevel(doomed);
        }
    }
    CollisionListener(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // Shared by all listeners so that the order of messages across objects can be checked. SetUp
    // empties it, or entries from an earlier test would remain.
    static std::vector<std::pair<int32_t, int32_t>> heard;
    GameObject* destroyOnFirst = nullptr;
};
std::vector<std::pair<int32_t, int32_t>> CollisionListener::heard;
// The comma expression exists for its side effect: initializing this constant registers the class
// before the tests run, so Produce can create it by ID.
const bool gListenerRegistered =
    (RegisterInitializeClassCallback(CollisionListener::kClassID, &CollisionListener::RegisterClass,
                                     &CollisionListener::InitializeClass, nullptr, nullptr),
     true);

class ParticleCollisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateJobSystem(2);
        SetParticleSystemClock(ParticleSystemClock{[] { return gDeltaTime; }, [] { return 0.02f; }});
        CollisionListener::heard.clear();
    }
    // The order matters: running jobs may still use the particles, so they are finished before
    // anything is destroyed, and the job system goes last because destroying systems may still
    // need it.
    void TearDown() override
    {
        ParticleSystem::SyncJobs();
        for (int32_t id : objects)
        {
            // The lookup gives null for an object that a test has already destroyed, which a
            // stored pointer could not show.
            if (Object* go = Object::IDToPointer(id))
                DestroyObjectHighLevel(static_cast<GameObject*>(go));
        }
        // The context lets go of the settings before they are destroyed, so it never holds a
        // dangling pointer.
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        if (quality != nullptr)
            DestroySingleObject(quality);
        ResetParticleSystemClock();
        DestroyJobSystem();
    }
    GameObject& Host()
    {
        GameObject* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        // The transform is added and reset before the object is activated, so activation sees a
        // complete object.
        Transform* transform = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        go->Activate();
        objects.push_back(go->GetInstanceID());
        return *go;
    }
    CollisionListener& Listener(GameObject& go)
    {
        auto* listener = static_cast<CollisionListener*>(
            Object::Produce(CollisionListener::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        go.AddComponentInternal(listener);
        return *listener;
    }
    ParticleSystem& System(GameObject& go, int particles, int quality)
    {
        ParticleSystem* system = static_cast<ParticleSystem*>(
            Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
        // A rate of zero, together with no play on awake, keeps the particle count at exactly what
        // the caller asked for. Both are set before AwakeFromLoad, which could otherwise act on
        // the defaults.
        system->GetEmissionModule().GetEmissionData().rate.SetScalar(0.0f);
        system->GetReadOnlyState().playOnAwake = false;
        go.AddComponentInternal(system);
        system->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        CollisionModule& collision = system->GetCollisionModule();
        collision.SetEnabled(true);
        collision.Type() = CollisionModule::kWorldCollision;
        collision.Quality() = quality;
        // Sets the size only: the new particles get no meaningful position or lifetime here, which
        // is enough for tests that look at counts or hand-made events.
        system->GetParticles().array_resize(size_t(particles));
        system->KeepUpdating();
        return *system;
    }
    void RaycastBudget(int budget)
    {
        quality = static_cast<QualitySettings*>(
            Object::Produce(ClassID_QualitySettings, 0, kMemBaseObject, kCreateAndRegister));
        quality->Reset();
        // The budget belongs to a quality level, so it is written to the current one, the level in
        // force when the budgets are assigned.
        quality->GetQualitySettingsForEditing()[size_t(quality->GetCurrentIndex())].particleRaycastBudget = budget;
        SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
    }
    // The body is given by the instance ID of a component; the tests pass a listener's ID and
    // expect the message at its game object. Position, normal and velocity are fillers.
    static void AddEvent(ParticleSystem& system, int32_t body)
    {
        system.GetParticles().collisionEvents.AddEvent(
            ParticleCollisionEvent(Vector3f::zero, Vector3f(0, 1, 0), Vector3f::zero, body, body));
    }

    std::vector<int32_t> objects;
    QualitySettings* quality = nullptr;
};

// Quality 0 gets one ray per particle, 100, without touching the shared 60. Quality 1 draws on the
// shared budget each frame and quality 2 only on every fifth.
TEST_F(ParticleCollisionTest, RaysAreSharedByQualityAndTheFrameOfFive)
{
    RaycastBudget(60);
    ParticleSystem& everyFifth = System(Host(), 100, 2);
    ParticleSystem& limited = System(Host(), 100, 1);
    ParticleSystem& unlimited = System(Host(), 100, 0);
    std::vector<std::pair<int, int>> budgets;
    for (int frame = 0; frame < 10; ++frame)
    {
        ParticleSystem::AssignRayBudgets();
        budgets.emplace_back(everyFifth.GetRayBudget(), limited.GetRayBudget());
        EXPECT_EQ(unlimited.GetRayBudget(), 100);
    }
    // Each pair is {quality 2, quality 1}. On frames 4 and 9 both want 100 rays, so the 60 are
    // split 30 and 30; on the others quality 1 takes all 60. Ten frames show that the pattern
    // repeats.
    const std::vector<std::pair<int, int>> expected = {{0, 60},  {0, 60}, {0, 60}, {0, 60}, {30, 30},
                                                       {0, 60},  {0, 60}, {0, 60}, {0, 60}, {30, 30}};
    EXPECT_EQ(budgets, expected);
}

TEST_F(ParticleCollisionTest, EachBodyHitGivesOnePairOfMessagesSystemFirst)
{
    GameObject& host = Host();
    Listener(host);
    ParticleSystem& system = System(host, 0, 0);
    system.GetCollisionModule().CollisionMessages() = true;
    GameObject& a = Host();
    GameObject& b = Host();
    CollisionListener& la = Listener(a);
    CollisionListener& lb = Listener(b);
    // Delivery follows the sorted body IDs, and creation order does not guarantee which ID is
    // lower, so the expected order is worked out here.
    const bool aFirst = la.GetInstanceID() < lb.GetInstanceID();
    AddEvent(system, la.GetInstanceID());
    AddEvent(system, lb.GetInstanceID());
    // A second hit on the same body, with another body's event in between. It must not give a
    // second pair of messages.
    AddEvent(system, la.GetInstanceID());
    // An ID that names nothing sends nothing.
    AddEvent(system, 987654);
    // Sorting brings the events of one body together; without it the two hits on `a` would stay
    // apart. It has to come before EndUpdateAll, which delivers them.
    system.GetParticles().collisionEvents.SortCollisionEventThreadArray();
    ParticleSystem::EndUpdateAll();

    const int32_t h = host.GetInstanceID();
    GameObject& first = aFirst ? a : b;
    GameObject& second = aFirst ? b : a;
    // Two distinct bodies with two messages each: the system's object hears of the body first,
    // then the body hears of the system.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{h, first.GetInstanceID()},
                                                               {first.GetInstanceID(), h},
                                                               {h, second.GetInstanceID()},
                                                               {second.GetInstanceID(), h}};
    EXPECT_EQ(CollisionListener::heard, expected);
    // The next frame delivers only what its update recorded: nothing.
    CollisionListener::heard.clear();
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(CollisionListener::heard.empty());
}

TEST_F(ParticleCollisionTest, AHandlerDestroyingTheSystemEndsTheDelivery)
{
    GameObject& host = Host();
    ParticleSystem& system = System(host, 0, 0);
    system.GetCollisionModule().CollisionMessages() = true;
    GameObject& a = Host();
    GameObject& b = Host();
    CollisionListener& la = Listener(a);
    CollisionListener& lb = Listener(b);
    // Either body may come first in ID order, so both are set to destroy the host. Whichever is
    // reached first does it, and the other must then stay silent.
    la.destroyOnFirst = &host;
    lb.destroyOnFirst = &host;
    // Taken beforehand because `host` refers to a destroyed object once the delivery is over.
    const int32_t hostID = host.GetInstanceID();
    AddEvent(system, la.GetInstanceID());
    AddEvent(system, lb.GetInstanceID());
    system.GetParticles().collisionEvents.SortCollisionEventThreadArray();
    ParticleSystem::EndUpdateAll();
    // The system's object heard nothing (no listener); the first body heard
    // the system and destroyed it; the second body hears nothing.
    ASSERT_EQ(CollisionListener::heard.size(), 1u);
    EXPECT_EQ(Object::IDToPointer(hostID), nullptr);
}
}  // namespace particlecollisiontest
