/*
 * Converts decoded campaign messages into the state held by the registered CampaignOwner and
 * CampaignZuvAward. Data is built bottom up: levels from their messages, then a chapter from its
 * levels and boxes, which the owner stores under a campaign type. InitCampaign loads whole
 * campaigns and then places the map, triggering no campaign event itself, while the Handle
 * functions apply one alteration and announce it through CampaignEvents. InstallAlterSteps
 * connects those handlers to DTOHandler. The level table has to be loaded first, because levels
 * whose id has no row are dropped.
 */
#include "vask/zuv/campaign/module/CampaignSync.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/CampaignBoxDTO.h"
#include "vask/dto/CampaignChapterDTO.h"
#include "vask/dto/CampaignDTO.h"
#include "vask/dto/CampaignLevelsDTO.h"
#include "vask/dto/CampaignListDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"

namespace vask::zuv::campaign
{
using basal::domain::DomainUtil;

namespace
{

// Ids of other item kinds share the registry, so an id that exists is not enough: the cast also
// rejects a model that is not a level row, such as a resource. HasModel comes first so that
// GetModel is asked only for ids that are present.
bool HasRow(int32_t levelID)
{
    return DomainUtil::HasModel(levelID) &&
           dynamic_cast<ZuvCampaignLevelsModel*>(DomainUtil::GetModel<basal::domain::ItemModel>(levelID)) != nullptr;
}

void Warn(const std::string& what)
{
    LudraEngine::Debug::LogWarning(Kelto::Str("campaign: " + what));
}

// Callers need a registered CampaignOwner. The alteration steps test for one before they call a
// handler; InitCampaign and PlaceOnHighestChapter leave that to their caller.
CampaignOwner* HeldOwner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

// Box order is the only link between a message box and its award tier: 0 normal, 1 middle, 2 high.
// A chapter with more than three thresholds reaches the default, where a further box gets a new
// empty list instead of null.
CampaignSync::Awards* BoxAwards(CampaignChapter* chapter, int32_t index)
{
    switch (index)
    {
    case 0:
        return chapter->GetNormalBoxAward();
    case 1:
        return chapter->GetMiddleBoxAward();
    case 2:
        return chapter->GetHighBoxAward();
    default:
        return Kelto::New<CampaignSync::Awards>();
    }
}

// Last means last in list order, not the highest id. An empty chapter gives 0, which the callers
// read as "leave the map where it is".
int32_t LastLevelOf(CampaignChapter* chapter)
{
    CampaignChapter::Levels* levels = chapter->GetCampaignLevelInfoList();
    return levels->get_Count() > 0 ? levels->get_Item(levels->get_Count() - 1)->ItemID : 0;
}

// The map moves onto the last level of the type's highest chapter.
void OntoLastChapter(CampaignOwner* owner)
{
    // The chapter count doubles as the highest chapter number, which holds while chapters are
    // numbered from 1 without gaps. Unlike PlaceOnHighestChapter, this does not look at the
    // player's level, and it changes only the item of the existing CampaignParam.
    CampaignType type = owner->CampaignParam->CurrCampaignType;
    CampaignChapter* last = owner->GetCampaignChapter(type, owner->GetCampaignChapterList(type)->get_Count());
    if (const int32_t level = last != nullptr ? LastLevelOf(last) : 0)
        owner->CampaignParam->set_CurrItemID(level);
}

void Changed(CampaignOwner* owner)
{
    CampaignEvents::get_INS()->onChangedCampaignDomain->Trigger(owner, nullptr);
}

// A null message or one of another class gives null, and the steps then do nothing.
dto::WithAlterDTO* Block(System::Object* message)
{
    return dynamic_cast<dto::WithAlterDTO*>(message);
}
}  // namespace

CampaignLevelInfo* CampaignSync::SetCampaignLevelsInfo(dto::CampaignLevelsDTO* message)
{
    Kelto::NotNull(message);
    if (!HasRow(message->get_levelsID()))
    {
        Warn("level " + std::to_string(message->get_levelsID()) + " has no row; left out");
        return nullptr;
    }
    auto* level = Kelto::New<CampaignLevelInfo>();
    // The id names the table row, and the tests read the state back through the level's model, so
    // keep this ahead of set_State.
    level->ItemID = message->get_levelsID();
    level->RemainTimers = message->get_remainTimes();
    level->Star = static_cast<basal::domain::BattleMark>(message->get_star());
    level->set_State(static_cast<LevelsState>(message->get_state()));
    // Without a cost in the message, BuyTimeCost keeps the value a new level starts with.
    if (message->get_buyTimesCost() != nullptr)
        level->BuyTimeCost = basal::domain::ActionResult::Create(message->get_buyTimesCost());
    level->BuyTimes = message->get_buyTimes();
    level->BuyLimitTimes = message->get_buyLimitTimes();
    return level;
}

CampaignChapterBoxInfo* CampaignSync::SetCampaignChapterBoxInfo(dto::CampaignBoxDTO* box, Awards* awards, int32_t stars,
                                                                int32_t index)
{
    auto* info = Kelto::New<CampaignChapterBoxInfo>();
    info->Index = index;
    info->Gained = Kelto::NotNull(box)->get_gained();
    info->BoxActionID = box->get_boxActionID();
    info->StarNum = stars;
    info->AwardList = awards;
    return info;
}

CampaignChapter* CampaignSync::SetCampaignChapter(dto::CampaignChapterDTO* message)
{
    auto* chapter = Kelto::New<CampaignChapter>();
    chapter->ChapterNum = Kelto::NotNull(message)->get_chapterNum();
    if (auto* levels = message->get_levelsList())
    {
        // Levels go in before the boxes because the box thresholds come from the chapter's own
        // level rows. A level that came back null is skipped, so the chapter may hold fewer levels
        // than the message.
        for (int32_t i = 0, n = levels->get_Count(); i < n; ++i)
            if (CampaignLevelInfo* level = SetCampaignLevelsInfo(Kelto::NotNull(levels->get_Item(i))))
                chapter->SetCampaignLevel(level);
    }
    auto* boxes = message->get_boxList();
    if (boxes == nullptr)
        return chapter;
    chapter->ResetBoxInfoList();
    CampaignChapter::Numbers* thresholds = chapter->GetCurBoxStarNumList();
    // A box past the thresholds has no stars to reach: it is left out.
    const int32_t known = thresholds == nullptr ? 0 : thresholds->get_Count();
    // Both lists bound the loop. With four boxes and thresholds 5, 10 and 15, boxes 0 to 2 are
    // built with those star numbers and the fourth is dropped; with fewer boxes than thresholds,
    // the spare thresholds are unused.
    for (int32_t i = 0, n = boxes->get_Count(); i < n && i < known; ++i)
        chapter->SetCampaignBoxInfoList(SetCampaignChapterBoxInfo(boxes->get_Item(i), BoxAwards(chapter, i),
                                                                  thresholds->get_Item(i), i));
    return chapter;
}

void CampaignSync::InitCampaign(dto::CampaignListDTO* list)
{
    if (list == nullptr || list->get_campaignList() == nullptr)
        return;
    CampaignOwner* owner = HeldOwner();
    auto* types = list->get_campaignList();
    for (int32_t t = 0, nt = types->get_Count(); t < nt; ++t)
    {
        dto::CampaignDTO* campaign = Kelto::NotNull(types->get_Item(t));
        // The cast accepts any number, so the value is compared with the two known types before it
        // is used as a key for the owner.
        const auto type = static_cast<CampaignType>(campaign->get_campaignType());
        if (type != CampaignType::NORMAL && type != CampaignType::ELITE)
        {
            Warn("campaign type " + std::to_string(campaign->get_campaignType()) + " is unknown; left out");
            continue;
        }
        auto* chapters = campaign->get_campaignList();
        for (int32_t c = 0, nc = chapters == nullptr ? 0 : chapters->get_Count(); c < nc; ++c)
            owner->SetCampaginChapter(type, SetCampaignChapter(chapters->get_Item(c)));
    }

    // Runs once after all types are stored, since the chapter count it relies on is final only
    // then.
    PlaceOnHighestChapter();
}

int32_t CampaignSync::PlaceOnHighestChapter()
{
    CampaignOwner* owner = HeldOwner();
    CampaignType type = owner->CampaignParam->CurrCampaignType;
    int32_t number = owner->GetCampaignChapterList(type)->get_Count();
    CampaignChapter* chapter = owner->GetCampaignChapter(type, number);
    if (chapter == nullptr)
        return 0;
    CampaignChapter::Levels* levels = chapter->GetCampaignLevelInfoList();
    // Steps back at most one chapter, and does not check the level limit of that earlier one. For
    // a level 30 player whose chapter 2 opens at level 40, number goes from 2 to 1 and the map
    // lands on chapter 1's last level. With only chapter 1 stored, number becomes 0 and a null
    // lookup leaves the place alone.
    if (levels->get_Count() > 0 && !levels->get_Item(0)->IsMatchLimitLevel())
    {
        chapter = owner->GetCampaignChapter(type, --number);
        if (chapter == nullptr)
            return 0;
    }
    const int32_t last = LastLevelOf(chapter);
    // A new CampaignParam sets item, chapter and type together, so the three agree after a step
    // back.
    if (last != 0)
        owner->CampaignParam = Kelto::New<CampaignParam>(last, number, type);
    return last;
}

void CampaignSync::HandleCampaignLevelsAlter(LevelMessages* levels)
{
    if (levels == nullptr)
        return;
    CampaignOwner* owner = HeldOwner();
    for (int32_t i = 0, n = levels->get_Count(); i < n; ++i)
    {
        CampaignLevelInfo* level = SetCampaignLevelsInfo(Kelto::NotNull(levels->get_Item(i)));
        if (level == nullptr)
            continue;
        // This test only decides the warning; the update is called either way, and the tests
        // expect it to create no chapter.
        if (!owner->HasChapter(level->GetCampaignType(), level->GetChapter()))
            Warn("level " + std::to_string(level->ItemID) + " is of a chapter not opened; ignored");
        owner->UpdateCampaignLevelInfo(level);
    }
    // Place and event follow the whole list, so listeners hear of one change however many levels
    // came. Both also happen when no level in the list was usable.
    OntoLastChapter(owner);
    Changed(owner);
}

void CampaignSync::HandleCampaignChapterAlter(dto::CampaignChapterDTO* message)
{
    if (message == nullptr)
        return;
    CampaignOwner* owner = HeldOwner();
    CampaignType type = owner->CampaignParam->CurrCampaignType;
    auto* levels = message->get_levelsList();
    // The message carries no campaign type, so the first level's row supplies it. HasRow guards
    // the lookup; if that level has no row, the map's type is used even when later levels have
    // one.
    if (levels != nullptr && levels->get_Count() > 0 && HasRow(Kelto::NotNull(levels->get_Item(0))->get_levelsID()))
        type = DomainUtil::GetModel<ZuvCampaignLevelsModel>(levels->get_Item(0)->get_levelsID())->GetCampaignType();
    // Listeners run before the chapter is stored, so the owner still shows them its previous
    // state.
    CampaignEvents::get_INS()->onOpenNewChapter->Trigger(owner, OpenNewChapterArgs::Create(message->get_chapterNum()));
    owner->UpdateCampaignChapter(type, SetCampaignChapter(message));
    // Looked up after the store, so that if the current chapter was the one replaced, its new
    // level list decides the place.
    CampaignChapter* current = owner->GetCurrCampaignChapter();
    if (const int32_t level = current != nullptr ? LastLevelOf(current) : 0)
        owner->CampaignParam->set_CurrItemID(level);
    Changed(owner);
}

void CampaignSync::HandleCampaignZuvAward(dto::AwardListDTO* awards)
{
    if (awards == nullptr)
        return;
    auto* record = Kelto::NotNull(DomainUtil::GD<CampaignZuvAward>());
    // Clearing comes before the list check: a message without a list empties the record silently,
    // while an empty list empties it and still opens the panel. A null message, returned on above,
    // leaves the record untouched.
    record->GetAwardList()->Clear();
    auto* entries = awards->get_awardList();
    if (entries == nullptr)
        return;
    for (int32_t i = 0, n = entries->get_Count(); i < n; ++i)
        record->SetAward(Kelto::New<basal::domain::Award>(Kelto::NotNull(entries->get_Item(i))));
    CampaignEvents::get_INS()->onOpenCampaignZuvAwardPanel->Trigger(record, nullptr);
}

void CampaignSync::InstallAlterSteps()
{
    using main::DTOHandler;
    DTOHandler::SetStep(kLevelsStep, DTOHandler::Step::FromLambda([](System::Object* message) {
        // The owner is tested here because the handler requires one, so an alteration arriving
        // before it is registered is skipped. A block without changed levels passes null, on which
        // the handler returns.
        if (dto::WithAlterDTO* block = Block(message); block != nullptr && DomainUtil::GD<CampaignOwner>() != nullptr)
            HandleCampaignLevelsAlter(block->get__campaignLevelsAlterList());
    }));
    DTOHandler::SetStep(kChapterStep, DTOHandler::Step::FromLambda([](System::Object* message) {
        if (dto::WithAlterDTO* block = Block(message); block != nullptr && DomainUtil::GD<CampaignOwner>() != nullptr)
            HandleCampaignChapterAlter(block->get__campaignChapterAlter());
    }));
    DTOHandler::SetStep(kAwardStep, DTOHandler::Step::FromLambda([](System::Object* message) {
        if (dto::WithAlterDTO* block = Block(message); block != nullptr && DomainUtil::GD<CampaignZuvAward>() != nullptr)
            HandleCampaignZuvAward(block->get__campaignZuvAward());
    }));
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignSync)
