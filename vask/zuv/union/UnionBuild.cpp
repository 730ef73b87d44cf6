/*
 * Turns a donation row's raw columns into the values a donation needs: its kind, its action id and
 * its first cost.
 */
#include "vask/zuv/union/UnionBuild.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::union_
{
KELTO_DEFINE_ENUM_MEMBERS(UnionBuildType, ::Kelto::kGameAssembly, "", "UnionBuildType",
                          Kelto::Member("PRIMARY", UnionBuildType::PRIMARY), Kelto::Member("MIDDLE", UnionBuildType::MIDDLE),
                          Kelto::Member("HIGH", UnionBuildType::HIGH))

basal::domain::ZuvItemType UnionBuildModel::get_ItemType()
{
    Kelto::Raise<System::NotImplementedException>("A donation row has no item type.");
}

UnionBuildType UnionBuildModel::GetUnionBuildType()
{
    return util::Enums::ToEnum<UnionBuildType>(BuildType);
}

int32_t UnionBuildModel::GetBuildActionID()
{
    // BuildType is parsed on each call, so "2" and "MIDDLE" both give 1014007001. HIGH has no case
    // of its own and takes the default.
    switch (GetUnionBuildType())
    {
        case UnionBuildType::PRIMARY:
            return 1014007000;
        case UnionBuildType::MIDDLE:
            return 1014007001;
        default:
            return 1014007002;
    }
}

basal::domain::DemandResult* UnionBuildModel::GetFirstCostDemanResult()
{
    // Once made, the result stays with the row, so later changes to CostAlias or CostNum are not
    // seen.
    if (demanResult != nullptr)
        return demanResult;
    if (CostAlias == nullptr || CostAlias->get_Count() < 1)
        return nullptr;
    // A row with an alias but no number gets a cost of 0 rather than failing.
    const int32_t num = CostNum != nullptr && CostNum->get_Count() > 0 ? CostNum->get_Item(0) : 0;
    demanResult = Kelto::New<basal::domain::DemandResult>(CostAlias->get_Item(0), num);
    return demanResult;
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionBuildModel, "vask.zuv.union", "UnionBuildModel")
