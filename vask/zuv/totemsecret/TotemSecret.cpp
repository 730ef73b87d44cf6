/*
 * Turns the server's totem records into an id-keyed map and answers questions about each totem
 * from two sources. Name, level limit and award preview are looked up in the static row by item id
 * on each call, while health and mana are summed from the guard formation held in the record. Both
 * a full list and a single update end in UpdateTotemSecret, which stores the record and then
 * raises the change event. The fraction pair behind the result bar lives in the record itself, so
 * it lasts only as long as that object stays in the map.
 */
#include "vask/zuv/totemsecret/TotemSecret.h"

#include <cstdint>
#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/TotemSecretDTO.h"
#include "vask/dto/TotemSecretListDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/totemsecret/TotemSecretEvents.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"

namespace vask::zuv::totemsecret
{
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

TotemSecretModel::Awards* TotemSecretModel::GetPreviewAwardList()
{
    return DomainUtil::GetModel<module::fighter::MonsterTeamModel>(Monster)->GetPreviewAwardList();
}

TotemSecretModel* TotemSecretInfo::GetTotemSecretModel()
{
    return DomainUtil::GetModel<TotemSecretModel>(ItemID);
}

int32_t TotemSecretInfo::GetLimitLevel()
{
    return GetTotemSecretModel()->LimitLevel;
}

bool TotemSecretInfo::IsMatchLevel()
{
    // The limit itself is enough: with a limit of 30, level 30 passes and level 29 does not.
    return basal::domain::DomainHost::GetPlayerLevel() >= GetLimitLevel();
}

System::String* TotemSecretInfo::GetTotemName()
{
    return GetTotemSecretModel()->Name;
}

TotemSecretInfo::Awards* TotemSecretInfo::GetPreviewAwardList()
{
    return GetTotemSecretModel()->GetPreviewAwardList();
}

namespace
{
// Adds one number per fighter to the start value. A missing formation gives back the start value
// alone, and empty slots in the fighter list are skipped.
template <class Read>
int32_t Sum(fighter::FighterFormation* formation, int32_t start, Read read)
{
    int32_t sum = start;
    if (formation == nullptr)
        return sum;
    auto* fighters = formation->GetFighterList();
    for (int32_t i = 0, n = fighters->get_Count(); i < n; ++i)
        if (fighter::FighterInfo* info = fighters->get_Item(i))
            sum += read(info);
    return sum;
}
}  // namespace

int32_t TotemSecretInfo::GetCurrFighterFormationHP()
{
    return Sum(Formation, 0, [](fighter::FighterInfo* f) { return f->HP; });
}

int32_t TotemSecretInfo::GetFighterFormationMaxHP()
{
    return Sum(Formation, 1, [](fighter::FighterInfo* f) { return f->MaxHP; });
}

int32_t TotemSecretInfo::GetCurrFighterFormaitonMP()
{
    return Sum(Formation, 0, [](fighter::FighterInfo* f) { return f->MP; });
}

int32_t TotemSecretInfo::GetFighterFormationMaxMP()
{
    return Sum(Formation, 1, [](fighter::FighterInfo* f) { return f->MaxMP; });
}

// Each call moves the pair one step, so call it once per change in health: a second call with
// unchanged health makes both fractions equal, and the bar has no distance left to run.
// GetOldHPPercent is to be read after it.
float TotemSecretInfo::GetHPPercent()
{
    oldHPPCT = curHPPCT;
    // The maximum includes its extra 1: guards with 300 of 1000 health give 1 - 300/1001, about
    // 0.70, and an unhurt team gives about 0.001 rather than 0.
    curHPPCT = 1.0f - static_cast<float>(GetCurrFighterFormationHP()) / static_cast<float>(GetFighterFormationMaxHP());
    // Zero stands for no earlier reading, so a first call starts the bar at the current fraction
    // instead of running it up from empty.
    if (oldHPPCT == 0.0f)
        oldHPPCT = curHPPCT;
    return curHPPCT;
}

basal::Attr* TotemSecretInfo::CreateFightAttr()
{
    auto* attr = Kelto::New<basal::Attr>();
    attr->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(kFormationID));
    attr->Set(Kelto::Str(L::kTotemSecretIDKey), Kelto::Box(ItemID));
    return attr;
}

// Must run before any other method here, since they use both containers without testing them.
void TotemSecretOwner::Ctor()
{
    totemSecretList = Kelto::New<Totems>();
    totemSecretMap = Kelto::New<TotemMap>();
}

void TotemSecretOwner::UpdateTotemSecret(TotemSecretInfo* info)
{
    if (info == nullptr)
        return;
    // Setting by key replaces an earlier record without an error, so if a list names an id twice
    // the later record stays, with an event for each.
    totemSecretMap->set_Item(info->ItemID, info);
    TotemSecretEvents::get_INS()->onChangedTotemSecretDomain->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

// Every call clears and refills the same list, so a caller that keeps the result sees it change at
// the next call, and must not call this while looping over it.
TotemSecretOwner::Totems* TotemSecretOwner::GetTotemSecretList()
{
    totemSecretList->Clear();
    for (auto entry : *totemSecretMap)
        totemSecretList->Add(entry.Value);
    // A few dozen totems: an insertion sort.
    for (int32_t i = 1, n = totemSecretList->get_Count(); i < n; ++i)
    {
        // With ids 5, 2, 9 the 2 is lifted out, 5 moves up to slot 1 and 2 lands in slot 0; 9 then
        // stays where it is.
        TotemSecretInfo* moving = totemSecretList->get_Item(i);
        int32_t j = i;
        for (; j > 0 && CompareByItemID(totemSecretList->get_Item(j - 1), moving) > 0; --j)
            totemSecretList->set_Item(j, totemSecretList->get_Item(j - 1));
        totemSecretList->set_Item(j, moving);
    }
    return totemSecretList;
}

int32_t TotemSecretOwner::CompareByItemID(TotemSecretInfo* a, TotemSecretInfo* b)
{
    // The difference of the ids, held to 32 bits so that ids from the server
    // far apart cannot overflow it.
    const int64_t difference = int64_t{Kelto::NotNull(a)->ItemID} - int64_t{Kelto::NotNull(b)->ItemID};
    // Ids 2000000000 and -2000000000 differ by 4000000000, which is returned as INT32_MAX, so the
    // sign still gives the right order.
    return difference > INT32_MAX ? INT32_MAX : (difference < INT32_MIN ? INT32_MIN : static_cast<int32_t>(difference));
}

TotemSecretInfo* TotemSecretOwner::SetTotemSecretInfo(dto::TotemSecretDTO* record)
{
    Kelto::NotNull(record);
    auto* info = Kelto::New<TotemSecretInfo>();
    info->ItemID = record->get_itemID();
    info->Open = record->get_open();
    info->Formation = fighter::FormationRecords::SetTeamFormation(record->get_guadeTeam());
    return info;
}

void TotemSecretOwner::ApplyList(dto::TotemSecretListDTO* list)
{
    // Clearing comes before the test for records, so a reply without a record list leaves no
    // totems held.
    ClearTotemSecretMap();
    auto* records = Kelto::NotNull(list)->get_secretList();
    if (records == nullptr)
        return;
    const int32_t n = records->get_Count();
    if (n > kMaxEntries)
        LudraEngine::Debug::LogError(Kelto::Str("A totem list of " + std::to_string(n) + " records; the records past " +
                                                std::to_string(kMaxEntries) + " are left out"));
    for (int32_t i = 0; i < n && i < kMaxEntries; ++i)
        if (dto::TotemSecretDTO* record = records->get_Item(i))
            UpdateTotemSecret(SetTotemSecretInfo(record));
}

void TotemSecretOwner::InstallAlterStep()
{
    main::DTOHandler::SetStep(kAlterStep, main::DTOHandler::Step::FromLambda(&ApplyTotemSecretUpdate));
}

void TotemSecretOwner::ApplyTotemSecretUpdate(System::Object* message)
{
    // A message of another type casts to null and ends at the test below, with nothing changed.
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    dto::TotemSecretDTO* record = block != nullptr ? block->get__totemSecretUpdate() : nullptr;
    auto* owner = DomainUtil::GD<TotemSecretOwner>();
    if (record == nullptr || owner == nullptr)
        return;
    // Only a held totem is updated: the list the server last sent names the
    // totems there are, and an update for another one changes nothing.
    TotemSecretInfo* info = nullptr;
    if (!owner->totemSecretMap->TryGetValue(record->get_itemID(), info) || info == nullptr)
        return;
    // Writing into the held object, rather than storing a new one, keeps its health fractions, so
    // the next GetHPPercent still has the value from before the fight.
    info->ItemID = record->get_itemID();
    info->Open = record->get_open();
    info->Formation = fighter::FormationRecords::SetTeamFormation(record->get_guadeTeam());
    owner->UpdateTotemSecret(info);
    basal::ViewManager* views = Zuv::get_ViewManager();
    // The marker runs after the record is stored, so a redraw reads the new state.
    if (views != nullptr && views->GetView(Kelto::Str(basal::ViewKeys::TOTEMSECRET_VIEW)) != nullptr)
        if (Marker* marker = screenChanged)
            marker->Invoke();
}
}  // namespace vask::zuv::totemsecret

KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretModel)
KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretInfo)
KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretOwner)

::vask::zuv::totemsecret::TotemSecretOwner* vask::zuv::basal::domain::DomainUtil::get_TotemSecretOwner()
{
    return GD<::vask::zuv::totemsecret::TotemSecretOwner>();
}
