// The legacy particle tests' fixture: game objects with an emitter and its
// companions, and what the collision messages told the objects' transforms.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"

namespace legacyparticlestest
{
// One "OnParticleCollision" as a transform heard it: the game object it
// sits on and the game object the message named.
struct Heard
{
    int32_t receiver;
    int32_t argument;
};
inline std::vector<Heard> gHeard;
// Run after each message is recorded (a handler that destroys things).
inline std::function<void()> gOnHeard;

class LegacyParticlesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GlobalCallbacks::Get().levelLoadRandomReset.Invoke();
        gHeard.clear();
        gOnHeard = nullptr;
    }
    void TearDown() override
    {
        gOnHeard = nullptr;
        for (int32_t id : objects)
        {
            if (Object* go = Object::IDToPointer(id))
                DestroyObjectHighLevel(go);
        }
        if (delayed != nullptr)
        {
            DestroySingleObject(delayed);
            SetManagerPtrInContext(ManagerContext::kDelayedCallManager, nullptr);
        }
    }
    // An active game object with a transform at the origin and one
    // component of each class asked for, in that order.
    template <class... Components>
    GameObject& MakeObject(Components*&... out)
    {
        GameObject* go =
            static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        transform = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        (AddOne(*go, out), ...);
        objects.push_back(go->GetInstanceID());
        return *go;
    }
    template <class T>
    static void AddOne(GameObject& go, T*& out)
    {
        out = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        out->Reset();
        go.AddComponentInternal(out);
    }
    // An active game object at the origin with an emitter (the ellipsoid
    // form unless asked) and, if asked, an animator.
    template <class Emitter = EllipsoidParticleEmitter>
    Emitter& MakeEmitter(bool withAnimator = false)
    {
        Emitter* emitter = nullptr;
        GameObject* go = nullptr;
        if (withAnimator)
            go = &MakeObject(emitter, animator);
        else
            go = &MakeObject(emitter);
        go->Activate();
        emitter->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *emitter;
    }
    EllipsoidParticleEmitter& Emitter(bool withAnimator = false)
    {
        return MakeEmitter<EllipsoidParticleEmitter>(withAnimator);
    }
    void DelayedCalls()
    {
        delayed = static_cast<DelayedCallManager*>(
            Object::Produce(ClassID_DelayedCallManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, delayed);
    }

    std::vector<int32_t> objects;
    Transform* transform = nullptr;
    ParticleAnimator* animator = nullptr;
    DelayedCallManager* delayed = nullptr;
};
}  // namespace legacyparticlestest
