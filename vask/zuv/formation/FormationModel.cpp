/*
 * Converts the model's text properties to typed fields and back, and builds a starting list of
 * fighter ids.
 */
#include "vask/zuv/formation/FormationModel.h"

#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::formation
{
using basal::domain::FighterQuality;
using basal::domain::FighterType;
using util::Enums;

namespace
{
// Matches the place the formation panel gives to its playerItem cell.
constexpr int32_t kLordPlace = 2;
}

void FormationModelImpl::Ctor()
{
    quality = FighterQuality::WHITE;
    gender = Kelto::Str("");
}

// Spelled from the parsed flag, so it returns "True" or "False" whatever spelling was set.
System::String* FormationModelImpl::get_IsNeedLord()
{
    return Kelto::Str(needLord ? "True" : "False");
}

void FormationModelImpl::set_IsNeedLord(System::String* value)
{
    needLord = basal::Strings::ParseBooleanWord(value);
}

System::String* FormationModelImpl::get_LowestQuality()
{
    return Enums::GetName(quality);
}

void FormationModelImpl::set_LowestQuality(System::String* value)
{
    quality = Enums::ToEnum<FighterQuality>(value);
}

// Builds a new list of six ids on each call, with 0 where no fighter is set. With a first lord of
// id 41 the list is 0, 0, 41, 0, 0, 0.
FormationModelImpl::Indexes* FormationModelImpl::get_IndexList()
{
    auto* list = Kelto::New<Indexes>();
    for (int32_t i = 0; i < 6; ++i)
        list->Add(0);
    if (needLord)
    {
        fighter::FighterOwner::FighterList* lords =
            basal::domain::DomainUtil::GD<fighter::FighterOwner>()->GetFighterList(FighterType::LORD);
        // Without any lord the list stays all zeros, even when one is needed.
        if (lords->get_Count() > 0)
            list->set_Item(kLordPlace, lords->get_Item(0)->get_ID());
    }
    return list;
}
}  // namespace vask::zuv::formation
KELTO_DEFINE(vask::zuv::formation::FormationModelImpl)
