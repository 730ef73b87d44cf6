// The guild's construction donation options: a row of the donation table
// names its kind, what it costs and what it adds to the guild and to the
// donor. The rows live only in the guild owner, never in the item-model
// registry (they have no item type).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"

namespace vask::zuv::basal::domain
{
class DemandResult;
}

namespace vask::zuv::union_
{
enum class UnionBuildType : int32_t
{
    PRIMARY = 1,
    MIDDLE = 2,
    HIGH = 3,
};
KELTO_ENUM(UnionBuildType)

class UnionBuildModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Aliases = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Name);
    // A UnionBuildType member's name or number.
    KELTO_MEMBER(System::String*, BuildType);
    KELTO_MEMBER(Aliases*, CostAlias);
    KELTO_MEMBER(Numbers*, CostNum);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(int32_t, AddBuild);
    KELTO_MEMBER(int32_t, AddContribution);
    KELTO_MEMBER(basal::domain::DemandResult*, demanResult, .Flags(Kelto::kFieldPrivate));

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return System::String::Empty(); }
    // NotImplementedException: donation rows have no item type.
    basal::domain::ZuvItemType get_ItemType() override;
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    // ArgumentException for a kind that names no member.
    KELTO_METHOD_DECL(UnionBuildType, GetUnionBuildType, ());
    // The action sent with the donation: 1014007000 primary, 1014007001
    // middle, 1014007002 any other.
    KELTO_METHOD_DECL(int32_t, GetBuildActionID, ());
    // The first cost, made once and kept; none without costs.
    KELTO_METHOD_DECL(basal::domain::DemandResult*, GetFirstCostDemanResult, ());
};
}  // namespace vask::zuv::union_
