#include "vask/zuv/drama/DramaKinds.h"

#include <string>

#include "Runtime/Literals/ZuvDramaLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/main/shared/AudioManager.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;

namespace
{
template <class Kind>
Kind* AddKind(Kind* kind, int32_t id, System::String* name)
{
    if (Kind::idMap == nullptr)
    {
        Kind::idMap = Kelto::New<typename Kind::IdMap>();
        Kind::nameMap = Kelto::New<typename Kind::NameMap>();
    }
    if (Kind::idMap->ContainsKey(id) || Kind::nameMap->ContainsKey(Kelto::NotNull(name)))
        Kelto::Raise<System::ArgumentException>("A drama kind of id " + std::to_string(id) + " or named " + name->ToUTF8() +
                                                " is there already");
    Kind::idMap->Add(id, kind);
    Kind::nameMap->Add(name, kind);
    return kind;
}

// A kind by its name, or KeyNotFoundException naming what was asked.
template <class Kind>
Kind* Named(System::String* name, const char* what)
{
    Kind* kind = nullptr;
    if (Kind::nameMap == nullptr || !Kind::nameMap->TryGetValue(Kelto::NotNull(name), kind))
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>(std::string("No drama ") + what + " kind is named " + name->ToUTF8());
    return kind;
}
}  // namespace

// --- actions

void DramaActionType::EnsureKinds()
{
    if (PLAY_AUDIO != nullptr)
        return;
    PLAY_AUDIO = Create(14, Kelto::Str(L::kDramaActionPlayAudio), CreateActionFunc::FromLambda([](DramaActionType*, DramaActionParam* param) {
                            PlayAudioParam* audio = param != nullptr ? param->PlayAudio.Get() : nullptr;
                            return static_cast<DramaAction*>(PlayAudioDramaAction::Create(audio != nullptr ? audio->AudioName.Get() : nullptr));
                        }));
}

DramaActionType* DramaActionType::Create(int32_t id, System::String* name, CreateActionFunc* create)
{
    auto* kind = Kelto::New<DramaActionType>();
    kind->id = id;
    kind->name = name;
    kind->createActionFunc = create;
    return AddKind(kind, id, name);
}

DramaActionType* DramaActionType::ForID(int32_t id)
{
    EnsureKinds();
    return Kelto::NotNull(idMap)->get_Item(id);
}

DramaActionType* DramaActionType::ForName(System::String* name)
{
    EnsureKinds();
    return Named<DramaActionType>(name, "action");
}

DramaAction* DramaActionType::CreateAction(DramaActionParam* param)
{
    return Kelto::NotNull(createActionFunc)->Invoke(this, param);
}

// --- criteria

DramaCriteriaType* DramaCriteriaType::Create(int32_t id, System::String* name, CreateCriteriaFunc* create)
{
    auto* kind = Kelto::New<DramaCriteriaType>();
    kind->id = id;
    kind->name = name;
    kind->createCriteriaFunc = create;
    return AddKind(kind, id, name);
}

DramaCriteriaType* DramaCriteriaType::ForID(int32_t id)
{
    return Kelto::NotNull(idMap)->get_Item(id);
}

DramaCriteriaType* DramaCriteriaType::ForName(System::String* name)
{
    return Named<DramaCriteriaType>(name, "criterion");
}

DramaCriteria* DramaCriteriaType::CreateCriteria(DramaCriteriaParam* param)
{
    return Kelto::NotNull(createCriteriaFunc)->Invoke(this, param);
}

// --- the shipped kinds

PlayAudioDramaAction* PlayAudioDramaAction::Create(System::String* audioName)
{
    auto* action = Kelto::New<PlayAudioDramaAction>();
    action->audioName = audioName;
    return action;
}

System::Collections::IEnumerator* PlayAudioDramaAction::Run()
{
    return static_cast<System::Collections::IEnumerator*>(Play());
}

Kelto::Enumerator PlayAudioDramaAction::Play()
{
    if (main::AudioManager* audio = Zuv::AudioManager; audio != nullptr && audioName != nullptr)
        audio->PlayAudio(audioName, false);
    co_return;
}
}  // namespace vask::zuv::drama

KELTO_DEFINE(vask::zuv::drama::DramaAction)
KELTO_DEFINE(vask::zuv::drama::DramaCriteria)
KELTO_DEFINE(vask::zuv::drama::DramaActionType)
KELTO_DEFINE(vask::zuv::drama::DramaCriteriaType)
KELTO_DEFINE(vask::zuv::drama::PlayAudioDramaAction)
