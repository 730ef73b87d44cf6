/*
 * Runs the tutorial guides from one current guide and one current step. Game events update what
 * the rules read, then pick a guide when none runs and let ShowGuide start a fiber for its step.
 * That fiber passes over, performs or displays the step, and DoNextStep advances the guide and
 * shows the next one. The flag doing stays set from ShowGuide until a step ends or is put off, and
 * showID names the fiber still waiting. The rules ask the game through GuideParam; a second,
 * endless fiber sends step reports.
 */
#include "vask/zuv/guide/GuideManager.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/ZuvGuideLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::basal
{
namespace L = LudraLiterals;
using domain::DomainUtil;
using IEnumerator = System::Collections::IEnumerator;

namespace
{
bool Is(System::String* key, const char* name)
{
    return key->Equals(Kelto::Str(name));
}

fighter::Fighter* Lord()
{
    // Null when no player is registered, so the judges need one null test on the fighter instead
    // of two.
    auto* player = DomainUtil::GD<player::Player>();
    return player != nullptr ? player->GetLord() : nullptr;
}

ViewManager* GuideViews()
{
    // Showing a step cannot go on without a view manager, so this insists on one; the judges read
    // Zuv::get_ViewManager themselves and answer false when it is null.
    return Kelto::NotNull(Zuv::get_ViewManager());
}

// The rows of a table, none (logged once) for a table missing or not read.
template <class T>
typename domain::ModelPackage<T>::Rows* ReadRows(const char* name)
{
    try
    {
        System::String* text = domain::DomainHost::GetConfigText(Kelto::Str(name));
        // Raised inside the try on purpose: a missing table and a text that does not parse then
        // share one log line and one null result, which ReadTables treats as no rows.
        if (text == nullptr)
            Kelto::Raise<System::ArgumentException>("there is no such table");
        return Kelto::NotNull(util::JsonUtil::ToObject<domain::ModelPackage<T>>(text))->get_ModelList();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogError(Kelto::Str(std::string("guide: the table ") + name + " does not read: " + e.what()));
        return nullptr;
    }
}

// Whether the step's names are known, with one error when not.
bool StepReads(GuideStep* step)
{
    try
    {
        // Both calls are made for the exception an unknown name raises; their results are dropped.
        // Testing here keeps that exception out of ShowSteps, where it would break a running
        // fiber.
        step->GetDisplayType();
        step->GetOperationType();
        return true;
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogError(
            Kelto::Str("guide: step " + std::to_string(step->ID) + " is left out, it names no known kind: " + e.what()));
        return false;
    }
}

// Tells ViewHandler which view events must not retry a waiting step. The guide's own views are
// ignored both on opening and closing, since the guide itself causes them; the reconnecting view
// is ignored on opening, but its closing does lead to a recheck.
bool Ignored(System::String* key, bool opened)
{
    if (key == nullptr)
        return true;
    for (const char* own : {ViewKeys::GUIDE_MASK_VIEW, ViewKeys::GUIDE_VIEW, ViewKeys::GUIDE_ANIME_VIEW})
        if (Is(key, own))
            return true;
    return opened && Is(key, ViewKeys::RECONNECTING_VIEW);
}

// A battle on screen other than a story's holds the reports back.
bool InOtherBattle()
{
    if (!Zuv::IsInBattle)
        return false;
    auto* stage = dynamic_cast<battlestage::BattleStage*>(Zuv::get_CurrBattleStage());
    battlestage::StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    // A battle whose stage is of another class, or has no battlefield, counts as another battle,
    // so reports wait in doubt too.
    return field == nullptr || field->get_Type() != battle::BattleType::DRAMA;
}
}  // namespace

// --- the judges

GuideParam* GuideParam::get_Shared()
{
    // Made on first use and then kept. The judges look the game state up at each call and store
    // nothing here, which is why sharing the object is harmless.
    if (shared == nullptr)
        shared = Kelto::New<GuideParam>();
    return shared;
}

vask::core::LuaPObjectProxy* GuideParam::GetLuaProxy()
{
    // The proxy is made once and kept, so repeated asks hand the scripts the same object.
    if (proxy == nullptr)
        proxy = Kelto::New<vask::core::LuaPObjectProxy>(static_cast<vask::core::LuaAccessible*>(this));
    return proxy;
}

System::Object* GuideParam::GetByLuaIndex(System::String* key)
{
    using vask::core::LuaMethod;
    using Maker = LuaMethod* (*)(GuideParam*);
    // Entry i here must answer to entry i of kGuideJudgeNames: the two are joined by index alone,
    // so a swapped or missing entry would bind a rule to the wrong judge. The scripts' names come
    // from that list, not from the method names here.
    static constexpr Maker kJudges[18] = {
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgePlayerLevel>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeDrama>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeDramaFinished>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeUpgradeQuality>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeBattleClosed>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeBattleCreated>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeInManor>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeMenuOpend>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeTrailOpend>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgePlayerUpgradeStar>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JugdeShopOpend>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeChapterOpend>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeViewOpened>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeGuideCompleted>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeCampaignLevelOpened>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeHasFormationed>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeInBattle>(p); },
        [](GuideParam* p) { return LuaMethod::Bind<&GuideParam::JudgeBattleFail>(p); },
    };
    if (key == nullptr)
        return nullptr;
    const std::u16string_view name = key->View();
    for (int32_t i = 0; i < 18; ++i)
    {
        const std::string_view judge = L::kGuideJudgeNames[i];
        // Compares 8-bit characters with the script string's 16-bit units one by one, which is
        // enough for plain ASCII names. The length test first stops a name that merely begins like
        // a judge, and keeps std::equal within the key.
        if (name.size() == judge.size() && std::equal(judge.begin(), judge.end(), name.begin()))
            return kJudges[i](this);
    }
    return nullptr;
}

bool GuideParam::JudgePlayerLevel(int32_t level)
{
    // Inclusive: at player level 10 a rule asking for 10 holds, one asking for 11 does not.
    return domain::DomainHost::GetPlayerLevel() >= level;
}

bool GuideParam::JudgeDrama(int32_t groupID, int32_t dramaID)
{
    GuideManager* manager = GuideManager::get_Current();
    // Compares with the last drama that DramaAfterActionHandler recorded, so it holds until
    // another drama ends and overwrites the pair. Group and drama must both match.
    return manager != nullptr && manager->get_DramaGroupID() == groupID && manager->get_DramaID() == dramaID;
}

bool GuideParam::JudgeDramaFinished(int32_t groupID)
{
    auto* groups = DomainUtil::GD<drama::ZuvDramaGroupModelOwner>();
    drama::ZuvDramaGroupModel* group = groups != nullptr ? groups->GetGroupByID(groupID) : nullptr;
    const int32_t index = group != nullptr ? group->get__Index() : 0;
    drama::DramaManager* dramas = drama::DramaManager::get_Current();
    // Goes by position, not by ID, and strictly: a group at index 2 is still unfinished while the
    // current index is 2 and finished once it is 3.
    return dramas != nullptr && index < dramas->get_CurrGroupIndex();
}

bool GuideParam::JudgeUpgradeQuality()
{
    fighter::Fighter* lord = Lord();
    fighter::Fighter::Equips* equips = lord != nullptr ? lord->get_EquipList() : nullptr;
    if (lord == nullptr)
        return false;
    for (int32_t i = 0; equips != nullptr && i < equips->get_Count(); ++i)
        if (equips->get_Item(i) == nullptr || !equips->get_Item(i)->get_Equiped())
            return false;
    return true;
}

bool GuideParam::JudgeBattleClosed()
{
    GuideManager* manager = GuideManager::get_Current();
    // The opposite of JudgeBattleCreated, also without a manager: closed is then true and created
    // false.
    return manager == nullptr || !manager->get_Battled();
}

bool GuideParam::JudgeBattleCreated()
{
    GuideManager* manager = GuideManager::get_Current();
    return manager != nullptr && manager->get_Battled();
}

bool GuideParam::JudgeInManor()
{
    GuideManager* manager = GuideManager::get_Current();
    ViewManager* views = Zuv::get_ViewManager();
    // Needs the story's opening to be over, no battle, and no open view of type BOX or PANEL.
    // Views of other types, such as the guide's own, do not count against it.
    return manager != nullptr && manager->get_FirstDramaCompleted() && !Zuv::IsInBattle && views != nullptr &&
           !views->HasOpened(ViewType::BOX) && !views->HasOpened(ViewType::PANEL);
}

bool GuideParam::JudgeMenuOpend()
{
    GuideManager* manager = GuideManager::get_Current();
    return manager != nullptr && manager->get_MenuOpend();
}

bool GuideParam::JudgeTrailOpend(int32_t index)
{
    auto* owner = DomainUtil::GD<trial::TrialOwner>();
    trial::TrialOwner::Trials* trials = owner != nullptr ? owner->GetTrialList() : nullptr;
    // A list of fewer than two trials answers false for every index, even 0. The bounds test
    // protects get_Item from an index a rule script got wrong.
    if (trials == nullptr || trials->get_Count() < 2 || index < 0 || index >= trials->get_Count())
        return false;
    trial::TrialInfo* info = trials->get_Item(index);
    return info != nullptr && info->Open;
}

bool GuideParam::JudgePlayerUpgradeStar()
{
    fighter::Fighter* lord = Lord();
    domain::DemandResult* cost = lord != nullptr ? lord->GetFirstUpStarGoodsCost() : nullptr;
    // True once the lord's first star cost can be paid: holding 10 of a required 10 is enough, 9
    // is not.
    return cost != nullptr && cost->GetCurrentValue() >= cost->GetExpectValue();
}

bool GuideParam::JugdeShopOpend(System::String* typeStr)
{
    auto* shops = DomainUtil::GD<shop::ShopOwner>();
    return shops != nullptr && shops->IsOpen(util::Enums::ToEnum<shop::ShopType>(typeStr));
}

bool GuideParam::JudgeChapterOpend(int32_t chapter)
{
    auto* campaign = DomainUtil::GD<campaign::CampaignOwner>();
    campaign::CampaignParam* param = campaign != nullptr ? campaign->CampaignParam.Get() : nullptr;
    // Equality, not "at least": while the current chapter is 3, a rule asking for 2 is false.
    return param != nullptr && param->CurrChapter == chapter;
}

bool GuideParam::JudgeViewOpened(System::String* key)
{
    ViewManager* views = Zuv::get_ViewManager();
    return views != nullptr && key != nullptr && views->IsOpened(key);
}

bool GuideParam::JudgeGuideCompleted(int32_t itemID)
{
    GuideManager* manager = GuideManager::get_Current();
    Guide* guide = manager != nullptr ? manager->GetGuide(itemID) : nullptr;
    // A guide that ReadTables ended because of a missing step counts as completed here too, so
    // guides that wait for it are not held up. An unknown ID is false.
    return guide != nullptr && guide->get_State() == GuideState::END;
}

bool GuideParam::JudgeCampaignLevelOpened(int32_t id)
{
    auto* campaign = DomainUtil::GD<campaign::CampaignOwner>();
    // Asks HasModel first, so that an ID from a script with no row answers false before GetModel
    // is tried.
    if (campaign == nullptr || !DomainUtil::HasModel(id))
        return false;
    auto* row = DomainUtil::GetModel<campaign::ZuvCampaignLevelsModel>(id);
    campaign::CampaignLevelInfo* level =
        row != nullptr ? campaign->GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), id) : nullptr;
    // The answer is whether the level has been passed; having it merely unlocked does not satisfy
    // the rule.
    return level != nullptr && level->IsPass();
}

bool GuideParam::JudgeHasFormationed(int32_t itemID)
{
    auto* formations = DomainUtil::GD<formation::FormationOwner>();
    return formations != nullptr && formations->GetCurFormation() != nullptr && formations->HasFormationed(itemID);
}

bool GuideParam::JudgeInBattle()
{
    return Zuv::IsInBattle;
}

bool GuideParam::JudgeBattleFail()
{
    GuideManager* manager = GuideManager::get_Current();
    return manager != nullptr && manager->get_BattleFail();
}

// --- the manager

GuideManager* GuideManager::Create()
{
    auto* manager = Kelto::New<GuideManager>();
    manager->guideMap = Kelto::New<GuideMap>();
    manager->guideOrder = Kelto::New<Order>();
    manager->guideStepMap = Kelto::New<StepMap>();
    Properties* properties = Zuv::GetPValue();
    // The property is in milliseconds and requestTime in seconds, so 1000 becomes 1.0. Without the
    // property the value is 0, and ReportSteps then looks for a step at every frame instead of at
    // an interval.
    const int32_t interval = properties != nullptr ? properties->GetInt(Kelto::Str(L::kGuideRequestIntervalKey), 0) : 0;
    manager->requestTime = static_cast<float>(interval) / 1000.0f;
    return manager;
}

GuideManager* GuideManager::get_Current()
{
    // Also null when the context holds an object of another class; the judges rely on that to
    // answer before a login has its manager.
    return dynamic_cast<GuideManager*>(Zuv::get_GuideManager());
}

void GuideManager::Start()
{
    // The order matters. Progress is restored onto guides the tables have just made, and a guide
    // is chosen after that so a finished one is not started again. Listening comes before
    // ShowGuide because steps done at once may already run to their end inside it.
    ReadTables();
    RestoreProgress();
    Listen();
    curGuide = CheckGuide();
    ShowGuide();
    Zuv::RunFiber(RequestSendData());
}

void GuideManager::ReadTables()
{
    if (auto* rows = ReadRows<Guide>(L::kGuideTableName))
        for (int32_t i = 0; i < rows->get_Count(); ++i)
        {
            Guide* guide = rows->get_Item(i);
            if (guide == nullptr)
                continue;
            Guide* earlier = nullptr;
            // A later row with the same ID takes the earlier one's place in the order instead of
            // being added. Rows 1, 2, 1 give the order 1, 2 with guide 1 from the third row.
            // Without this, guideOrder would hold a guide that guideMap no longer knows, and
            // Change2RemoteDB would write its ID twice.
            if (guideMap->TryGetValue(guide->get_ID(), earlier))
                guideOrder->set_Item(guideOrder->IndexOf(earlier), guide);
            else
                guideOrder->Add(guide);
            guideMap->set_Item(guide->get_ID(), guide);
        }
    // Screens of ratio R1610 have a step table of their own at index 1; all other ratios share the
    // one at index 0.
    const int32_t ratio = Zuv::ScreenRatioType == ZuvScreenRatioType::R1610 ? 1 : 0;
    if (auto* rows = ReadRows<GuideStep>(L::kGuideStepTableNames[ratio]))
        for (int32_t i = 0; i < rows->get_Count(); ++i)
        {
            GuideStep* step = rows->get_Item(i);
            if (step != nullptr && StepReads(step))
                guideStepMap->set_Item(step->ID, step);
        }
    // A guide that names a step the table lacks would fail on screen: it
    // counts as finished from the start.
    for (int32_t i = 0; i < guideOrder->get_Count(); ++i)
    {
        Guide* guide = guideOrder->get_Item(i);
        for (Guide::Numbers* list : {guide->get_DefaultStepIDs(), guide->get_StepIDs()})
            for (int32_t s = 0; list != nullptr && s < list->get_Count(); ++s)
                if (guide->get_State() != GuideState::END && !guideStepMap->ContainsKey(list->get_Item(s)))
                {
                    LudraEngine::Debug::LogError(Kelto::Str("guide: guide " + std::to_string(guide->get_ID()) +
                                                            " names step " + std::to_string(list->get_Item(s)) +
                                                            ", which is not in the step table; it is ended"));
                    guide->set_State(GuideState::END);
                }
    }
}

void GuideManager::RestoreProgress()
{
    RemoteDBManager* store = Zuv::RemoteDBManager;
    System::String* text = store != nullptr ? store->GetRemoteDB(RemoteDBType::GUIDE) : nullptr;
    GuideRemoteData::Values* values = GuideRemoteData::Parse(text);
    for (int32_t i = 0; i < guideOrder->get_Count(); ++i)
    {
        Guide* guide = guideOrder->get_Item(i);
        int32_t value = 0;
        // A guide ended by ReadTables must stay ended: saved progress could otherwise put it back
        // at a step that is not in the table. A guide with no saved value keeps its initial state.
        if (guide->get_State() == GuideState::END || !values->TryGetValue(guide->get_ID(), value))
            continue;
        guide->InitProgress(value);
        guide->CheckLevel();
    }
}

void GuideManager::Listen()
{
    auto* main = MainEvents::get_INS();
    auto* enter = MainEvents::E<vask::core::EventArgs*>::Handler::FromLambda([this](auto*) { FirstDramaCompletedHandler(); });
    // Kept in a field because this handler is taken off again after its first call, and Remove
    // needs the same object that Add was given.
    firstDramaListener = enter;
    main->onWillEnterManor->Add(enter);
    player::PlayerEvents::get_INS()->onPlayerUpgraded->Add(
        player::PlayerEvents::E<player::PlayerUpgradedArgs*>::Handler::FromLambda([this](auto*) { PlayerUpgradedHandler(); }));
    auto* stage = battlestage::BattleStageEvents::get_Instance();
    stage->onReadyToStartBattle->Add(battlestage::BattleStageEvents::FieldEvent::Handler::FromLambda([this](auto*) {
        // Set before Recheck, since JudgeBattleCreated and JudgeBattleClosed read it while the
        // guides are being chosen.
        battled = true;
        Recheck();
    }));
    stage->onBattleFinished->Add(battlestage::BattleStageEvents::FieldEvent::Handler::FromLambda(
        [this](auto* info) { BattleStageFinishHandler(info->Sender); }));
    stage->onStageClosed->Add(battlestage::BattleStageEvents::StageEvent::Handler::FromLambda([this](auto*) { Recheck(); }));
    fighter::FighterEvents::get_INS()->onFighterEquiped->Add(
        fighter::FighterEvents::E<fighter::FighterEquipedArgs*>::Handler::FromLambda([this](auto*) { Recheck(); }));
    drama::DramaEvents::get_INS()->onAfterDrama->Add(
        drama::DramaEvents::AfterDrama::Handler::FromLambda([this](auto* info) { DramaAfterActionHandler(info->Sender); }));
    auto* views = ViewEvents::get_Instance();
    views->onClosed->Add(ViewEvents::ArgsEvent::Handler::FromLambda([this](auto* info) {
        ViewHandler(info->Sender != nullptr ? info->Sender->get_Key() : nullptr, false);
    }));
    views->onOpened->Add(ViewEvents::ArgsEvent::Handler::FromLambda([this](auto* info) {
        ViewHandler(info->Sender != nullptr ? info->Sender->get_Key() : nullptr, true);
    }));
    campaign::CampaignEvents::get_INS()->onOpenNewChapter->Add(
        campaign::CampaignEvents::E<campaign::OpenNewChapterArgs*>::Handler::FromLambda([this](auto*) { Recheck(); }));
}

void GuideManager::Recheck()
{
    // A guide that is already running is never replaced here, even if an earlier one in the table
    // has become startable. ShowGuide then retries its step, or returns at once while a step is
    // under way.
    if (curGuide == nullptr)
        curGuide = CheckGuide();
    ShowGuide();
}

void GuideManager::FirstDramaCompletedHandler()
{
    // The flag must be set before Recheck, because JudgeInManor is false without it and a guide
    // waiting for the manor would miss this chance.
    firstDramaCompleted = true;
    Recheck();
    // The field is typed as a plain object, so the handler is cast back to the type the event
    // expects. After this, entering the manor no longer reaches this manager.
    auto* enter = static_cast<MainEvents::E<vask::core::EventArgs*>::Handler*>(firstDramaListener.Get());
    if (enter != nullptr)
        MainEvents::get_INS()->onWillEnterManor->Remove(enter);
    firstDramaListener = nullptr;
}

void GuideManager::PlayerUpgradedHandler()
{
    if (curGuide != nullptr)
    {
        // The new level may end the current guide. If it does not, the guide goes on; if it does,
        // a new one has to be chosen.
        curGuide->CheckLevel();
        if (curGuide->get_State() != GuideState::END)
            return ShowGuide();
        curGuide = nullptr;
        // A step of the ended guide on screen goes with it.
        if (showID != 0)
            Zuv::StopFiber(showID);
        showID = 0;
        // Without this ShowGuide would return at once and the guide chosen next would never
        // appear.
        doing = false;
    }
    curGuide = CheckGuide();
    ShowGuide();
}

void GuideManager::BattleStageFinishHandler(System::Object* battlefield)
{
    battled = false;
    auto* field = dynamic_cast<battlestage::StageBattlefield*>(battlefield);
    // Set before Recheck so that JudgeBattleFail sees this battle's result. A defending winner
    // means the player lost; a sender that is not a battlefield counts as no failure. The start of
    // another battle leaves the flag as it is.
    battleFail = field != nullptr && field->get_Winner() == battle::Camp::DEFEND;
    Recheck();
}

void GuideManager::DramaAfterActionHandler(System::Object* sender)
{
    // A sender of another class leaves the last recorded drama standing but still rechecks.
    if (auto* drama = dynamic_cast<drama::Drama*>(sender))
    {
        dramaGroupID = drama->get_GroupID();
        dramaID = drama->get_ID();
    }
    Recheck();
}

void GuideManager::ViewHandler(System::String* key, bool opened)
{
    if (!Ignored(key, opened))
        Recheck();
}

Guide* GuideManager::GetGuide(int32_t id)
{
    Guide* guide = nullptr;
    return guideMap->TryGetValue(id, guide) ? guide : nullptr;
}

GuideStep* GuideManager::GetGuideStep(int32_t id)
{
    GuideStep* step = nullptr;
    return guideStepMap->TryGetValue(id, step) ? step : nullptr;
}

bool GuideManager::CheckStarted(int32_t guide, int32_t step)
{
    return guide == guideID && step == stepID;
}

Guide* GuideManager::CheckGuide()
{
    // Choosing has side effects: CheckLevel may end guides passed on the way, and a guide whose
    // rule holds is marked as started. The next call therefore returns it by its state without
    // asking the rule again. Table order is the priority, so a startable guide hides those behind
    // it.
    for (int32_t i = 0; i < guideOrder->get_Count(); ++i)
    {
        Guide* guide = guideOrder->get_Item(i);
        guide->CheckLevel();
        const GuideState state = guide->get_State();
        if (state == GuideState::END)
            continue;
        if (state == GuideState::STARTING || state == GuideState::UNDER_WAY)
            return guide;
        if (guide->get_Satisfy())
        {
            Guide::Numbers* defaults = guide->get_DefaultStepIDs();
            guide->set_State(defaults != nullptr && defaults->get_Count() > 0 ? GuideState::STARTING : GuideState::UNDER_WAY);
            return guide;
        }
    }
    return nullptr;
}

void GuideManager::ShowGuide()
{
    // Events arrive freely while a step waits out its delay or stands on screen; this guard keeps
    // them from starting it twice.
    if (doing || curGuide == nullptr)
        return;
    const int32_t id = curGuide->get_CurStepID();
    // Looked up without a test because ReadTables has ended the guides that name a step missing
    // from the table.
    curStep = guideStepMap->get_Item(id);
    LudraEngine::Debug::Log(Kelto::Str("guide: showing step " + std::to_string(id)));
    if (showID != 0)
    {
        Zuv::StopFiber(showID);
        doing = false;
        showID = 0;
    }
    doing = true;
    // The fiber's first steps run inside RunFiber: a step done at once has
    // shown the next one already, whose fiber is the one to keep.
    const uint32_t fiber = Zuv::RunFiber(DoShowGuide());
    if (Zuv::get_FiberManager()->IsFiberRunning(fiber))
        showID = fiber;
}

IEnumerator* GuideManager::DoShowGuide()
{
    return static_cast<IEnumerator*>(ShowSteps(curGuide, curStep));
}

Kelto::Enumerator GuideManager::ShowSteps(Guide* guideArg, GuideStep* stepArg)
{
    // The fiber keeps its own guide and step, so what it announces after the delay is what it
    // started with, even if curGuide or curStep has moved on.
    Kelto::Ref<Guide> guide = guideArg;
    Kelto::Ref<GuideStep> step = stepArg;
    const int32_t g = guide->get_ID();
    const int32_t s = step->ID;
    GuideEvents* events = GuideEvents::get_INS();
    // A step already done opens no view and does no operation, but its appearing and disappearing
    // are both raised, so listeners waiting for either are not left hanging.
    if (step->get_Completed())
    {
        events->onGuideAppearing->Trigger(this, GuideArgs::Create(g, s));
        guideID = g;
        stepID = s;
        // Cleared before DoNextStep, which may come back to ShowGuide: a showID still set there
        // would make it stop the very fiber it is running in.
        showID = 0;
        DoNextStep();
        co_return;
    }
    if (!step->get_Satisfy())
    {
        // The step is put off, not dropped: with doing cleared, the next Recheck starts a new
        // fiber that asks the rule again. Nothing has been announced yet.
        doing = false;
        showID = 0;
        co_return;
    }
    if (!System::String::IsNullOrEmpty(step->BuildingType))
        events->onBuildingShowed->Trigger(this, GuideArgs::Create(g, s));
    const bool shown = step->GetDisplayType() != GuideDisplayType::NONE;
    if (shown)
        GuideViews()->OpenView(Kelto::Str(ViewKeys::GUIDE_MASK_VIEW), nullptr);
    // DelayTime is in milliseconds: 200 waits 0.2 seconds. Without a delay there is no yield, and
    // the step runs to its end inside RunFiber.
    if (step->DelayTime > 0)
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(step->DelayTime / 1000.0f);
    // The event goes out before guideID and stepID change, so a listener calling CheckStarted
    // during it still gets the answer for the step before.
    events->onGuideAppearing->Trigger(this, GuideArgs::Create(g, s));
    guideID = g;
    stepID = s;
    if (step->NeedAnime)
        GuideViews()->OpenView(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW), nullptr);
    showID = 0;
    if (shown)
    {
        GuideViews()->OpenView(Kelto::Str(ViewKeys::GUIDE_VIEW), nullptr);
        if (step->GuideStepParam != nullptr)
            GuideViews()->OpenView(Kelto::Str(ViewKeys::INTRODUCE_BOX), nullptr);
        // The fiber ends here with doing still set. The step stays current until DoNextStep is
        // called from outside, which keeps events from showing it again meanwhile.
        co_return;
    }
    step->DoStep();
    GuideViews()->CloseView(Kelto::Str(ViewKeys::GUIDE_MASK_VIEW));
    DoNextStep();
}

void GuideManager::DoNextStep()
{
    Guide* guide = curGuide;
    GuideStep* step = curStep;
    if (guide == nullptr || step == nullptr)
        return;
    // Taken before DoNext and CheckGuide move curGuide on, so the event below names the step that
    // ended and not its successor.
    const int32_t g = guide->get_ID();
    const int32_t s = step->ID;
    // Saved before DoNext, so the stored progress points at the step just finished, not at the
    // next one.
    if (step->get_SaveStep())
        Save();
    if (step->SendData)
        sendStepID = s;
    guide->DoNext();
    if (guide->get_State() == GuideState::END)
    {
        // The end of a guide is saved whether or not its last step is marked for saving; otherwise
        // the guide would run again at the next login.
        Save();
        curGuide = CheckGuide();
    }
    // Raised while doing is still set, so a listener that causes a recheck cannot show the next
    // step before this one is fully closed.
    GuideEvents::get_INS()->onGuideDisappeared->Trigger(this, GuideArgs::Create(g, s));
    doing = false;
    ShowGuide();
}

System::String* GuideManager::Change2RemoteDB()
{
    std::string text;
    for (int32_t i = 0; i < guideOrder->get_Count(); ++i)
    {
        if (i > 0)
            text += ",";
        text += guideOrder->get_Item(i)->Change2RemoteDB()->ToUTF8();
    }
    return Kelto::Str(text);
}

void GuideManager::Save()
{
    // Writes the progress of all guides as one text, not just the current one's. With no store
    // nothing is written and the guide goes on.
    if (RemoteDBManager* store = Zuv::RemoteDBManager)
        store->ChangeRemoteDB(RemoteDBType::GUIDE, Change2RemoteDB());
}

IEnumerator* GuideManager::RequestSendData()
{
    return static_cast<IEnumerator*>(ReportSteps());
}

Kelto::Enumerator GuideManager::ReportSteps()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    for (;;)
    {
        // Measured in unscaled time, so a changed game speed does not stretch or shorten the
        // interval.
        const float start = LudraEngine::Time::get_unscaledTime();
        while (LudraEngine::Time::get_unscaledTime() - start < requestTime)
            co_yield nullptr;
        while (InOtherBattle())
            co_yield nullptr;
        if (sendStepID <= 0)
        {
            // Nothing to send: the yield is needed because with an interval of 0 the loop would
            // otherwise spin without ever giving the frame back.
            co_yield nullptr;
            continue;
        }
        Kelto::Ref<ServiceCatcher> catcher = Catcher::ForService();
        // The catcher's Response is read after the request is sent, so it must not dispose itself;
        // this fiber does that below.
        catcher->set_AutoDispose(false);
        Kelto::NotNull(Zuv::GetService<server::PlayerService>())->UpdateGuideStep(sendStepID, catcher->get_ResponseCallback());
        // An answer that came during the call itself leaves nothing to wait for. Otherwise the
        // fiber resumes with the catcher, and the next interval starts after that, so there is one
        // report under way at a time.
        if (catcher->Response == nullptr)
            co_yield static_cast<ServiceCatcher*>(catcher);
        catcher->Dispose();
        sendStepID = 0;
    }
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::GuideParam)
KELTO_DEFINE(vask::zuv::basal::GuideManager)
