/*
 * Builds the stage's model of a battle from its DTO, then answers lookups and raises stage events
 * while the battle runs. Teams create formations and formations create battlers, all appended to
 * two shared lists that Build indexes by ID at the end. Formations keep only battler IDs and
 * resolve them through the battlefield, so those lookups work only once the maps are filled. No
 * camp has a current formation until NextFormation runs for it, and no wave is current until
 * NextWave. Dispose cuts the links between these objects, and the battlefield must not be used
 * after it.
 */
#include "vask/zuv/battlestage/StageBattlefield.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattleFormationDTO.h"
#include "vask/dto/BattlerDTO.h"
#include "vask/dto/BattleTeamDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"

namespace vask::zuv::battlestage
{
using battle::BattleUtil;
using battle::Camp;

namespace
{
InnerLogger* FieldLog()
{
    return LogContext::GetLogger(Kelto::Str("StageBattlefield")).Get();
}

// A row without a wave list counts as having zero waves.
int32_t WaveCount(battle::ZuvBattlefieldModel* model)
{
    battle::ZuvBattlefieldModel::Waves* waves = model->get_WaveList();
    return waves != nullptr ? waves->get_Count() : 0;
}
}  // namespace

// --- StageFormation ----------------------------------------------------------

StageFormation* StageFormation::Create(StageBattlefield* battlefield, dto::BattleFormationDTO* formationDTO,
                                       Camp camp, int32_t index, BattlerList* battlers)
{
    Kelto::Ref<dto::BattleFormationDTO> d = formationDTO;
    auto* f = Kelto::New<StageFormation>();
    f->battlefield = battlefield;
    f->camp = camp;
    f->index = index;
    // Made by the same function that GetFormation uses for a camp and index, so the two agree. It
    // must be set before AddBattler, which hands it to each battler.
    f->id = BattleUtil::GetFormationID(camp, index);
    f->posBattlerIDMap = Kelto::New<PositionMap>();
    f->battlerIDList = Kelto::New<IDList>();
    if (auto* list = d->get_battlerList())
        for (int32_t i = 0; i < list->get_Count(); ++i)
            f->AddBattler(list->get_Item(i), battlers);
    // The totem is added last but otherwise like any battler: it has a position and appears at the
    // end of GetBattlerList.
    if (dto::BattlerDTO* totem = d->get_totem())
        f->AddBattler(totem, battlers);
    return f;
}

void StageFormation::AddBattler(dto::BattlerDTO* battlerDTO, BattlerList* battlers)
{
    StageBattler* b = StageBattler::Create(battlefield, battlerDTO, camp, id);
    battlers->Add(b);
    // If two battlers share a position, the later one takes it in this map, while both stay in
    // battlerIDList.
    posBattlerIDMap->set_Item(Key(b->get_Position()), b->get_ID());
    battlerIDList->Add(b->get_ID());
}

bool StageFormation::HasBattler(basal::Position position)
{
    return posBattlerIDMap->ContainsKey(Key(position));
}

StageBattler* StageFormation::GetBattler(basal::Position position)
{
    int32_t battlerID = 0;
    // An empty position gives null, so callers can ask for any position without calling HasBattler
    // first.
    return posBattlerIDMap->TryGetValue(Key(position), battlerID) ? battlefield->GetBattler(battlerID) : nullptr;
}

BattlerList* StageFormation::GetBattlerList(BattlerList* result)
{
    // A list passed in is appended to and not cleared, which lets GetCurrBattlerList gather both
    // camps in one list.
    if (result == nullptr)
        result = Kelto::New<BattlerList>();
    for (int32_t i = 0; i < battlerIDList->get_Count(); ++i)
        result->Add(battlefield->GetBattler(battlerIDList->get_Item(i)));
    return result;
}

void StageFormation::Dispose()
{
    // The null checks below let Dispose run twice. The battlers themselves are disposed by the
    // battlefield, which owns the full list.
    battlefield = nullptr;
    if (posBattlerIDMap != nullptr)
        posBattlerIDMap->Clear();
    if (battlerIDList != nullptr)
        battlerIDList->Clear();
    posBattlerIDMap = nullptr;
    battlerIDList = nullptr;
}

// --- StageTeam ---------------------------------------------------------------

StageTeam* StageTeam::Create(StageBattlefield* battlefield, dto::BattleTeamDTO* teamDTO, FormationList* formations,
                             BattlerList* battlers)
{
    Kelto::Ref<dto::BattleTeamDTO> d = teamDTO;
    auto* t = Kelto::New<StageTeam>();
    t->battlefield = battlefield;
    t->camp = static_cast<Camp>(d->get_camp());
    t->formationIDList = Kelto::New<IDList>();
    // Minus one means that no formation is on the stage yet; GetCurrFormation turns it into null,
    // and the first NextFormation moves currIndex to 0.
    t->currFormationID = -1;
    t->currIndex = -1;
    if (auto* list = d->get_formationList())
        for (int32_t i = 0; i < list->get_Count(); ++i)
        {
            // The place in the DTO's list becomes the formation's index, and so the order in which
            // NextFormation brings formations on.
            StageFormation* f = StageFormation::Create(battlefield, list->get_Item(i), t->camp, i, battlers);
            formations->Add(f);
            t->formationIDList->Add(f->get_ID());
        }
    basal::domain::ItemModel* row = nullptr;
    // The row is optional: without one model stays null and HasBGMTrigger answers false.
    if (basal::domain::DomainUtil::get_ItemModelOwner()->TryGetModel(d->get_teamID(), row))
        t->model = Kelto::Cast<module::fighter::MonsterTeamModel>(row);
    return t;
}

bool StageTeam::HasBGMTrigger(int32_t waveNum)
{
    return model != nullptr && model->HasBGMTrigger(waveNum);
}

void StageTeam::NextFormation()
{
    // The caller must know that another formation is left. With two formations the valid indexes
    // are 0 and 1, so this may run twice.
    currIndex += 1;
    currFormationID = formationIDList->get_Item(currIndex);
}

void StageTeam::Dispose()
{
    battlefield = nullptr;
    formationIDList = nullptr;
}

// --- StageBattlefield --------------------------------------------------------

StageBattlefield* StageBattlefield::Create(dto::BattlefieldDTO* dto)
{
    auto* field = Kelto::New<StageBattlefield>();
    field->mTeamMap = Kelto::New<TeamMap>();
    field->mCurrRound = 1;
    // Minus one lets the first NextBGM start with track 0.
    field->mCurrBGMIndex = -1;
    field->e = BattleStageEvents::get_Instance();
    Effect::ResetCount();
    try
    {
        // Raised script errors end in a logged message and a null result, so callers must check
        // what Create returns. Other kinds of exception pass through.
        field->Build(dto);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // Server data naming what the configuration lacks: no stage.
        FieldLog()->Error(Kelto::Str(std::string("The battle cannot be staged: ") + e.what()), nullptr);
        return nullptr;
    }
    return field;
}

void StageBattlefield::Build(dto::BattlefieldDTO* dto)
{
    Kelto::Ref<dto::BattlefieldDTO> d = dto;
    mType = static_cast<battle::BattleType>(d->get_battleType());
    mBattlefieldID = d->get_battlefieldID();
    // The lists must exist before the first team is created, since teams and formations append to
    // them.
    mFormationList = Kelto::New<FormationList>();
    mBattlerList = Kelto::New<BattlerList>();
    mFormationMap = Kelto::New<FormationMap>();
    mBattlerMap = Kelto::New<BattlerMap>();
    if (auto* teams = d->get_battleTeamList())
        for (int32_t i = 0; i < teams->get_Count(); ++i)
        {
            StageTeam* team = StageTeam::Create(this, teams->get_Item(i), mFormationList, mBattlerList);
            const int32_t camp = static_cast<int32_t>(team->get_Camp());
            // By now the second team's formations are already in the lists; that does no harm,
            // because the raise makes Create drop the whole battlefield.
            if (mTeamMap->ContainsKey(camp))
                Kelto::Raise<System::ArgumentException>("two teams of camp " + std::to_string(camp));
            mTeamMap->Add(camp, team);
        }
    // Indexed only after all teams are built, so the maps cover every formation and battler in the
    // lists.
    for (int32_t i = 0; i < mFormationList->get_Count(); ++i)
        mFormationMap->set_Item(mFormationList->get_Item(i)->get_ID(), mFormationList->get_Item(i));
    for (int32_t i = 0; i < mBattlerList->get_Count(); ++i)
    {
        StageBattler* b = mBattlerList->get_Item(i);
        mBattlerMap->set_Item(b->get_ID(), b);
        // The first battler that is the self lord is kept; later ones are ignored. With none,
        // mSelfLord stays null.
        if (mSelfLord == nullptr && b->get_IsSelfLord())
            mSelfLord = b;
    }
    auto* owner = basal::domain::DomainUtil::GD<battle::BattlefieldModelOwner>();
    if (owner == nullptr)
        Kelto::Raise<System::InvalidOperationException>("no battlefield rows are registered");
    mModel = owner->GetOrDefault(d->get_profileID());
    // An unknown profile and a row without waves are refused alike, because the area below is
    // placed by wave 0 and NextWave relies on it.
    if (mModel == nullptr || WaveCount(mModel) == 0)
        Kelto::Raise<System::ArgumentException>("battlefield row " + std::to_string(d->get_profileID()) +
                                                " has no waves");
    // Needs mModel for the field's width, so it follows the row's lookup.
    MakeArea();
    // Places the area for wave 0 but leaves mCurrWave null, so the first NextWave still selects
    // wave 0 and not wave 1.
    mPointArea->TX(static_cast<float>(mModel->GetWave(0)->PosX));
}

void StageBattlefield::MakeArea()
{
    namespace L = LudraLiterals;
    basal::Properties* values = Zuv::GetPValue();
    // A key missing from the properties reads as 0.
    auto value = [values](const char* key) { return values->GetFloat(Kelto::Str(key), 0); };
    // The origin lies half the field's width to the left of zero: a Width of 1000 gives x = -500.
    const LudraEngine::Vector3 origin(static_cast<float>(-(mModel->Width / 2)), value(L::kStageOriginYKey), 0);
    const LudraEngine::Vector3 ppu(value(L::kStageCellWidthKey), value(L::kStageCellHeightKey), 0);
    const LudraEngine::Vector3 scale(0.01f, 0.01f, 0);
    mPointArea = Kelto::New<StagePointArea>(
        StagePointInfo(origin, ppu, scale, value(L::kStageCenterDistanceKey), value(L::kStageAngleKey)));
}

int32_t StageBattlefield::get_CurrWaveNum()
{
    // Counts from 1, and says 1 before any wave is set as well: no wave gives 1, index 0 gives 1,
    // index 1 gives 2.
    return mCurrWave != nullptr ? mCurrWave->get_Index() + 1 : 1;
}

int32_t StageBattlefield::get_MaxWaveNum()
{
    // Counts the defenders' formations and not the row's wave list, which is what NextWave checks
    // against; the two numbers come from different data.
    int32_t count = 0;
    for (int32_t i = 0; i < mFormationList->get_Count(); ++i)
        if (mFormationList->get_Item(i)->get_Camp() == Camp::DEFEND)
            ++count;
    return count;
}

StageTeam* StageBattlefield::GetTeam(Camp camp)
{
    // The camp must have a team in the DTO. Dispose, which cannot count on that, uses TryGetValue
    // instead.
    return mTeamMap->get_Item(static_cast<int32_t>(camp));
}

StageFormation* StageBattlefield::GetFormation(int32_t formationID)
{
    return mFormationMap->get_Item(formationID);
}

StageFormation* StageBattlefield::GetFormation(Camp camp, int32_t index)
{
    return GetFormation(BattleUtil::GetFormationID(camp, index));
}

StageFormation* StageBattlefield::GetFormation(battle::BattlerMark mark)
{
    return GetFormation(mark.get_FormationID());
}

StageBattler* StageBattlefield::GetBattler(int32_t battlerID)
{
    // The other GetBattler overloads work out an ID and end here, so each of them needs a battler
    // that was in the DTO.
    return mBattlerMap->get_Item(battlerID);
}

StageSkill* StageBattlefield::GetSkill(int32_t battlerID, int64_t skillID)
{
    return GetBattler(battlerID)->GetSkill(skillID);
}

StageSkill* StageBattlefield::GetSkill(battle::BuffMark buffMark)
{
    // Skills are kept per battler, so the buff's releaser is found first and then asked for the
    // skill.
    return GetSkill(buffMark.releaserID, buffMark.skillID);
}

StageBattler* StageBattlefield::GetBattler(int32_t formationID, basal::Position position)
{
    return GetBattler(formationID, BattleUtil::ToIndex(position));
}

StageBattler* StageBattlefield::GetBattler(int32_t formationID, int32_t positionIndex)
{
    return GetBattler(BattleUtil::GetBattlerID(formationID, positionIndex));
}

StageBattler* StageBattlefield::GetBattler(Camp camp, int32_t formationIndex, basal::Position position)
{
    return GetBattler(BattleUtil::GetBattlerID(camp, formationIndex, position));
}

StageBattler* StageBattlefield::GetBattler(Camp camp, int32_t formationIndex, int32_t positionIndex)
{
    return GetBattler(BattleUtil::GetBattlerID(camp, formationIndex, positionIndex));
}

StageBattler* StageBattlefield::GetBattler(battle::BattlerMark mark)
{
    return GetBattler(mark.get_BattlerID());
}

StageFormation* StageBattlefield::GetCurrFormation(Camp camp)
{
    const int32_t id = GetTeam(camp)->get_CurrFormationID();
    return id == -1 ? nullptr : GetFormation(id);
}

BattlerList* StageBattlefield::GetCurrBattlerList(BattlerList* result)
{
    if (result == nullptr)
        result = Kelto::New<BattlerList>();
    // Attackers come before defenders, and a camp without a current formation is skipped, so the
    // list may be empty.
    for (Camp camp : {Camp::ATTACK, Camp::DEFEND})
        if (StageFormation* f = GetCurrFormation(camp))
            f->GetBattlerList(result);
    return result;
}

StageBattler* StageBattlefield::GetCurrBattler(Camp camp, basal::Position position)
{
    // The camp must have brought on a formation; within it, an empty position still gives null.
    return Kelto::NotNull(GetCurrFormation(camp))->GetBattler(position);
}

bool StageBattlefield::HasBattlerCurr(Camp camp, basal::Position position)
{
    return Kelto::NotNull(GetCurrFormation(camp))->HasBattler(position);
}

void StageBattlefield::NextFormation(Camp camp)
{
    // The move comes first: if it throws, the camp remembered as last moved stays what it was.
    GetTeam(camp)->NextFormation();
    hasLastNextCamp = true;
    mLastNextCamp = camp;
}

bool StageBattlefield::GetLastNextCamp(Camp& camp)
{
    // When no camp has moved yet, ATTACK is only a filler and the false result is what counts.
    camp = hasLastNextCamp ? mLastNextCamp : Camp::ATTACK;
    return hasLastNextCamp;
}

void StageBattlefield::NextWave()
{
    const int32_t next = mCurrWave != nullptr ? mCurrWave->get_Index() + 1 : 0;
    // With three waves, indexes 0 to 2 are taken in turn. Past the last one the current wave is
    // kept and an error logged, yet the rest of the method still runs: readiness is cleared and
    // the event raised.
    if (next < WaveCount(mModel))
        mCurrWave = mModel->GetWave(next);
    else
        FieldLog()->Error(Kelto::Str("Battlefield row " + std::to_string(mModel->ID) + " has no wave " +
                                std::to_string(next) + ": the wave stays"),
                     nullptr);
    if (mCurrWave == nullptr)
        mCurrWave = mModel->GetWave(0);
    // Measured from the first wave's place each time, not added up.
    mPointArea->TX(static_cast<float>(mCurrWave->PosX));
    // Cleared before the event, so listeners do not see the previous wave's readiness.
    // NextFormationCmd marks the wave ready again once its figures are loaded.
    mWaveReady = false;
    e->onWaveChanged->Trigger(this, nullptr);
}

void StageBattlefield::NextBGM()
{
    battle::ZuvBattlefieldModel::Texts* tracks = mModel->BGMNameList;
    const int32_t count = tracks != nullptr ? tracks->get_Count() : 0;
    if (count == 0)
        return;
    // Steps through the tracks and wraps round: with two tracks the index goes -1, 0, 1, 0. With a
    // single track the second call finds the same index and returns, so the music is not
    // restarted.
    const int32_t i = mCurrBGMIndex + 1 < count ? mCurrBGMIndex + 1 : 0;
    if (i == mCurrBGMIndex)
        return;
    Kelto::NotNull(static_cast<main::AudioManager*>(Zuv::AudioManager))->PlayMusic(tracks->get_Item(i), true, true);
    mCurrBGMIndex = i;
}

Kelto::Enumerator StageBattlefield::LoadRoot()
{
    // The handle holds the fiber across the yield, because its return value is read only after it
    // has finished.
    Kelto::Handle<basal::Fiber> load(
        basal::Fiber::ForEnumerator(Kelto::NotNull(StageElementManager::GetCurrent())->LoadRoot(this)));
    co_yield static_cast<System::Object*>(load.Get());
    System::Object* loaded = nullptr;
    load->TakeReturn<System::Object*>(loaded, nullptr);
    // Null when the load returned nothing or something other than a root; Screen and LoadedRoot
    // both allow for that.
    mRoot = dynamic_cast<BattlefieldRoot*>(loaded);
}

Kelto::Enumerator StageBattlefield::LoadBG(System::String* bgID)
{
    if (bgID == nullptr)
        bgID = mModel->BgID;
    // The old backdrop is remembered before mBG is overwritten and stays up while the new one
    // loads.
    Kelto::Handle<BattlefieldBG> old(mBG);
    StageElementManager* manager = Kelto::NotNull(StageElementManager::GetCurrent());
    Kelto::Handle<basal::Fiber> load(basal::Fiber::ForEnumerator(manager->LoadBG(bgID)));
    co_yield static_cast<System::Object*>(load.Get());
    System::Object* loaded = nullptr;
    load->TakeReturn<System::Object*>(loaded, nullptr);
    mBG = dynamic_cast<BattlefieldBG*>(loaded);
    // The new backdrop is shown before the old one starts to fade, so the fade does not uncover an
    // empty stage.
    if (mBG != nullptr && mBG->get_State() == StageElementState::LOADED)
        mBG->Show(mRoot);
    if (old.Get() != nullptr)
    {
        // Only a loaded backdrop can fade, but the old one is given back in any state, and also
        // when the new load brought nothing.
        if (old->get_State() == StageElementState::LOADED)
            co_yield static_cast<basal::StepSequence*>(old->FadeOut());
        manager->Back(old.Get());
    }
}

BattleWidgetUIController* StageBattlefield::Screen()
{
    // Null means there is no screen to update, as when the root is missing or not loaded. Callers
    // then skip the widgets but still raise their events.
    if (mRoot == nullptr || mRoot->get_State() != StageElementState::LOADED)
        return nullptr;
    return mRoot->GetBattleWidgetUIController();
}

void StageBattlefield::OnLoaded()
{
    e->onBattlefieldLoaded->Trigger(this, nullptr);
}

void StageBattlefield::OnBattleCreated()
{
    e->onBattleCreated->Trigger(this, nullptr);
}

void StageBattlefield::OnRoundStart(int32_t round)
{
    // The round is stored and the battlers told before the event, so listeners read the new round.
    // Vanished battlers are told as well, since this list does not filter them out.
    mCurrRound = round;
    BattlerList* current = GetCurrBattlerList(nullptr);
    for (int32_t i = 0; i < current->get_Count(); ++i)
        current->get_Item(i)->RoundStart();
    e->onRoundStart->Trigger(this, nullptr);
}

void StageBattlefield::OnRoundEnd()
{
    BattlerList* current = GetCurrBattlerList(nullptr);
    for (int32_t i = 0; i < current->get_Count(); ++i)
        current->get_Item(i)->RoundEnd();
    e->onRoundEnd->Trigger(this, nullptr);
    // Checked after the event: once the player's lord has no HP left, the skill controls are
    // hidden.
    if (mSelfLord != nullptr && mSelfLord->get_HP() == 0)
        if (BattleWidgetUIController* screen = Screen())
            screen->set_SkillVisible(false);
}

void StageBattlefield::OnWheelEnd()
{
    e->onWheelEnd->Trigger(this, nullptr);
}

void StageBattlefield::OnReadyToStartBattle()
{
    // The operation controls appear before the ready event is raised; OnBattleEnd hides them
    // again.
    if (BattleWidgetUIController* screen = Screen())
        screen->set_OperationVisible(true);
    e->onReadyToStartBattle->Trigger(this, nullptr);
}

void StageBattlefield::OnBattleStart()
{
    e->onBattleStart->Trigger(this, nullptr);
}

void StageBattlefield::OnBattleEnd()
{
    if (BattleWidgetUIController* screen = Screen())
        screen->set_OperationVisible(false);
    e->onBattleEnd->Trigger(this, nullptr);
}

void StageBattlefield::OnBattleFinish(Camp winner)
{
    // Stored before the event, so that listeners can read the winner.
    mWinner = winner;
    e->onBattleFinished->Trigger(this, nullptr);
}

void StageBattlefield::OnWaitSelectSkillStart()
{
    // Takes the events from their instance and not from e, so it does not depend on the field that
    // Dispose clears.
    BattleStageEvents::get_Instance()->onWaitSelectSkillStart->Trigger(this, nullptr);
}

void StageBattlefield::WillRunToStandingPointCmd()
{
    e->onWillRunToStandingPoint->Trigger(this, nullptr);
}

StageBattler* StageBattlefield::GetBloodTarget()
{
    // Only the defenders' current formation is searched, and the first match in formation order
    // wins. Null means no formation yet or nobody in it whose bloods are shown.
    StageFormation* f = GetCurrFormation(Camp::DEFEND);
    if (f == nullptr)
        return nullptr;
    BattlerList* battlers = f->GetBattlerList(nullptr);
    for (int32_t i = 0; i < battlers->get_Count(); ++i)
        if (battlers->get_Item(i)->get_IsShowBloods())
            return battlers->get_Item(i);
    return nullptr;
}

void StageBattlefield::AddDropAward(basal::domain::Award* award)
{
    Kelto::Ref<basal::domain::Award> a = award;
    // Goods count once per award whatever their number, while coins add their amount: a goods
    // award of 5 adds 1, a coin award of 50 adds 50. Other resources change neither total.
    if (a->IsGoods())
        mDropAwardGoodsNum += 1;
    else if (a->IsResource() && a->get_ResourceType() == basal::domain::ResourcesType::COIN)
        mDropAwardCoinNum += a->get_Num();
    // A screen implies a loaded root, so mRoot can be used without another check. Without a screen
    // the totals still grow, and the next award that finds one shows them in full.
    if (Screen() != nullptr)
        mRoot->UpdateDropAwardNum(mDropAwardCoinNum, mDropAwardGoodsNum);
}

void StageBattlefield::Dispose()
{
    // Battlers go first, while formations, teams and maps are still in place. The null checks
    // cover a battlefield already disposed.
    for (int32_t i = 0; mBattlerList != nullptr && i < mBattlerList->get_Count(); ++i)
        mBattlerList->get_Item(i)->Dispose();
    for (int32_t i = 0; mFormationList != nullptr && i < mFormationList->get_Count(); ++i)
        mFormationList->get_Item(i)->Dispose();
    for (Camp camp : {Camp::ATTACK, Camp::DEFEND})
    {
        StageTeam* team = nullptr;
        // A camp may have no team, so its absence is accepted here.
        if (mTeamMap != nullptr && mTeamMap->TryGetValue(static_cast<int32_t>(camp), team))
            team->Dispose();
    }
    // From here on the methods that raise events through e can no longer be called.
    e = nullptr;
    mPointArea = nullptr;
    mFormationMap = nullptr;
    mBattlerMap = nullptr;
    mFormationList = nullptr;
    mBattlerList = nullptr;
    // Only the references are dropped; this method does not unload the root or the backdrop.
    mRoot = nullptr;
    mBG = nullptr;
}
}  // namespace vask::zuv::battlestage

using namespace vask::zuv::battlestage;
KELTO_DEFINE(vask::zuv::battlestage::StageBattlerLifecycles)
KELTO_DEFINE(vask::zuv::battlestage::StageFormation)
KELTO_DEFINE(vask::zuv::battlestage::StageTeam)
KELTO_DEFINE(vask::zuv::battlestage::StageBattlefield)
