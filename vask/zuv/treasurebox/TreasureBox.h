// Treasure boxes as the server last reported them: one box per kind, made by
// the first record of its kind and updated in place, with its free-draw
// cool-down counted down once a second against the server clock (one fiber
// a box), its price and the free draws its counter resource holds; the box
// rows of the configuration table; and the awards of the last draw.
//
// The game data's box list goes to TreasureBoxOwner::LoadGameBoxes. A
// record of a kind outside the four is logged and skipped. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Resources.h"

namespace dto
{
class TreasureBoxDTO;
class TreasureBoxListDTO;
}  // namespace dto
namespace vask::zuv::basal::domain
{
class ActionResult;
class Award;
class DemandResult;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::treasurebox
{
enum class TreasureBoxType : int32_t
{
    GOLD = 1,
    DIAMOND = 2,
    TEN_DIAMOND = 3,
    TEN_GOLD = 4,
};
KELTO_ENUM(TreasureBoxType)

// Which resource counts a kind's free draws: only the two single draws have one.
class TreasureBoxTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ResMap = System::Collections::Generic::Dictionary<TreasureBoxType, basal::domain::ResourcesType>;

    KELTO_METHOD_DECL(static bool, HasResType, (TreasureBoxType type));
    // KeyNotFoundException for the ten-draw kinds.
    KELTO_METHOD_DECL(static basal::domain::ResourcesType, GetResType, (TreasureBoxType type));
    static bool IsBoxType(int32_t value) { return value >= 1 && value <= 4; }

    KELTO_STATIC_MEMBER(ResMap*, resMap);

private:
    static ResMap* GetResMap();
};

class TreasureBoxModel
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual TreasureBoxType GetBoxType() = 0;
    virtual System::Collections::Generic::List<basal::domain::DemandResult*>* get_NormalCosts() = 0;
    // The first cost, or none without costs.
    virtual basal::domain::DemandResult* get_FirstNormalCost() = 0;

protected:
    ~TreasureBoxModel() = default;
};

class TreasureBoxModelImpl : public basal::domain::ItemModel, public TreasureBoxModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<TreasureBoxModel>()))
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Demands = System::Collections::Generic::List<basal::domain::DemandResult*>;

    KELTO_PROPERTY_DECL(int32_t, ItemID, override { return itemID; }, { itemID = value; })
    KELTO_PROPERTY_DECL(System::String*, Alias, override { return alias; }, { alias = value; })
    KELTO_PROPERTY_DECL(System::String*, Name, override { return name; }, { name = value; })
    KELTO_PROPERTY_DECL(System::String*, Desc, override { return desc; }, { desc = value; })
    // The kind's member name, converted when written (ArgumentException for none).
    KELTO_PROPERTY_DECL(System::String*, BoxType, ;, ;)
    KELTO_PROPERTY_DECL(Numbers*, NormalCostNums, { return normalCostNums; }, { normalCostNums = value; })
    // Writing the aliases pairs them with NormalCostNums by index (the
    // shorter list decides, with a warning naming the row); the demands are
    // made when first read, once the registry holds the items they name.
    KELTO_PROPERTY_DECL(Texts*, NormalCostAliasList, { return normalCostAliasList; }, ;)

    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::TREASURE_BOX; }
    TreasureBoxType GetBoxType() override { return boxType; }
    Demands* get_NormalCosts() override;
    basal::domain::DemandResult* get_FirstNormalCost() override;

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(TreasureBoxType, boxType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Demands*, normalCosts, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Numbers*, normalCostNums, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texts*, normalCostAliasList, .Flags(Kelto::kFieldPrivate));
};

class TreasureBox
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual TreasureBoxType get_Type() = 0;
    virtual int64_t get_FreeSpace() = 0;
    virtual int32_t get_NeedTimes() = 0;
    virtual int32_t get_RemainTimes() = 0;
    virtual int32_t get_MaxTimes() = 0;
    virtual System::String* GetFreeDesc() = 0;
    virtual basal::domain::DemandResult* get_FirstNormalCost() = 0;
    virtual System::String* GetOneCostDesc() = 0;
    virtual bool HasFree() = 0;

protected:
    ~TreasureBox() = default;
};

class TreasureBoxImpl : public System::Object, public TreasureBox, public basal::domain::Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<TreasureBox>()).Implements(Kelto::ClassOf<basal::domain::Item>()))
public:
    void Ctor(TreasureBoxType type, int64_t boxID)
    {
        boxType = type;
        id = boxID;
    }

    // The row's item id: the low 32 bits of the server's id.
    int32_t get_ItemID() override { return static_cast<int32_t>(static_cast<uint32_t>(id)); }
    int64_t get_ID() override { return id; }
    // The row's kind (its registry error for an id of no row).
    basal::domain::ZuvItemType get_ItemType() override;

    TreasureBoxType get_Type() override { return boxType; }
    int64_t get_FreeSpace() override { return freeSpace; }
    // Restarts the cool-down from the value.
    KELTO_METHOD_DECL(void, set_FreeSpace, (int64_t value));
    int32_t get_NeedTimes() override { return needTimes; }
    void set_NeedTimes(int32_t value) { needTimes = value; }
    // The counter resource's Number and MaxNumber (single-draw kinds only).
    int32_t get_RemainTimes() override;
    int32_t get_MaxTimes() override;
    // Free draws left over the most, once the cool-down is over; the time
    // left and its suffix while it runs; nothing when no free draw is left.
    System::String* GetFreeDesc() override;
    basal::domain::DemandResult* get_FirstNormalCost() override;
    System::String* GetOneCostDesc() override;
    // Never for the ten-draw kinds; otherwise a free draw is left and the
    // cool-down is over.
    bool HasFree() override;
    KELTO_METHOD_DECL(basal::domain::ActionResult*, get_Cost, ()) { return cost; }
    KELTO_METHOD_DECL(void, set_Cost, (basal::domain::ActionResult* value)) { cost = value; }
    // The row of ItemID, fetched once and kept.
    KELTO_METHOD_DECL(TreasureBoxModel*, get_Model, ());
    bool IsCooling() const { return coldDownID != 0; }

    KELTO_MEMBER(int64_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, freeSpace, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, needTimes, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(TreasureBoxType, boxType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::ActionResult*, cost, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::ItemModel*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::Resource*, res, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, coldDownID, .Flags(Kelto::kFieldPrivate));

private:
    basal::domain::Resource* GetRes();
    Kelto::Enumerator ColdDown();
};

class TreasureBoxOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using BoxMap = System::Collections::Generic::Dictionary<TreasureBoxType, TreasureBoxImpl*>;
    using Boxes = System::Collections::Generic::List<TreasureBoxImpl*>;
    using AwardList = System::Collections::Generic::List<basal::domain::Award*>;

    // Replies and the game data are cut at this many boxes (logged).
    static constexpr int32_t kMaxEntries = 10000;

    void Ctor();

    // Adds the box of the record's kind or updates the held one in place (it
    // keeps the id it was made with): cool-down, count and price. False, and
    // nothing changed, for a kind outside the four (logged).
    KELTO_METHOD_DECL(bool, ChangeBox, (dto::TreasureBoxDTO* record));
    // Each record of the list, in order; none changes nothing.
    void ChangeBoxes(dto::TreasureBoxListDTO* list);
    // In the order the kinds were first seen.
    KELTO_METHOD_DECL(Boxes*, GetBoxList, ());
    KELTO_METHOD_DECL(bool, HasBox, (TreasureBoxType type)) { return boxMap->ContainsKey(type); }
    // KeyNotFoundException for a kind not reported.
    KELTO_METHOD_DECL(TreasureBoxImpl*, GetBoxByType, (TreasureBoxType type)) { return boxMap->get_Item(type); }
    // Whether any box has a free draw ready (none without boxes).
    KELTO_METHOD_DECL(bool, HasFree, ());

    // The game data's boxes into the registered owner; no event.
    static void LoadGameBoxes(dto::TreasureBoxListDTO* list);

    KELTO_MEMBER(BoxMap*, boxMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Boxes*, boxOrder, .Flags(Kelto::kFieldPrivate));
    // The kind of the draw asked for last (the award screen reads it).
    KELTO_MEMBER(TreasureBoxType, OpenBoxType);
    // The awards of the last successful draw, in the server's order.
    KELTO_MEMBER(AwardList*, Awards);
};
}  // namespace vask::zuv::treasurebox
