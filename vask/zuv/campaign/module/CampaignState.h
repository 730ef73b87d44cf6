// The player's side of the story campaign, as the server reports it: per
// campaign type the chapters it told about, each with its levels' states and
// its three star boxes, and the place the campaign map shows. Nothing here
// decides a state or a star; the data synchronisation and the campaign's
// replies store them, and none of these operations fires an event.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/CampaignEnums.h"

namespace vask::zuv::basal::domain
{
class ActionResult;
class Award;
class AwardList;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::module::fighter
{
class MonsterTeamModel;
}
namespace vask::zuv::package
{
class GoodsModel;
}
namespace vask::zuv::fighter
{
class MonsterModel;
}

namespace vask::zuv::campaign
{
class CampaignLevelsModel;
class ZuvCampaignLevelsModel;
class CampaignOwner;

// One level as the player stands on it. Its row is looked up by ItemID, so
// ItemID is set first, and only to a configured row's id.
class CampaignLevelInfo : public System::Object, public basal::domain::Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::Item>()))
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    using Monsters = System::Collections::Generic::List<zuv::fighter::MonsterModel*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Texts = System::Collections::Generic::List<System::String*>;

    void Ctor() { state = LevelsState::LOCK; }

    int32_t get_ItemID() override { return ItemID; }
    int64_t get_ID() override { return ItemID; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::LEVELS; }

    KELTO_METHOD_DECL(LevelsState, get_State, ()) { return state; }
    // Also copied into the row, which then answers IsPass as the player does.
    KELTO_METHOD_DECL(void, set_State, (LevelsState value));
    KELTO_METHOD_DECL(ZuvCampaignLevelsModel*, GetModel, ());
    KELTO_METHOD_DECL(bool, IsLock, ()) { return state == LevelsState::LOCK; }
    KELTO_METHOD_DECL(bool, IsNormal, ()) { return state == LevelsState::NORMAL; }
    // PASS only: an awarded level does not count.
    KELTO_METHOD_DECL(bool, IsPass, ());
    KELTO_METHOD_DECL(bool, IsMatchLimitLevel, ());
    KELTO_METHOD_DECL(bool, IsBoss, ());
    // A mark outside NO_PASS..A (a server's fault) counts no star.
    KELTO_METHOD_DECL(int32_t, GetStarNum, ());
    KELTO_METHOD_DECL(int32_t, GetChapter, ());
    KELTO_METHOD_DECL(int32_t, GetSection, ());
    KELTO_METHOD_DECL(CampaignType, GetCampaignType, ());
    KELTO_METHOD_DECL(int32_t, GetLimitLevel, ());
    KELTO_METHOD_DECL(int32_t, GetTotalTimes, ());
    KELTO_METHOD_DECL(int32_t, GetMopUpLimitLevel, ());
    KELTO_METHOD_DECL(int32_t, GetVipMopLevel, ());
    KELTO_METHOD_DECL(System::String*, GetLevelName, ());
    KELTO_METHOD_DECL(System::String*, GetLevelDesc, ());
    // ArgumentException for a type name that is no member.
    KELTO_METHOD_DECL(LevelsType, GetLevelsType, ());
    KELTO_METHOD_DECL(bool, IsNormalType, ()) { return GetLevelsType() == LevelsType::NORMAL; }
    KELTO_METHOD_DECL(System::String*, GetChapterName, ());
    KELTO_METHOD_DECL(Numbers*, GetBoxStarNumList, ());
    KELTO_METHOD_DECL(Texts*, GetNormalBoxAwardList, ());
    KELTO_METHOD_DECL(Numbers*, GetNormalBoxAwardNumList, ());
    KELTO_METHOD_DECL(Texts*, GetMiddleBoxAwardList, ());
    KELTO_METHOD_DECL(Numbers*, GetMiddleBoxAwardNumList, ());
    KELTO_METHOD_DECL(Texts*, GetHighBoxAwardList, ());
    KELTO_METHOD_DECL(Numbers*, GetHighBoxAwardNumList, ());
    // The enemy team the row names; ArgumentException for an alias of no row.
    KELTO_METHOD_DECL(module::fighter::MonsterTeamModel*, GetMonsterTeamModel, ());
    KELTO_METHOD_DECL(Awards*, GetPreviewAwardList, ());
    // The positions of the team's last wave, none for an empty one.
    KELTO_METHOD_DECL(Monsters*, GetMonsterList, ());
    // The energy one challenge costs: the team's first cost, 0 without one.
    KELTO_METHOD_DECL(int32_t, GetChallangeCostNum, ());
    // The goods row of the alias (the registry's error for none).
    KELTO_METHOD_DECL(package::GoodsModel*, GetGoodsModel, (System::String * alias));

    KELTO_MEMBER(LevelsState, state, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, RemainTimers);
    KELTO_MEMBER(basal::domain::BattleMark, Star);
    // The price of one more purchase of challenges, as the server sent it.
    KELTO_MEMBER(basal::domain::ActionResult*, BuyTimeCost);
    KELTO_MEMBER(int32_t, BuyTimes);
    KELTO_MEMBER(int32_t, BuyLimitTimes);
    KELTO_MEMBER(int32_t, ItemID);
};

// One of a chapter's three star boxes: 0 normal, 1 middle, 2 high.
class CampaignChapterBoxInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    KELTO_MEMBER(int32_t, Index);
    KELTO_MEMBER(bool, Gained);
    KELTO_MEMBER(int32_t, BoxActionID);
    KELTO_MEMBER(int32_t, StarNum);
    KELTO_MEMBER(Awards*, AwardList);
};

class CampaignChapter : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Levels = System::Collections::Generic::List<CampaignLevelInfo*>;
    using LevelMap = System::Collections::Generic::Dictionary<int32_t, CampaignLevelInfo*>;
    using Boxes = System::Collections::Generic::List<CampaignChapterBoxInfo*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    using Rows = System::Collections::Generic::List<ZuvCampaignLevelsModel*>;
    using Texts = System::Collections::Generic::List<System::String*>;

    void Ctor();

    // The first level's row's box aliases and amounts; a new empty list
    // without levels.
    KELTO_METHOD_DECL(Texts*, GetNormalBoxAwardList, ());
    KELTO_METHOD_DECL(Numbers*, GetNormalBoxAwardNumList, ());
    KELTO_METHOD_DECL(Texts*, GetMiddleBoxAwardList, ());
    KELTO_METHOD_DECL(Numbers*, GetMiddleBoxAwardNumList, ());
    KELTO_METHOD_DECL(Texts*, GetHighBoxAwardList, ());
    KELTO_METHOD_DECL(Numbers*, GetHighBoxAwardNumList, ());
    // The registry's row of the alias (its ArgumentException for none).
    KELTO_METHOD_DECL(basal::domain::ItemModel*, GetModel, (System::String * alias));

    // The registry's level rows of this chapter's number in the owner's
    // current type (not the chapter's own), in table order.
    KELTO_METHOD_DECL(Rows*, GetModelList, ());

    // The first level's row's box awards, one per alias with the amount at
    // its place (an alias the registry lacks is left out); built on the
    // first call and kept. Empty without levels.
    KELTO_METHOD_DECL(Awards*, GetNormalBoxAward, ());
    KELTO_METHOD_DECL(Awards*, GetMiddleBoxAward, ());
    KELTO_METHOD_DECL(Awards*, GetHighBoxAward, ());

    // A level already held stays.
    KELTO_METHOD_DECL(void, SetCampaignLevel, (CampaignLevelInfo * level));
    // A level already held is replaced.
    KELTO_METHOD_DECL(void, UpdateCampaignLevel, (CampaignLevelInfo * level));
    KELTO_METHOD_DECL(bool, HasLevel, (int32_t itemID)) { return campaignLevelMap->ContainsKey(itemID); }
    // KeyNotFoundException for a level not held.
    KELTO_METHOD_DECL(CampaignLevelInfo*, GetCampaignLevelByItemID, (int32_t itemID));
    // A new list by ascending section.
    KELTO_METHOD_DECL(Levels*, GetCampaignLevelInfoList, ());
    // The first level's (by section) thresholds; none without levels.
    KELTO_METHOD_DECL(Numbers*, GetCurBoxStarNumList, ());
    // The last threshold; 0 without levels or thresholds.
    KELTO_METHOD_DECL(int32_t, GetTotalStarNum, ());
    // Boss levels' stars only.
    KELTO_METHOD_DECL(int32_t, GetCurStarNum, ());
    // Some box not gained whose threshold the chapter's stars reach.
    KELTO_METHOD_DECL(bool, HasBoxAwardGained, ());
    KELTO_METHOD_DECL(int32_t, GetCurrChapterLimitLevel, ());
    // Every row of the chapter's number in the owner's current type is
    // PASS (true without rows).
    KELTO_METHOD_DECL(bool, IsAllPass, ());
    KELTO_METHOD_DECL(bool, IsNormal, ());
    KELTO_METHOD_DECL(bool, IsElite, ());
    KELTO_METHOD_DECL(Boxes*, GetCampaignBoxInfoList, ()) { return campaignBoxInfoList; }
    KELTO_METHOD_DECL(void, ResetBoxInfoList, ()) { campaignBoxInfoList->Clear(); }
    KELTO_METHOD_DECL(void, SetCampaignBoxInfoList, (CampaignChapterBoxInfo * box)) { campaignBoxInfoList->Add(box); }

    KELTO_MEMBER(Awards*, normalBoxAwardList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Awards*, middleBoxAwardList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Awards*, highBoxAwardList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LevelMap*, campaignLevelMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Boxes*, campaignBoxInfoList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ChapterNum);

private:
    CampaignLevelInfo* FirstLevel();
    Awards* BoxAwards(int32_t box);
};

// The bonus awards a reply's alteration block brought, for their panel.
class CampaignZuvAward : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    void Ctor() { awardList = Kelto::New<Awards>(); }
    KELTO_METHOD_DECL(Awards*, GetAwardList, ()) { return awardList; }
    KELTO_METHOD_DECL(void, SetAward, (basal::domain::Award * award)) { awardList->Add(award); }

    KELTO_MEMBER(Awards*, awardList, .Flags(Kelto::kFieldPrivate));
};

// The awards of one mopped-up challenge.
class CampaignMopUpAward : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(basal::domain::AwardList*, AwardList);
};

// The last mop-up: one entry per challenge in the server's order, and the
// extra awards of the whole series.
class CampaignMopUpAwardInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Sweeps = System::Collections::Generic::List<CampaignMopUpAward*>;

    void Ctor() { CampaignMopUpAwardList = Kelto::New<Sweeps>(); }

    KELTO_MEMBER(Sweeps*, CampaignMopUpAwardList);
    KELTO_MEMBER(basal::domain::AwardList*, ExtendAwardList);
};

// Where the campaign map stands.
class CampaignParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(int32_t itemID, int32_t chapter, CampaignType type);
    // At the row's level, chapter and type.
    void Ctor(ZuvCampaignLevelsModel* model);

    KELTO_METHOD_DECL(CampaignOwner*, get_Owner, ());
    KELTO_METHOD_DECL(int32_t, get_CurrItemID, ()) { return currItemID; }
    // A level above the player's level moves the place, once, to the last
    // level of the chapter before; in the first chapter (or with the chapter
    // before unknown) to the chapter's own first level.
    KELTO_METHOD_DECL(void, set_CurrItemID, (int32_t value));

    KELTO_MEMBER(int32_t, CurrChapter);
    KELTO_MEMBER(CampaignType, CurrCampaignType);
    KELTO_MEMBER(int32_t, currItemID, .Flags(Kelto::kFieldPrivate));
};

class CampaignOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Chapters = System::Collections::Generic::List<CampaignChapter*>;
    using ChapterMap = System::Collections::Generic::Dictionary<int32_t, CampaignChapter*>;
    using TypeMap = System::Collections::Generic::Dictionary<CampaignType, ChapterMap*>;
    using Rows = System::Collections::Generic::List<ZuvCampaignLevelsModel*>;

    // Takes the registry's level rows once, in table order; the map at
    // chapter 1 of the normal campaign.
    void Ctor();

    // A chapter number already held stays.
    KELTO_METHOD_DECL(void, SetCampaginChapter, (CampaignType type, CampaignChapter* chapter));
    // A chapter number already held is replaced.
    KELTO_METHOD_DECL(void, UpdateCampaignChapter, (CampaignType type, CampaignChapter* chapter));
    // Into the chapter its row names; a chapter not held takes nothing.
    KELTO_METHOD_DECL(void, UpdateCampaignLevelInfo, (CampaignLevelInfo * level));

    KELTO_METHOD_DECL(bool, HasCampaignChapterList, (CampaignType type));
    KELTO_METHOD_DECL(bool, HasChapter, (CampaignType type, int32_t chapter));
    KELTO_METHOD_DECL(bool, HasCampaignLevel, (CampaignType type, int32_t chapter, int32_t itemID));
    KELTO_METHOD_DECL(CampaignChapter*, GetCampaignChapter, (CampaignType type, int32_t chapter));
    KELTO_METHOD_DECL(CampaignChapter*, GetCurrCampaignChapter, ());
    // A new list by ascending chapter number.
    KELTO_METHOD_DECL(Chapters*, GetCampaignChapterList, (CampaignType type));
    KELTO_OVERLOAD_DECL(CampaignLevelInfo*, GetCampaignLevelInfo, (CampaignType type, int32_t chapter, int32_t itemID));
    // The state of the row's level, by its type, chapter and id.
    KELTO_OVERLOAD_DECL(CampaignLevelInfo*, GetCampaignLevelInfo, (ZuvCampaignLevelsModel * model));
    KELTO_METHOD_DECL(CampaignLevelInfo*, GetCurrCampaignLevelInfo, ());
    // Held, not locked, and within the player's level.
    KELTO_METHOD_DECL(bool, IsOpenCampaignLevel, (ZuvCampaignLevelsModel * row));
    KELTO_METHOD_DECL(bool, IsNormal, ());
    KELTO_METHOD_DECL(bool, IsElite, ());
    // The current chapter less and plus one, unbounded.
    KELTO_METHOD_DECL(int32_t, GetPrevChapter, ());
    KELTO_METHOD_DECL(int32_t, GetNextChapter, ());
    // The map of the chapter's lowest-section row of the current type; 0
    // without one.
    KELTO_METHOD_DECL(int32_t, GetMapID, (int32_t chapter));
    // Walking the current type's chapters from the last, the 1-based place
    // of the first with a claimable box; 1 without one.
    KELTO_METHOD_DECL(int32_t, GetFinalBoxAwardChapter, ());
    KELTO_METHOD_DECL(int32_t, GetFirstChapter, ());
    KELTO_METHOD_DECL(int32_t, GetFinalChapter, ());
    KELTO_METHOD_DECL(bool, HasPrevChapter, ());
    KELTO_METHOD_DECL(bool, HasNextChapter, ());
    // The highest chapter held; 1 with none.
    KELTO_METHOD_DECL(int32_t, GetCurrChapterByType, (CampaignType type));
    KELTO_METHOD_DECL(int32_t, GetCurPassTotalStarNum, (CampaignType type));
    // The current chapter has a claimable box.
    KELTO_METHOD_DECL(bool, HasCurrCampaignBoxAwardGained, ());
    // Some chapter of the current type has a claimable box.
    KELTO_METHOD_DECL(bool, HasBoxAwardGained, ());
    KELTO_METHOD_DECL(bool, IsAllPassByCurrChapter, ());
    // The player's level reaches the next chapter's limit (the current
    // chapter's while the next one is not held); false without a next chapter.
    KELTO_METHOD_DECL(bool, IsMatchNextChapterOpenLevel, ());
    // 0 without a next chapter; the current chapter's limit while the next
    // one is not held.
    KELTO_METHOD_DECL(int32_t, GetNextChapterLimitLevel, ());
    // 0 for a chapter of the current type not held.
    KELTO_METHOD_DECL(int32_t, GetChapterLimitLevel, (int32_t chapter));
    // The type's rows of the chapter by ascending section.
    KELTO_METHOD_DECL(Rows*, GetCampaignLevelsModelList, (int32_t chapter, CampaignType type));

    KELTO_MEMBER(TypeMap*, campaginTypeMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Rows*, modelList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(campaign::CampaignParam*, CampaignParam);
    KELTO_MEMBER(bool, IsSelectShowSign);
    KELTO_MEMBER(int32_t, CurrSweepItemID);
    KELTO_MEMBER(int32_t, CurrShortcutItemID);
};
}  // namespace vask::zuv::campaign
