/*
 * Keeps the player's treasure boxes in step with server records and answers what a screen asks of
 * them: free draws left, waiting time and cost. Records enter through LoadGameBoxes, and the owner
 * finds or creates one box per kind and overwrites its state. Each box then counts its own waiting
 * time down in a fiber, while its free-draw numbers come from a resource of the player. Static
 * item data is a separate model, fetched by item ID when first needed.
 */
#include "vask/zuv/treasurebox/TreasureBox.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/TreasureBoxDTO.h"
#include "vask/dto/TreasureBoxListDTO.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/treasurebox/ZuvTreasureboxLiterals.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::treasurebox
{
using basal::domain::DomainHost;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
namespace L = LudraLiterals;

KELTO_DEFINE_ENUM_MEMBERS(TreasureBoxType, ::Kelto::kGameAssembly, "vask.zuv.treasurebox", "TreasureBoxType",
                          Kelto::Member("GOLD", TreasureBoxType::GOLD), Kelto::Member("DIAMOND", TreasureBoxType::DIAMOND),
                          Kelto::Member("TEN_DIAMOND", TreasureBoxType::TEN_DIAMOND),
                          Kelto::Member("TEN_GOLD", TreasureBoxType::TEN_GOLD))

TreasureBoxTypes::ResMap* TreasureBoxTypes::GetResMap()
{
    // The map is built on first use and stored only once both entries are in. The two ten-draw
    // kinds have no entry, so HasResType is false for them.
    if (resMap == nullptr)
    {
        auto* map = Kelto::New<ResMap>();
        map->set_Item(TreasureBoxType::GOLD, ResourcesType::GOLD_BOX_FREE_TIMES);
        map->set_Item(TreasureBoxType::DIAMOND, ResourcesType::DIAMOND_BOX_FREE_TIMES);
        resMap = map;
    }
    return resMap;
}

bool TreasureBoxTypes::HasResType(TreasureBoxType type)
{
    return GetResMap()->ContainsKey(type);
}

// Needs a kind that has an entry; HasResType tells beforehand.
ResourcesType TreasureBoxTypes::GetResType(TreasureBoxType type)
{
    return GetResMap()->get_Item(type);
}

System::String* TreasureBoxModelImpl::get_BoxType()
{
    return util::Enums::GetName(boxType);
}

void TreasureBoxModelImpl::set_BoxType(System::String* value)
{
    boxType = util::Enums::ToEnum<TreasureBoxType>(value);
}

// Dropping the built costs makes the next get_NormalCosts pair the new aliases with the amounts.
void TreasureBoxModelImpl::set_NormalCostAliasList(Texts* value)
{
    normalCostAliasList = value;
    normalCosts = nullptr;
}

// Pairs the alias and amount lists by index and keeps the result for later calls. A null list
// counts as empty. With three aliases and two amounts it logs a warning and returns two costs,
// leaving the third alias out.
TreasureBoxModelImpl::Demands* TreasureBoxModelImpl::get_NormalCosts()
{
    if (normalCosts != nullptr)
        return normalCosts;
    auto* costs = Kelto::New<Demands>();
    const int32_t aliases = normalCostAliasList != nullptr ? normalCostAliasList->get_Count() : 0;
    const int32_t numbers = normalCostNums != nullptr ? normalCostNums->get_Count() : 0;
    if (aliases != numbers)
        LudraEngine::Debug::LogWarning(Kelto::Str("The treasure box row " + std::to_string(itemID) + " lists " +
                                                  std::to_string(aliases) + " cost items and " + std::to_string(numbers) +
                                                  " amounts; only the pairs count"));
    for (int32_t i = 0; i < aliases && i < numbers; ++i)
        costs->Add(Kelto::New<basal::domain::DemandResult>(normalCostAliasList->get_Item(i), normalCostNums->get_Item(i)));
    normalCosts = costs;
    return costs;
}

// Null when the row yields no pairs.
basal::domain::DemandResult* TreasureBoxModelImpl::get_FirstNormalCost()
{
    Demands* costs = get_NormalCosts();
    return costs->get_Count() > 0 ? costs->get_Item(0) : nullptr;
}

basal::domain::ZuvItemType TreasureBoxImpl::get_ItemType()
{
    // Called for its side effect: it fills the model field that the next line reads.
    get_Model();
    return model->get_ItemType();
}

TreasureBoxModel* TreasureBoxImpl::get_Model()
{
    if (model == nullptr)
        model = DomainUtil::GetModel<TreasureBoxModelImpl>(get_ItemID());
    return Kelto::Cast<TreasureBoxModelImpl>(model.Get());
}

// Every new waiting time restarts the countdown. The old fiber has to end first, or two of them
// would subtract the same elapsed time from freeSpace.
void TreasureBoxImpl::set_FreeSpace(int64_t value)
{
    freeSpace = value;
    if (coldDownID != 0)
    {
        const uint32_t running = coldDownID;
        coldDownID = 0;
        DomainHost::EndFiber(running);
    }
    coldDownID = DomainHost::StartFiber(ColdDown().GetEnumeratorObject());
}

// Subtracts the server time that really passed, not a fixed second, so a late wake-up does not
// stretch the wait. With freeSpace 5000 and the clock going from 100000 to 101200, 3800 remains.
// The last step can take the value below zero, which is why readers test for <= 0.
Kelto::Enumerator TreasureBoxImpl::ColdDown()
{
    int64_t oldTime = ZuvClock::GetServerTime();
    while (freeSpace > 0)
    {
        co_yield DomainHost::OneSecond();
        const int64_t now = ZuvClock::GetServerTime();
        freeSpace += oldTime - now;
        oldTime = now;
    }
    coldDownID = 0;
}

// Looks the resource up once by the box's kind and keeps it; the remaining and maximum counts are
// both read from this one object.
basal::domain::Resource* TreasureBoxImpl::GetRes()
{
    if (res == nullptr)
        res = Kelto::NotNull(DomainUtil::get_ResourceOwner())->GetResourceByType(TreasureBoxTypes::GetResType(boxType));
    return res;
}

int32_t TreasureBoxImpl::get_RemainTimes()
{
    return Kelto::NotNull(GetRes())->get_Number();
}

int32_t TreasureBoxImpl::get_MaxTimes()
{
    return Kelto::NotNull(GetRes())->get_MaxNumber();
}

// Three outcomes: with no wait and no draws left the text is empty; with no wait and, say, 2 of 5
// left it shows both numbers; during a wait it shows the remaining time in green, followed by the
// suffix.
System::String* TreasureBoxImpl::GetFreeDesc()
{
    if (freeSpace <= 0)
    {
        if (get_RemainTimes() < 1)
            return Kelto::Str("");
        return Kelto::Str(std::string(L::kTreasureBoxFreeLabel) + std::to_string(get_RemainTimes()) +
                          L::kTreasureBoxFreeSeparator + std::to_string(get_MaxTimes()) + L::kTreasureBoxFreeClose);
    }
    System::String* time = basal::CommonUtil::GetTimeTextByFormat_1(freeSpace);
    return Kelto::Str(basal::ZuvLudraUtil::GetAndSetColorStr(time, basal::domain::ZuvColor::GREEN)->ToUTF8() +
                      L::kTreasureBoxWaitSuffix);
}

// Null when the last record carried no cost, so callers must allow for that.
basal::domain::DemandResult* TreasureBoxImpl::get_FirstNormalCost()
{
    return cost != nullptr ? cost->GetFirstCostDemandResult() : nullptr;
}

// Needs a box that has a first cost.
System::String* TreasureBoxImpl::GetOneCostDesc()
{
    return Kelto::Str(std::to_string(Kelto::NotNull(get_FirstNormalCost())->GetExpectValue()));
}

bool TreasureBoxImpl::HasFree()
{
    // The ten-draw kinds must leave here, before get_RemainTimes, because they have no resource to
    // look up.
    if (boxType == TreasureBoxType::TEN_DIAMOND || boxType == TreasureBoxType::TEN_GOLD)
        return false;
    return get_RemainTimes() > 0 && freeSpace <= 0;
}

// Must run before any other method of the owner, since they use boxMap and boxOrder without a null
// check.
void TreasureBoxOwner::Ctor()
{
    boxMap = Kelto::New<BoxMap>();
    boxOrder = Kelto::New<Boxes>();
    Awards = Kelto::New<AwardList>();
}

// Applies one record, creating the box when its kind is first seen. The item ID is taken only at
// creation; a later record of the same kind changes the waiting time, needed times and cost of the
// existing object, so references to it stay valid. Returns false if the record was skipped.
bool TreasureBoxOwner::ChangeBox(dto::TreasureBoxDTO* record)
{
    const int32_t kind = Kelto::NotNull(record)->get_boxType();
    // The number is checked before the cast, so no unknown kind becomes a map key.
    if (!TreasureBoxTypes::IsBoxType(kind))
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("The server named the treasure box kind " + std::to_string(kind) +
                                                  ", which is none of the four; the record is skipped"));
        return false;
    }
    const auto type = static_cast<TreasureBoxType>(kind);
    TreasureBoxImpl* box = nullptr;
    if (!boxMap->TryGetValue(type, box))
    {
        box = Kelto::New<TreasureBoxImpl>(type, record->get_id());
        // Map and list gain the box together: the map finds it by kind, the list keeps the order
        // of first arrival.
        boxMap->set_Item(type, box);
        boxOrder->Add(box);
    }
    box->set_FreeSpace(record->get_freeSpace());
    box->set_NeedTimes(record->get_needTimes());
    // A record without a cost clears the previous one.
    box->set_Cost(record->get_cost() != nullptr ? basal::domain::ActionResult::Create(record->get_cost()) : nullptr);
    return true;
}

// Merges rather than replaces: boxes whose kind is absent from the list keep their state. A null
// list changes nothing, and null records are passed over.
void TreasureBoxOwner::ChangeBoxes(dto::TreasureBoxListDTO* list)
{
    auto* records = list != nullptr ? list->get_boxList() : nullptr;
    if (records == nullptr)
        return;
    const int32_t n = records->get_Count();
    if (n > kMaxEntries)
        LudraEngine::Debug::LogError(Kelto::Str("A box list of " + std::to_string(n) + " records; the records past " +
                                                std::to_string(kMaxEntries) + " are left out"));
    for (int32_t i = 0; i < n && i < kMaxEntries; ++i)
        if (dto::TreasureBoxDTO* record = records->get_Item(i))
            ChangeBox(record);
}

// Returns a new list, so a caller may sort or trim it without disturbing boxOrder; the boxes in it
// are the owner's own objects.
TreasureBoxOwner::Boxes* TreasureBoxOwner::GetBoxList()
{
    auto* list = Kelto::New<Boxes>();
    for (int32_t i = 0, n = boxOrder->get_Count(); i < n; ++i)
        list->Add(boxOrder->get_Item(i));
    return list;
}

bool TreasureBoxOwner::HasFree()
{
    for (int32_t i = 0, n = boxOrder->get_Count(); i < n; ++i)
        if (boxOrder->get_Item(i)->HasFree())
            return true;
    return false;
}

// Without an owner the list is dropped.
void TreasureBoxOwner::LoadGameBoxes(dto::TreasureBoxListDTO* list)
{
    if (auto* owner = DomainUtil::GD<TreasureBoxOwner>())
        owner->ChangeBoxes(list);
}
}  // namespace vask::zuv::treasurebox

KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxTypes)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxModel)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxModelImpl)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBox)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxImpl)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxOwner)

::vask::zuv::treasurebox::TreasureBoxOwner* vask::zuv::basal::domain::DomainUtil::get_TreasureBoxOwner()
{
    return GD<::vask::zuv::treasurebox::TreasureBoxOwner>();
}
