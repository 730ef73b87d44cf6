#include "vask/zuv/battlestage/EffectControllerX.h"

#include <cmath>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"

namespace vask::zuv::battlestage
{
void EffectControllerX::EnsureSlots()
{
    if (posList == nullptr)
        posList = Kelto::Array<LudraEngine::Vector2>::New(kSlots);
    if (targetList == nullptr)
        targetList = Kelto::Array<LudraEngine::Transform*>::New(kSlots);
}

void EffectControllerX::Awake()
{
    EnsureSlots();
    state = EffectCtrlState::STOP;
    currActionIndex = -1;
    animator = get_gameObject()->GetComponent<LudraEngine::Animator>();
    spriteRenderers = get_gameObject()->GetComponentsInChildren<LudraEngine::SpriteRenderer>(true);
    if (LudraEngine::Object::op_Implicit(animator))
        animator->set_enabled(false);
}

void EffectControllerX::SetRenderers(bool enabled)
{
    if (spriteRenderers == nullptr)
        return;
    for (int32_t i = 0; i < spriteRenderers->get_Length(); ++i)
        if (LudraEngine::SpriteRenderer* renderer = (*spriteRenderers)[i];
            LudraEngine::Object::op_Implicit(renderer))
            renderer->set_enabled(enabled);
}

basal::SimpleCResult* EffectControllerX::Play()
{
    if (state != EffectCtrlState::STOP)
        return nullptr;
    SetRenderers(true);
    // The facing follows the flag on every play: negating the scale each
    // time would turn a replayed mirrored effect back every second play.
    LudraEngine::Transform* self = get_transform();
    LudraEngine::Vector3 scale = self->get_localScale();
    scale.x = mirror ? -std::fabs(scale.x) : std::fabs(scale.x);
    self->set_localScale(scale);
    state = EffectCtrlState::PLAYING;
    if (LudraEngine::Object::op_Implicit(animator))
        animator->set_enabled(true);
    result = Kelto::New<basal::SimpleCResult>();
    basal::SimpleCResult* started = result;
    if (!NextAction())
    {
        Stop();
        started->SetSucceed();
    }
    return started;
}

bool EffectControllerX::NextAction()
{
    // The prefab's action sequence is not read yet: no action to start.
    return false;
}

void EffectControllerX::Stop()
{
    if (state == EffectCtrlState::STOP)
        return;
    state = EffectCtrlState::STOP;
    if (LudraEngine::Object::op_Implicit(animator))
        animator->set_enabled(false);
    currActionIndex = -1;
    SetRenderers(false);
}

void EffectControllerX::Pause()
{
    if (state == EffectCtrlState::PLAYING)
    {
        state = EffectCtrlState::PAUSE;
        if (LudraEngine::Object::op_Implicit(animator))
            animator->set_enabled(false);
    }
    else if (state == EffectCtrlState::PAUSE)
    {
        state = EffectCtrlState::PLAYING;
        if (LudraEngine::Object::op_Implicit(animator))
            animator->set_enabled(true);
    }
}

LudraEngine::Vector2 EffectControllerX::GetPos(int32_t index)
{
    EnsureSlots();
    return (*posList)[index];
}

void EffectControllerX::SetPos(int32_t index, LudraEngine::Vector2 pos)
{
    EnsureSlots();
    (*posList)[index] = pos;
}

LudraEngine::Transform* EffectControllerX::GetTarget(int32_t index)
{
    EnsureSlots();
    return (*targetList)[index];
}

void EffectControllerX::SetTarget(int32_t index, LudraEngine::Transform* target)
{
    EnsureSlots();
    (*targetList)[index] = target;
}

KELTO_DEFINE_ENUM(EffectCtrlState, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "EffectCtrlState")
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::EffectControllerX)
