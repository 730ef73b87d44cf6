/*
 * Answers questions about each kind of city menu entry from two tables built on first use. The
 * getters read one column of the row EntryOf finds, while IsShow runs a predicate from the second
 * table. That table is built by walking the first, so each kind with a row also has a predicate.
 * The predicates ask the domain owners at every call, so a guild activity that closes shows in the
 * next answer without touching either table.
 */
#include "vask/zuv/manor/ui/ManorMenuTypes.h"

#include <string>

#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/manor/ui/ZuvManorUiLiterals.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"

namespace vask::zuv::manor
{
namespace
{
using basal::domain::ZuvFuncSys;
using contentTip::ContentTipType;

bool Always()
{
    return true;
}

// Without an activity owner the guild's entries count as closed and stay hidden.
bool GuildActivityOpen(ManorMenuType type)
{
    auto* owner = basal::domain::DomainUtil::GD<ManorActivityOwner>();
    return owner != nullptr && owner->IsOpen(type);
}

// No fund owner reads as nothing to gain; otherwise the entry goes once GainAllAward answers true.
bool FundToGain()
{
    auto* funds = basal::domain::DomainUtil::GD<activity::FundOwner>();
    return funds != nullptr && !funds->GainAllAward();
}

// Turns a missing row into an exception that names the kind's number, so the getters read the
// result without a null test. The row returned is the table's own, shared by all callers.
ManorMenuTypes::Entry* EntryOf(ManorMenuType type)
{
    ManorMenuTypes::Entry* entry = nullptr;
    if (!ManorMenuTypes::get_DATA()->TryGetValue(type, entry))
        Kelto::Raise<System::ArgumentException>("The city's menu has no entry " +
                                                std::to_string(static_cast<int32_t>(type)));
    return entry;
}
}  // namespace

ManorMenuTypes::Table* ManorMenuTypes::get_DATA()
{
    if (DATA == nullptr)
    {
        struct Row
        {
            ManorMenuType type;
            ZuvFuncSys funcSys;
            ContentTipType tip;
            bool horizontal;
        };
        // The two guild entries share the UNION function, so one unlock rule governs both.
        constexpr Row kRows[] = {
            {ManorMenuType::WARE, ZuvFuncSys::WARE, ContentTipType::WARE, false},
            {ManorMenuType::TOTEM, ZuvFuncSys::TOTEM, ContentTipType::TOTEM, false},
            {ManorMenuType::GENERAL, ZuvFuncSys::FIGHTER, ContentTipType::GENERAL, false},
            {ManorMenuType::BACKPACK, ZuvFuncSys::GOODS, ContentTipType::DEFAULT, false},
            {ManorMenuType::ACTIVITY, ZuvFuncSys::SIGN, ContentTipType::ACTIVITY, false},
            {ManorMenuType::TARGET, ZuvFuncSys::GOAL_MISSION, ContentTipType::GOAL_MISSION, false},
            {ManorMenuType::LIVELY, ZuvFuncSys::DAILY_MISSION, ContentTipType::DAILY_MISSION, false},
            {ManorMenuType::RANK, ZuvFuncSys::RANK, ContentTipType::DEFAULT, false},
            {ManorMenuType::UNION_FEAST, ZuvFuncSys::UNION, ContentTipType::DEFAULT, true},
            {ManorMenuType::FUND, ZuvFuncSys::FUND, ContentTipType::FUND, false},
            {ManorMenuType::UNION_WAR, ZuvFuncSys::UNION, ContentTipType::DEFAULT, true},
        };
        auto* table = Kelto::New<Table>();
        // The sprite name is the prefix followed by the kind's number, so renumbering
        // ManorMenuType also changes which sprite is asked for.
        for (const Row& row : kRows)
            table->Add(row.type, Entry::N(Kelto::Str(std::string(LudraLiterals::kManorMenuIconPrefix) +
                                                     std::to_string(static_cast<int32_t>(row.type))),
                                          row.funcSys, row.tip, row.horizontal));
        // Stored only once filled, so a raise while rows are added leaves DATA null and the next
        // call builds anew.
        DATA = table;
    }
    return DATA;
}

ManorMenuTypes::ShowMap* ManorMenuTypes::get_showFuncMap()
{
    if (showFuncMap == nullptr)
    {
        auto* map = Kelto::New<ShowMap>();
        get_DATA()->ForEach([map](ManorMenuType type, Entry*) {
            ShowCheck* check = ShowCheck::FromLambda(&Always);
            if (type == ManorMenuType::UNION_FEAST)
                check = ShowCheck::FromLambda([] { return GuildActivityOpen(ManorMenuType::UNION_FEAST); });
            else if (type == ManorMenuType::UNION_WAR)
                check = ShowCheck::FromLambda([] { return GuildActivityOpen(ManorMenuType::UNION_WAR); });
            else if (type == ManorMenuType::FUND)
                check = ShowCheck::FromLambda(&FundToGain);
            map->Add(type, check);
        });
        showFuncMap = map;
    }
    return showFuncMap;
}

System::String* ManorMenuTypes::GetIconName(ManorMenuType type)
{
    return EntryOf(type)->V1;
}

int32_t ManorMenuTypes::GetFuncSysType(ManorMenuType type)
{
    return static_cast<int32_t>(static_cast<ZuvFuncSys>(EntryOf(type)->V2));
}

ContentTipType ManorMenuTypes::GetContentTipType(ManorMenuType type)
{
    return EntryOf(type)->V3;
}

bool ManorMenuTypes::IsHorizontal(ManorMenuType type)
{
    return EntryOf(type)->V4;
}

bool ManorMenuTypes::IsShow(ManorMenuType type)
{
    // Looked up only for its exception: a kind outside the table raises here instead of reading as
    // hidden.
    EntryOf(type);
    ShowCheck* check = nullptr;
    return get_showFuncMap()->TryGetValue(type, check) && Kelto::NotNull(check)->Invoke();
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::ManorMenuTypes)
