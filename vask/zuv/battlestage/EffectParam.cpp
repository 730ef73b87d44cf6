/*
 * Holds the anchors of one effect play in two fixed arrays and gathers its sounds in a list that
 * appears with the first one. The missing list is itself the sign for "no sounds", which is why
 * nothing creates it early.
 */
#include "vask/zuv/battlestage/EffectParam.h"

#include "vask/zuv/battle/skill/EffectModel.h"

#include "Runtime/Kelto/Runtime/Kelto.h"

namespace vask::zuv::battlestage
{
EffectAudioParam* EffectAudioParam::Create(System::String* name, int32_t delay)
{
    auto* param = Kelto::New<EffectAudioParam>();
    param->Name = name;
    param->Delay = delay;
    return param;
}

void EffectParam::Ctor()
{
    // Made at construction, because the slot accessors below index the arrays without testing for
    // null.
    posList = Kelto::Array<LudraEngine::Vector2>::New(kSlots);
    targetList = Kelto::Array<LudraEngine::Transform*>::New(kSlots);
}

LudraEngine::Vector2 EffectParam::GetPos(int32_t index)
{
    return (*posList)[index];
}

void EffectParam::SetPos(int32_t index, LudraEngine::Vector2 pos)
{
    (*posList)[index] = pos;
}

LudraEngine::Transform* EffectParam::GetTarget(int32_t index)
{
    return (*targetList)[index];
}

void EffectParam::SetTarget(int32_t index, LudraEngine::Transform* target)
{
    (*targetList)[index] = target;
}

void EffectParam::AddAudio(System::String* name, int32_t delay)
{
    if (AudioParamList == nullptr)
        AudioParamList = Kelto::New<AudioList>();
    AudioParamList->Add(EffectAudioParam::Create(name, delay));
}

// The two lists of the model are matched by position, and the names decide how many sounds are
// added. Three names with the delays 100 and 50 give 100, 50 and 0; surplus delays are ignored.
// Without names nothing is added and HasAudio keeps its answer. A null model raises.
void EffectParam::AddAudioOf(skill::ZuvEffectModel* effectModel)
{
    skill::ZuvEffectModel::Texts* names = Kelto::NotNull(effectModel)->AudioNameList;
    skill::ZuvEffectModel::Numbers* delays = effectModel->AudioDelayList;
    for (int32_t j = 0, n = names != nullptr ? names->get_Count() : 0; j < n; ++j)
        AddAudio(names->get_Item(j), delays != nullptr && j < delays->get_Count() ? delays->get_Item(j) : 0);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::EffectAudioParam)
KELTO_DEFINE(vask::zuv::battlestage::EffectParam)
