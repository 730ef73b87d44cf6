// The older effect behaviour, played by its prefab's animation events
// rather than by the stage: at the animation's start it stands at its start
// point, a move event turns it along its line and tweens it to the end
// point, the move's end turns it back and fires the end trigger, and each
// end of the animation repeats it until its repeat count runs out, when the
// effect object goes. A negative repeat count repeats without end.
#pragma once

#include <cstdint>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "Platform/Script/TweenKit/TweenKit.h"

namespace vask::zuv::battlestage
{
class EffectController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    void Ctor();
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_PROPERTY_DECL(bool, Mirror, { return mirror; }, { mirror = value; })
    // Ignored while a move runs.
    KELTO_METHOD_DECL(void, StartMove, ());
    KELTO_METHOD_DECL(void, OnAnimeStart, ());
    KELTO_METHOD_DECL(void, OnAnimeEnd, ());
    KELTO_METHOD_DECL(void, OnComplete, ());

    KELTO_MEMBER(float, moveTime);
    KELTO_MEMBER(LudraEngine::Vector2, startPosition);
    KELTO_MEMBER(LudraEngine::Vector2, endPosition);
    KELTO_MEMBER(LudraEngine::Vector2, startOffset);
    KELTO_MEMBER(LudraEngine::Vector2, endOffset);
    KELTO_MEMBER(TweenKit::TweenEase, easeType);
    KELTO_MEMBER(int32_t, repeatCount);
    KELTO_MEMBER(LudraEngine::Animator*, animator, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, moving, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, lastRotation, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, mirror, .Flags(Kelto::kFieldNotSerialized));

private:
    LudraEngine::Vector2 Point(LudraEngine::Vector2 at, LudraEngine::Vector2 offset) const;
};
}  // namespace vask::zuv::battlestage
