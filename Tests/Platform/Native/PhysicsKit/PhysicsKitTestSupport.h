// For the kit's tests: an allocator that counts what is live, an error
// callback that keeps what it heard, a pose at a point, and a fixture with a
// foundation, a physics object, a material and a scene, which at the end
// releases the actors it was given and finds nothing left allocated.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

namespace kittest
{
struct CountingAllocator : PxAllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override
    {
        ++live;
        return std::aligned_alloc(16, (size + 15) / 16 * 16);
    }
    void deallocate(void* pointer) override
    {
        --live;
        std::free(pointer);
    }
    int live = 0;
};

struct Errors : PxErrorCallback
{
    void reportError(int32_t code, const char* message, const char*, int) override
    {
        codes.push_back(code);
        messages.push_back(message);
    }
    std::vector<int32_t> codes;
    std::vector<std::string> messages;
};

inline PxTransform At(float x, float y, float z)
{
    PxTransform pose;
    pose.p = {x, y, z};
    return pose;
}
class KitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        foundation = PxCreateFoundation(kPxKitVersion, allocator, errors);
        ASSERT_NE(foundation, nullptr);
        physics = PxCreateBasePhysics(kPxKitVersion, *foundation, PxTolerancesScale(), false, nullptr);
        ASSERT_NE(physics, nullptr);
        material = physics->createMaterial(0.6f, 0.6f, 0);
        PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = gravity;
        scene = physics->createScene(desc);
    }
    void TearDown() override
    {
        PxSetCallRecorder(nullptr, nullptr);
        for (PxRigidActor* actor : actors)
            actor->release();
        scene->release();
        // The physics object takes what is left of its own with it.
        physics->release();
        foundation->release();
        // Bullet's allocations went through the foundation's allocator too.
        EXPECT_EQ(allocator.live, 0);
    }
    PxVec3 gravity;
    CountingAllocator allocator;
    Errors errors;
    PxFoundation* foundation = nullptr;
    PxPhysics* physics = nullptr;
    PxMaterial* material = nullptr;
    PxScene* scene = nullptr;
    std::vector<PxRigidActor*> actors;
};
}  // namespace kittest
