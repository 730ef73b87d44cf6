/*
 * Groups the registry's fighter rows by head type once, at construction, and answers the portrait
 * queries from that map. The list queries fetch their rows through GetHeadModelListByType and
 * unfold them into item ids with AddHeads. IsOpen and GetHeadID are static and look up their
 * owners on each call, the first asking the fighter roster, the second falling back on the lord
 * rows. The item registry must exist before this owner is constructed, and rows added to it later
 * do not appear in the map.
 */
#include "vask/zuv/player/module/PlayerHeads.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"

namespace vask::zuv::player
{
using basal::domain::DomainUtil;
using basal::domain::ZuvItemType;

bool HeadModel::HasEffect()
{
    return basal::Strings::ParseBooleanWord(effect);
}

void RoleHeadOwner::Ctor()
{
    RoleHeadMapByHeadType = Kelto::New<TypeMap>();
    basal::domain::ItemModelOwner* registry = Kelto::NotNull(DomainUtil::get_ItemModelOwner());
    const struct
    {
        HeadType head;
        ZuvItemType kind;
    } groups[] = {{HeadType::SYSTEM, ZuvItemType::LORD}, {HeadType::FIGHTER, ZuvItemType::GENERAL},
                  {HeadType::TOTEM, ZuvItemType::TOTEM}};
    for (const auto& group : groups)
    {
        // Each head type gets a list even when the registry has no rows of its kind, so
        // HasModelList is true for an empty group as well.
        auto* models = Kelto::New<Models>();
        if (registry->HasModelList(group.kind))
        {
            basal::domain::ItemModelOwner::ModelList* rows = registry->getModelList(group.kind);
            // Rows that are not fighter models are skipped by the cast, so the lists hold no null
            // entries.
            for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
                if (auto* row = dynamic_cast<fighter::FighterModel*>(rows->get_Item(i)))
                    models->Add(row);
        }
        RoleHeadMapByHeadType->Add(group.head, models);
    }
}

RoleHeadOwner::Models* RoleHeadOwner::GetHeadModelListByType(HeadType type)
{
    // An unknown type gives null, which the callers test for before reading a count.
    Models* found = nullptr;
    return RoleHeadMapByHeadType->TryGetValue(type, found) ? found : nullptr;
}

// Appends the ids of all the row's groups in order and keeps duplicates: groups {11, 12} and {21}
// add 11, 12, 21.
void RoleHeadOwner::AddHeads(Ids* ids, fighter::FighterModel* model)
{
    fighter::FighterModel::NumberLists* groups = model->GetHeadsItemIDList();
    for (int32_t g = 0, n = groups->get_Count(); g < n; ++g)
    {
        auto* group = groups->get_Item(g);
        for (int32_t i = 0, m = group->get_Count(); i < m; ++i)
            ids->Add(group->get_Item(i));
    }
}

RoleHeadOwner::Ids* RoleHeadOwner::GetHeadItemIDListByType(HeadType type)
{
    // The list is created before the lookup, so an unknown type yields an empty list and not null.
    auto* ids = Kelto::New<Ids>();
    if (Models* models = GetHeadModelListByType(type))
        for (int32_t i = 0, n = models->get_Count(); i < n; ++i)
            AddHeads(ids, models->get_Item(i));
    return ids;
}

RoleHeadOwner::Ids* RoleHeadOwner::GetSysHeadItemIDListByGender(basal::domain::Gender gender)
{
    Models* lords = GetHeadModelListByType(HeadType::SYSTEM);
    if (lords == nullptr || lords->get_Count() == 0)
        return nullptr;
    auto* ids = Kelto::New<Ids>();
    for (int32_t i = 0, n = lords->get_Count(); i < n; ++i)
        if (lords->get_Item(i)->GetGender() == gender)
            AddHeads(ids, lords->get_Item(i));
    return ids;
}

int32_t RoleHeadOwner::GetFirstSysHeadByGender(basal::domain::Gender gender)
{
    Models* lords = GetHeadModelListByType(HeadType::SYSTEM);
    // The first lord of the gender decides, even if its own first portrait id is 0; later lords
    // are not tried.
    for (int32_t i = 0, n = lords != nullptr ? lords->get_Count() : 0; i < n; ++i)
        if (lords->get_Item(i)->GetGender() == gender)
            return lords->get_Item(i)->GetFirstHeadItemID();
    return 0;
}

bool RoleHeadOwner::IsOpen(fighter::FighterModel* model)
{
    Kelto::NotNull(model);
    auto* roster = DomainUtil::GD<fighter::FighterOwner>();
    // Ownership is checked before GetFighter is called below, so the quality is read only from a
    // fighter the roster has.
    if (roster == nullptr || !roster->HasFighter(model->get_ItemID()))
        return false;
    fighter::FighterModel::Qualities* qualities = model->GetHeadsOpenQualityList();
    // A row without open qualities counts as locked, which also keeps get_Item(0) off an empty
    // list.
    if (qualities->get_Count() == 0)
        return false;
    // Only the first entry matters: with qualities {3, 5}, a fighter of quality 4 opens the
    // portrait and one of quality 2 does not.
    return roster->GetFighter(model->get_ItemID())->get_Quality() >= qualities->get_Item(0);
}

int32_t RoleHeadOwner::GetHeadID(int32_t head, basal::domain::Gender gender)
{
    RoleHeadOwner* owner = DomainUtil::GD<RoleHeadOwner>();
    // A head the portrait table does not hold (an id of a newer server)
    // would draw no sprite: it shows as none chosen.
    auto* registry = DomainUtil::GD<basal::domain::ItemModelOwner>();
    basal::domain::ItemModel* row = nullptr;
    // While either owner is missing the head cannot be checked, so it counts as known and is kept
    // instead of being replaced.
    const bool known = owner == nullptr || registry == nullptr ||
                       (registry->TryGetModel(head, row) && dynamic_cast<HeadModel*>(row) != nullptr);
    if (head != 0 && head != -1 && known)
        return head;
    const int32_t first = owner != nullptr ? owner->GetFirstSysHeadByGender(gender) : 0;
    // With a first portrait of 7001, a head of 0 becomes 7001; without one, the head is returned
    // unchanged, so callers can still receive 0, -1 or an unknown id.
    return first > 0 ? first : head;
}

KELTO_DEFINE_ENUM(HeadType, ::Kelto::kGameAssembly, "vask.zuv.player", "HeadType")
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::HeadModel)
KELTO_DEFINE(vask::zuv::player::RoleHeadOwner)

::vask::zuv::player::RoleHeadOwner* vask::zuv::basal::domain::DomainUtil::get_RoleHeadOwner()
{
    return GD<::vask::zuv::player::RoleHeadOwner>();
}
