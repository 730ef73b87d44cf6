// Legacy animation as game code sees it: the component that plays named clip
// states, its state enumerator, and the tracked reference to one state.
// (The engine keeps its animation bindings in a namespace of this name:
// this header and Runtime/Interfaces/IAnimation.h never meet in one
// translation unit.)
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/TrackedReference.h"

namespace LudraEngine
{
enum class PlayMode : int32_t
{
    StopSameLayer = 0,
    StopAll = 4,
};
KELTO_ENUM(PlayMode)

// One playing state of a legacy component; its members raise the
// null-reference error "GetRef" once the state is gone.
class AnimationState : public TrackedReference
{
    KELTO_SCRIPT_CLASS(TrackedReference)
public:
    // Kept as a double by the engine.
    KELTO_PROPERTY_DECL(float, time, ;, ;)
    KELTO_PROPERTY_DECL(float, speed, ;, ;)
    KELTO_PROPERTY_GET_DECL(float, length, ;)
    KELTO_PROPERTY_GET_DECL(System::String*, name, ;)
};

class Animation : public Behaviour, public System::Collections::IEnumerable
{
    KELTO_SCRIPT_CLASS(Behaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::Collections::IEnumerable>()))
public:
    // Walks the states by index, reading the count at every step. (Public to
    // C++ only so that its class can be declared.)
    class Enumerator : public System::Object, public System::Collections::IEnumerator
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::Collections::IEnumerator>()).Sealed())
    public:
        KELTO_MEMBER(Animation*, m_Outer, .Flags(Kelto::kFieldPrivate));
        KELTO_MEMBER(int32_t, m_CurrentIndex, .Flags(Kelto::kFieldPrivate));
        KELTO_METHOD_DECL(void, Ctor, (Animation* outer))
        {
            m_Outer = outer;
            m_CurrentIndex = -1;
        }
        KELTO_METHOD_DECL(bool, MoveNext, ()) override
        {
            const int32_t count = m_Outer->GetStateCount();
            return ++m_CurrentIndex < count;
        }
        KELTO_METHOD_DECL(System::Object*, get_Current, ()) override { return m_Outer->GetStateAtIndex(m_CurrentIndex); }
        KELTO_METHOD_DECL(void, Reset, ()) override { m_CurrentIndex = -1; }
    };

    KELTO_METHOD_DECL(void, Ctor, ()) { Behaviour::Ctor(); }
    // The default clip: false without one or when none of the states plays it.
    KELTO_OVERLOAD_DECL(bool, Play, ()) { return PlayDefaultAnimation(PlayMode::StopSameLayer); }
    KELTO_OVERLOAD_DECL(bool, Play, (PlayMode mode)) { return PlayDefaultAnimation(mode); }
    // False, with the error logged, when no state has the name.
    KELTO_OVERLOAD_DECL(bool, Play, (System::String * animation, PlayMode mode));
    KELTO_OVERLOAD_DECL(bool, Play, (System::String * animation)) { return Play(animation, PlayMode::StopSameLayer); }
    KELTO_METHOD_DECL(bool, PlayDefaultAnimation, (PlayMode mode));
    KELTO_PROPERTY_GET_DECL(bool, isPlaying, ;)
    KELTO_METHOD_DECL(bool, IsPlaying, (System::String * name));
    // Applies every enabled state at once.
    KELTO_METHOD_DECL(void, Sample, ()) { INTERNAL_CALL_Sample(this); }
    KELTO_METHOD_DECL(int32_t, GetStateCount, ());
    // An index outside the states raises "Animation State out of bounds!".
    KELTO_METHOD_DECL(AnimationState*, GetStateAtIndex, (int32_t index));
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, GetEnumerator, ()) override;

private:
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Sample, (Animation * self));
};
}  // namespace LudraEngine
