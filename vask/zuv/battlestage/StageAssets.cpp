/*
 * Loads stage prefabs and takes them back, either through the asset storage or through source when
 * one is set; source must not change between a copy's load and its return, since Back picks the
 * way by it.
 */
#include "vask/zuv/battlestage/StageAssets.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
PrefabLoad* StageAssets::LoadPrefab(System::String* bundle, System::String* name)
{
    if (source != nullptr)
        return source(bundle, name);
    return Kelto::NotNull(Zuv::get_AS())->Load<LudraEngine::GameObject>(bundle, name);
}

LudraEngine::GameObject* StageAssets::Take(PrefabLoad* load, System::String* name)
{
    // Success alone is not enough: the object may be null or already destroyed, which op_Implicit
    // reports as false.
    if (Kelto::NotNull(load)->get_IsSucceed() && LudraEngine::Object::op_Implicit(load->get_Result()))
        return load->get_Result();
    LogContext::GetLogger(Kelto::Str("BattleStage"))
        ->Error(System::String::Concat(Kelto::Str("The stage prefab did not load: "), name), nullptr);
    return nullptr;
}

void StageAssets::Back(LudraEngine::GameObject* view)
{
    if (!LudraEngine::Object::op_Implicit(view))
        return;
    if (source != nullptr)
        LudraEngine::Object::Destroy(view);
    else
        Kelto::NotNull(Zuv::get_AS())->Back(view);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::StageAssets)
