#include "vask/zuv/manor/ui/ManorMenuTypes.h"

#include <string>

#include "Runtime/Literals/ZuvManorUiLiterals.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/manor/ManorActivityOwner.h"

namespace vask::zuv::manor
{
namespace
{
using basal::domain::ZuvFuncSys;
using contentTip::ContentTipType;

enum class ShowCheck
{
    Always,
    GuildActivity,
    Fund,
};

struct Row
{
    ManorMenuType type;
    ZuvFuncSys funcSys;
    ContentTipType tip;
    bool horizontal;
    ShowCheck show;
};

constexpr Row kRows[] = {
    {ManorMenuType::WARE, ZuvFuncSys::WARE, ContentTipType::WARE, false, ShowCheck::Always},
    {ManorMenuType::TOTEM, ZuvFuncSys::TOTEM, ContentTipType::TOTEM, false, ShowCheck::Always},
    {ManorMenuType::GENERAL, ZuvFuncSys::FIGHTER, ContentTipType::GENERAL, false, ShowCheck::Always},
    {ManorMenuType::BACKPACK, ZuvFuncSys::GOODS, ContentTipType::DEFAULT, false, ShowCheck::Always},
    {ManorMenuType::ACTIVITY, ZuvFuncSys::SIGN, ContentTipType::ACTIVITY, false, ShowCheck::Always},
    {ManorMenuType::TARGET, ZuvFuncSys::GOAL_MISSION, ContentTipType::GOAL_MISSION, false, ShowCheck::Always},
    {ManorMenuType::LIVELY, ZuvFuncSys::DAILY_MISSION, ContentTipType::DAILY_MISSION, false, ShowCheck::Always},
    {ManorMenuType::RANK, ZuvFuncSys::RANK, ContentTipType::DEFAULT, false, ShowCheck::Always},
    {ManorMenuType::UNION_FEAST, ZuvFuncSys::UNION, ContentTipType::DEFAULT, true, ShowCheck::GuildActivity},
    {ManorMenuType::FUND, ZuvFuncSys::FUND, ContentTipType::FUND, false, ShowCheck::Fund},
    {ManorMenuType::UNION_WAR, ZuvFuncSys::UNION, ContentTipType::DEFAULT, true, ShowCheck::GuildActivity},
};

const Row& RowOf(ManorMenuType type)
{
    for (const Row& row : kRows)
        if (row.type == type)
            return row;
    Kelto::Raise<System::ArgumentException>("The city's menu has no entry " + std::to_string(static_cast<int32_t>(type)));
}
}  // namespace

System::String* ManorMenuTypes::GetIconName(ManorMenuType type)
{
    return Kelto::Str(std::string(LudraLiterals::kManorMenuIconPrefix) +
                      std::to_string(static_cast<int32_t>(RowOf(type).type)));
}

int32_t ManorMenuTypes::GetFuncSysType(ManorMenuType type)
{
    return static_cast<int32_t>(RowOf(type).funcSys);
}

ContentTipType ManorMenuTypes::GetContentTipType(ManorMenuType type)
{
    return RowOf(type).tip;
}

bool ManorMenuTypes::IsHorizontal(ManorMenuType type)
{
    return RowOf(type).horizontal;
}

bool ManorMenuTypes::IsShow(ManorMenuType type)
{
    switch (RowOf(type).show)
    {
        case ShowCheck::Always: return true;
        case ShowCheck::GuildActivity:
        {
            auto* owner = basal::domain::DomainUtil::GD<ManorActivityOwner>();
            return owner != nullptr && owner->IsOpen(type);
        }
        case ShowCheck::Fund:
        {
            auto* funds = basal::domain::DomainUtil::GD<activity::FundOwner>();
            return funds != nullptr && !funds->GainAllAward();
        }
    }
    return false;
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::ManorMenuTypes)
