// Objects the legacy animation tests share: legacy clips with curves and
// events, a game object hierarchy with a legacy component, and an event call
// that records the events it is handed (and may act on them).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace legacytest
{
// The events handed to the event call, by function name, and what a test
// wants done when one arrives.
inline std::vector<std::string>& FiredEvents()
{
    static std::vector<std::string> fired;
    return fired;
}
inline std::function<void(AnimationEvent&)>& OnEvent()
{
    static std::function<void(AnimationEvent&)> handler;
    return handler;
}
// Called once per component of the animated object: only the first
// component (the transform) records, so each event counts once.
inline void RecordEvent(AnimationEvent& event, Component& component)
{
    if (!component.IsDerivedFrom(ClassID_Transform))
        return;
    FiredEvents().push_back(event.functionName.c_str());
    if (OnEvent())
        OnEvent()(event);
}

class LegacyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        FiredEvents().clear();
        OnEvent() = nullptr;
        m_PreviousCall = GetAnimationEventBehaviourCall();
        SetAnimationEventBehaviourCall(&RecordEvent);
    }
    void TearDown() override
    {
        // A parent takes its children along: destroy by identifier.
        std::vector<int32_t> ids;
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            ids.push_back((*it)->GetInstanceID());
        for (int32_t id : ids)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object, true);
        SetAnimationEventBehaviourCall(m_PreviousCall);
        OnEvent() = nullptr;
        SetLogEntryHandler(nullptr);
    }

    // A legacy clip over 0..length whose root position x runs from 0 to
    // `to`, with events at the given times.
    AnimationClip& MakeClip(const char* name, float length = 1.0f, std::vector<float> events = {}, float to = 1.0f,
                            const char* path = "")
    {
        auto* clip =
            static_cast<AnimationClip*>(Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(clip);
        clip->SetName(name);
        clip->SetLegacy(true);
        AnimationCurveVec3 move;
        move.AddKey(
            KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0), Vector3f(to / length, 0, 0), Vector3f(to / length, 0, 0)));
        move.AddKey(KeyframeTpl<Vector3f>(length, Vector3f(to, 0, 0), Vector3f(to / length, 0, 0),
                                          Vector3f(to / length, 0, 0)));
        clip->GetPositionCurves().push_back({LudraStr(path), move});
        for (float t : events)
        {
            AnimationEvent event;
            event.time = t;
            event.functionName = ("at " + std::to_string(t).substr(0, 4)).c_str();
            clip->GetEvents().push_back(event);
        }
        return *clip;
    }

    Ludra::GameObject& MakeObject(const char* name, Transform* parent = nullptr)
    {
        auto* gameObject =
            static_cast<Ludra::GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.insert(m_Made.begin(), gameObject);
        gameObject->SetName(name);
        auto* transform =
            static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        Ludra::GameObject::AddComponentInternal(*gameObject, *transform);
        if (parent != nullptr)
            transform->SetParent(parent);
        return *gameObject;
    }

    // An active object with a legacy component playing the clips (the first
    // the default clip), not started automatically.
    Animation& MakeAnimation(std::vector<AnimationClip*> clips, Ludra::GameObject* gameObject = nullptr)
    {
        if (gameObject == nullptr)
            gameObject = &MakeObject("animated");
        auto* animation =
            static_cast<Animation*>(Object::Produce(ClassID_Animation, 0, kMemBaseObject, kCreateAndRegister));
        animation->m_PlayAutomatically = false;
        for (AnimationClip* clip : clips)
            animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        if (!clips.empty())
            animation->m_Animation = PPtr<AnimationClip>(clips.front());
        Ludra::GameObject::AddComponentInternal(*gameObject, *animation);
        if (!gameObject->IsActive())
            gameObject->Activate();
        animation->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *animation;
    }

    std::vector<Object*> m_Made;
    AnimationEventBehaviourCall m_PreviousCall = nullptr;
};
}  // namespace legacytest
