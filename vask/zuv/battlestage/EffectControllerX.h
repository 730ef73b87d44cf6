// The behaviour an effect prefab plays through: the stage hands it the
// mirror flag, four stage positions and four targets, then plays, pauses
// and stops it; Play's result succeeds when the prefab's sequence of
// effect actions has run, one after another. A prefab that lists no
// action finishes at once.
#pragma once

#include <cstdint>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/battlestage/EffectActions.h"

namespace vask::zuv::battlestage
{
enum class EffectCtrlState : int32_t
{
    PLAYING = 0,
    PAUSE = 1,
    STOP = 2,
};
KELTO_ENUM(EffectCtrlState)

class EffectControllerX : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr int32_t kSlots = 4;
    using ParamList = System::Collections::Generic::List<EffectActionParam*>;
    using NameList = System::Collections::Generic::List<System::String*>;

    // Takes the animator and the sprite renderers; the animator waits.
    KELTO_METHOD_DECL(void, Awake, ());
    // Only from STOP (none otherwise): renderers on, the x scale facing the
    // mirror flag's way, the first action started; a result that succeeds
    // when the last action has ended.
    KELTO_METHOD_DECL(basal::SimpleCResult*, Play, ());
    // Animator and renderers off, back to before the first action.
    KELTO_METHOD_DECL(void, Stop, ());
    // Playing to paused and back (the running action with it); nothing
    // while stopped.
    KELTO_METHOD_DECL(void, Pause, ());
    // The running action's step while playing.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(bool, IsPlaying, ()) { return state == EffectCtrlState::PLAYING; }
    KELTO_METHOD_DECL(bool, IsPaused, ()) { return state == EffectCtrlState::PAUSE; }
    KELTO_METHOD_DECL(bool, IsStop, ()) { return state == EffectCtrlState::STOP; }

    KELTO_PROPERTY_DECL(bool, Mirror, { return mirror; }, { mirror = value; })
    KELTO_PROPERTY_DECL(float, EffectZ, { return effectZ; }, { effectZ = value; })
    // Slots 0 to 3; IndexOutOfRangeException past them.
    KELTO_METHOD_DECL(LudraEngine::Vector2, GetPos, (int32_t index));
    KELTO_METHOD_DECL(void, SetPos, (int32_t index, LudraEngine::Vector2 pos));
    KELTO_METHOD_DECL(LudraEngine::Transform*, GetTarget, (int32_t index));
    KELTO_METHOD_DECL(void, SetTarget, (int32_t index, LudraEngine::Transform* target));
    KELTO_PROPERTY_GET_DECL(LudraEngine::Animator*, Animator, { return animator; })
    KELTO_PROPERTY_DECL(ParamList*, ActionParamList, { return actionParamList; }, { actionParamList = value; })
    KELTO_PROPERTY_GET_DECL(NameList*, StateNameList, { return stateNameList; })
    KELTO_PROPERTY_GET_DECL(EffectAction*, CurrAction, { return currAction; })
    // The animator's state on layer 0 as the actions see it; a test may
    // script it.
    static LudraEngine::AnimatorStateInfo ReadState(LudraEngine::Animator* animator);
    static inline LudraEngine::AnimatorStateInfo (*stateReader)(LudraEngine::Animator*) = nullptr;

    KELTO_MEMBER(bool, mirror);
    KELTO_MEMBER(Kelto::Array<LudraEngine::Vector2>*, posList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Kelto::Array<LudraEngine::Transform*>*, targetList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Animator*, animator, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Kelto::Array<LudraEngine::SpriteRenderer*>*, spriteRenderers, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, currActionIndex, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(EffectCtrlState, state, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(basal::SimpleCResult*, result, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, effectZ, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ParamList*, actionParamList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(NameList*, stateNameList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(EffectAction*, currAction, .Flags(Kelto::kFieldNotSerialized));

private:
    void EnsureSlots();
    void SetRenderers(bool enabled);
    // Starts the action after the current one, skipping the kinds without
    // an action; false when none is left.
    bool NextAction();
    void OnActionEnd(EffectAction* action);
    void DropAction();
};
}  // namespace vask::zuv::battlestage
