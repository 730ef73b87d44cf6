// The growth fund, bought once and paying out as the player's level reaches
// each award row's target, and the server-wide welfare fund, paying out as
// the number of buyers reaches each row's target: the two fund tables, each
// fund as the server last reported it, and the owner holding both.
//
// The initial game data goes to FundOwner::InitFund. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Awards.h"

namespace dto
{
class FundDTO;
class FundInfoDTO;
}  // namespace dto

namespace vask::zuv::activity
{
enum class FundType : int32_t
{
    NORMAL = 1,
    WHOLE = 2,
};
KELTO_ENUM(FundType)

class FundModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Demands = System::Collections::Generic::List<basal::domain::DemandResult*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, VIPLimit);
    KELTO_MEMBER(Texts*, BuyCostsAlias);
    KELTO_MEMBER(Numbers*, BuyCostsNum);

    // One price per alias and amount pair, made once (unpaired entries are
    // logged and left out).
    KELTO_METHOD_DECL(Demands*, get_BuyCost, ());
    // None without a price.
    KELTO_METHOD_DECL(basal::domain::DemandResult*, get_FirstResCost, ());

    KELTO_MEMBER(Demands*, buyCosts, .Flags(Kelto::kFieldPrivate));
};

class FundAwardModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, LimitNum);
    // A FundType member name or its decimal value.
    KELTO_MEMBER(System::String*, FundType);
    KELTO_MEMBER(Texts*, AwardsAlias);
    KELTO_MEMBER(Numbers*, AwardsNum);

    // ArgumentException for a text that names no fund type.
    KELTO_METHOD_DECL(activity::FundType, get_Type, ());
    // One award per alias and amount pair, made once.
    KELTO_METHOD_DECL(Awards*, get_AwardList, ());
    KELTO_METHOD_DECL(basal::domain::Award*, get_FirstAward, ());

    KELTO_MEMBER(Awards*, awardList, .Flags(Kelto::kFieldPrivate));
};

class FundAward : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The owner's row of ItemID (KeyNotFoundException for none).
    KELTO_METHOD_DECL(FundAwardModel*, get_Model, ());
    KELTO_METHOD_DECL(int32_t, get_ExpectValue, ());
    // The player's level for the growth fund, the welfare fund's buyers
    // otherwise (0 while the owner has no welfare fund).
    KELTO_METHOD_DECL(int32_t, get_CurrValue, ());
    KELTO_METHOD_DECL(System::String*, get_InfoDesc, ());

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(bool, Gained);
};

class Fund : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<FundAward*>;

    // Its awards sorted by target; the award table must be loaded.
    KELTO_METHOD_DECL(static Fund*, Create, (dto::FundDTO* record));
    KELTO_METHOD_DECL(static int32_t, Comparor, (FundAward* a, FundAward* b));
    KELTO_METHOD_DECL(FundModel*, get_Model, ());
    KELTO_METHOD_DECL(bool, get_Buyed, ()) { return buyed; }
    // The first awards' amounts over every row, kept once not 0.
    KELTO_METHOD_DECL(int32_t, get_TotalDiamondNum, ());
    // The same over the claimed rows.
    KELTO_METHOD_DECL(int32_t, get_GainedDiamondNum, ());

    KELTO_MEMBER(int32_t, totalDiamondNum, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(bool, buyed);
    KELTO_MEMBER(int32_t, BuyNum);
    KELTO_MEMBER(Awards*, AwardList);
};

class FundOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using FundModelMap = System::Collections::Generic::Dictionary<int32_t, FundModel*>;
    using FundAwardModelMap = System::Collections::Generic::Dictionary<int32_t, FundAwardModel*>;

    // Replies and tables are cut at this many entries (logged).
    static constexpr int32_t kMaxEntries = 10000;

    void Ctor();
    // The first row of an id stays; none does nothing.
    KELTO_METHOD_DECL(void, AddFundModel, (FundModel* model));
    KELTO_METHOD_DECL(void, AddFundAwardModel, (FundAwardModel* model));
    // KeyNotFoundException for an id of no row.
    KELTO_METHOD_DECL(FundModel*, GetFundModel, (int32_t itemID)) { return fundModelMap->get_Item(itemID); }
    KELTO_METHOD_DECL(FundAwardModel*, GetFundAwardModel, (int32_t itemID)) { return fundAwardModelMap->get_Item(itemID); }
    KELTO_METHOD_DECL(bool, HasFundAward, ());
    KELTO_METHOD_DECL(bool, HasWelfareAward, ());
    KELTO_METHOD_DECL(bool, HasAward, ()) { return HasWelfareAward() || HasFundAward(); }
    // True without a growth fund or once every growth row is claimed.
    KELTO_METHOD_DECL(bool, GainAllAward, ());

    // Both funds from a fund record pair; an absent part leaves its fund.
    void ApplyFundInfo(dto::FundInfoDTO* info);
    // The game data's fund records into the registered owner; no event.
    static void InitFund(dto::FundInfoDTO* info);

    KELTO_MEMBER(FundModelMap*, fundModelMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(FundAwardModelMap*, fundAwardModelMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(activity::Fund*, Fund);
    KELTO_MEMBER(activity::Fund*, WholeFund);
};
}  // namespace vask::zuv::activity
