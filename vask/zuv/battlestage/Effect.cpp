/*
 * Loads an effect's prefab, sets it on the stage at a layer's depth, plays it with its sounds and
 * gives the prefab back. The state gates the work: Load runs from NOT_LOADED, and Play, Stop,
 * Pause and Unload do nothing unless LOADED. Show needs the view that Load took, so the order is
 * Create, Load, Show, Play, Unload. The count behind the depth steps is shared by all effects.
 */
#include "vask/zuv/battlestage/Effect.h"

#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/EffectControllerX.h"
#include "vask/zuv/battlestage/EffectParam.h"
#include "vask/zuv/battlestage/StageAssets.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
Effect* Effect::Create(skill::ZuvEffectModel* effectModel)
{
    auto* effect = Kelto::New<Effect>();
    effect->id = StageElementID::NewID();
    effect->effectModel = Kelto::NotNull(effectModel);
    effect->state = StageElementState::NOT_LOADED;
    return effect;
}

System::Collections::IEnumerator* Effect::Load()
{
    return Loading();
}

Kelto::Enumerator Effect::Loading()
{
    // A second load while one is running, or after one is done, ends here, so one effect never
    // takes two views.
    if (state != StageElementState::NOT_LOADED)
        co_return;
    state = StageElementState::LOADING;
    System::String* name = effectModel->ID;
    PrefabLoad* load =
        StageAssets::LoadPrefab(System::String::Concat(Kelto::Str(LudraLiterals::kStageEffectBundlePrefix), name), name);
    co_yield static_cast<System::Object*>(load);
    LudraEngine::GameObject* view = StageAssets::Take(load, name);
    if (view == nullptr)
    {
        // Back to NOT_LOADED, so that a later Load may try again.
        state = StageElementState::NOT_LOADED;
        co_return;
    }
    effectView = view;
    controller = view->GetComponent<EffectControllerX>();
    state = StageElementState::LOADED;
}

void Effect::Unload()
{
    if (state != StageElementState::LOADED)
        return;
    controller = nullptr;
    StageAssets::Back(effectView);
    effectView = nullptr;
    state = StageElementState::NOT_LOADED;
}

void Effect::Show(BattlefieldRoot* root, StageLayer layer)
{
    basal::ZuvLudraUtil::AddChild(Kelto::NotNull(root)->get_EffectContainer(), Kelto::NotNull(effectView));
    LudraEngine::Transform* t = effectView->get_transform();
    LudraEngine::Vector3 p = t->get_position();
    // Count 0 stands on the layer's own depth, 1 at -0.001 from it and 999 at -0.999. The next one
    // is 0 again, so the offset stays under one whole unit.
    p.z = StageLayers::GetZ(layer) + static_cast<float>(count) * kDepthStep;
    t->set_position(p);
    count = (count + 1) % kCountWrap;
}

basal::SimpleCResult* Effect::Play(EffectParam* param)
{
    if (state != StageElementState::LOADED)
        return nullptr;
    EffectControllerX* ctrl = Kelto::NotNull(controller);
    Kelto::NotNull(param);
    // The model's refusal wins over the param's mirror. Mirror, positions and targets are all set
    // before the controller plays, since its actions read them from it.
    ctrl->set_Mirror(effectModel->IsNoReversal ? false : param->get_Mirror());
    for (int32_t i = 0; i < EffectParam::kSlots; ++i)
    {
        ctrl->SetPos(i, param->GetPos(i));
        ctrl->SetTarget(i, param->GetTarget(i));
    }
    if (param->HasAudio())
    {
        main::AudioManager* audio = Kelto::NotNull(static_cast<main::AudioManager*>(Zuv::AudioManager));
        EffectParam::AudioList* sounds = param->get_AudioParamList();
        for (int32_t i = 0; i < sounds->get_Count(); ++i)
            audio->PlayAudio(sounds->get_Item(i)->Name, sounds->get_Item(i)->Delay, false);
    }
    return ctrl->Play();
}

void Effect::Stop()
{
    if (state == StageElementState::LOADED)
        Kelto::NotNull(controller)->Stop();
}

void Effect::Pause()
{
    if (state == StageElementState::LOADED)
        Kelto::NotNull(controller)->Pause();
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::Effect)
