// The leaderboards the game server sends, kept per rank type: the entries of
// the last page in the server's order, the player's own entry and the page
// count; the ranking table's rows and the ranking screen's columns per type.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::ranking
{
enum class ZuvRankType : int32_t
{
    PLAYER_LEVEL_RANK = 1035000001,
    COLOSSEO_RANK = 1035000002,
    UNION_RANK = 1035000003,
    CAMPAIGN_STAR_NORMAL_RANK = 1035000004,
    CAMPAIGN_STAR_ELITE_RANK = 1035000005,
    PLAYER_POWER_RANK = 1035000006,
    UNION_POWER_RANK = 1035000007,
};
KELTO_ENUM(ZuvRankType)

enum class RankingFieldType : int32_t
{
    PlayerID = 1,
    PlayerName = 2,
    PlayerLevel = 3,
    Rank = 4,
    UnionName = 5,
    UnionID = 6,
    UnionChairman = 7,
    UnionLevel = 8,
    UnionMemberNum = 9,
    MaxUnionMemberNum = 10,
    UnionNotice = 11,
    UnionChairmanLevel = 12,
    PlayerHead = 13,
    MarkStar = 14,
    PlayerGender = 15,
    PlayerPower = 16,
    ItemID = 17,
    Formation = 18,
    UnionPower = 19,
    ID = 20,
};
KELTO_ENUM(RankingFieldType)

// One entry: its fields as boxed values of their exact kinds.
class RankingItem : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using FieldMap = System::Collections::Generic::Dictionary<RankingFieldType, System::Object*>;
    void Ctor() { fieldMap = Kelto::New<FieldMap>(); }
    // A second value of a field replaces the first.
    KELTO_METHOD_DECL(void, AddField, (RankingFieldType type, System::Object* value)) { fieldMap->set_Item(type, value); }
    // KeyNotFoundException for a field not stored.
    KELTO_OVERLOAD_DECL(System::Object*, GetField, (RankingFieldType type)) { return fieldMap->get_Item(type); }
    // Empty for a stored null.
    KELTO_OVERLOAD_DECL(System::String*, GetFieldStr, (RankingFieldType type));
    // The stored value, or none for a field not stored.
    KELTO_METHOD_DECL(System::Object*, FindField, (RankingFieldType type))
    {
        System::Object* value = nullptr;
        return fieldMap->TryGetValue(type, value) ? value : nullptr;
    }
    // The field's number as stored, 32- or 64-bit; 0 for a field not
    // stored or of another kind.
    KELTO_METHOD_DECL(int64_t, GetFieldNumber, (RankingFieldType type));
    // The value as T; InvalidCastException unless stored exactly as T.
    template <class T>
    T GetField(RankingFieldType type)
    {
        System::Object* value = GetField(type);
        if constexpr (Kelto::ScriptPointer<T>)
            return Kelto::Cast<std::remove_pointer_t<T>>(value);
        else
        {
            if (Kelto::NotNull(value)->GetKeltoClass() != Kelto::ClassOf<T>())
                RaiseOtherKind();
            return *Kelto::Unbox<T>(value);
        }
    }
    // The text of the typed read: empty for a stored null, and the same
    // refusal of another kind.
    template <class T>
    System::String* GetFieldStr(RankingFieldType type)
    {
        if constexpr (Kelto::ScriptPointer<T>)
            return TextOf(GetField<T>(type));
        else
            return TextOf(Kelto::Box(GetField<T>(type)));
    }
    KELTO_PROPERTY_DECL(ZuvRankType, RankingType, { return rankingType; }, { rankingType = value; })
    // The text of a stored value: numbers and flags as digits and words.
    static System::String* TextOf(System::Object* value);
    // Two texts ordinally (NullReferenceException for none).
    static int32_t CompareTexts(System::String* a, System::String* b);
    [[noreturn]] static void RaiseOtherKind();
    KELTO_MEMBER(FieldMap*, fieldMap);
    KELTO_MEMBER(ZuvRankType, rankingType);
};

// An order of entries, what a ranking sorts its list by.
class RankingItemOrder : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Below zero when x goes first, zero for equals, above zero otherwise.
    KELTO_METHOD_DECL(virtual int32_t, Compare, (RankingItem * x, RankingItem* y)) = 0;
};

// Orders entries by one field of kind T (numbers by value, texts
// ordinally), ascending or not; equal values compare equal. Both fields are
// read as T: InvalidCastException for a field stored as another kind.
template <class T>
class RankingItemComparer : public RankingItemOrder
{
    KELTO_GENERIC_CLASS(RankingItemComparer, RankingItemOrder, "vask.zuv.ranking", "RankingItemComparer`1")
    {
        c.template GenericArgument<T>();
    }

public:
    void Ctor(RankingFieldType type, bool ascending)
    {
        Type = type;
        Ascending = ascending;
    }
    KELTO_METHOD_DECL(int32_t, Compare, (RankingItem * x, RankingItem* y)) override
    {
        T a = Kelto::NotNull(x)->GetField<T>(Type);
        T b = Kelto::NotNull(y)->GetField<T>(Type);
        if (!Ascending)
            std::swap(a, b);
        if constexpr (Kelto::ScriptPointer<T>)
            return RankingItem::CompareTexts(a, b);
        else
            return a < b ? -1 : (b < a ? 1 : 0);
    }
    KELTO_MEMBER(RankingFieldType, Type);
    KELTO_MEMBER(bool, Ascending);
};

class Ranking : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Items = System::Collections::Generic::List<RankingItem*>;
    void Ctor() { list = Kelto::New<Items>(); }
    KELTO_METHOD_DECL(void, AddItem, (RankingItem * item)) { list->Add(item); }
    // The entries go; the own entry and the page count stay.
    KELTO_METHOD_DECL(void, Clear, ()) { list->Clear(); }
    // The stored list itself, sorted in place by the comparer when there is one.
    KELTO_METHOD_DECL(Items*, GetRankingItemList, (RankingItemOrder * comparer));
    KELTO_PROPERTY_DECL(int32_t, MaxPageNum, { return maxPageNum; }, { maxPageNum = value; })
    KELTO_PROPERTY_DECL(RankingItem*, OwnRank, { return ownRank; }, { ownRank = value; })
    KELTO_MEMBER(Items*, list);
    KELTO_MEMBER(int32_t, maxPageNum);
    KELTO_MEMBER(RankingItem*, ownRank);
};

// A ranking-table row as its readers see it: its rank type, the highest own
// rank shown and the page size asked for.
class RankingModel
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual ZuvRankType get_ZuvRankType() = 0;
    virtual int32_t get_MaxRawNum() = 0;
    virtual int32_t get_MaxRankNum() = 0;

protected:
    ~RankingModel() = default;
};

// A ranking-table row: the page size asked for and the highest own rank shown.
class RankingModelImpl : public basal::domain::ItemModel, public RankingModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<RankingModel>()))
public:
    KELTO_PROPERTY_DECL(int32_t, ItemID, override { return itemID; }, { itemID = value; })
    KELTO_PROPERTY_DECL(System::String*, Alias, override { return alias; }, { alias = value; })
    KELTO_PROPERTY_DECL(System::String*, Name, override { return name; }, { name = value; })
    KELTO_PROPERTY_DECL(System::String*, Desc, override { return desc; }, { desc = value; })
    // The ZuvRankType member name.
    KELTO_PROPERTY_DECL(System::String*, Type, { return type; }, { type = value; })
    KELTO_PROPERTY_DECL(
        int32_t, MaxRawNum, override { return maxRawNum; }, { maxRawNum = value; })
    KELTO_PROPERTY_DECL(
        int32_t, MaxRankNum, override { return maxRankNum; }, { maxRankNum = value; })
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::RANK; }
    // ArgumentException for a text that names no member.
    KELTO_METHOD_DECL(ZuvRankType, get_ZuvRankType, ()) override;

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, maxRawNum, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, maxRankNum, .Flags(Kelto::kFieldPrivate));
};

// A row of the ranking screen's columns for one rank type. The derived lists
// are made anew on every read.
class RankingTypeUIModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Widths = System::Collections::Generic::List<int32_t>;
    using Fields = System::Collections::Generic::List<RankingFieldType>;
    using Menus = System::Collections::Generic::List<MenuType>;
    KELTO_PROPERTY_DECL(System::String*, Type, { return type; }, { type = value; })
    KELTO_PROPERTY_DECL(Texts*, FieldTypeStrList, { return fieldTypeStrList; }, { fieldTypeStrList = value; })
    KELTO_PROPERTY_DECL(Widths*, FieldWidthList, { return fieldWidthList; }, { fieldWidthList = value; })
    KELTO_PROPERTY_DECL(Texts*, FieldNameList, { return fieldNameList; }, { fieldNameList = value; })
    KELTO_PROPERTY_DECL(Texts*, OperationFieldTypeStrList, { return operationFieldTypeStrList; },
                        { operationFieldTypeStrList = value; })
    KELTO_PROPERTY_DECL(Texts*, MenuTypeStrList, { return menuTypeStrList; }, { menuTypeStrList = value; })
    KELTO_METHOD_DECL(Fields*, get_RankFieldTypeList, ());
    KELTO_METHOD_DECL(Fields*, get_OperationRankFieldTypeList, ());
    KELTO_METHOD_DECL(Menus*, get_MenuTypeList, ());
    KELTO_METHOD_DECL(ZuvRankType, get_RankType, ());

    KELTO_MEMBER(System::String*, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texts*, fieldTypeStrList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Widths*, fieldWidthList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texts*, fieldNameList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texts*, operationFieldTypeStrList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texts*, menuTypeStrList, .Flags(Kelto::kFieldPrivate));
};

// The screen's columns by rank type, read once from the rank-type UI table.
class RankingTypeUIModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ModelMap = System::Collections::Generic::Dictionary<ZuvRankType, RankingTypeUIModel*>;
    // Reads the table; a table that is missing, malformed, names an unknown
    // member or holds a type twice raises (the configuration logs it and
    // goes on rather than waiting for ever).
    void Ctor();
    // KeyNotFoundException for a type without a row.
    KELTO_METHOD_DECL(RankingTypeUIModel*, GetModel, (ZuvRankType type)) { return modelMap->get_Item(type); }
    KELTO_MEMBER(ModelMap*, modelMap);
};

class RankingOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using RankingMap = System::Collections::Generic::Dictionary<ZuvRankType, Ranking*>;
    void Ctor() { rankingMap = Kelto::New<RankingMap>(); }
    // Made empty when the type was never named.
    KELTO_METHOD_DECL(Ranking*, GetRanking, (ZuvRankType type));
    KELTO_METHOD_DECL(void, AddRankingItem, (RankingItem * item));
    KELTO_METHOD_DECL(Ranking::Items*, GetRankingItemList, (ZuvRankType type, RankingItemOrder* comparer));
    KELTO_METHOD_DECL(void, ClearRanking, (ZuvRankType type)) { GetRanking(type)->Clear(); }
    // The first ranking-table row of the type in registry order, or none.
    KELTO_METHOD_DECL(RankingModel*, GetRankingModel, (ZuvRankType type));
    KELTO_MEMBER(RankingMap*, rankingMap);
};

// A field value's display text: the item model's name for ItemID (empty
// without a model), else the value's text, empty for none.
class RankingFieldTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static System::String*, GetShowValue, (RankingFieldType type, System::Object* value));
};

class RankingEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static RankingEventArgs*, Create, (ZuvRankType type));
    KELTO_MEMBER(ZuvRankType, RankingType);
};

class RankingEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<RankingEventArgs*, System::Object*>;
    void Ctor();
    static RankingEvents* get_INS();
    KELTO_STATIC_MEMBER(RankingEvents*, INS);
    KELTO_MEMBER(E*, OnRankingChange);
};

class RankingEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static RankingEvents*, GetRankingEvents, (System::Object * context));
    KELTO_METHOD_DECL(static RankingEvents::E*, GetOnRankingChange, (System::Object * context));
};
}  // namespace vask::zuv::ranking
