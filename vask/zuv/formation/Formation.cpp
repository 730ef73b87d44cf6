/*
 * Edits a lineup through one lazily fetched list, which the place methods here reach by
 * GetIndexList. Fighters are kept as ids and looked up in the roster when asked for, so
 * GetFighterList, GetTotem and Power show the roster as it is at the call. CanPutOnFormation is
 * the shared gate for AddFighter, AddTotem and Check: a refusal leaves its text in tipsInfo, which
 * the two adders show as a tip and Check does not. The limits come from the row in model, while
 * the rules by kind come from FormationIDS.
 */
#include "vask/zuv/formation/Formation.h"

#include <string>

#include "vask/dto/EmbattleDTO.h"
#include "vask/dto/FormationDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationModel.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::formation
{
using basal::domain::DomainUtil;
using basal::domain::FighterType;
using fighter::Fighter;
using fighter::FighterOwner;
namespace L = LudraLiterals;

namespace
{
constexpr float kTipSeconds = 1.5f;
// Two of the six places are passed over when an empty one is looked for, which leaves four to
// fill.
constexpr int32_t kFullCount = 4;
constexpr int32_t kFirstSkipped = 1;
constexpr int32_t kSecondSkipped = 5;

FighterOwner* Roster()
{
    return DomainUtil::GD<FighterOwner>();
}

// Asks HasFighter before GetFighter, so an id that has left the roster gives null here and callers
// have to test the result.
Fighter* HeldFighter(int64_t id)
{
    FighterOwner* roster = Roster();
    return roster->HasFighter(id) ? roster->GetFighter(id) : nullptr;
}
}  // namespace

FormationImpl* FormationImpl::Create(FormationModelImpl* model)
{
    auto* made = Kelto::New<FormationImpl>();
    made->model = model;
    // An empty string rather than null, so get_TipsInfo has a string to give before the first
    // refusal.
    made->tipsInfo = Kelto::Str("");
    return made;
}

int32_t FormationImpl::get_ItemID()
{
    // Zero means not read yet; an id given earlier through set_ItemID wins over the row's.
    if (itemID == 0)
        itemID = model->get_ItemID();
    return itemID;
}

basal::domain::ZuvItemType FormationImpl::get_ItemType()
{
    return model->get_ItemType();
}

FormationImpl::Indexes* FormationImpl::GetIndexList()
{
    if (indexList == nullptr)
    {
        // The row builds a new list per call; keep this one.
        indexList = model->get_IndexList();
    }
    return indexList;
}

FormationImpl::Fighters* FormationImpl::GetFighterList()
{
    Indexes* places = GetIndexList();
    auto* fighters = Kelto::New<Fighters>();
    // A missing fighter is added as null instead of being left out, so that position i in the
    // result stays place i.
    for (int32_t i = 0; i < places->get_Count(); ++i)
        fighters->Add(HeldFighter(places->get_Item(i)));
    return fighters;
}

bool FormationImpl::HasFighter(int32_t index)
{
    return GetIndexList()->get_Item(index) > 0;
}

bool FormationImpl::NeedLord()
{
    return model->get_NeedLord();
}

bool FormationImpl::Full()
{
    Indexes* places = GetIndexList();
    int32_t taken = 0;
    // Counts ids wherever they stand: 7, 0, 8, 9, 10, 0 gives four taken and so a full lineup.
    for (int32_t i = 0; i < places->get_Count(); ++i)
        taken += places->get_Item(i) > 0 ? 1 : 0;
    return taken >= kFullCount;
}

int32_t FormationImpl::GetFirstEmptyIndex()
{
    Indexes* places = GetIndexList();
    for (int32_t i = 0; i < places->get_Count(); ++i)
    {
        // With 7, 0, 0, 9, 0, 0 place 0 is taken and place 1 is passed over although it is empty,
        // so the answer is 2.
        if (i == kFirstSkipped || i == kSecondSkipped)
            continue;
        if (places->get_Item(i) == 0)
            return i;
    }
    return -1;
}

void FormationImpl::AddFighter(int64_t fighterID, int32_t index)
{
    Indexes* places = GetIndexList();
    // The range is tested before the gate, so a bad index returns without a tip and leaves
    // tipsInfo as it was.
    if (index < 0 || index >= places->get_Count())
        return;
    if (CanPutOnFormation(fighterID))
        places->set_Item(index, fighterID);
    else
        ShowTip(this, tipsInfo);
}

void FormationImpl::RemoveFighter(int32_t index)
{
    GetIndexList()->set_Item(index, 0);
}

// Swaps two places without asking the gate, since both ids already stand in the lineup. Moving
// onto an empty place leaves a zero behind, and equal indexes change nothing. Both indexes must
// lie within the list.
void FormationImpl::ChangeFighter(int32_t from, int32_t to)
{
    Indexes* places = GetIndexList();
    int64_t moved = places->get_Item(from);
    places->set_Item(from, places->get_Item(to));
    places->set_Item(to, moved);
}

Fighter* FormationImpl::GetTotem()
{
    return HeldFighter(totemID);
}

void FormationImpl::AddTotem(int64_t id)
{
    if (CanPutOnFormation(id))
        totemID = id;
    else
        ShowTip(this, tipsInfo);
}

void FormationImpl::RemoveTotem()
{
    totemID = 0;
}

int32_t FormationImpl::Power()
{
    Fighters* fighters = GetFighterList();
    int32_t power = 0;
    for (int32_t i = 0; i < fighters->get_Count(); ++i)
    {
        // Empty places and ids unknown to the roster come as null and add nothing: fighters of 120
        // and 80 with a totem of 50 give 250.
        if (Fighter* placed = fighters->get_Item(i))
            power += placed->get_Power();
    }
    if (Fighter* totem = GetTotem())
        power += totem->get_Power();
    return power;
}

FormationImpl::Indexes* FormationImpl::CopyOfIndexes()
{
    Indexes* places = GetIndexList();
    auto* copy = Kelto::New<Indexes>();
    for (int32_t i = 0; i < places->get_Count(); ++i)
        copy->Add(places->get_Item(i));
    return copy;
}

dto::EmbattleDTO* FormationImpl::Change2EmbattleDTO()
{
    auto* message = Kelto::New<dto::EmbattleDTO>();
    message->set_totem(totemID);
    message->set_fighterIndexs(CopyOfIndexes());
    return message;
}

dto::FormationDTO* FormationImpl::Change2FormationDTO()
{
    auto* message = Kelto::New<dto::FormationDTO>();
    message->set_itemID(get_ItemID());
    message->set_totem(totemID);
    message->set_indexList(CopyOfIndexes());
    return message;
}

fighter::FormationID FormationImpl::GetFormationID()
{
    return model->get_FormationID();
}

void FormationImpl::ShowTip(System::Object* sender, System::String* text)
{
    MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(text, kTipSeconds));
}

// Stores the text and answers false, so a check can refuse in a single return. A later success
// does not clear the text, so it belongs to the latest refusal, not to the latest check.
bool FormationImpl::Refuse(System::String* text)
{
    tipsInfo = text;
    return false;
}

bool FormationImpl::CanPutOnFormation(int64_t fighterID)
{
    Fighter* candidate = HeldFighter(fighterID);
    if (candidate == nullptr)
        return Refuse(Kelto::Str(L::kFormationStrangerTip));
    // The lord passes before the death, level, star, quality and gender checks, but only after the
    // roster lookup above.
    if (candidate->get_Type() == FighterType::LORD)
        return true;
    fighter::FormationID kind = GetFormationID();
    // The status is fetched only once HasFightStatus has confirmed one for this kind; a fighter
    // without one counts as alive.
    if (candidate->HasFightStatus(kind) && candidate->GetFightStatus(kind)->Dead)
        return Refuse(Kelto::Str(L::kFormationDeadTip));
    // The limit itself is allowed: with a lowest level of 20, level 19 is refused and level 20
    // goes on to the next check.
    if (candidate->get_Level() < model->get_LowestLevel())
        return Refuse(Kelto::Str(std::to_string(model->get_LowestLevel()) + L::kFormationLevelTip));
    if (candidate->get_Star() < model->get_LowestStar())
        return Refuse(Kelto::Str(L::kFormationStarTip));
    if (static_cast<int32_t>(candidate->get_Quality()) < static_cast<int32_t>(model->get_Quality()))
        return Refuse(Kelto::Str(L::kFormationQualityTip));
    System::String* barred = model->get_LimitGender();
    // Returns before ToEnum, which therefore gets only a text that names something. An empty limit
    // bars nobody.
    if (System::String::IsNullOrEmpty(barred))
        return true;
    if (candidate->get_Gender() != util::Enums::ToEnum<basal::domain::Gender>(barred))
        return true;
    if (candidate->get_Type() == FighterType::TOTEM)
        return true;
    return Refuse(Kelto::Str(L::kFormationGenderTip));
}

FormationType FormationImpl::GetFormationType()
{
    return FormationIDS::GetFormationType(GetFormationID());
}

bool FormationImpl::IsAutoBattleEnable(basal::Attr* params)
{
    return FormationIDS::IsAutoBattleEnable(GetFormationID(), params);
}

bool FormationImpl::NeedClone()
{
    // No method of this class sets Cloned, so the code that copies a lineup in has to set it, or
    // this keeps answering true for such a kind.
    return FormationIDS::IsNeedClone(GetFormationID()) && !Cloned;
}

void FormationImpl::Check()
{
    Indexes* places = GetIndexList();
    for (int32_t i = 0; i < places->get_Count(); ++i)
    {
        // Empty places are skipped to spare a roster lookup for id 0. A refusal here still
        // overwrites tipsInfo, though no tip is shown.
        if (places->get_Item(i) != 0 && !CanPutOnFormation(places->get_Item(i)))
            places->set_Item(i, 0);
    }
}
}  // namespace vask::zuv::formation
KELTO_DEFINE(vask::zuv::formation::FormationImpl)
