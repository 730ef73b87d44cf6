/*
 * Turns a loaded package of effect rows into a map by id and resolves the effect entries of skills
 * and buffs against it. Create fills the map once, and Pick filters entries by level and fetches
 * their rows through GetEffectModel.
 */
#include "vask/zuv/battle/skill/EffectModel.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::skill
{
// Gives a new row an empty text, empty lists and a valid mount point, so fields that are never set
// are not null.
void ZuvEffectModel::Ctor()
{
    Desc = System::String::Empty();
    AudioNameList = Kelto::New<Texts>();
    AudioDelayList = Kelto::New<Numbers>();
    mountPoint = EffectMountPoint::IN_FRONT_OF_ALL_AVATAR;
}

System::String* ZuvEffectModel::get_MountPoint()
{
    return util::Enums::GetName(mountPoint);
}

void ZuvEffectModel::set_MountPoint(System::String* value)
{
    mountPoint = util::Enums::ToEnum<EffectMountPoint>(value);
}

EffectModelOwner* EffectModelOwner::Create(basal::domain::ModelPackage<ZuvEffectModel>* package)
{
    auto* owner = Kelto::New<EffectModelOwner>();
    auto* rows = Kelto::NotNull(package)->get_ModelList();
    // A package without a list gives an empty owner, but a null row or a row without an id raises.
    for (int32_t i = 0, n = rows != nullptr ? rows->get_Count() : 0; i < n; ++i)
    {
        ZuvEffectModel* row = Kelto::NotNull(rows->get_Item(i));
        owner->effectModelMap->set_Item(Kelto::NotNull(row->ID.Get()), row);
    }
    return owner;
}

ZuvEffectModel* EffectModelOwner::GetEffectModel(System::String* id)
{
    ZuvEffectModel* row = nullptr;
    if (id == nullptr || !effectModelMap->TryGetValue(id, row))
        Kelto::Raise<System::ArgumentException>("No effect row has the id " +
                                                (id != nullptr ? id->ToUTF8() : std::string("(none)")));
    return row;
}

EffectModelOwner::Effects* EffectModelOwner::Pick(Infos* infos, int32_t level)
{
    auto* effects = Kelto::New<Effects>();
    for (int32_t i = 0, n = infos != nullptr ? infos->get_Count() : 0; i < n; ++i)
    {
        EffectInfo* info = Kelto::NotNull(infos->get_Item(i));
        // With entries of MaxLevel 3 and 10, level 3 picks both and level 5 only the second. The
        // row is looked up after this test, so an unknown id raises only if its entry applies at
        // the level.
        if (info->MaxLevel >= level)
            effects->Add(GetEffectModel(info->ID));
    }
    return effects;
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::EffectInfo)
KELTO_DEFINE(vask::zuv::skill::ZuvEffectModel)
KELTO_DEFINE(vask::zuv::skill::EffectModelOwner)

::vask::zuv::skill::EffectModelOwner* vask::zuv::basal::domain::DomainUtil::get_EffectModelOwner()
{
    return GD<::vask::zuv::skill::EffectModelOwner>();
}
