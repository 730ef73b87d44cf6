/*
 * Turns a rank-list page into the entries of one leaderboard. HandleRankListDTO finds the
 * registered RankingOwner, empties the ranking of the page's type and passes each record through
 * CreateRankingItem, which boxes the values into a RankingItem. The type is read from the page and
 * stamped on each entry, because AddRankingItem is given only the entry. The owner must therefore
 * be registered before the first page with content arrives.
 */
#include "vask/zuv/ranking/RankingRecords.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/RankDTO.h"
#include "vask/dto/RanklistDTO.h"
#include "vask/dto/RanklistRankFieldDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"

namespace vask::zuv::ranking
{
namespace
{
// Keeps stored texts non-null, so a typed read can be used at once and a sort by text does not
// raise in CompareTexts.
System::String* TextOr(System::String* text)
{
    return text != nullptr ? text : static_cast<System::String*>(Kelto::Str(""));
}
}  // namespace

void RankingRecords::HandleRankListDTO(dto::RanklistDTO* page)
{
    if (page == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("ranking: a rank-list reply carries no rank list"));
        return;
    }
    auto* owner = Kelto::NotNull(basal::domain::DomainUtil::GD<RankingOwner>());
    const auto type = static_cast<ZuvRankType>(page->get_rankType());
    Ranking* ranking = owner->GetRanking(type);
    // Must come before the adding below, or the new entries would follow the old ones. It empties
    // the list only, which is why the page count is set separately.
    ranking->Clear();
    ranking->set_MaxPageNum(page->get_maxPageNum());
    if (dto::RankDTO* own = page->get_ownRank())
        ranking->set_OwnRank(CreateRankingItem(own, type));
    auto* records = page->get_itemList();
    // A page without a list counts as zero records and leaves the ranking empty.
    for (int32_t i = 0, n = records != nullptr ? records->get_Count() : 0; i < n; ++i)
    {
        dto::RankDTO* record = records->get_Item(i);
        // Skipped here because CreateRankingItem raises on a null record, which would lose the
        // rest of the page.
        if (record == nullptr)
        {
            LudraEngine::Debug::LogWarning(Kelto::Str("ranking: a rank list holds an empty record"));
            continue;
        }
        owner->AddRankingItem(CreateRankingItem(record, type));
    }
}

RankingItem* RankingRecords::CreateRankingItem(dto::RankDTO* record, ZuvRankType type)
{
    auto* item = Kelto::New<RankingItem>();
    item->set_RankingType(type);
    dto::RanklistRankFieldDTO* field = Kelto::NotNull(record)->get_field();
    // The entry's map stays empty: GetField raises for it, while FindField gives null and
    // GetFieldNumber 0.
    if (field == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("ranking: a rank record of type " +
                                                  std::to_string(static_cast<int32_t>(type)) + " carries no values"));
        return item;
    }
    using F = RankingFieldType;
    // Box keeps the width of the getter's result, and GetField<T> accepts only that exact kind:
    // PlayerID is read as int64_t, Rank as int32_t. Changing a width here breaks its typed
    // readers.
    item->AddField(F::PlayerID, Kelto::Box(field->get_playerID()));
    item->AddField(F::PlayerName, TextOr(field->get_playerName()));
    item->AddField(F::PlayerLevel, Kelto::Box(field->get_playerLevel()));
    item->AddField(F::Rank, Kelto::Box(field->get_rank()));
    item->AddField(F::UnionName, TextOr(field->get_unionName()));
    item->AddField(F::UnionID, Kelto::Box(field->get_unionID()));
    item->AddField(F::UnionChairman, TextOr(field->get_union_chairman()));
    item->AddField(F::UnionLevel, Kelto::Box(field->get_union_level()));
    item->AddField(F::UnionMemberNum, Kelto::Box(field->get_union_member_num()));
    item->AddField(F::MaxUnionMemberNum, Kelto::Box(field->get_max_union_member_num()));
    item->AddField(F::UnionNotice, TextOr(field->get_union_notice()));
    item->AddField(F::UnionChairmanLevel, Kelto::Box(field->get_union_chairman_Level()));
    item->AddField(F::PlayerHead, Kelto::Box(field->get_playerHead()));
    item->AddField(F::MarkStar, Kelto::Box(field->get_markStar()));
    item->AddField(F::PlayerGender, Kelto::Box(field->get_playerGender()));
    item->AddField(F::PlayerPower, Kelto::Box(field->get_power()));
    item->AddField(F::ItemID, Kelto::Box(field->get_itemID()));
    item->AddField(F::UnionPower, Kelto::Box(field->get_union_power()));
    item->AddField(F::ID, Kelto::Box(field->get_id()));
    return item;
}
}  // namespace vask::zuv::ranking

KELTO_DEFINE(vask::zuv::ranking::RankingRecords)
