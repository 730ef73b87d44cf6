/*
 * Keeps the player's campaign progress and answers questions about it by joining two sources: the
 * levels received, held by type, then chapter, then item id, and the configured level rows.
 * CampaignOwner holds the chapters and the current selection in CampaignParam, CampaignChapter
 * holds its levels and boxes, and CampaignLevelInfo looks up its row for what is configured. Data
 * shared by a whole chapter, such as box thresholds and awards, is read from the level with the
 * lowest section. The rows must be registered before CampaignOwner is made, since its Ctor fetches
 * them once.
 */
#include "vask/zuv/campaign/module/CampaignState.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/AwardDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace vask::zuv::campaign
{
using basal::domain::BattleMark;
using basal::domain::DomainHost;
using basal::domain::DomainUtil;
using basal::domain::ZuvItemType;

namespace
{
// Insertion keeps the short lists here in one pass when they come sorted.
template <class T, class Less>
void SortBy(System::Collections::Generic::List<T>* list, Less less)
{
    // The part before i is already in order, and each item moves left past the larger ones: 3, 1,
    // 2 becomes 1, 3, 2 and then 1, 2, 3. The comparison must be strict, so that equal items keep
    // their order.
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        T moving = list->get_Item(i);
        int32_t at = i;
        while (at > 0 && less(moving, list->get_Item(at - 1)))
        {
            list->set_Item(at, list->get_Item(at - 1));
            --at;
        }
        if (at != i)
            list->set_Item(at, moving);
    }
}

CampaignOwner::Rows* AllRows()
{
    // Without a registry or level rows the result is a new empty list, so the loops over it simply
    // do not run.
    auto* registry = DomainUtil::get_ItemModelOwner();
    if (registry == nullptr || !registry->HasModelList(ZuvItemType::LEVELS))
        return Kelto::New<CampaignOwner::Rows>();
    return registry->getModelList<ZuvCampaignLevelsModel>(ZuvItemType::LEVELS);
}

CampaignOwner* Owner()
{
    return DomainUtil::GD<CampaignOwner>();
}

// A chapter's boxes open at rising thresholds, the last one its total: a row
// that lists them out of order gets them sorted, box 0 the lowest.
void SortThresholds(CampaignOwner::Rows* rows)
{
    for (int32_t r = 0, n = rows->get_Count(); r < n; ++r)
    {
        ZuvCampaignLevelsModel* row = rows->get_Item(r);
        ZuvCampaignLevelsModel::Numbers* thresholds = row->get_BoxStarNumList();
        bool sorted = true;
        // Neighbours are compared and equal ones pass, so a missing list or a single threshold
        // counts as sorted. For 5, 15, 10 the pair 15 and 10 ends the loop, and the list becomes
        // 5, 10, 15.
        for (int32_t i = 1; sorted && thresholds != nullptr && i < thresholds->get_Count(); ++i)
            sorted = thresholds->get_Item(i - 1) <= thresholds->get_Item(i);
        if (sorted)
            continue;
        SortBy(thresholds, [](int32_t a, int32_t b) { return a < b; });
        LudraEngine::Debug::LogWarning(Kelto::Str("campaign: level " + std::to_string(row->get_ItemID()) +
                                                  " lists its box thresholds out of order; sorted"));
    }
}
}  // namespace

void CampaignLevelInfo::set_State(LevelsState value)
{
    // Written to both places because IsPass asks the field and the row, while
    // CampaignChapter::IsAllPass asks the rows alone.
    state = value;
    GetModel()->SetState(value);
}

ZuvCampaignLevelsModel* CampaignLevelInfo::GetModel()
{
    // Looked up by ItemID on each call, with nothing kept. The getters below use the result
    // without a check, so ItemID must name a registered level row.
    return DomainUtil::GetModel<ZuvCampaignLevelsModel>(ItemID);
}

bool CampaignLevelInfo::IsPass()
{
    // Both the received state and the row must agree; the row is not looked up unless the state is
    // PASS.
    return state == LevelsState::PASS && GetModel()->IsPass();
}

bool CampaignLevelInfo::IsMatchLimitLevel()
{
    // The limit itself is enough: a player of level 20 may enter a level whose limit is 20.
    return DomainHost::GetPlayerLevel() >= GetLimitLevel();
}

bool CampaignLevelInfo::IsBoss()
{
    return GetModel()->IsBoss();
}

int32_t CampaignLevelInfo::GetStarNum()
{
    // A mark outside the range from NO_PASS to A counts as no stars and is not passed on to
    // BattleMarks.
    if (Star < BattleMark::NO_PASS || Star > BattleMark::A)
        return 0;
    return basal::domain::BattleMarks::GetStarNum(Star);
}

int32_t CampaignLevelInfo::GetChapter()
{
    return GetModel()->get_Chapter();
}

int32_t CampaignLevelInfo::GetSection()
{
    return GetModel()->get_Section();
}

CampaignType CampaignLevelInfo::GetCampaignType()
{
    return GetModel()->GetCampaignType();
}

int32_t CampaignLevelInfo::GetLimitLevel()
{
    return GetModel()->get_LimitLevel();
}

int32_t CampaignLevelInfo::GetTotalTimes()
{
    return GetModel()->get_TotalTimes();
}

int32_t CampaignLevelInfo::GetMopUpLimitLevel()
{
    return GetModel()->get_MopUpLimitLevel();
}

int32_t CampaignLevelInfo::GetVipMopLevel()
{
    return GetModel()->get_VipMopLevel();
}

System::String* CampaignLevelInfo::GetLevelName()
{
    return GetModel()->get_Name();
}

System::String* CampaignLevelInfo::GetLevelDesc()
{
    return GetModel()->get_Desc();
}

LevelsType CampaignLevelInfo::GetLevelsType()
{
    // Two members: the row's conversion raises for any other name.
    return GetModel()->IsBoss() ? LevelsType::BOSS : LevelsType::NORMAL;
}

System::String* CampaignLevelInfo::GetChapterName()
{
    return GetModel()->get_ChapterName();
}

CampaignLevelInfo::Numbers* CampaignLevelInfo::GetBoxStarNumList()
{
    return GetModel()->get_BoxStarNumList();
}

CampaignLevelInfo::Texts* CampaignLevelInfo::GetNormalBoxAwardList()
{
    return GetModel()->get_NormalBoxAwardList();
}

CampaignLevelInfo::Numbers* CampaignLevelInfo::GetNormalBoxAwardNumList()
{
    return GetModel()->get_NormalBoxAwardNumList();
}

CampaignLevelInfo::Texts* CampaignLevelInfo::GetMiddleBoxAwardList()
{
    return GetModel()->get_MiddleBoxAwardList();
}

CampaignLevelInfo::Numbers* CampaignLevelInfo::GetMiddleBoxAwardNumList()
{
    return GetModel()->get_MiddleBoxAwardNumList();
}

CampaignLevelInfo::Texts* CampaignLevelInfo::GetHighBoxAwardList()
{
    return GetModel()->get_HighBoxAwardList();
}

CampaignLevelInfo::Numbers* CampaignLevelInfo::GetHighBoxAwardNumList()
{
    return GetModel()->get_HighBoxAwardNumList();
}

CampaignLevelInfo::Monsters* CampaignLevelInfo::GetMonsterList()
{
    return GetMonsterTeamModel()->GetLastMonsterList();
}

module::fighter::MonsterTeamModel* CampaignLevelInfo::GetMonsterTeamModel()
{
    // Two lookups in a row: the level's row by ItemID, then the team that the row names. The
    // monsters, the preview awards and the challenge cost come through here, so they need both
    // rows to exist.
    return DomainUtil::GetModel<module::fighter::MonsterTeamModel>(GetModel()->get_MonsterTeam());
}

CampaignLevelInfo::Awards* CampaignLevelInfo::GetPreviewAwardList()
{
    return GetMonsterTeamModel()->GetPreviewAwardList();
}

int32_t CampaignLevelInfo::GetChallangeCostNum()
{
    // The first cost is the one used: a list of 50, 100 gives 50, and a missing or empty list
    // gives 0.
    module::fighter::MonsterTeamModel::Numbers* costs = GetMonsterTeamModel()->get_BattleTryCostNumList();
    return costs == nullptr || costs->get_Count() == 0 ? 0 : costs->get_Item(0);
}

package::GoodsModel* CampaignLevelInfo::GetGoodsModel(System::String* alias)
{
    return DomainUtil::GetModel<package::GoodsModel>(alias);
}

void CampaignChapter::Ctor()
{
    // Made here so that the methods below can use them without a null check. The three box award
    // lists are built later, when first asked for.
    campaignLevelMap = Kelto::New<LevelMap>();
    campaignBoxInfoList = Kelto::New<Boxes>();
}

CampaignChapter::Awards* CampaignChapter::BoxAwards(int32_t box)
{
    // Box 0 is the normal one, 1 the middle one and any other number the high one. A chapter
    // without levels gives an empty list, not null.
    auto* awards = Kelto::New<Awards>();
    CampaignLevelInfo* first = FirstLevel();
    if (first == nullptr)
        return awards;
    // The lowest section's row speaks for the whole chapter, so box awards listed on its other
    // levels are not read.
    ZuvCampaignLevelsModel* row = first->GetModel();
    ZuvCampaignLevelsModel::Texts* aliases =
        box == 0 ? row->get_NormalBoxAwardList() : box == 1 ? row->get_MiddleBoxAwardList() : row->get_HighBoxAwardList();
    ZuvCampaignLevelsModel::Numbers* amounts = box == 0   ? row->get_NormalBoxAwardNumList()
                                               : box == 1 ? row->get_MiddleBoxAwardNumList()
                                                          : row->get_HighBoxAwardNumList();
    auto* registry = Kelto::NotNull(DomainUtil::get_ItemModelOwner());
    // Aliases and amounts are paired by position. With aliases a, b, c and amounts 10, 5 the
    // awards are 10 of a, 5 of b and 0 of c.
    for (int32_t i = 0, n = aliases == nullptr ? 0 : aliases->get_Count(); i < n; ++i)
    {
        System::String* alias = aliases->get_Item(i);
        // An alias without a row is left out. Since i still counts it, the amounts after it keep
        // their own aliases.
        if (alias == nullptr || !DomainUtil::HasModel(alias))
            continue;
        const int32_t amount = amounts != nullptr && i < amounts->get_Count() ? amounts->get_Item(i) : 0;
        awards->Add(Kelto::New<basal::domain::Award>(registry->GetModel(alias)->get_ItemID(), amount));
    }
    return awards;
}

CampaignChapter::Awards* CampaignChapter::GetNormalBoxAward()
{
    // Built on the first call and then reused. An empty list counts as built too, so the chapter's
    // levels must be in place before the first call; the same holds for the middle and high boxes.
    if (normalBoxAwardList == nullptr)
        normalBoxAwardList = BoxAwards(0);
    return normalBoxAwardList;
}

CampaignChapter::Awards* CampaignChapter::GetMiddleBoxAward()
{
    if (middleBoxAwardList == nullptr)
        middleBoxAwardList = BoxAwards(1);
    return middleBoxAwardList;
}

CampaignChapter::Awards* CampaignChapter::GetHighBoxAward()
{
    if (highBoxAwardList == nullptr)
        highBoxAwardList = BoxAwards(2);
    return highBoxAwardList;
}

void CampaignChapter::SetCampaignLevel(CampaignLevelInfo* level)
{
    // A level already held stays and the new one is ignored; replacing it is the work of
    // UpdateCampaignLevel.
    if (!campaignLevelMap->ContainsKey(level->ItemID))
        campaignLevelMap->Add(level->ItemID, level);
}

void CampaignChapter::UpdateCampaignLevel(CampaignLevelInfo* level)
{
    // Overwrites what is held under the same ItemID. Lists taken earlier from
    // GetCampaignLevelInfoList still point to the old level.
    campaignLevelMap->set_Item(level->ItemID, level);
}

CampaignLevelInfo* CampaignChapter::GetCampaignLevelByItemID(int32_t itemID)
{
    // Meant for an id known to be held: CampaignOwner::GetCampaignLevelInfo asks HasCampaignLevel
    // before it comes here.
    return campaignLevelMap->get_Item(itemID);
}

CampaignChapter::Levels* CampaignChapter::GetCampaignLevelInfoList()
{
    // The map gives no section order, so a new list is filled and sorted on each call. Changing
    // the list leaves the map alone, but its levels are the held objects themselves.
    auto* levels = Kelto::New<Levels>();
    for (auto entry : *campaignLevelMap)
        levels->Add(entry.Value);
    SortBy(levels, [](CampaignLevelInfo* a, CampaignLevelInfo* b) { return a->GetSection() < b->GetSection(); });
    return levels;
}

CampaignLevelInfo* CampaignChapter::FirstLevel()
{
    Levels* levels = GetCampaignLevelInfoList();
    // First means the lowest section held, not the first received. Null stands for a chapter
    // without levels, and the callers here handle it.
    return levels->get_Count() > 0 ? levels->get_Item(0) : nullptr;
}

CampaignChapter::Numbers* CampaignChapter::GetCurBoxStarNumList()
{
    CampaignLevelInfo* first = FirstLevel();
    return first == nullptr ? nullptr : first->GetModel()->get_BoxStarNumList();
}

int32_t CampaignChapter::GetTotalStarNum()
{
    Numbers* thresholds = GetCurBoxStarNumList();
    if (thresholds == nullptr || thresholds->get_Count() == 0)
        return 0;
    // The highest threshold is taken as the total, so 5, 10, 15 gives 15. This depends on
    // SortThresholds having put the list in rising order.
    return thresholds->get_Item(thresholds->get_Count() - 1);
}

int32_t CampaignChapter::GetCurStarNum()
{
    int32_t stars = 0;
    for (auto entry : *campaignLevelMap)
    {
        // Stars of levels that are not bosses are left out: bosses with 3 and 2 stars beside an
        // ordinary level with 3 give 5.
        if (entry.Value->IsBoss())
            stars += entry.Value->GetStarNum();
    }
    return stars;
}

bool CampaignChapter::HasBoxAwardGained()
{
    // Added up once, before the loop, because the sum goes over the held levels and looks up their
    // rows.
    const int32_t stars = GetCurStarNum();
    for (int32_t i = 0, n = campaignBoxInfoList->get_Count(); i < n; ++i)
    {
        CampaignChapterBoxInfo* box = campaignBoxInfoList->get_Item(i);
        // True means a box that is reached but not yet marked as Gained. Reaching the threshold
        // exactly is enough: 10 stars open a box at 10.
        if (!box->Gained && box->StarNum <= stars)
            return true;
    }
    return false;
}

int32_t CampaignChapter::GetCurrChapterLimitLevel()
{
    CampaignLevelInfo* first = FirstLevel();
    return first == nullptr ? 0 : first->GetLimitLevel();
}

namespace
{
// The first level's list, or a new empty one without levels or without the list.
template <class List>
List* FirstLevelsList(CampaignLevelInfo* first, List* (CampaignLevelInfo::*get)())
{
    // The new list is not stored anywhere, so what a caller adds to it does not reach the chapter.
    List* list = first != nullptr ? (first->*get)() : nullptr;
    return list != nullptr ? list : Kelto::New<List>();
}
}  // namespace

CampaignChapter::Texts* CampaignChapter::GetNormalBoxAwardList()
{
    return FirstLevelsList(FirstLevel(), &CampaignLevelInfo::GetNormalBoxAwardList);
}

CampaignChapter::Numbers* CampaignChapter::GetNormalBoxAwardNumList()
{
    return FirstLevelsList(FirstLevel(), &CampaignLevelInfo::GetNormalBoxAwardNumList);
}

CampaignChapter::Texts* CampaignChapter::GetMiddleBoxAwardList()
{
    return FirstLevelsList(FirstLevel(), &CampaignLevelInfo::GetMiddleBoxAwardList);
}

CampaignChapter::Numbers* CampaignChapter::GetMiddleBoxAwardNumList()
{
    return FirstLevelsList(FirstLevel(), &CampaignLevelInfo::GetMiddleBoxAwardNumList);
}

CampaignChapter::Texts* CampaignChapter::GetHighBoxAwardList()
{
    return FirstLevelsList(FirstLevel(), &CampaignLevelInfo::GetHighBoxAwardList);
}

CampaignChapter::Numbers* CampaignChapter::GetHighBoxAwardNumList()
{
    return FirstLevelsList(FirstLevel(), &CampaignLevelInfo::GetHighBoxAwardNumList);
}

basal::domain::ItemModel* CampaignChapter::GetModel(System::String* alias)
{
    return Kelto::NotNull(DomainUtil::get_ItemModelOwner())->GetModel(alias);
}

CampaignChapter::Rows* CampaignChapter::GetModelList()
{
    CampaignOwner* owner = Owner();
    // The type is the one currently selected in CampaignParam, not read from this chapter's
    // levels, so the result follows the normal/elite switch. Without an owner it is NORMAL.
    const CampaignType type = owner != nullptr ? owner->CampaignParam->CurrCampaignType : CampaignType::NORMAL;
    auto* mine = Kelto::New<Rows>();
    CampaignOwner::Rows* rows = AllRows();
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
    {
        ZuvCampaignLevelsModel* row = rows->get_Item(i);
        if (row->get_Chapter() == ChapterNum && row->GetCampaignType() == type)
            mine->Add(row);
    }
    return mine;
}

bool CampaignChapter::IsAllPass()
{
    // Goes over the configured rows and not campaignLevelMap, so a level that has not been
    // received is asked as well. One row not passed is enough for false, and no rows at all give
    // true.
    Rows* rows = GetModelList();
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        if (!rows->get_Item(i)->IsPass())
            return false;
    return true;
}

bool CampaignChapter::IsNormal()
{
    CampaignLevelInfo* first = FirstLevel();
    // A chapter without levels has no type, so both this and IsElite are false for it; one is not
    // the opposite of the other.
    return first != nullptr && first->GetCampaignType() == CampaignType::NORMAL;
}

bool CampaignChapter::IsElite()
{
    CampaignLevelInfo* first = FirstLevel();
    return first != nullptr && first->GetCampaignType() == CampaignType::ELITE;
}

void CampaignParam::Ctor(int32_t itemID, int32_t chapter, CampaignType type)
{
    // The field is set directly, not through set_CurrItemID: that setter looks up the owner, and
    // CampaignOwner::Ctor is still running when it makes its CampaignParam.
    currItemID = itemID;
    CurrChapter = chapter;
    CurrCampaignType = type;
}

void CampaignParam::Ctor(ZuvCampaignLevelsModel* model)
{
    Kelto::NotNull(model);
    currItemID = model->get_ItemID();
    CurrCampaignType = model->GetCampaignType();
    CurrChapter = model->get_Chapter();
}

CampaignOwner* CampaignParam::get_Owner()
{
    return Owner();
}

void CampaignParam::set_CurrItemID(int32_t value)
{
    // The level is looked up with CurrCampaignType and CurrChapter as they stand, so both must be
    // set before the item id. Afterwards the selection may differ from the value given, in the
    // chapter too, so callers should read both back.
    currItemID = value;
    CampaignOwner* owner = Owner();
    CampaignLevelInfo* level = owner->GetCampaignLevelInfo(CurrCampaignType, CurrChapter, currItemID);
    // A level that is not held, or whose limit the player meets, stays selected as given.
    if (level == nullptr || level->IsMatchLimitLevel())
        return;
    // The player's level is too low, so the selection falls back to the last level of the chapter
    // before. If a level in chapter 4 needs 30 and the player has 25, CurrChapter becomes 3 and
    // the item is the highest section held there. This is one step back; the limit of that level
    // is not tested.
    CampaignChapter* before = owner->GetCampaignChapter(CurrCampaignType, CurrChapter - 1);
    if (before == nullptr || before->GetCampaignLevelInfoList()->get_Count() == 0)
    {
        // Nothing earlier to show: the chapter's own first level.
        CampaignChapter::Levels* own = owner->GetCampaignChapter(CurrCampaignType, CurrChapter)->GetCampaignLevelInfoList();
        // Entry 0 exists, because the level found above belongs to this same chapter.
        currItemID = own->get_Item(0)->ItemID;
        return;
    }
    CampaignChapter::Levels* levels = before->GetCampaignLevelInfoList();
    CurrChapter = CurrChapter - 1;
    currItemID = levels->get_Item(levels->get_Count() - 1)->ItemID;
}

void CampaignOwner::Ctor()
{
    // The rows are fetched before their thresholds are sorted, and both come before the first
    // question about chapters. The selection starts in chapter 1 of the normal campaign.
    campaginTypeMap = Kelto::New<TypeMap>();
    modelList = AllRows();
    SortThresholds(modelList);
    CampaignParam = Kelto::New<campaign::CampaignParam>(0, 1, CampaignType::NORMAL);
}

void CampaignOwner::SetCampaginChapter(CampaignType type, CampaignChapter* chapter)
{
    // The type's map is made with its first chapter. A chapter number already held keeps its old
    // chapter; UpdateCampaignChapter is the one that replaces it.
    ChapterMap* chapters = nullptr;
    if (!campaginTypeMap->TryGetValue(type, chapters))
    {
        chapters = Kelto::New<ChapterMap>();
        campaginTypeMap->Add(type, chapters);
    }
    if (!chapters->ContainsKey(chapter->ChapterNum))
        chapters->Add(chapter->ChapterNum, chapter);
}

void CampaignOwner::UpdateCampaignChapter(CampaignType type, CampaignChapter* chapter)
{
    ChapterMap* chapters = nullptr;
    if (!campaginTypeMap->TryGetValue(type, chapters))
    {
        // Nothing is held for this type yet, so there is nothing to replace, and
        // SetCampaginChapter also makes the map.
        SetCampaginChapter(type, chapter);
        return;
    }
    chapters->set_Item(chapter->ChapterNum, chapter);
}

void CampaignOwner::UpdateCampaignLevelInfo(CampaignLevelInfo* level)
{
    // The level's own row decides where it goes. If that chapter is not held the level is dropped;
    // no chapter is made for it here.
    CampaignChapter* chapter = GetCampaignChapter(level->GetCampaignType(), level->GetChapter());
    if (chapter != nullptr)
        chapter->UpdateCampaignLevel(level);
}

bool CampaignOwner::HasCampaignChapterList(CampaignType type)
{
    return campaginTypeMap->ContainsKey(type);
}

bool CampaignOwner::HasChapter(CampaignType type, int32_t chapter)
{
    return GetCampaignChapter(type, chapter) != nullptr;
}

bool CampaignOwner::HasCampaignLevel(CampaignType type, int32_t chapter, int32_t itemID)
{
    CampaignChapter* held = GetCampaignChapter(type, chapter);
    return held != nullptr && held->HasLevel(itemID);
}

CampaignChapter* CampaignOwner::GetCampaignChapter(CampaignType type, int32_t chapter)
{
    // Null covers both misses, a type without chapters and a chapter not held, so callers test one
    // result.
    ChapterMap* chapters = nullptr;
    CampaignChapter* held = nullptr;
    if (campaginTypeMap->TryGetValue(type, chapters))
        chapters->TryGetValue(chapter, held);
    return held;
}

CampaignChapter* CampaignOwner::GetCurrCampaignChapter()
{
    return GetCampaignChapter(CampaignParam->CurrCampaignType, CampaignParam->CurrChapter);
}

CampaignOwner::Chapters* CampaignOwner::GetCampaignChapterList(CampaignType type)
{
    // A new list in rising chapter order, empty for a type without chapters. Callers rely on the
    // order when they take the last entry as the furthest chapter.
    auto* list = Kelto::New<Chapters>();
    ChapterMap* chapters = nullptr;
    if (campaginTypeMap->TryGetValue(type, chapters))
    {
        for (auto entry : *chapters)
            list->Add(entry.Value);
    }
    SortBy(list, [](CampaignChapter* a, CampaignChapter* b) { return a->ChapterNum < b->ChapterNum; });
    return list;
}

CampaignLevelInfo* CampaignOwner::GetCampaignLevelInfo(CampaignType type, int32_t chapter, int32_t itemID)
{
    // Checked first so that a type, chapter or id that is not held gives null and the reads below
    // find what they ask for.
    if (!HasCampaignLevel(type, chapter, itemID))
        return nullptr;
    return GetCampaignChapter(type, chapter)->GetCampaignLevelByItemID(itemID);
}

CampaignLevelInfo* CampaignOwner::GetCampaignLevelInfo(ZuvCampaignLevelsModel* model)
{
    Kelto::NotNull(model);
    return GetCampaignLevelInfo(model->GetCampaignType(), model->get_Chapter(), model->get_ItemID());
}

CampaignLevelInfo* CampaignOwner::GetCurrCampaignLevelInfo()
{
    return GetCampaignLevelInfo(CampaignParam->CurrCampaignType, CampaignParam->CurrChapter,
                                CampaignParam->get_CurrItemID());
}

bool CampaignOwner::IsOpenCampaignLevel(ZuvCampaignLevelsModel* row)
{
    // Three conditions must hold: the level is held, it is not locked, and the player has reached
    // the row's limit level. A level that is not held counts as closed.
    CampaignLevelInfo* level = GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), row->get_ItemID());
    return level != nullptr && !level->IsLock() && DomainHost::GetPlayerLevel() >= row->get_LimitLevel();
}

bool CampaignOwner::IsNormal()
{
    return CampaignParam->CurrCampaignType == CampaignType::NORMAL;
}

bool CampaignOwner::IsElite()
{
    return CampaignParam->CurrCampaignType == CampaignType::ELITE;
}

int32_t CampaignOwner::GetPrevChapter()
{
    // Plain arithmetic without a bound: in chapter 1 this gives 0, so HasPrevChapter should be
    // asked first. GetNextChapter likewise goes past the last chapter.
    return CampaignParam->CurrChapter - 1;
}

int32_t CampaignOwner::GetNextChapter()
{
    return CampaignParam->CurrChapter + 1;
}

int32_t CampaignOwner::GetMapID(int32_t chapter)
{
    // The map comes from the configured row with the lowest section, so it is known for chapters
    // not yet received. Without rows the result is 0.
    Rows* rows = GetCampaignLevelsModelList(chapter, CampaignParam->CurrCampaignType);
    return rows->get_Count() > 0 ? rows->get_Item(0)->get_MapID() : 0;
}

int32_t CampaignOwner::GetFinalBoxAwardChapter()
{
    // Searched from the end, so the furthest chapter with a box to take wins. The result is the
    // position plus one, so the third entry gives 3; with no such box it is 1.
    Chapters* chapters = GetCampaignChapterList(CampaignParam->CurrCampaignType);
    for (int32_t i = chapters->get_Count() - 1; i >= 0; --i)
        if (chapters->get_Item(i)->HasBoxAwardGained())
            return i + 1;
    return 1;
}

int32_t CampaignOwner::GetFirstChapter()
{
    // The first row of the current type decides, in the order of modelList, so the rows of a type
    // must be listed with their lowest chapter first.
    for (int32_t i = 0, n = modelList->get_Count(); i < n; ++i)
    {
        if (modelList->get_Item(i)->GetCampaignType() == CampaignParam->CurrCampaignType)
            return modelList->get_Item(i)->get_Chapter();
    }
    return 1;
}

int32_t CampaignOwner::GetFinalChapter()
{
    // The same search from the end, so the highest chapter must be listed last. Without rows this
    // gives 0 and GetFirstChapter gives 1, so in chapter 1 neither HasPrevChapter nor
    // HasNextChapter is true.
    for (int32_t i = modelList->get_Count() - 1; i >= 0; --i)
    {
        if (modelList->get_Item(i)->GetCampaignType() == CampaignParam->CurrCampaignType)
            return modelList->get_Item(i)->get_Chapter();
    }
    return 0;
}

bool CampaignOwner::HasPrevChapter()
{
    return GetFirstChapter() < CampaignParam->CurrChapter;
}

bool CampaignOwner::HasNextChapter()
{
    // Measured against the configured rows, not the held chapters, so this can be true before the
    // next chapter has been received.
    return CampaignParam->CurrChapter < GetFinalChapter();
}

int32_t CampaignOwner::GetCurrChapterByType(CampaignType type)
{
    Chapters* chapters = GetCampaignChapterList(type);
    // The furthest chapter held, or 1 before there are any.
    if (chapters->get_Count() == 0)
        return 1;
    return chapters->get_Item(chapters->get_Count() - 1)->ChapterNum;
}

int32_t CampaignOwner::GetCurPassTotalStarNum(CampaignType type)
{
    Chapters* chapters = GetCampaignChapterList(type);
    int32_t stars = 0;
    // Adds the chapters' own counts, so here too the stars come from boss levels.
    for (int32_t i = 0, n = chapters->get_Count(); i < n; ++i)
        stars += chapters->get_Item(i)->GetCurStarNum();
    return stars;
}

bool CampaignOwner::HasCurrCampaignBoxAwardGained()
{
    CampaignChapter* chapter = GetCurrCampaignChapter();
    return chapter != nullptr && chapter->HasBoxAwardGained();
}

bool CampaignOwner::HasBoxAwardGained()
{
    // Looks through the held chapters of the current type, where HasCurrCampaignBoxAwardGained
    // asks the selected chapter alone.
    Chapters* chapters = GetCampaignChapterList(CampaignParam->CurrCampaignType);
    for (int32_t i = 0, n = chapters->get_Count(); i < n; ++i)
        if (chapters->get_Item(i)->HasBoxAwardGained())
            return true;
    return false;
}

bool CampaignOwner::IsAllPassByCurrChapter()
{
    CampaignChapter* chapter = GetCurrCampaignChapter();
    return chapter != nullptr && chapter->IsAllPass();
}

int32_t CampaignOwner::GetChapterLimitLevel(int32_t chapter)
{
    // 0 means either that the chapter is not held or that it has no levels.
    CampaignChapter* held = GetCampaignChapter(CampaignParam->CurrCampaignType, chapter);
    return held == nullptr ? 0 : held->GetCurrChapterLimitLevel();
}

int32_t CampaignOwner::GetNextChapterLimitLevel()
{
    if (!HasNextChapter())
        return 0;
    const int32_t next = CampaignParam->CurrChapter + 1;
    // A next chapter that is not held has no level to read the limit from, so the current
    // chapter's limit is used. With limits of 20 now and 25 next, the result is 25 once the next
    // one is held and 20 until then.
    return GetChapterLimitLevel(HasChapter(CampaignParam->CurrCampaignType, next) ? next : CampaignParam->CurrChapter);
}

bool CampaignOwner::IsMatchNextChapterOpenLevel()
{
    // HasNextChapter must be asked here as well: in the last chapter the limit is 0, which the
    // player's level would meet.
    return HasNextChapter() && DomainHost::GetPlayerLevel() >= GetNextChapterLimitLevel();
}

CampaignOwner::Rows* CampaignOwner::GetCampaignLevelsModelList(int32_t chapter, CampaignType type)
{
    // The matches go into a new list, so sorting them by section leaves modelList in the order
    // that GetFirstChapter and GetFinalChapter depend on.
    auto* rows = Kelto::New<Rows>();
    for (int32_t i = 0, n = modelList->get_Count(); i < n; ++i)
    {
        ZuvCampaignLevelsModel* row = modelList->get_Item(i);
        if (row->get_Chapter() == chapter && row->GetCampaignType() == type)
            rows->Add(row);
    }
    SortBy(rows, [](ZuvCampaignLevelsModel* a, ZuvCampaignLevelsModel* b) { return a->get_Section() < b->get_Section(); });
    return rows;
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignLevelInfo)
KELTO_DEFINE(vask::zuv::campaign::CampaignChapterBoxInfo)
KELTO_DEFINE(vask::zuv::campaign::CampaignChapter)
KELTO_DEFINE(vask::zuv::campaign::CampaignParam)
KELTO_DEFINE(vask::zuv::campaign::CampaignOwner)
KELTO_DEFINE(vask::zuv::campaign::CampaignZuvAward)
KELTO_DEFINE(vask::zuv::campaign::CampaignMopUpAward)
KELTO_DEFINE(vask::zuv::campaign::CampaignMopUpAwardInfo)

::vask::zuv::campaign::CampaignOwner* vask::zuv::basal::domain::DomainUtil::get_CampaignOwner()
{
    // These getters of DomainUtil are defined beside the campaign types and use the same GD lookup
    // as the code above.
    return GD<::vask::zuv::campaign::CampaignOwner>();
}
::vask::zuv::campaign::CampaignZuvAward* vask::zuv::basal::domain::DomainUtil::get_CampaignZuvAward()
{
    return GD<::vask::zuv::campaign::CampaignZuvAward>();
}
::vask::zuv::campaign::CampaignMopUpAwardInfo* vask::zuv::basal::domain::DomainUtil::get_CampaignMopUpAwardInfo()
{
    return GD<::vask::zuv::campaign::CampaignMopUpAwardInfo>();
}
