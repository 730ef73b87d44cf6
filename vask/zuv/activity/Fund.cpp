/*
 * Holds the two funds as the server last reported them and works out, with the help of two tables,
 * which award rows are reached and which are claimed. The table rows must be added first: building
 * a Fund sorts its awards by target, and each target is looked up through the registered owner.
 * Funds and their awards keep only ids and the server's figures and ask the owner for the table
 * row at each use. Prices and awards are parsed on first use and kept on the table rows, so
 * callers share those lists.
 */
#include "vask/zuv/activity/Fund.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/FundAwardDTO.h"
#include "vask/dto/FundDTO.h"
#include "vask/dto/FundInfoDTO.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::activity
{
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

KELTO_DEFINE_ENUM_MEMBERS(FundType, ::Kelto::kGameAssembly, "vask.zuv.activity", "FundType",
                          Kelto::Member("NORMAL", FundType::NORMAL), Kelto::Member("WHOLE", FundType::WHOLE))

namespace
{
// The pairs of two parallel columns, with a warning for unpaired entries.
template <class Make>
void Pairs(const char* what, int32_t itemID, System::Collections::Generic::List<System::String*>* aliases,
           System::Collections::Generic::List<int32_t>* numbers, Make make)
{
    // A missing column counts as length 0. Three aliases with two amounts give a warning and two
    // calls of make; the third alias is dropped.
    const int32_t a = aliases != nullptr ? aliases->get_Count() : 0;
    const int32_t n = numbers != nullptr ? numbers->get_Count() : 0;
    if (a != n)
        LudraEngine::Debug::LogWarning(Kelto::Str(std::string("The ") + what + " row " + std::to_string(itemID) +
                                                  " lists " + std::to_string(a) + " items and " + std::to_string(n) +
                                                  " amounts; only the pairs count"));
    for (int32_t i = 0; i < a && i < n; ++i)
        make(aliases->get_Item(i), numbers->get_Item(i));
}
}  // namespace

FundModel::Demands* FundModel::get_BuyCost()
{
    if (buyCosts == nullptr)
    {
        auto* costs = Kelto::New<Demands>();
        Pairs("fund", ItemID, BuyCostsAlias, BuyCostsNum, [costs](System::String* alias, int32_t num) {
            costs->Add(Kelto::New<basal::domain::DemandResult>(alias, num));
        });
        // Stored only once the list is complete, so an exception on the way leaves null and the
        // next call starts again. An empty list is kept too, which limits the warning about
        // unpaired entries to one per row.
        buyCosts = costs;
    }
    return buyCosts;
}

basal::domain::DemandResult* FundModel::get_FirstResCost()
{
    Demands* costs = get_BuyCost();
    return costs->get_Count() > 0 ? costs->get_Item(0) : nullptr;
}

// Inside the class the bare name FundType means the text member, so the enum has to be written
// activity::FundType.
activity::FundType FundAwardModel::get_Type()
{
    return util::Enums::ToEnum<activity::FundType>(FundType);
}

FundAwardModel::Awards* FundAwardModel::get_AwardList()
{
    if (awardList == nullptr)
    {
        auto* awards = Kelto::New<Awards>();
        Pairs("fund award", ItemID, AwardsAlias, AwardsNum, [awards](System::String* alias, int32_t num) {
            awards->Add(Kelto::New<basal::domain::Award>(alias, num));
        });
        awardList = awards;
    }
    return awardList;
}

basal::domain::Award* FundAwardModel::get_FirstAward()
{
    Awards* awards = get_AwardList();
    return awards->get_Count() > 0 ? awards->get_Item(0) : nullptr;
}

FundAwardModel* FundAward::get_Model()
{
    // Looked up on every call and not cached, so an award follows whatever row the registered
    // owner holds.
    return Kelto::NotNull(DomainUtil::GD<FundOwner>())->GetFundAwardModel(ItemID);
}

int32_t FundAward::get_ExpectValue()
{
    return get_Model()->LimitNum;
}

int32_t FundAward::get_CurrValue()
{
    // Any type other than NORMAL is measured by buyers. The count comes from the owner's current
    // welfare fund, not from the fund that this award sits in.
    if (get_Model()->get_Type() == FundType::NORMAL)
        return basal::domain::DomainHost::GetPlayerLevel();
    Fund* whole = Kelto::NotNull(DomainUtil::GD<FundOwner>())->WholeFund;
    return whole != nullptr ? whole->BuyNum : 0;
}

System::String* FundAward::get_InfoDesc()
{
    const bool level = get_Model()->get_Type() == FundType::NORMAL;
    // Each target text is a pair: element 0 goes before the number and element 1 after it.
    return Kelto::Str(std::string(level ? L::kFundLevelTarget[0] : L::kFundBuyerTarget[0]) +
                      std::to_string(get_ExpectValue()) + (level ? L::kFundLevelTarget[1] : L::kFundBuyerTarget[1]));
}

Fund* Fund::Create(dto::FundDTO* record)
{
    Kelto::NotNull(record);
    auto* fund = Kelto::New<Fund>();
    fund->ItemID = record->get_itemID();
    fund->BuyNum = record->get_accNum();
    fund->buyed = record->get_buy();
    fund->AwardList = Kelto::New<Awards>();
    if (auto* awards = record->get_awardList())
    {
        const int32_t n = awards->get_Count();
        if (n > FundOwner::kMaxEntries)
            LudraEngine::Debug::LogError(Kelto::Str("A fund of " + std::to_string(n) + " award rows; the rows past " +
                                                    std::to_string(FundOwner::kMaxEntries) + " are left out"));
        // Null entries are skipped, so the later walks over AwardList can use each award without a
        // test.
        for (int32_t i = 0; i < n && i < FundOwner::kMaxEntries; ++i)
            if (dto::FundAwardDTO* entry = awards->get_Item(i))
            {
                auto* award = Kelto::New<FundAward>();
                award->ItemID = entry->get_itemID();
                award->Gained = entry->get_gain();
                fund->AwardList->Add(award);
            }
    }
    // A fund has a few dozen rows: an insertion sort.
    Awards* list = fund->AwardList;
    // Targets 30, 10, 20 become 10, 30, 20 after the first pass and 10, 20, 30 after the second.
    // Only strictly greater targets move, so equal ones keep the server's order.
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        // Held aside because the first shift overwrites its slot.
        FundAward* moving = list->get_Item(i);
        int32_t j = i;
        for (; j > 0 && Comparor(list->get_Item(j - 1), moving) > 0; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
    return fund;
}

int32_t Fund::Comparor(FundAward* a, FundAward* b)
{
    // The difference of the targets, held to 32 bits so that far-apart
    // targets keep their sign.
    const int64_t d = int64_t{Kelto::NotNull(a)->get_ExpectValue()} - Kelto::NotNull(b)->get_ExpectValue();
    // Targets of 2000000000 and -2000000000 differ by 4000000000, which is held to 2147483647 and
    // so stays positive.
    return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

FundModel* Fund::get_Model()
{
    return Kelto::NotNull(DomainUtil::GD<FundOwner>())->GetFundModel(ItemID);
}

namespace
{
// Adds up the amount of each row's first award, whatever item that award is; rows without an award
// add nothing. For rows of 100, 200 and 300 with only the second claimed, the full sum is 600 and
// the claimed sum 200.
int32_t DiamondSum(Fund::Awards* awards, bool gainedOnly)
{
    int32_t sum = 0;
    for (int32_t i = 0, n = awards != nullptr ? awards->get_Count() : 0; i < n; ++i)
    {
        FundAward* award = awards->get_Item(i);
        if (gainedOnly && !award->Gained)
            continue;
        if (basal::domain::Award* first = award->get_Model()->get_FirstAward())
            sum += first->get_Num();
    }
    return sum;
}
}  // namespace

int32_t Fund::get_TotalDiamondNum()
{
    // Zero stands for "not summed yet", so a sum of 0 is worked out again each time. A kept sum
    // does not follow later changes to AwardList; a fresh server record makes a new Fund, which
    // starts over.
    if (totalDiamondNum == 0)
        totalDiamondNum = DiamondSum(AwardList, false);
    return totalDiamondNum;
}

int32_t Fund::get_GainedDiamondNum()
{
    // Not kept, since Gained can change on a live award.
    return DiamondSum(AwardList, true);
}

void FundOwner::Ctor()
{
    fundModelMap = Kelto::New<FundModelMap>();
    fundAwardModelMap = Kelto::New<FundAwardModelMap>();
}

void FundOwner::AddFundModel(FundModel* model)
{
    // The test is needed because adding a key twice to a Dictionary throws.
    if (model != nullptr && !fundModelMap->ContainsKey(model->ItemID))
        fundModelMap->Add(model->ItemID, model);
}

void FundOwner::AddFundAwardModel(FundAwardModel* model)
{
    if (model != nullptr && !fundAwardModelMap->ContainsKey(model->ItemID))
        fundAwardModelMap->Add(model->ItemID, model);
}

namespace
{
bool HasReachedRow(activity::Fund* fund)
{
    Fund::Awards* awards = fund->AwardList;
    for (int32_t i = 0, n = awards != nullptr ? awards->get_Count() : 0; i < n; ++i)
    {
        FundAward* award = awards->get_Item(i);
        // Reaching the target exactly is enough. At level 30, with target 10 claimed and 30 and 40
        // open, the row of 30 makes the answer true.
        if (!award->Gained && award->get_CurrValue() >= award->get_ExpectValue())
            return true;
    }
    return false;
}
}  // namespace

bool FundOwner::HasFundAward()
{
    // The growth fund counts only once bought; the welfare test below has no such condition.
    // Within this class, Fund is the member, so the type is written activity::Fund.
    return Fund != nullptr && Fund->buyed && HasReachedRow(Fund);
}

bool FundOwner::HasWelfareAward()
{
    return WholeFund != nullptr && HasReachedRow(WholeFund);
}

bool FundOwner::GainAllAward()
{
    if (Fund == nullptr)
        return true;
    activity::Fund::Awards* awards = Fund->AwardList;
    for (int32_t i = 0, n = awards != nullptr ? awards->get_Count() : 0; i < n; ++i)
        if (!awards->get_Item(i)->Gained)
            return false;
    return true;
}

// Each part present replaces the whole Fund object, so a pointer taken earlier keeps showing the
// old figures. Create reads targets through the registered owner, so this owner must be registered
// with its award rows loaded. The growth fund is set first and stays set if building the welfare
// fund throws.
void FundOwner::ApplyFundInfo(dto::FundInfoDTO* info)
{
    Kelto::NotNull(info);
    if (dto::FundDTO* growth = info->get_fund())
        Fund = activity::Fund::Create(growth);
    if (dto::FundDTO* whole = info->get_wholeFund())
        WholeFund = activity::Fund::Create(whole);
}

void FundOwner::InitFund(dto::FundInfoDTO* info)
{
    // Without a record or a registered owner nothing happens and nothing is logged.
    auto* owner = DomainUtil::GD<FundOwner>();
    if (info != nullptr && owner != nullptr)
        owner->ApplyFundInfo(info);
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::FundModel)
KELTO_DEFINE(vask::zuv::activity::FundAwardModel)
KELTO_DEFINE(vask::zuv::activity::FundAward)
KELTO_DEFINE(vask::zuv::activity::Fund)
KELTO_DEFINE(vask::zuv::activity::FundOwner)

::vask::zuv::activity::FundOwner* vask::zuv::basal::domain::DomainUtil::get_FundOwner()
{
    return GD<::vask::zuv::activity::FundOwner>();
}
