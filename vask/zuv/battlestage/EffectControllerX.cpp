/*
 * Play, Pause and Stop switch one state field, and the actions form a chain driven by callbacks.
 * Play starts the first action through NextAction; when an action reports its end, OnActionEnd
 * disposes it and calls NextAction again, until the list runs out and the result handed out by
 * Play succeeds. Update steps the current action but starts none itself. The position and target
 * slots are storage apart from that chain, made on first use.
 */
#include "vask/zuv/battlestage/EffectControllerX.h"

#include <cmath>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"

namespace vask::zuv::battlestage
{
// Arrays that exist are kept, so slots filled before Awake survive it, and the accessors can be
// called before Awake has run.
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
    // PLAYING is the zero value of this enum, so STOP has to be set here; Play refuses to start
    // from any other state.
    state = EffectCtrlState::STOP;
    // NextAction raises the index before it reads, so -1 makes the first entry 0.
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
    // With x = -2 the result is 2 unmirrored and -2 mirrored, whatever the previous play left; y
    // and z keep their values.
    LudraEngine::Vector3 scale = self->get_localScale();
    scale.x = mirror ? -std::fabs(scale.x) : std::fabs(scale.x);
    self->set_localScale(scale);
    state = EffectCtrlState::PLAYING;
    if (LudraEngine::Object::op_Implicit(animator))
        animator->set_enabled(true);
    // The result must exist before NextAction runs: an action that ends inside its own Start
    // reaches OnActionEnd at once, which completes this object.
    result = Kelto::New<basal::SimpleCResult>();
    basal::SimpleCResult* started = result;
    // No entry yielded an action. The state is already PLAYING, so Stop passes its own guard and
    // undoes the renderers and the animator before the result succeeds.
    if (!NextAction())
    {
        Stop();
        started->SetSucceed();
    }
    return started;
}

LudraEngine::AnimatorStateInfo EffectControllerX::ReadState(LudraEngine::Animator* animator)
{
    // A reader that is set replaces the whole lookup, so it answers even when there is no
    // animator.
    if (stateReader != nullptr)
        return stateReader(animator);
    if (!LudraEngine::Object::op_Implicit(animator))
        return LudraEngine::AnimatorStateInfo{};
    return animator->GetCurrentAnimatorStateInfo(0);
}

// Entries that are null or whose kind creates no action are passed over in the same call. For a
// list of null, A, B the first call starts A at index 1, the second starts B at index 2, and the
// third returns false.
bool EffectControllerX::NextAction()
{
    const int32_t count = actionParamList != nullptr ? actionParamList->get_Count() : 0;
    while (currActionIndex < count - 1)
    {
        ++currActionIndex;
        EffectActionParam* param = actionParamList->get_Item(currActionIndex);
        if (param == nullptr)
            continue;
        EffectAction* action = EffectActionTypes::CreateAction(param->actionType, this, param);
        if (action == nullptr)
            continue;
        // Stored before Start, so an action that ends during Start is found and cleared by
        // OnActionEnd instead of remaining current after its disposal.
        currAction = action;
        action->Start(EffectAction::Callback::FromLambda([this](EffectAction* ended) { OnActionEnd(ended); }));
        return true;
    }
    return false;
}

void EffectControllerX::OnActionEnd(EffectAction* action)
{
    // The comparison keeps a late end of an older action from clearing the one that has replaced
    // it.
    if (currAction.Get() == action)
        currAction = nullptr;
    action->Dispose();
    if (NextAction())
        return;
    // Stop comes before SetSucceed, so whoever reacts to the success finds the controller in STOP
    // and can call Play again straight away.
    basal::SimpleCResult* done = result;
    Stop();
    if (done != nullptr)
        done->SetSucceed();
}

void EffectControllerX::DropAction()
{
    if (EffectAction* action = currAction)
    {
        // Emptied before End, so code reached from End no longer sees this action as the current
        // one.
        currAction = nullptr;
        action->End();
        action->Dispose();
    }
}

void EffectControllerX::Update()
{
    if (state == EffectCtrlState::PLAYING && currAction != nullptr)
        currAction->Update();
}

void EffectControllerX::Stop()
{
    // A second Stop changes nothing, and neither does one before the first Play, which leaves the
    // renderers as they were.
    if (state == EffectCtrlState::STOP)
        return;
    state = EffectCtrlState::STOP;
    if (LudraEngine::Object::op_Implicit(animator))
        animator->set_enabled(false);
    DropAction();
    currActionIndex = -1;
    SetRenderers(false);
}

// One call pauses and the next resumes. The action and its index are kept in between, so the
// sequence goes on where it halted.
void EffectControllerX::Pause()
{
    if (state == EffectCtrlState::PLAYING)
    {
        state = EffectCtrlState::PAUSE;
        if (LudraEngine::Object::op_Implicit(animator))
            animator->set_enabled(false);
        if (currAction != nullptr)
            currAction->Pause();
    }
    else if (state == EffectCtrlState::PAUSE)
    {
        state = EffectCtrlState::PLAYING;
        if (LudraEngine::Object::op_Implicit(animator))
            animator->set_enabled(true);
        if (currAction != nullptr)
            currAction->Resume();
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

// A global script class: the effect prefabs name it without a namespace.
KELTO_DEFINE_IN(vask::zuv::battlestage::EffectControllerX, ::Kelto::kGameAssembly, "", "EffectControllerX")
