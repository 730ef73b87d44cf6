/*
 * Fills the action and criterion kind tables and turns a row's parameter record into the object
 * that acts or waits. A lookup by id or name first runs EnsureKinds, which registers the shipped
 * kinds through Create and AddKind in an id map and a name map shared by the whole kind class. The
 * kind found then runs its stored factory, which picks one member of the record and hands it to
 * the concrete class's Create.
 */
#include "vask/zuv/drama/DramaKinds.h"

#include <string>

#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaActions.h"
#include "vask/zuv/drama/DramaCriterias.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;

namespace
{
// Both maps are made together with the class's first kind, so testing idMap alone is enough.
template <class Kind>
Kind* AddKind(Kind* kind, int32_t id, System::String* name)
{
    if (Kind::idMap == nullptr)
    {
        Kind::idMap = Kelto::New<typename Kind::IdMap>();
        Kind::nameMap = Kelto::New<typename Kind::NameMap>();
    }
    // Both keys are tested before either map is touched, so a refused kind leaves no half entry:
    // if id 1 is taken, the new kind's name is not added either.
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
    // A map not yet made counts as an unknown name, so both cases raise the same exception.
    if (Kind::nameMap == nullptr || !Kind::nameMap->TryGetValue(Kelto::NotNull(name), kind))
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>(std::string("No drama ") + what + " kind is named " + name->ToUTF8());
    return kind;
}
}  // namespace

// --- actions

namespace
{
// The factory of a kind whose class takes the named member of the record.
template <class Action, class Member>
DramaActionType::CreateActionFunc* ActionOf(Member DramaActionParam::*member)
{
    // The member pointer is captured by value because the delegate outlives this call. A null
    // record reaches the action's Create as null.
    return DramaActionType::CreateActionFunc::FromLambda([member](DramaActionType*, DramaActionParam* param) {
        return static_cast<DramaAction*>(Action::Create(param != nullptr ? (param->*member).Get() : nullptr));
    });
}

template <class Action>
DramaActionType::CreateActionFunc* PlainAction()
{
    return DramaActionType::CreateActionFunc::FromLambda([](DramaActionType*, DramaActionParam*) {
        return static_cast<DramaAction*>(Action::Create());
    });
}
}  // namespace

// Id 2 is not used, so from id 3 on the name index is the id minus 2: id 9 reads name 7, id 16
// reads name 14. A further kind needs an id and a name that are both free, or AddKind raises.
void DramaActionType::EnsureKinds()
{
    // PLAY_AUDIO is the mark that the kinds are there; without this test a second call would
    // register id 1 again and raise.
    if (PLAY_AUDIO != nullptr)
        return;
    using P = DramaActionParam;
    auto named = [](int i) { return Kelto::Str(L::kDramaActionNames[i]); };
    DIALOG = Create(1, named(0), ActionOf<DialogDramaAction>(&P::Dialog));
    SCENE_EFFECT = Create(3, named(1), ActionOf<SceneEffectDramaAction>(&P::SceneEffect));
    PAUSE_BATTLE = Create(4, named(2), PlainAction<PauseBattleDramaAction>());
    RESUME_BATTLE = Create(5, named(3), PlainAction<ResumeBattleDramaAction>());
    TRIGGER_AVATAR = Create(6, named(4), ActionOf<TriggerAvatarDramaAction>(&P::TriggerAvatar));
    CREATE_BATTLE = Create(7, named(5), ActionOf<CreateBattleDramaAction>(&P::CreateBattle));
    CLOSE_BATTLE = Create(8, named(6), PlainAction<CloseBattleDramaAction>());
    CHANGE_BATTLEFIELD_BG = Create(9, named(7), ActionOf<ChangeBattlefieldBGDramaAction>(&P::ChangeBattlefieldBG));
    SHOW_CURTAIN = Create(10, named(8), PlainAction<ShowCurtainDramaAction>());
    CLOSE_CURTAIN = Create(11, named(9), PlainAction<CloseCurtainDramaAction>());
    CHANGE_BATTLEFIELD_BGM = Create(12, named(10), ActionOf<ChangeBattlefieldBGMDramaAction>(&P::ChangeBattlefieldBGM));
    SHOW_BATTLE = Create(13, named(11), PlainAction<ShowBattleDramaAction>());
    // Written out because this Create takes the sound's name, not the record. A null record or a
    // null PlayAudio part gives a null name, with which the action later plays nothing.
    PLAY_AUDIO = Create(14, Kelto::Str(L::kDramaActionPlayAudio), CreateActionFunc::FromLambda([](DramaActionType*, DramaActionParam* param) {
                            PlayAudioParam* audio = param != nullptr ? param->PlayAudio.Get() : nullptr;
                            return static_cast<DramaAction*>(PlayAudioDramaAction::Create(audio != nullptr ? audio->AudioName.Get() : nullptr));
                        }));
    PRELOAD_AVATAR = Create(15, named(13), ActionOf<PreloadAvatarDramaAction>(&P::PreloadAvatar));
    CHANGE_BATTLE_OPUI_VISIBLE = Create(16, named(14), ActionOf<ChangeBattleOPUIVisibleDramaAction>(&P::ChangeBattleOPUIVisible));
}

// Must not call EnsureKinds: EnsureKinds comes through here while its mark is still unset, and the
// two would recurse without end.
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

// The factory is first needed here, so a kind registered with a null one fails now and not at
// registration.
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

namespace
{
// Unlike the action factories, this one insists on a record: a null param fails at NotNull, while
// a null member inside it is passed on to Create.
template <class Criteria, class Member>
DramaCriteriaType::CreateCriteriaFunc* CriteriaOf(Member DramaCriteriaParam::*member)
{
    return DramaCriteriaType::CreateCriteriaFunc::FromLambda([member](DramaCriteriaType*, DramaCriteriaParam* param) {
        return static_cast<DramaCriteria*>(Criteria::Create((Kelto::NotNull(param)->*member).Get()));
    });
}

template <class Criteria>
DramaCriteriaType::CreateCriteriaFunc* PlainCriteria()
{
    return DramaCriteriaType::CreateCriteriaFunc::FromLambda([](DramaCriteriaType*, DramaCriteriaParam*) {
        return static_cast<DramaCriteria*>(Criteria::Create());
    });
}
}  // namespace

// Here the name index is the id minus 1, as for id 4 with name 3. Ids 2 and 3 are not registered
// by these calls.
void DramaCriteriaType::EnsureKinds()
{
    if (BATTLE_START != nullptr)
        return;
    using P = DramaCriteriaParam;
    auto named = [](int i) { return Kelto::Str(L::kDramaCriteriaNames[i]); };
    BATTLE_START = Create(1, named(0), CriteriaOf<BattleStartDramaCriteria>(&P::BattleStart));
    USE_SKILL_START = Create(4, named(3), CriteriaOf<UseSkillStartDramaCriteria>(&P::UseSkillStart));
    USE_SKILL_END = Create(5, named(4), CriteriaOf<UseSkillEndDramaCriteria>(&P::UseSkillEnd));
    ROUND_START = Create(6, named(5), CriteriaOf<RoundStartDramaCriteria>(&P::RoundStart));
    ROUND_END = Create(7, named(6), CriteriaOf<RoundEndDramaCriteria>(&P::RoundEnd));
    CHALLENGE_CAMPAIGN = Create(8, named(7), CriteriaOf<ChallengeCampaignDramaCriteria>(&P::ChallengeCampaign));
    WAIT_SELECT_SKILL_START = Create(9, named(8), PlainCriteria<WaitSelectSkillStartDramaCriteria>());
    PLAYER_NAME_CREATED = Create(10, named(9), PlainCriteria<PlayerNameCreatedDriteria>());
}

DramaCriteriaType* DramaCriteriaType::ForID(int32_t id)
{
    EnsureKinds();
    return Kelto::NotNull(idMap)->get_Item(id);
}

DramaCriteriaType* DramaCriteriaType::ForName(System::String* name)
{
    EnsureKinds();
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

// Ends in its first step: the sound is started and not waited for. With no manager or a null name
// nothing is played. The co_return is what makes this body a coroutine.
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
