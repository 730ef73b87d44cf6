/*
 * Turns server messages and configured costs into awards and demands, and answers questions about
 * them through the item registry that DomainUtil hands out. An Award keeps only its key and looks
 * its model up on first need, while a DemandResult settles kind and alias during construction and
 * reads the player's holdings anew at every check. ActionResult builds both from one message,
 * taking its awards through AwardList::Create. Item models have to be registered before an
 * AwardList is built, because an entry without a model is dropped there and not asked for again.
 * AwardPack filters later, by kind, and shares its Award objects with the list it was given.
 */
#include "vask/zuv/basal/domain/Awards.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/core/ProtoHelper.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/domain/DomainUtil.h"

namespace vask::zuv::basal::domain
{
KELTO_DEFINE_ENUM_MEMBERS(ZuvDemandType, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "ZuvDemandType",
                          Kelto::Member("COST_DEMAND", ZuvDemandType::COST_DEMAND),
                          Kelto::Member("RECV_DEMAND", ZuvDemandType::RECV_DEMAND))

namespace
{
ItemModelOwner* Registry()
{
    // Asked for on each use instead of being kept here, so lookups follow the owner registered at
    // that moment; with none registered this raises.
    return Kelto::NotNull(DomainUtil::get_ItemModelOwner());
}

// Null counts as empty because an award built from an id never gets an alias.
bool IsEmpty(System::String* text)
{
    return text == nullptr || text->get_Length() == 0;
}
}  // namespace

// --- Awards

void Award::Ctor(int32_t id, int32_t amount)
{
    itemID = id;
    num = amount;
}

void Award::Ctor(System::String* name, int32_t amount)
{
    alias = name;
    num = amount;
}

// No lookup happens here. A sent kind of 0 leaves itemType unset, so get_ItemType later falls back
// to the model.
void Award::Ctor(dto::AwardDTO* record)
{
    Kelto::NotNull(record);
    itemID = record->get_itemID();
    itemType = static_cast<ZuvItemType>(record->get_itemType());
    num = record->get_number();
}

// Reads the model's id and not the field, so an award made from an alias still gives its real id.
// An award made from an id also raises here when that id has no model.
int32_t Award::get_ItemID()
{
    return Kelto::NotNull(GetModel())->get_ItemID();
}

System::String* Award::get_Alias()
{
    return Kelto::NotNull(GetModel())->get_Alias();
}

System::String* Award::get_Name()
{
    return Kelto::NotNull(GetModel())->get_Name();
}

ZuvItemType Award::get_ItemType()
{
    // Zero stands for "no kind yet". Any other value, sent or set, wins without touching the
    // registry, even when the model would say otherwise.
    if (itemType != ZuvItemType{})
        return itemType;
    ItemModel* found = GetModel();
    if (found == nullptr)
        return ZuvItemType::NULL_;
    itemType = found->get_ItemType();
    return itemType;
}

ItemModel* Award::GetModel()
{
    // A found model stays for good, so the key setters count only before the first successful
    // lookup.
    if (model != nullptr)
        return model;
    ItemModelOwner* registry = Registry();
    ItemModel* found = nullptr;
    // The alias wins when both keys are set.
    if (IsEmpty(alias))
        registry->TryGetModel(itemID, found);
    else
        registry->TryGetModel(alias, found);
    // Storing a miss changes nothing: the field stays null and the next call looks again.
    model = found;
    return found;
}

bool Award::IsFighter()
{
    const ZuvItemType type = get_ItemType();
    return type == ZuvItemType::GENERAL || type == ZuvItemType::TOTEM;
}

bool Award::CanShowAward()
{
    return IsGoods() || IsResource() || IsExp() || IsEquip() || IsFighter() || IsVIPExp();
}

// Null and objects of other classes give false. Both ids come from the models, so an award by
// alias can equal one by id, but comparing an award without a model raises.
bool Award::Equals(System::Object* other)
{
    auto* award = dynamic_cast<Award*>(other);
    return award != nullptr && award->get_ItemID() == get_ItemID();
}

int32_t Award::GetHashCode()
{
    // Built from the same id that Equals compares, as equal awards must have equal hashes.
    return get_ItemID();
}

void AwardList::Ctor(dto::AwardListDTO* record)
{
    // Both collections exist before the early return below, so the accessors also work for an
    // absent message.
    awardList = Kelto::New<List>();
    awardMap = Kelto::New<Map>();
    auto* records = record != nullptr ? record->get_awardList() : nullptr;
    if (records == nullptr)
        return;
    ItemModelOwner* registry = Registry();
    for (int32_t i = 0, n = records->get_Count(); i < n; ++i)
    {
        dto::AwardDTO* entry = records->get_Item(i);
        // This check also protects the lines below: get_ItemID raises for an award whose model is
        // missing.
        if (entry == nullptr || !registry->HasModel(entry->get_itemID()))
            continue;
        auto* award = Kelto::New<Award>(entry);
        awardList->Add(award);
        // Assigning replaces an earlier entry where adding a duplicate key would raise. Coins sent
        // as 5 and then 9 stay as two awards in the list, while the map answers 9.
        awardMap->set_Item(award->get_ItemID(), award);
    }
}

AwardList* AwardList::Create(dto::AwardListDTO* record)
{
    return Kelto::New<AwardList>(record);
}

Award* AwardList::GetFirstAward()
{
    return awardList->get_Count() > 0 ? awardList->get_Item(0) : nullptr;
}

AwardList::List* AwardList::GetAwardByZuvItemType(ZuvItemType type)
{
    // Walks the list and not the map, so repeated awards of one item are all returned.
    auto* result = Kelto::New<List>();
    for (int32_t i = 0, n = awardList->get_Count(); i < n; ++i)
        if (awardList->get_Item(i)->get_ItemType() == type)
            result->Add(awardList->get_Item(i));
    return result;
}

void AwardPack::Ctor(List* awards)
{
    if (awards == nullptr)
        Kelto::Raise<System::ArgumentNullException>("An award pack needs a list of awards");
    awardList = Kelto::New<List>();
    // Copies the references only: the pack may drop and reorder entries without touching the
    // caller's list, but the awards themselves are shared.
    for (int32_t i = 0, n = awards->get_Count(); i < n; ++i)
        awardList->Add(awards->get_Item(i));
}

// Each call builds a new list and makes it the pack's own, so a list returned earlier is no longer
// the one the pack uses. get_AwardNum and HasAward come through here and therefore filter too. An
// award dropped for want of a model does not return when the model is registered later.
AwardPack::List* AwardPack::GetAwardList(Comparer* comparer)
{
    auto* shown = Kelto::New<List>();
    for (int32_t i = 0, n = awardList->get_Count(); i < n; ++i)
        if (Award* award = awardList->get_Item(i); award != nullptr && award->CanShowAward())
            shown->Add(award);
    awardList = shown;
    if (comparer != nullptr)
    {
        // Insertion: packs hold a handful of awards.
        for (int32_t i = 1, n = shown->get_Count(); i < n; ++i)
        {
            Award* moving = shown->get_Item(i);
            int32_t j = i;
            // Only a strictly positive answer moves an award, so equal ones keep their order. With
            // larger amounts first, 3, 2, 8 leaves 3 and 2 in place, then 8 passes both and gives
            // 8, 3, 2.
            for (; j > 0 && comparer->Invoke(shown->get_Item(j - 1), moving) > 0; --j)
                shown->set_Item(j, shown->get_Item(j - 1));
            shown->set_Item(j, moving);
        }
    }
    return shown;
}

System::String* AwardPack::ToString()
{
    std::string text = "AwardPack";
    for (int32_t i = 0, n = awardList->get_Count(); i < n; ++i)
    {
        Award* award = awardList->get_Item(i);
        // The model is asked for first because get_Alias raises without one; such an award prints
        // an empty alias.
        System::String* alias = award->GetModel() != nullptr ? award->get_Alias() : nullptr;
        text += " [alias=" + (alias != nullptr ? alias->ToUTF8() : std::string()) + " num=" + std::to_string(award->get_Num()) + "]";
    }
    return Kelto::Str(text);
}

// --- Demands

void DemandResult::Ctor()
{
    alias = System::String::Empty();
}

void DemandResult::Ctor(dto::DemandResultDTO* record)
{
    // Sets the empty alias first, so that an item without a model ends with empty text and not
    // null.
    Ctor();
    Kelto::NotNull(record);
    itemID = record->get_itemID();
    expectValue = record->get_expectValue();
    demandType = static_cast<ZuvDemandType>(record->get_demandType());
    ZuvItemType kind = ZuvItemType::NULL_;
    // The kind comes from the id alone; the message's own item type is not read. A demand can thus
    // have a kind although the registry has no model for it.
    if (!ZuvItemTypes::TryForItemID(itemID, kind))
    {
        kind = ZuvItemType::NULL_;
        LudraEngine::Debug::LogWarning(
            Kelto::Str("A demand names the item " + std::to_string(itemID) + " of no known kind; it is never met"));
    }
    itemType = kind;
    ItemModel* model = nullptr;
    if (Registry()->TryGetModel(itemID, model))
        alias = model->get_Alias();
}

void DemandResult::Ctor(int32_t id, int32_t expect)
{
    Ctor();
    FromModel(Registry()->GetModel(id), expect);
}

void DemandResult::Ctor(System::String* name, int32_t expect)
{
    Ctor();
    FromModel(Registry()->GetModel(name), expect);
}

// Shared by both configured constructors, which differ only in the key. The id is taken from the
// model, so a demand by alias gets its number here. The expected amount is stored unchecked and
// may be negative.
void DemandResult::FromModel(ItemModel* model, int32_t expect)
{
    itemID = model->get_ItemID();
    alias = model->get_Alias();
    itemType = ZuvItemTypes::ForItemID(itemID);
    expectValue = expect;
    demandType = ZuvDemandType::COST_DEMAND;
}

DemandResult* DemandResult::ForBytes(vask::core::ArraySegment& window)
{
    auto* demand = Kelto::New<DemandResult>();
    // The window moves with each call, so repeated calls read records that lie one after another.
    demand->Deserialize(window);
    return demand;
}

ItemModel* DemandResult::GetItemModel()
{
    return Registry()->GetModel(itemID);
}

System::String* DemandResult::GetName()
{
    return GetItemModel()->get_Name();
}

int32_t DemandResult::GetCurrentValue()
{
    if (IsGoods())
        return DomainHost::GetGoodsNumber(itemID);
    if (IsResource())
        if (ResourceOwner* resources = DomainUtil::get_ResourceOwner(); resources != nullptr && resources->HasResource(GetResourceType()))
            return resources->GetResourceNum(GetResourceType());
    return 0;
}

bool DemandResult::IsSatisfy()
{
    // The kind is tested first because an unknown item counts as 0 held, which would otherwise
    // meet an expectation of 0.
    return itemType != ZuvItemType::NULL_ && GetCurrentValue() >= expectValue;
}

System::String* DemandResult::GetResourceDesc()
{
    // GetResourceType casts any id, so the kind must be checked before the result is used as a
    // resource.
    return IsResource() ? ResourcesTypes::GetDesc(GetResourceType()) : System::String::Empty();
}

vask::core::BytesList* DemandResult::Serialize()
{
    using vask::core::ProtoHelper;
    // The four numbers take at most 5 bytes each as 32-bit varints, which leaves at least 1004
    // bytes for the alias and its length.
    auto* scratch = vask::core::ByteArray::New(kMaxBytes);
    int32_t at = 0;
    // The order of these five writes is the format, and Deserialize must read in the same order.
    // Negative numbers pass as unsigned: -2 is written as 4294967294 and casts back to -2.
    at += ProtoHelper::WriteVariant(static_cast<uint32_t>(itemID), scratch, at);
    at += ProtoHelper::WriteString(alias != nullptr ? alias.Get() : System::String::Empty(), scratch, at);
    at += ProtoHelper::WriteVariant(static_cast<uint32_t>(expectValue), scratch, at);
    at += ProtoHelper::WriteVariant(static_cast<uint32_t>(itemType), scratch, at);
    at += ProtoHelper::WriteVariant(static_cast<uint32_t>(demandType), scratch, at);
    auto* data = Kelto::New<vask::core::BytesList>();
    data->Add(scratch, 0, at);
    return data;
}

void DemandResult::Deserialize(vask::core::ArraySegment& window)
{
    using vask::core::ProtoHelper;
    vask::core::ByteArray* array = Kelto::NotNull(window.array);
    // Compared by subtraction because offset + count could overflow. With 10 bytes, a count of 10
    // and an offset of 2, 2 > 0 raises.
    if (window.offset < 0 || window.count < 0 || window.offset > array->m_Length - window.count)
        Kelto::Raise<System::ArgumentOutOfRangeException>("The window does not lie inside its byte array");
    // The readers stop at their array's end: they read a copy of the window
    // (no record is longer than kMaxBytes), so that none reads past it.
    const int32_t length = window.count < kMaxBytes ? window.count : kMaxBytes;
    auto* copy = vask::core::ByteArray::New(length);
    for (int32_t i = 0; i < length; ++i)
        copy->Elements()[i] = array->Elements()[window.offset + i];
    // Read into locals first: if a reader raises, neither this demand nor the caller's window has
    // changed.
    uint32_t id = 0, expect = 0, kind = 0, type = 0;
    System::String* name = nullptr;
    int32_t at = 0;
    at += ProtoHelper::ReadVariant(copy, at, false, id);
    at += ProtoHelper::ReadString(copy, at, name);
    at += ProtoHelper::ReadVariant(copy, at, false, expect);
    at += ProtoHelper::ReadVariant(copy, at, false, kind);
    at += ProtoHelper::ReadVariant(copy, at, false, type);
    itemID = static_cast<int32_t>(id);
    alias = name;
    expectValue = static_cast<int32_t>(expect);
    itemType = static_cast<ZuvItemType>(static_cast<int32_t>(kind));
    demandType = static_cast<ZuvDemandType>(static_cast<int32_t>(type));
    // The copy began at the window's offset, so the bytes read from it are also the distance to
    // move in the original array.
    window.offset += at;
    window.count -= at;
}

// --- Action results

void ActionResult::Ctor(dto::ActionResultDTO* record)
{
    Kelto::NotNull(record);
    demandResultList = Kelto::New<Demands>();
    action = static_cast<ZuvAction>(record->get_action());
    // Null entries are left out here, which lets the searches below use each demand without a
    // check.
    if (auto* demands = record->get_demandResultList())
        for (int32_t i = 0, n = demands->get_Count(); i < n; ++i)
            if (dto::DemandResultDTO* demand = demands->get_Item(i))
                demandResultList->Add(Kelto::New<DemandResult>(demand));
    if (dto::AwardListDTO* awards = record->get_awardList())
        awardList = AwardList::Create(awards);
}

ActionResult* ActionResult::Create(dto::ActionResultDTO* record)
{
    return Kelto::New<ActionResult>(record);
}

DemandResult* ActionResult::GetFirstCostDemandResult()
{
    return GetDemandResultByDemandType(ZuvDemandType::COST_DEMAND);
}

DemandResult* ActionResult::GetDemandResultByDemandType(ZuvDemandType type)
{
    for (int32_t i = 0, n = demandResultList->get_Count(); i < n; ++i)
        if (demandResultList->get_Item(i)->GetDemandType() == type)
            return demandResultList->get_Item(i);
    return nullptr;
}

DemandResult* ActionResult::GetResourceDemandResult(ResourcesType type)
{
    // Resource items use their ResourcesType value as item id, hence the direct comparison.
    for (int32_t i = 0, n = demandResultList->get_Count(); i < n; ++i)
        if (DemandResult* d = demandResultList->get_Item(i); d->IsResource() && d->GetItemID() == static_cast<int32_t>(type))
            return d;
    return nullptr;
}

DemandResult* ActionResult::GetFirstResourceDemandResult()
{
    for (int32_t i = 0, n = demandResultList->get_Count(); i < n; ++i)
        if (demandResultList->get_Item(i)->IsResource())
            return demandResultList->get_Item(i);
    return nullptr;
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::Award)
KELTO_DEFINE(vask::zuv::basal::domain::AwardList)
KELTO_DEFINE(vask::zuv::basal::domain::AwardPack)
KELTO_DEFINE(vask::zuv::basal::domain::DemandResult)
KELTO_DEFINE(vask::zuv::basal::domain::ActionResult)
