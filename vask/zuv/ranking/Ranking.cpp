/*
 * Keeps the ranking lists by kind, puts their entries in order and turns their loosely typed
 * fields into numbers or texts for display. An entry is filed under the kind it names itself, and
 * a kind's list is made the first time someone asks for it. The table that says which fields and
 * menus a kind shows is read once, when its owner is built, while its texts become enum values at
 * each request. Listeners for ranking changes share one event object, created on first use.
 */
#include "vask/zuv/ranking/Ranking.h"

#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/ranking/ZuvRankingLiterals.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::ranking
{
using Kelto::Member;
// C++ keeps no enumerator names at run time, so each value is paired with its text here. A new
// enumerator needs an entry as well, or it has no name.
KELTO_DEFINE_ENUM_MEMBERS(ZuvRankType, ::Kelto::kGameAssembly, "vask.zuv.ranking", "ZuvRankType",
                          Member("PLAYER_LEVEL_RANK", ZuvRankType::PLAYER_LEVEL_RANK),
                          Member("COLOSSEO_RANK", ZuvRankType::COLOSSEO_RANK), Member("UNION_RANK", ZuvRankType::UNION_RANK),
                          Member("CAMPAIGN_STAR_NORMAL_RANK", ZuvRankType::CAMPAIGN_STAR_NORMAL_RANK),
                          Member("CAMPAIGN_STAR_ELITE_RANK", ZuvRankType::CAMPAIGN_STAR_ELITE_RANK),
                          Member("PLAYER_POWER_RANK", ZuvRankType::PLAYER_POWER_RANK),
                          Member("UNION_POWER_RANK", ZuvRankType::UNION_POWER_RANK))
KELTO_DEFINE_ENUM_MEMBERS(RankingFieldType, ::Kelto::kGameAssembly, "vask.zuv.ranking", "RankingFieldType",
                          Member("PlayerID", RankingFieldType::PlayerID), Member("PlayerName", RankingFieldType::PlayerName),
                          Member("PlayerLevel", RankingFieldType::PlayerLevel), Member("Rank", RankingFieldType::Rank),
                          Member("UnionName", RankingFieldType::UnionName), Member("UnionID", RankingFieldType::UnionID),
                          Member("UnionChairman", RankingFieldType::UnionChairman),
                          Member("UnionLevel", RankingFieldType::UnionLevel),
                          Member("UnionMemberNum", RankingFieldType::UnionMemberNum),
                          Member("MaxUnionMemberNum", RankingFieldType::MaxUnionMemberNum),
                          Member("UnionNotice", RankingFieldType::UnionNotice),
                          Member("UnionChairmanLevel", RankingFieldType::UnionChairmanLevel),
                          Member("PlayerHead", RankingFieldType::PlayerHead), Member("MarkStar", RankingFieldType::MarkStar),
                          Member("PlayerGender", RankingFieldType::PlayerGender),
                          Member("PlayerPower", RankingFieldType::PlayerPower), Member("ItemID", RankingFieldType::ItemID),
                          Member("Formation", RankingFieldType::Formation),
                          Member("UnionPower", RankingFieldType::UnionPower), Member("ID", RankingFieldType::ID))

System::String* RankingItem::TextOf(System::Object* value)
{
    // Boxed values are told apart by their exact class, so a boxed 37 gives "37" whether it was
    // stored in 32 or 64 bits. A null gives an empty text, so callers need no check of their own.
    if (value == nullptr)
        return Kelto::Str("");
    if (value->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        return Kelto::Str(std::to_string(*Kelto::Unbox<int32_t>(value)));
    if (value->GetKeltoClass() == Kelto::ClassOf<int64_t>())
        return Kelto::Str(std::to_string(*Kelto::Unbox<int64_t>(value)));
    // A number's route would print 1 or 0; these are the words .NET prints for a boolean.
    if (value->GetKeltoClass() == Kelto::ClassOf<bool>())
        return Kelto::Str(*Kelto::Unbox<bool>(value) ? "True" : "False");
    return value->ToString();
}

// Control does not come back from here: the call ends in an InvalidCastException.
void RankingItem::RaiseOtherKind()
{
    Kelto::Raise<System::InvalidCastException>("The ranking field holds a value of another kind");
}

// Nothing is parsed or refused: a missing field, a boolean and even the text "12" all give 0. A
// caller therefore can't tell a stored 0 from a field that is absent or of another kind.
int64_t RankingItem::GetFieldNumber(RankingFieldType type)
{
    System::Object* value = FindField(type);
    if (value == nullptr)
        return 0;
    if (value->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        return *Kelto::Unbox<int32_t>(value);
    if (value->GetKeltoClass() == Kelto::ClassOf<int64_t>())
        return *Kelto::Unbox<int64_t>(value);
    return 0;
}

System::String* RankingItem::GetFieldStr(RankingFieldType type)
{
    return TextOf(GetField(type));
}

int32_t RankingItem::CompareTexts(System::String* a, System::String* b)
{
    // Neither text may be null. The comparison goes by UTF-8 bytes and not by language rules:
    // capitals come before small letters, and "10" comes before "9".
    const std::string l = Kelto::NotNull(a)->ToUTF8(), r = Kelto::NotNull(b)->ToUTF8();
    return l < r ? -1 : (l > r ? 1 : 0);
}

// The ranking's own list is returned, not a copy, and sorting reorders it for everyone who holds
// it. Without a comparer it comes back in whatever order the last call left it.
Ranking::Items* Ranking::GetRankingItemList(RankingItemOrder* comparer)
{
    if (comparer == nullptr)
        return list;
    // A page holds a few dozen entries: an insertion sort, in place.
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        RankingItem* moving = list->get_Item(i);
        int32_t j = i;
        // Larger entries move up one place until the gap fits: 5, 3, 4 becomes 3, 5, 4 and then 3,
        // 4, 5. Only a result above 0 moves an entry, so equal ones keep their order. The comparer
        // must not add or remove entries, as the count is read once.
        for (; j > 0 && comparer->Compare(list->get_Item(j - 1), moving) > 0; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
    return list;
}

ZuvRankType RankingModelImpl::get_ZuvRankType()
{
    return util::Enums::ToEnum<ZuvRankType>(type);
}

namespace
{
// Makes a new list at each call, so changing the result does not touch the stored texts, and a
// caller that loops should keep the result. A missing list of names gives an empty list, not null.
template <class E>
System::Collections::Generic::List<E>* Converted(RankingTypeUIModel::Texts* names)
{
    auto* out = Kelto::New<System::Collections::Generic::List<E>>();
    for (int32_t i = 0, n = names != nullptr ? names->get_Count() : 0; i < n; ++i)
        out->Add(util::Enums::ToEnum<E>(names->get_Item(i)));
    return out;
}
}  // namespace

RankingTypeUIModel::Fields* RankingTypeUIModel::get_RankFieldTypeList()
{
    return Converted<RankingFieldType>(fieldTypeStrList);
}

RankingTypeUIModel::Fields* RankingTypeUIModel::get_OperationRankFieldTypeList()
{
    return Converted<RankingFieldType>(operationFieldTypeStrList);
}

RankingTypeUIModel::Menus* RankingTypeUIModel::get_MenuTypeList()
{
    return Converted<MenuType>(menuTypeStrList);
}

ZuvRankType RankingTypeUIModel::get_RankType()
{
    return util::Enums::ToEnum<ZuvRankType>(type);
}

// Loads the whole table or fails: a missing text raises an ArgumentException, and the package, its
// list and each row must be non-null. The map is made first because the loop fills it row by row.
void RankingTypeUIModelOwner::Ctor()
{
    modelMap = Kelto::New<ModelMap>();
    System::String* text = basal::domain::DomainHost::GetConfigText(Kelto::Str(LudraLiterals::kRankTypeUITableName));
    if (text == nullptr)
        Kelto::Raise<System::ArgumentException>("The rank-type table is missing");
    auto* package = Kelto::NotNull(util::JsonUtil::ToObject<basal::domain::ModelPackage<RankingTypeUIModel>>(text));
    auto* rows = Kelto::NotNull(package->get_ModelList());
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
    {
        RankingTypeUIModel* row = Kelto::NotNull(rows->get_Item(i));
        // Add, not set: a type given twice is refused.
        modelMap->Add(row->get_RankType(), row);
    }
}

// Never gives null. Even a mere look at an unknown kind stores an empty ranking for it, so later
// calls share that same object.
Ranking* RankingOwner::GetRanking(ZuvRankType type)
{
    Ranking* found = nullptr;
    if (!rankingMap->TryGetValue(type, found))
    {
        found = Kelto::New<Ranking>();
        rankingMap->set_Item(type, found);
    }
    return found;
}

// The entry's own kind picks the ranking, so it must be set before the entry is added.
void RankingOwner::AddRankingItem(RankingItem* item)
{
    GetRanking(Kelto::NotNull(item)->get_RankingType())->AddItem(item);
}

Ranking::Items* RankingOwner::GetRankingItemList(ZuvRankType type, RankingItemOrder* comparer)
{
    return GetRanking(type)->GetRankingItemList(comparer);
}

// The presence of the list is checked before it is fetched. The rows are then searched in order,
// so the first one of a kind wins if there are two; null means there is no list or no matching
// row.
RankingModel* RankingOwner::GetRankingModel(ZuvRankType type)
{
    auto* registry = Kelto::NotNull(basal::domain::DomainUtil::get_ItemModelOwner());
    if (!registry->HasModelList(basal::domain::ZuvItemType::RANK))
        return nullptr;
    auto* rows = registry->getModelList(basal::domain::ZuvItemType::RANK);
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        if (auto* row = Kelto::Cast<RankingModel>(rows->get_Item(i)); row != nullptr && row->get_ZuvRankType() == type)
            return row;
    return nullptr;
}

System::String* RankingFieldTypes::GetShowValue(RankingFieldType type, System::Object* value)
{
    if (type == RankingFieldType::ItemID)
    {
        basal::domain::ItemModel* model = nullptr;
        auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
        // The order of these tests matters: the value is unboxed only once it is known not to be
        // null. It must be a boxed 32-bit number. An absent value, no registry and an unknown item
        // all show as an empty text.
        if (value == nullptr || registry == nullptr || !registry->TryGetModel(*Kelto::Unbox<int32_t>(value), model) ||
            model == nullptr)
            return Kelto::Str("");
        System::String* name = model->get_Name();
        // Get() turns the new string into a plain pointer, so that both branches have the same
        // type.
        return name != nullptr ? name : Kelto::Str("").Get();
    }
    return RankingItem::TextOf(value);
}

RankingEventArgs* RankingEventArgs::Create(ZuvRankType type)
{
    auto* args = Kelto::New<RankingEventArgs>();
    args->RankingType = type;
    return args;
}

void RankingEvents::Ctor()
{
    OnRankingChange = Kelto::New<E>(Kelto::Str(LudraLiterals::kRankingChangeEventName));
}

// Everyone gets the same object, so a handler added through one route hears what is raised through
// another.
RankingEvents* RankingEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<RankingEvents>();
    return INS;
}

// The argument is ignored and may be null; it is there only for the form of the call.
RankingEvents* RankingEventsEx::GetRankingEvents(System::Object*)
{
    return RankingEvents::get_INS();
}

RankingEvents::E* RankingEventsEx::GetOnRankingChange(System::Object*)
{
    return RankingEvents::get_INS()->OnRankingChange;
}
}  // namespace vask::zuv::ranking

// These stand outside the namespace and spell each class in full. A class added to this module
// needs its own line here.
KELTO_DEFINE(vask::zuv::ranking::RankingItem)
KELTO_DEFINE(vask::zuv::ranking::RankingItemOrder)
KELTO_DEFINE(vask::zuv::ranking::Ranking)
KELTO_DEFINE(vask::zuv::ranking::RankingModel)
KELTO_DEFINE(vask::zuv::ranking::RankingModelImpl)
KELTO_DEFINE(vask::zuv::ranking::RankingTypeUIModel)
KELTO_DEFINE(vask::zuv::ranking::RankingTypeUIModelOwner)
KELTO_DEFINE(vask::zuv::ranking::RankingOwner)
KELTO_DEFINE(vask::zuv::ranking::RankingFieldTypes)
KELTO_DEFINE(vask::zuv::ranking::RankingEventArgs)
KELTO_DEFINE(vask::zuv::ranking::RankingEvents)
KELTO_DEFINE(vask::zuv::ranking::RankingEventsEx)

::vask::zuv::ranking::RankingOwner* vask::zuv::basal::domain::DomainUtil::get_RankingOwner()
{
    // This accessor and the next are members of DomainUtil, defined here where the ranking owners'
    // types are known.
    return GD<::vask::zuv::ranking::RankingOwner>();
}
::vask::zuv::ranking::RankingTypeUIModelOwner* vask::zuv::basal::domain::DomainUtil::get_RankingTypeUIModelOwner()
{
    return GD<::vask::zuv::ranking::RankingTypeUIModelOwner>();
}
