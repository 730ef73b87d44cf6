/*
 * Resolves the name lists of ware-set rows into objects at the moment of the call. Abilities are
 * built by pairing a name list with a value list, while wares and fetters share one template that
 * looks up each alias through DomainUtil. The rows keep nothing of the results, so a later call
 * resolves the names again.
 */
#include "vask/zuv/ware/WareSetModels.h"

#include <algorithm>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ware/WareModel.h"

namespace vask::zuv::ware
{
using basal::domain::DomainUtil;

void FetterModel::Ctor()
{
    AbilityAliasList = Kelto::New<Texts>();
    AbilityValueList = Kelto::New<Numbers>();
}

FetterModel::Abilities* FetterModel::GetAbilityList()
{
    auto* list = Kelto::New<Abilities>();
    // A null list counts as empty, and surplus names or values are dropped: three names with two
    // values give two abilities.
    const int32_t n = std::min(AbilityAliasList != nullptr ? AbilityAliasList->get_Count() : 0,
                               AbilityValueList != nullptr ? AbilityValueList->get_Count() : 0);
    for (int32_t i = 0; i < n; ++i)
        list->Add(basal::domain::Ability::Create(
            util::Enums::ToEnum<basal::domain::FightAbility>(AbilityAliasList->get_Item(i)), AbilityValueList->get_Item(i)));
    return list;
}

void WareArmStoreModel::Ctor()
{
    WareAliasList = Kelto::New<Texts>();
    FetterAliasList = Kelto::New<Texts>();
}

namespace
{
// Keeps the order and any repeated alias; a null alias list gives an empty result, not null.
template <class T>
System::Collections::Generic::List<T*>* ByAlias(System::Collections::Generic::List<System::String*>* aliases)
{
    auto* list = Kelto::New<System::Collections::Generic::List<T*>>();
    for (int32_t i = 0, n = aliases != nullptr ? aliases->get_Count() : 0; i < n; ++i)
        list->Add(DomainUtil::GetModel<T>(aliases->get_Item(i)));
    return list;
}
}  // namespace

WareArmStoreModel::Wares* WareArmStoreModel::GetWareModelList()
{
    return ByAlias<WareModel>(WareAliasList);
}

WareArmStoreModel::Fetters* WareArmStoreModel::GetFetterModelList()
{
    return ByAlias<FetterModel>(FetterAliasList);
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::FetterModel)
KELTO_DEFINE(vask::zuv::ware::WareArmStoreModel)
