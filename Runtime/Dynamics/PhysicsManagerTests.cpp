/*
 * Checks the physics manager, its pair filter and the physic materials against the running kit
 * scene. Fresh() gives a test a manager of its own with the default settings, while Manager() is
 * the standing one, which the pair filter, the scene and the kit's reports work with. Loading is
 * tested by writing small stored structs with type trees of their own and reading them into live
 * objects by field name. Some tests change the standing manager, the scene or the kit itself, so
 * they put back what they changed before they end.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
// A stored manager of an older layout: the bounce threshold under its old
// spelling, and the solver and contact values a file may hold.
struct StoredSettings
{
    // Differs from the 2.0 a fresh manager holds, so finding 3.0 after a load proves that the
    // value came from the stored data. The other two values equal the defaults, and a test
    // overrides the one it is about.
    float bounce = 3.0f;
    int32_t iterations = 6;
    float contactOffset = 0.01f;
    static const char* GetTypeString() { return "PhysicsManager"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(bounce, "m_BounceTreshold");
        transfer.Transfer(iterations, "m_SolverIterationCount");
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    }
};

// Writes the struct with its own type tree, then reads the bytes into the manager through the
// reader that matches fields by name. The struct is taken by value because its Transfer is not
// const, and so that a caller can pass a temporary.
template <class Stored>
void ReadInto(PhysicsManager& manager, Stored stored)
{
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(manager, tree, bytes);
}

class PhysicsManagerTest : public PhysicsTest
{
protected:
    // Remembers only the latest manager. A test that calls this again must first destroy the
    // previous one and set m_Fresh to null, as the loop over iteration counts does.
    PhysicsManager& Fresh()
    {
        m_Fresh = MakeObject<PhysicsManager>();
        return *m_Fresh;
    }
    // The order matters: the fresh manager goes first and the standing one awakes after it, so the
    // standing one is the last to set itself up on the scene. The base teardown follows because
    // the awake still needs Manager().
    void TearDown() override
    {
        if (m_Fresh != nullptr)
            DestroySingleObject(m_Fresh);
        // A fresh manager took the scene's reports with it.
        Manager()->AwakeFromLoad(kDefaultAwakeFromLoad);
        PhysicsTest::TearDown();
    }
    PhysicsManager* m_Fresh = nullptr;
};

TEST_F(PhysicsManagerTest, AFreshManagerHoldsTheDefaultsAndEveryLayerPairCollides)
{
    PhysicsManager& manager = Fresh();
    EXPECT_EQ(manager.GetGravity(), Vector3f(0, -9.81f, 0));
    EXPECT_EQ(manager.GetBounceThreshold(), 2.0f);
    EXPECT_EQ(manager.GetSleepThreshold(), 0.005f);
    EXPECT_EQ(manager.GetDefaultContactOffset(), 0.01f);
    EXPECT_EQ(manager.GetSolverIterationCount(), 6);
    EXPECT_TRUE(manager.GetRaycastsHitTriggers());
    EXPECT_FALSE(manager.GetEnableAdaptiveForce());
    // The assertion ends the test at the first bad pair instead of logging up to 1024 failures.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            ASSERT_FALSE(manager.GetIgnoreCollision(a, b)) << a << " " << b;
    // The scene the kit started with.
    ASSERT_NE(PhysicsManager::GetDynamicsScene(), nullptr);
    // Compared for equality, so it also shows that the adaptive force flag is off.
    EXPECT_EQ(PhysicsManager::GetDynamicsScene()->getFlags(), uint32_t(PxSceneFlag::eENABLE_CCD));
    EXPECT_EQ(PhysicsManager::GetDynamicsScene()->getFilterShader(), &_SimulationFilterShader);
}

TEST_F(PhysicsManagerTest, StoredSettingsAreClampedOrRefusedAndTheOldSpellingLoads)
{
    // Loading brings the count into 1 to 100: 250 becomes 100, 0 and -3 become 1, and 7 is inside
    // the range and stays.
    const struct
    {
        int32_t stored;
        int32_t expected;
    } iterations[] = {{0, 1}, {250, 100}, {-3, 1}, {7, 7}};
    for (const auto& c : iterations)
    {
        PhysicsManager& manager = Fresh();
        StoredSettings stored;
        stored.iterations = c.stored;
        ReadInto(manager, stored);
        EXPECT_EQ(manager.GetSolverIterationCount(), c.expected) << c.stored;
        EXPECT_EQ(manager.GetBounceThreshold(), 3.0f);  // "m_BounceTreshold"
        // Destroyed here and set to null, so that neither the next Fresh() loses a live manager
        // nor TearDown destroys this one twice.
        DestroySingleObject(m_Fresh);
        m_Fresh = nullptr;
    }
    PhysicsManager& manager = Fresh();
    StoredSettings stored;
    // Unlike the iteration count, a bad offset is refused and not clamped: the manager logs it and
    // keeps the 0.01 it had.
    stored.contactOffset = 0.0f;
    ReadInto(manager, stored);
    EXPECT_EQ(manager.GetDefaultContactOffset(), 0.01f);
    EXPECT_TRUE(testlog::Contains("The default contact offset must be greater than zero"));
    manager.SetDefaultContactOffset(0.05f);
    EXPECT_EQ(manager.GetDefaultContactOffset(), 0.05f);
}

TEST_F(PhysicsManagerTest, LayersOutsideTheMatrixAreLoggedAndCollide)
{
    PhysicsManager& manager = Fresh();
    // Clears bit 5 alone, giving 0xFFFFFFDF. Only entry 3 is written; entry 5 still has its bit 3
    // set, which is why the swapped query below answers differently.
    manager.SetLayerCollisionMask(3, 0xFFFFFFFFu & ~(1u << 5));
    EXPECT_TRUE(manager.GetIgnoreCollision(3, 5));
    EXPECT_FALSE(manager.GetIgnoreCollision(5, 3));  // only the first layer's entry is read
    // 32 is the first number past the end, and -1 the first before the start. The log is cleared
    // on each turn so that a message from an earlier value cannot satisfy the check.
    for (int bad : {40, -1, 32})
    {
        testlog::Clear();
        EXPECT_FALSE(manager.GetIgnoreCollision(bad, 3));
        EXPECT_FALSE(manager.GetIgnoreCollision(3, bad));
        EXPECT_TRUE(testlog::Contains("layer numbers must be between 0 and 31")) << bad;
    }
}

// The pair filter over the manager in the slot: layers, disabled
// collisions, triggers, requested reports and continuous detection.
TEST_F(PhysicsManagerTest, ThePairFilterPartsIgnoredLayersAndSetsThePairFlags)
{
    // The filter takes no manager argument, so the mask has to be changed on the standing manager;
    // a fresh one would not do.
    PhysicsManager& manager = *Manager();
    manager.SetLayerCollisionMask(3, 0xFFFFFFFFu & ~(1u << 5));
    // Fills the two words the cases vary. Words 1 and 3, which carry a collider's address, stay as
    // the constructor leaves them, so no case rests on a pair of colliders ignoring each other.
    auto data = [](uint32_t word0, uint32_t word2) {
        PxFilterData d;
        d.word0 = word0;
        d.word2 = word2;
        return d;
    };
    const PxFilterObjectAttributes solid{0}, trigger{kPxFilterObjectFlagTrigger};
    // A result of 0 lets the pair through and 2 suppresses it. Layers 3 and 5 are suppressed in
    // that order only, because the filter reads the entry of the first shape's layer. Bit 0x10 in
    // word 2 of just one shape is enough to suppress a pair.
    const struct
    {
        const char* what;
        PxFilterObjectAttributes a0;
        PxFilterData d0;
        PxFilterObjectAttributes a1;
        PxFilterData d1;
        uint16_t result;
        // Requested events sit eight bits up in word 0, above the layer, and both shapes' requests
        // are joined: 0x21C00 gives 0x21C, 0x21400 gives 0x214, together 0x21C, added to the 0x401
        // of a solid pair. A trigger pair gets 0x14, found (4) and lost (16), without 0x401. Bit
        // 0x4 in word 2 adds 0x801.
        uint16_t flags;  // when not suppressed
    } cases[] = {
        {"layers 3 and 5", solid, data(3, 1), solid, data(5, 2), 2, 0},
        {"layers 5 and 3", solid, data(5, 2), solid, data(3, 1), 0, 0x401},
        {"collision disabled", solid, data(0, 0x10 | 2), solid, data(0, 1), 2, 0},
        {"reports asked", solid, data(0x21C00, 2), solid, data(0x21400, 1), 0, 0x21C | 0x401},
        {"a trigger", trigger, data(0, 1), solid, data(0, 2), 0, 0x14},
        {"continuous against static", solid, data(0, 2 | 0x4), solid, data(0, 1), 0, 0x401 | 0x801},
    };
    for (const auto& c : cases)
    {
        uint16_t flags = 0;
        EXPECT_EQ(_SimulationFilterShader(c.a0, c.d0, c.a1, c.d1, flags, nullptr, 0), c.result) << c.what;
        if (c.result == 0)
        {
            EXPECT_EQ(flags, c.flags) << c.what;
        }
    }
    // The change was made on the standing manager, which is not destroyed with m_Fresh, so layer 3
    // gets its full mask back.
    manager.SetLayerCollisionMask(3, 0xFFFFFFFFu);
}

TEST_F(PhysicsManagerTest, MaterialsClampBouncinessAndTheDefaultMaterialFillsTheKitsFirst)
{
    PhysicMaterial* material = MakeObject<PhysicMaterial>();
    material->Reset();
    material->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(material->GetPxMaterial(), nullptr);
    EXPECT_EQ(material->GetPxMaterial()->getDynamicFriction(), 0.6f);
    EXPECT_EQ(material->GetPxMaterial()->getStaticFriction(), 0.6f);
    EXPECT_EQ(material->GetPxMaterial()->getRestitution(), 0.0f);
    EXPECT_EQ(material->GetPxMaterial()->getFrictionCombineMode(), PxCombineMode::eAVERAGE);
    EXPECT_EQ(material->GetPxMaterial()->getRestitutionCombineMode(), PxCombineMode::eAVERAGE);
    // The kit's value is held to 0 to 1 while the material keeps what it was given. The first pair
    // is spelled out because the plain braces after it take their type from it.
    for (const auto& [bounciness, restitution] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}})
    {
        material->SetBounciness(bounciness);
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(material->GetPxMaterial()->getRestitution(), restitution) << bounciness;
        EXPECT_EQ(material->GetBounciness(), bounciness);  // the stored value stays
    }
    // The same pointer is read before and after the copy, so the test shows that the values are
    // written into the kit's existing default material and that no other takes its place.
    PxMaterial* kitDefault = PhysicsManager::GetDefaultPxMaterial();
    ASSERT_NE(kitDefault, nullptr);
    EXPECT_EQ(kitDefault->getRestitution(), 0.0f);
    material->SetBounciness(0.25f);
    material->CopyMaterialToDefault();
    EXPECT_EQ(kitDefault->getRestitution(), 0.25f);
    Manager()->SetupDefaultMaterial();  // no default material named: the built-in values
    EXPECT_EQ(kitDefault->getRestitution(), 0.0f);
    DestroySingleObject(material);
}

// An older material file spelled its bounciness "bouncyness".
struct StoredMaterial
{
    // Not the 0 a reset material has, so the check cannot pass without the old name being read.
    float bouncyness = 0.75f;
    static const char* GetTypeString() { return "PhysicMaterial"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(bouncyness, "bouncyness");
    }
};

TEST_F(PhysicsManagerTest, AnOldMaterialsBouncynessLoadsIntoBounciness)
{
    PhysicMaterial* material = MakeObject<PhysicMaterial>();
    // The stored data has no friction, so the 0.6 expected below is the value from this reset,
    // kept through the load.
    material->Reset();
    StoredMaterial stored;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(*material, tree, bytes);
    EXPECT_EQ(material->GetBounciness(), 0.75f);
    EXPECT_EQ(material->GetDynamicFriction(), 0.6f);
    DestroySingleObject(material);
}

// Holds a single field, so a load into the standing manager brings no values for its other
// settings.
struct StoredAdaptiveForce
{
    bool adaptive = false;
    static const char* GetTypeString() { return "PhysicsManager"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(adaptive, "m_EnableAdaptiveForce");
    }
};

// An unload that left a static collider keeps the scene; one that left
// nothing makes a new one with the stored adaptive-force flag, and the
// physic materials get kit materials again with their values.
TEST_F(PhysicsManagerTest, AnUnloadThatLeftNoActorsRecreatesTheSceneAndItsMaterials)
{
    PhysicMaterial* material = MakeObject<PhysicMaterial>();
    material->Reset();
    material->SetDynamicFriction(0.3f);
    material->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Read in before the scene is made, since the new scene is expected to take its flags from the
    // manager.
    ReadInto(*Manager(), StoredAdaptiveForce{true});

    GameObject& ground = Object();
    Add<BoxCollider>(ground);
    // A reference to the live list: later kit calls show up in it, so it is cleared before the
    // second half to count that half alone.
    std::vector<std::string>& calls = RecordKitCalls();
    Manager()->RecreateScene();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PxScene::release"), 0);

    DestroyObjectHighLevel(&ground);
    // The fixture's list would otherwise still name the object destroyed on the line above.
    m_Objects.clear();
    calls.clear();
    Manager()->RecreateScene();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PxScene::release"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "createScene flags 0x14"), 1);
    // Fetched only now, because the release has left any earlier scene pointer dangling.
    PxScene* scene = PhysicsManager::GetDynamicsScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getFlags(), uint32_t(PxSceneFlag::eENABLE_CCD | PxSceneFlag::eADAPTIVE_FORCE));
    // A new scene must be given the callback again, or its contacts and triggers would not reach
    // the manager.
    EXPECT_EQ(scene->getSimulationEventCallback(), Manager());
    ASSERT_NE(material->GetPxMaterial(), nullptr);
    // 0.3 was set on the object and the default is 0.6, so the new kit material was filled from
    // the object's own values.
    EXPECT_EQ(material->GetPxMaterial()->getDynamicFriction(), 0.3f);

    // No actor is left, so this call makes a scene again, now without the adaptive force flag, and
    // the standing manager ends with the flag off.
    ReadInto(*Manager(), StoredAdaptiveForce{false});
    Manager()->RecreateScene();
    EXPECT_EQ(PhysicsManager::GetDynamicsScene()->getFlags(), uint32_t(PxSceneFlag::eENABLE_CCD));
    DestroySingleObject(material);
}

// Started without the kit (another foundation holds the process's one), every
// operation is a no-op; started again, the kit is back.
TEST_F(PhysicsManagerTest, WithoutTheKitEveryOperationIsANoOp)
{
    struct PlainAllocator : PxAllocatorCallback
    {
        // The kit wants 16-byte alignment, and aligned_alloc wants a size that is a multiple of
        // it: 20 becomes 35, then 32, while 16 stays 16. The memory goes back through free, which
        // matches aligned_alloc.
        void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
        void deallocate(void* p) override { std::free(p); }
    } allocator;
    struct Quiet : PxErrorCallback
    {
        void reportError(int32_t, const char*, const char*, int) override {}
    } errors;
    // The kit allows one foundation in a process. Ours has to go before the other can be created,
    // and while that one lives InitializeClass cannot make its own.
    PhysicsManager::CleanupClass();
    PxFoundation* squatter = PxCreateFoundation(kPxKitVersion, allocator, errors);
    ASSERT_NE(squatter, nullptr);
    PhysicsManager::InitializeClass();
    EXPECT_TRUE(testlog::Contains("Couldn't load physics"));
    EXPECT_EQ(PhysicsManager::GetDynamicsSDK(), nullptr);
    EXPECT_EQ(PhysicsManager::GetDynamicsScene(), nullptr);

    RaycastHit hit{};
    EXPECT_FALSE(Manager()->Raycast(Ray(Vector3f(0, 0, -5), Vector3f(0, 0, 1)), 100, hit, -1));
    EXPECT_TRUE(Manager()->RaycastAll(Ray(Vector3f(0, 0, -5), Vector3f(0, 0, 1)), 100, -1).empty());
    // The interface is there even without the kit, so its callers get a miss and need no null
    // check of their own.
    ASSERT_NE(GetRaycastInterface(), nullptr);
    EXPECT_FALSE(GetRaycastInterface()->Raycast(Ray(Vector3f(0, 0, -5), Vector3f(0, 0, 1)), 100, -1, hit));
    PhysicMaterial* material = MakeObject<PhysicMaterial>();
    material->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(material->GetPxMaterial(), nullptr);
    DestroySingleObject(material);
    // A collider without the kit has no shape; setting its size must cope with that, and its
    // bounds have no extent.
    BoxCollider& box = Add<BoxCollider>(Object());
    EXPECT_EQ(box.GetShape(), nullptr);
    box.SetSize(Vector3f(2, 2, 2));
    EXPECT_EQ(box.GetBounds().GetExtent(), Vector3f(0, 0, 0));
    // The doubled offset is above zero, so it is the missing kit that keeps the old value here,
    // not the range check.
    const float offset = Manager()->GetDefaultContactOffset();
    Manager()->SetDefaultContactOffset(offset * 2);
    EXPECT_EQ(Manager()->GetDefaultContactOffset(), offset);

    // The other foundation must be released between the two calls, or the second start would fail
    // like the first. It also has to go before its allocator and error callback leave scope.
    PhysicsManager::CleanupClass();
    squatter->release();
    PhysicsManager::InitializeClass();
    EXPECT_NE(PhysicsManager::GetDynamicsScene(), nullptr);
    // The restart made a new scene, so the standing manager awakes again to set itself up on it.
    Manager()->AwakeFromLoad(kDefaultAwakeFromLoad);
}
}  // namespace

// Reports are processed inside whatever deferral the caller set: it lasts
// past them (it was cleared once, so a caller's later destructions ran at
// once).
TEST_F(PhysicsManagerTest, ProcessingReportsKeepsTheCallersDeferral)
{
    // Both values are needed: code that always cleared the flag would pass with false, and code
    // that always set it would pass with true.
    for (bool deferred : {false, true})
    {
        SetDisableImmediateDestruction(deferred);
        Manager()->ProcessRecordedReports();
        EXPECT_EQ(GetDisableImmediateDestruction(), deferred);
    }
    // The last turn leaves the deferral on, which would hold back the destructions that follow.
    SetDisableImmediateDestruction(false);
}
