/*
 * Builds a map from each row's item id to one formation, and lets stored lineups, first-fetch
 * copies and the undo write into it through UpdateFormation. Edits reach a formation through
 * GetCurFormation, which reads the kind from the bag kept by OpenFormation, so PutOn, Remove and
 * Change need an earlier OpenFormation. InitFormation has to run before lineups are stored or
 * fetched, because an unknown kind is dropped or raises. Formations are filled in place, so a
 * pointer handed out earlier sees later changes. The candidate lists are built from the fighter
 * roster on each call and share nothing with the map.
 */
#include "vask/zuv/formation/FormationOwner.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/FormationDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/Formationer.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationModel.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"

namespace vask::zuv::formation
{
using basal::domain::DomainUtil;
using basal::domain::FighterType;
using fighter::Fighter;
using fighter::FighterOwner;
namespace L = LudraLiterals;

namespace
{
FighterOwner* OwnedFighters()
{
    return Kelto::NotNull(DomainUtil::GD<FighterOwner>());
}

FighterOwner::Types* TypesOf(FighterType first, FighterType second)
{
    auto* list = Kelto::New<FighterOwner::Types>();
    list->Add(first);
    list->Add(second);
    return list;
}

void AddAll(FormationOwner::Candidates* to, FighterOwner::FighterList* fighters)
{
    for (int32_t i = 0, n = fighters->get_Count(); i < n; ++i)
        to->Add(Formationer::Create(fighters->get_Item(i)));
}

// Six places whatever the message brings: extra entries are dropped,
// missing ones empty.
FormationImpl::Indexes* SixPlaces(System::Collections::Generic::List<int64_t>* from)
{
    // The places are copied, so the formation never shares the message's list. {7, 0, 9} becomes
    // {7, 0, 9, 0, 0, 0}, and an empty list becomes six zeros.
    auto* places = Kelto::New<FormationImpl::Indexes>();
    for (int32_t i = 0; i < FormationImpl::kPlaces; ++i)
        places->Add(i < from->get_Count() ? from->get_Item(i) : 0);
    return places;
}
}  // namespace

void FormationOwner::InitFormation()
{
    if (inited)
        return;
    auto* registry = Kelto::NotNull(DomainUtil::get_ItemModelOwner());
    if (registry->HasModelList(basal::domain::ZuvItemType::FORMATION))
    {
        auto* rows = registry->getModelList<FormationModelImpl>(basal::domain::ZuvItemType::FORMATION);
        for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        {
            FormationModelImpl* row = rows->get_Item(i);
            // set_Item overwrites, so of two rows with the same id the later one wins without an
            // error.
            formationMap->set_Item(row->get_ItemID(), FormationImpl::Create(row));
        }
    }
    // Set even when the registry holds no formation rows, so the table has to be loaded before the
    // first call.
    inited = true;
}

void FormationOwner::UpdateFormation(dto::FormationDTO* message)
{
    Kelto::NotNull(message);
    // Checked first because get_Item raises for a missing key, and one unknown stored kind must
    // not stop the caller.
    if (!HasFormation(message->get_itemID()))
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("formations: a stored lineup of kind " +
                                                  std::to_string(message->get_itemID()) + " has no row; ignored"));
        return;
    }
    FormationImpl* formation = formationMap->get_Item(message->get_itemID());
    auto* places = message->get_indexList();
    // A null list and an empty one differ: null takes the row's start places, with the lord where
    // he is needed, while an empty list clears the six places.
    formation->set_IndexList(places != nullptr ? SixPlaces(places) : formation->get_Model()->get_IndexList());
    formation->set_TotemID(message->get_totem());
    // Keeps a later GetFormation from overwriting this lineup with the campaign's.
    formation->Cloned = true;
}

FormationImpl* FormationOwner::GetFormation(int32_t itemID)
{
    FormationImpl* formation = formationMap->get_Item(itemID);
    if (formation->NeedClone())
    {
        // The nested call ends after one step, since the campaign is not itself a copying kind.
        // The copy must be given this kind's id before UpdateFormation, which picks its target by
        // that id and would otherwise write back to the campaign.
        dto::FormationDTO* copy = GetFormation(static_cast<int32_t>(fighter::FormationID::CAMPAIGN))->Change2FormationDTO();
        copy->set_itemID(formation->get_ItemID());
        UpdateFormation(copy);
    }
    return formation;
}

void FormationOwner::OpenFormation(basal::Attr* bag)
{
    // Stored first because GetCurFormation finds the kind through it. The undo copy is taken after
    // the OpenView call and after a copying kind's first fetch, so undoing returns to the copied
    // campaign lineup and not to an empty one.
    param = Kelto::NotNull(bag);
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::FORMATION_VIEW), nullptr);
    dto = Kelto::NotNull(GetCurFormation())->Change2FormationDTO();
}

FormationImpl* FormationOwner::GetCurFormation()
{
    if (param == nullptr)
        return nullptr;
    return GetFormation(static_cast<int32_t>(FormationIDS::Entry(param, L::kFormationKindKey)));
}

void FormationOwner::ResetFormation()
{
    // The target is the kind named in the kept message, not the bag's. The message's places are
    // copied again, so later edits leave it intact and the reset can be repeated.
    if (dto != nullptr)
        UpdateFormation(dto);
}

bool FormationOwner::HasFormationed(int64_t id)
{
    FormationImpl* current = Kelto::NotNull(GetCurFormation());
    return current->get_TotemID() == id || current->GetIndexList()->Contains(id);
}

void FormationOwner::Changed()
{
    FormationEvents::get_INS()->onFormationOwnerChanged->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void FormationOwner::PutOn(Formationer* formationer)
{
    FormationImpl* current = Kelto::NotNull(GetCurFormation());
    Kelto::NotNull(formationer);
    // Tested before Full because a totem takes no place and may be replaced in a full lineup.
    if (formationer->GetFighterType() == FighterType::TOTEM)
    {
        current->AddTotem(formationer->GetID());
    }
    else if (current->Full())
    {
        FormationImpl::ShowTip(this, Kelto::Str(L::kFormationFullTip));
        return;
    }
    else
    {
        int32_t place = basal::domain::FightAdepts::GetIndex(formationer->GetFightAdept());
        // With places {a, 0, b, 0, 0, 0}, a fighter whose role's place is 0 finds it taken and
        // goes to the first empty index. Full was ruled out above, so a free one is expected.
        if (current->HasFighter(place))
            place = current->GetFirstEmptyIndex();
        current->AddFighter(formationer->GetID(), place);
    }
    Changed();
}

void FormationOwner::Remove(Fighter* fighter, int32_t index)
{
    FormationImpl* current = Kelto::NotNull(GetCurFormation());
    switch (Kelto::NotNull(fighter)->get_Type())
    {
    case FighterType::TOTEM:
        current->RemoveTotem();
        break;
    case FighterType::LORD:
        if (current->NeedLord())
        {
            FormationImpl::ShowTip(this, Kelto::Str(L::kFormationLordTip));
            return;
        }
        current->RemoveFighter(index);
        break;
    case FighterType::GENERAL:
        current->RemoveFighter(index);
        break;
    default:
        // Other types are left alone without a tip or an event.
        return;
    }
    Changed();
}

void FormationOwner::Remove(int64_t fighterID)
{
    Fighter* fighter = OwnedFighters()->GetFighter(fighterID);
    // A totem has no place; the place found is then not used.
    const int32_t place = Kelto::NotNull(GetCurFormation())->GetIndexList()->IndexOf(fighterID);
    // IndexOf gives -1 for a totem, which is harmless because the totem branch ignores the index.
    Remove(fighter, place);
}

void FormationOwner::Change(int32_t from, int32_t to)
{
    Kelto::NotNull(GetCurFormation())->ChangeFighter(from, to);
    Changed();
}

FormationOwner::Candidates* FormationOwner::GetAllFighterList()
{
    auto* all = Kelto::New<Candidates>();
    // Lords are added by a separate call so that they stay ahead of the sorted generals and
    // totems.
    AddAll(all, OwnedFighters()->GetFighterList(FighterType::LORD));
    AddAll(all, OwnedFighters()->GetSortedFighterList(TypesOf(FighterType::GENERAL, FighterType::TOTEM)));
    return all;
}

FormationOwner::Candidates* FormationOwner::GetGeneralList()
{
    auto* generals = Kelto::New<Candidates>();
    AddAll(generals, OwnedFighters()->GetFighterList(TypesOf(FighterType::LORD, FighterType::GENERAL)));
    return generals;
}

FormationOwner::Candidates* FormationOwner::GetGeneralList(basal::domain::FightAdept type)
{
    Candidates* generals = GetGeneralList();
    auto* ofRole = Kelto::New<Candidates>();
    // Filtering keeps the order of the full list and reuses its Formationer objects.
    for (int32_t i = 0, n = generals->get_Count(); i < n; ++i)
        if (generals->get_Item(i)->GetFightAdept() == type)
            ofRole->Add(generals->get_Item(i));
    return ofRole;
}

FormationOwner::Candidates* FormationOwner::GetTotemList()
{
    auto* totems = Kelto::New<Candidates>();
    AddAll(totems, OwnedFighters()->GetFighterList(FighterType::TOTEM));
    return totems;
}
}  // namespace vask::zuv::formation

KELTO_DEFINE(vask::zuv::formation::Formationer)
KELTO_DEFINE(vask::zuv::formation::FormationOwner)

::vask::zuv::formation::FormationOwner* vask::zuv::basal::domain::DomainUtil::get_FormationOwner()
{
    return GD<::vask::zuv::formation::FormationOwner>();
}
