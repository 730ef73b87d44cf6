/*
 * Equipment rows keep little of their own: what they show is read from the goods row named by
 * RelateEquipID, and the held count from the inventory. Related rows are looked up in the registry
 * at the first question and kept in a private field, so the lookup runs once per object. A worn
 * piece copies its ids and attributes out of the server's record when it is made and finds its row
 * in the same lazy way.
 */
#include "vask/zuv/modules/package/Equip.h"

#include "vask/dto/EquipDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::package
{
using basal::domain::DomainUtil;

// The field is set only after the lookup returns. If the lookup raises, nothing is kept and the
// next call tries again.
GoodsModel* EquipModel::GetRelatedModel()
{
    if (model == nullptr)
        model = DomainUtil::GetModel<GoodsModel>(RelateEquipID);
    return model;
}

System::String* EquipModel::get_Name()
{
    return GetRelatedModel()->Name;
}

System::String* EquipModel::get_Desc()
{
    return GetRelatedModel()->Desc;
}

System::String* EquipModel::get_UsedDesc()
{
    return GetRelatedModel()->UsedDesc;
}

basal::domain::Quality EquipModel::GetQuality()
{
    return GetRelatedModel()->GetQuality();
}

int32_t EquipModel::GetUseLevel()
{
    return GetRelatedModel()->UseLevel;
}

bool EquipModel::CanCompsite()
{
    return GetRelatedModel()->CanComposite();
}

int32_t EquipModel::GetPackageNum()
{
    auto* owner = DomainUtil::GD<GoodsOwner>();
    // HasGoods goes first because GetGoodsByID reads the map directly and has no null answer for
    // an unknown id.
    if (owner == nullptr || !owner->HasGoods(int64_t{RelateEquipID}))
        return 0;
    return owner->GetGoodsByID(RelateEquipID)->Number;
}

vask::core::BytesList* EquipModel::Serialize()
{
    return basal::domain::ModelBinary::Serialize(this);
}

void EquipModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::Deserialize(this, window);
}

void EquipGroupModel::Ctor()
{
    // A row whose table names no pieces still has a list to read.
    Equips = Kelto::New<Texts>();
}

basal::domain::FighterQuality EquipGroupModel::GetFighterQuality()
{
    return util::Enums::ToEnum<basal::domain::FighterQuality>(Quality);
}

EquipGroupModel::Models* EquipGroupModel::GetEquipModelList()
{
    if (equipModeList == nullptr)
    {
        // The list is filled as a local and kept only when complete. An alias that raises halfway
        // leaves equipModeList null, so no later call sees a partial group.
        auto* models = Kelto::New<Models>();
        for (int32_t i = 0, n = Equips != nullptr ? Equips->get_Count() : 0; i < n; ++i)
            models->Add(DomainUtil::GetModel<EquipModel>(Equips->get_Item(i)));
        equipModeList = models;
    }
    return equipModeList;
}

vask::core::BytesList* EquipGroupModel::Serialize()
{
    return basal::domain::ModelBinary::Serialize(this);
}

void EquipGroupModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::Deserialize(this, window);
}

void Equip::Ctor(dto::EquipDTO* dto)
{
    Kelto::NotNull(dto);
    ItemID = dto->get_itemID();
    ID = dto->get_id();
    dto::FightAbilitysDTO* carried = dto->get_abilitys();
    // A record without attributes gets an empty attribute record, so abilitys is set in either
    // case and GetAbilityValue needs no null check. Index stays at its default.
    abilitys = basal::domain::ZuvAbilitys::Create(carried != nullptr ? carried : Kelto::New<dto::FightAbilitysDTO>());
}

EquipModel* Equip::GetModel()
{
    if (model == nullptr)
        model = DomainUtil::GetModel<EquipModel>(ItemID);
    return model;
}

int32_t Equip::GetAbilityValue(basal::domain::FightAbility type)
{
    return abilitys->HasAbility(type) ? abilitys->GetAbilityValue(type) : 0;
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::EquipModel)
KELTO_DEFINE(vask::zuv::package::EquipGroupModel)
KELTO_DEFINE(vask::zuv::package::Equip)
