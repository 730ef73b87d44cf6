/*
 * Carries one stage element from its load to its return to the manager. The order is Create,
 * LoadEffect run to its end, then Play, which does nothing while no element is there. Dispose may
 * come in the middle of a load, so the disposed flag is read again once the load is over. The
 * reference count is merely kept here: reaching zero does not dispose the proxy.
 */
#include "vask/zuv/battlestage/EffectProxy.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/EffectParam.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StageLayers.h"

namespace vask::zuv::battlestage
{
EffectProxy* EffectProxy::Create(StageBattler* battler, skill::ZuvEffectModel* model, EffectParam* param)
{
    auto* proxy = Kelto::New<EffectProxy>();
    proxy->battler = Kelto::NotNull(battler);
    proxy->model = Kelto::NotNull(model);
    // Taken unchecked, unlike the battler and the model, and passed on to the effect at each play.
    proxy->param = param;
    return proxy;
}

// Reads the model, which Dispose clears, so the id has to be fetched before then.
System::String* EffectProxy::get_EffectID()
{
    return model->ID;
}

Kelto::Enumerator EffectProxy::LoadEffect()
{
    if (effect != nullptr)
        co_return;
    if (loading)
    {
        // Another user loads it; a proxy disposed meanwhile will never get
        // its element, so its waiters stop waiting.
        while (effect == nullptr && !disposed)
            co_yield nullptr;
        co_return;
    }
    loading = true;
    // Held across the wait, so an element that comes too late goes back to the manager that loaded
    // it.
    StageElementManager* manager = StageElementManager::GetCurrent();
    Kelto::Handle<basal::Fiber> load(basal::Fiber::ForEnumerator(manager->LoadEffect(model)));
    co_yield static_cast<System::Object*>(load.Get());
    System::Object* loaded = nullptr;
    load->TakeReturn<System::Object*>(loaded, nullptr);
    loading = false;
    // A result that is missing or of another class becomes null here, and Play then has nothing to
    // show.
    auto* element = dynamic_cast<Effect*>(loaded);
    // Dispose has already run and found no element to return, so the late one is handed back here
    // instead of being stored.
    if (disposed)
    {
        if (element != nullptr)
            manager->Back(element);
        co_return;
    }
    effect = element;
}

void EffectProxy::Play()
{
    // A replay skips Show, so the root and layer chosen the first time stay in force.
    if (playStarted)
    {
        if (effect != nullptr)
        {
            effect->Stop();
            effect->Play(param);
        }
        return;
    }
    // This check must precede the lines below, as Dispose has cleared the model and battler they
    // read.
    if (disposed || effect == nullptr)
        return;
    StageLayer layer = EffectMountPoints::ToStageLayer(model->GetMountPoint(), battler);
    effect->Show(battler->battlefield->get_Root(), layer);
    effect->Play(param);
    playStarted = true;
}

void EffectProxy::Stop()
{
    if (effect != nullptr)
        effect->Stop();
}

void EffectProxy::Dispose()
{
    // Clearing the field after Back keeps a second Dispose from returning the same element twice.
    if (effect != nullptr)
    {
        effect->Stop();
        StageElementManager::GetCurrent()->Back(effect);
        effect = nullptr;
    }
    model = nullptr;
    param = nullptr;
    battler = nullptr;
    disposed = true;
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::EffectProxy)
