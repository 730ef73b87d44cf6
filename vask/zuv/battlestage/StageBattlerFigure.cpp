// A stage battler's figure, values shown on it, and its effects.
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/EffectParam.h"
#include "vask/zuv/battlestage/EffectProxy.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageBuff.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
namespace
{
// Runs a load of the manager as a fiber of its own and waits for it; the
// element, or none.
template <class T>
struct Loaded
{
    Kelto::Handle<basal::Fiber> fiber;
    // The fiber must have run to its end first, so callers co_yield it before they call this. The
    // cast gives null both for a load that returned nothing and for an element of another type, so
    // one null test covers the two.
    T* Take()
    {
        System::Object* element = nullptr;
        fiber->TakeReturn<System::Object*>(element, nullptr);
        return dynamic_cast<T*>(element);
    }
};
}  // namespace

void StageBattler::UpdateHP(int32_t currHP, int32_t currMaxHP)
{
    hp = currHP;
    maxHP = currMaxHP;
    Kelto::NotNull(static_cast<battlestage::Avatar*>(avatar))->OnHPChanged(true);
}

void StageBattler::UpdateMP(int32_t currMP, int32_t currMaxMP)
{
    // An unchanged pair ends here, so the effect, the skill states and the figure are left alone.
    if (currMP == mp && currMaxMP == maxMP)
        return;
    const int32_t threshold = SHOW_FULL_MP_EFFECT_THRESHOLD;
    if (mp < currMP)
    {
        if (currMP >= threshold)
            ShowFullMPEffect();
    }
    else if (mp >= threshold && currMP < threshold)
        HideFullMPEffect();
    // The comparisons above need the old value, so it is replaced only now, yet before the skill
    // states and the figure are refreshed.
    mp = currMP;
    maxMP = currMaxMP;
    UpdateSkillState();
    Kelto::NotNull(static_cast<battlestage::Avatar*>(avatar))->UpdateMP();
}

Kelto::Enumerator StageBattler::LoadAvatar()
{
    return LoadAvatar(battlefield->get_Root(), battlefield->get_PointArea());
}

Kelto::Enumerator StageBattler::LoadAvatar(BattlefieldRoot* root, StagePointArea* area)
{
    Loaded<battlestage::Avatar> load{Kelto::Handle<basal::Fiber>(
        basal::Fiber::ForEnumerator(Kelto::NotNull(StageElementManager::GetCurrent())->LoadAvatar(this)))};
    co_yield static_cast<System::Object*>(load.fiber.Get());
    // The field is set even when the element did not reach LOADED: such a figure is not shown, but
    // UnloadAvatar can still give it back to the manager.
    avatar = load.Take();
    if (avatar != nullptr && avatar->get_State() == StageElementState::LOADED)
        avatar->Show(root, area);
}

void StageBattler::UnloadAvatar()
{
    if (avatar == nullptr)
        return;
    Kelto::NotNull(StageElementManager::GetCurrent())->Back(avatar);
    avatar = nullptr;
}

void StageBattler::TriggerAvatar(AvatarState trigger)
{
    if (avatar != nullptr)
        avatar->Trigger(trigger);
}

void StageBattler::ResetTriggerAvatar(AvatarState trigger)
{
    if (avatar != nullptr)
        avatar->ResetTrigger(trigger);
}

void StageBattler::SetColor(LudraEngine::Color color)
{
    if (avatar != nullptr)
        avatar->SetColor(color);
}

// Finds or makes the proxy for the effect's ID, counts one more user on it, loads it, waits out
// the delay and plays it. Without a showing figure it ends before any user is counted.
Kelto::Enumerator StageBattler::LoadEffect(skill::ZuvEffectModel* effectModel)
{
    Kelto::NotNull(effectModel);
    if (avatar == nullptr || !avatar->get_Showing())
        co_return;
    if (effectProxyMap == nullptr)
        effectProxyMap = Kelto::New<ProxyMap>();
    System::String* id = effectModel->ID;
    EffectProxy* proxy = nullptr;
    if (!effectProxyMap->TryGetValue(id, proxy))
    {
        // The param is built only together with a new proxy, so later loads of the same ID reuse
        // the one made for the first.
        proxy = EffectProxy::Create(this, effectModel, CreateEffectParam(effectModel));
        effectProxyMap->set_Item(id, proxy);
    }
    // Counted before the first wait, so an UnloadEffect that comes while the effect is still
    // loading finds this user to release.
    proxy->AddRef();
    Kelto::Handle<EffectProxy> kept(proxy);
    co_yield static_cast<basal::StepSequence*>(proxy->LoadEffect());
    // The delay is in milliseconds: 1500 waits 1.5 s, while 0 or a negative value goes straight
    // on.
    if (effectModel->Delay >= 1)
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(static_cast<float>(effectModel->Delay) / 1000.0f);
    // The figure may have been unloaded or hidden during the load or the delay, so it is tested
    // again.
    if (avatar != nullptr && avatar->get_Showing())
        proxy->Play();
}

// Releases one user of the effect's proxy. An ID without a proxy is ignored, so HideFullMPEffect
// may be called when the effect was not shown.
void StageBattler::UnloadEffect(skill::ZuvEffectModel* effectModel)
{
    EffectProxy* proxy = nullptr;
    if (effectProxyMap == nullptr || !effectProxyMap->TryGetValue(Kelto::NotNull(effectModel)->ID, proxy))
        return;
    proxy->RedRef();
    if (proxy->get_HasRef())
        return;
    // Taken out of the map as it is disposed, so the next LoadEffect of this ID makes a new proxy
    // instead of finding this one.
    effectProxyMap->Remove(effectModel->ID);
    proxy->Dispose();
}

EffectParam* StageBattler::CreateEffectParam(skill::ZuvEffectModel* effectModel)
{
    auto* param = Kelto::New<EffectParam>();
    param->set_Mirror(camp == battle::Camp::DEFEND);
    if (avatar != nullptr && avatar->get_View() != nullptr)
    {
        const LudraEngine::Vector3 local = avatar->get_LocalPostion();
        // Each slot gets the same x and y and the same transform, those of the battler's own
        // figure. Without a view the slots stay as the new param has them.
        for (int32_t i = 0; i < EffectParam::kSlots; ++i)
        {
            param->SetPos(i, LudraEngine::Vector2(local.x, local.y));
            param->SetTarget(i, avatar->get_View()->get_transform());
        }
    }
    param->set_IsNoReversal(effectModel->IsNoReversal);
    param->AddAudioOf(effectModel);
    return param;
}

// Showing and hiding both take the model from here, so they reach the same proxy through the same
// ID.
skill::ZuvEffectModel* StageBattler::FullMPEffectModel()
{
    return Kelto::NotNull(basal::domain::DomainUtil::GD<skill::EffectModelOwner>())
        ->GetEffectModel(Kelto::Str(FULL_MP_EFFECT_ID));
}

void StageBattler::ShowFullMPEffect()
{
    // Runs as a fiber of its own because UpdateMP is no coroutine and cannot wait for the load.
    Zuv::RunFiber(LoadEffect(FullMPEffectModel()));
}

void StageBattler::HideFullMPEffect()
{
    UnloadEffect(FullMPEffectModel());
}

Kelto::Enumerator StageBattler::PreloadSkillEffects()
{
    if (preloadedEffectList != nullptr)
        co_return;
    // The list also marks that a preload has begun. It is set before the first wait, so a second
    // call made during the loads ends at once.
    preloadedEffectList = Kelto::New<EffectList>();
    StageElementManager* manager = Kelto::NotNull(StageElementManager::GetCurrent());
    skill::EffectModelOwner* effects = Kelto::NotNull(basal::domain::DomainUtil::GD<skill::EffectModelOwner>());
    for (int32_t i = 0; i < skillList->get_Count(); ++i)
    {
        StageSkill* skill = skillList->get_Item(i);
        if (skill->get_State() == StageSkillState::LOCKED)
            continue;
        skill::EffectModelOwner::Effects* models = effects->Pick(skill->get_Model()->EffectInfoList, skill->get_Level());
        for (int32_t j = 0, n = models != nullptr ? models->get_Count() : 0; j < n; ++j)
        {
            Loaded<Effect> load{Kelto::Handle<basal::Fiber>(basal::Fiber::ForEnumerator(manager->LoadEffect(models->get_Item(j))))};
            co_yield static_cast<System::Object*>(load.fiber.Get());
            Effect* effect = load.Take();
            if (effect == nullptr)
                continue;
            // UnloadProloadedSkillEffects may have dropped the list during the wait. An effect
            // that arrives after that has no owner here and goes straight back to the manager.
            if (preloadedEffectList != nullptr)
                preloadedEffectList->Add(effect);
            else
                manager->Back(effect);
        }
    }
}

void StageBattler::UnloadProloadedSkillEffects()
{
    if (preloadedEffectList == nullptr)
        return;
    StageElementManager* manager = Kelto::NotNull(StageElementManager::GetCurrent());
    for (int32_t i = 0; i < preloadedEffectList->get_Count(); ++i)
        manager->Back(preloadedEffectList->get_Item(i));
    preloadedEffectList->Clear();
    // Null, not merely empty, is what lets a later PreloadSkillEffects load again and tells a
    // running one to hand its effects back.
    preloadedEffectList = nullptr;
}

void StageBattler::AddBuff(StageBuff* buff)
{
    const battle::BuffMark mark = Kelto::NotNull(buff)->get_Mark();
    if (buffMap == nullptr)
        buffMap = Kelto::New<BuffMap>();
    // For an ID already held, the new buff's OnAdded is not run, so its effects are not loaded a
    // second time.
    if (buffMap->ContainsKey(mark.battleBuffID))
    {
        LogContext::GetLogger(Kelto::Str("StageBattler"))
            ->Error(Kelto::Str("battler " + std::to_string(id) + " already holds buff " +
                               std::to_string(mark.battleBuffID) + "; the first is kept"),
                    nullptr);
        return;
    }
    buffMap->set_Item(mark.battleBuffID, buff);
    buff->OnAdded(this);
}

void StageBattler::RemoveBuff(battle::BuffMark buffMark)
{
    StageBuff* buff = nullptr;
    if (buffMap == nullptr || !buffMap->TryGetValue(buffMark.battleBuffID, buff))
        return;
    buffMap->Remove(buffMark.battleBuffID);
    // OnRemoved must come before Dispose, which drops the very list of effects that OnRemoved
    // walks through to unload them.
    buff->OnRemoved(this);
    buff->Dispose();
}

bool StageBattler::HasBuff(battle::BuffMark buffMark)
{
    return buffMap != nullptr && buffMap->ContainsKey(buffMark.battleBuffID);
}

Kelto::Enumerator StageBattler::Vanish()
{
    if (vanished)
        co_return;
    // Set before the first wait, so a second call during the vanishing does nothing.
    vanished = true;
    // The proxies are only stopped and stay in the map with their users, so a later UnloadEffect
    // still finds and releases them.
    if (effectProxyMap != nullptr)
        for (auto entry : *effectProxyMap)
            entry.Value->Stop();
    if (avatar != nullptr)
        co_yield static_cast<basal::StepSequence*>(avatar->Vanish());
    HideFullMPEffect();
}
}  // namespace vask::zuv::battlestage
