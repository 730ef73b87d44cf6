/*
 * Answers which kind an item id belongs to by dividing the id by 1,000,000 and looking the
 * quotient up in a table of flags. The table is filled from the member list recorded for the enum,
 * on the first lookup that gets as far as needing it, and is read-only afterwards. TryForItemID
 * holds the whole test; ForItemID wraps it and turns a miss into an exception, so the two cannot
 * disagree about an id.
 */
#include "vask/zuv/basal/domain/ItemTypes.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/CorlibClasses.h"

namespace vask::zuv::basal::domain
{
// This list feeds the lookup as well as the names: KindFlags reads the recorded members, so an
// enumerator added to the header but not here gets no flag and its ids are refused.
KELTO_DEFINE_ENUM_MEMBERS(
    ZuvItemType, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "ZuvItemType", Kelto::Member("NULL", ZuvItemType::NULL_),
    Kelto::Member("UI", ZuvItemType::UI), Kelto::Member("PLAYER", ZuvItemType::PLAYER),
    Kelto::Member("PROFESSION", ZuvItemType::PROFESSION), Kelto::Member("GROWTH", ZuvItemType::GROWTH),
    Kelto::Member("LEVELS", ZuvItemType::LEVELS), Kelto::Member("EXP", ZuvItemType::EXP),
    Kelto::Member("EXPEDITION", ZuvItemType::EXPEDITION), Kelto::Member("RESOURCES", ZuvItemType::RESOURCES),
    Kelto::Member("RESOURCES_OWNER", ZuvItemType::RESOURCES_OWNER), Kelto::Member("GENERAL", ZuvItemType::GENERAL),
    Kelto::Member("FETTER", ZuvItemType::FETTER), Kelto::Member("SKILL", ZuvItemType::SKILL),
    Kelto::Member("BUFF", ZuvItemType::BUFF), Kelto::Member("FIGHER_OWNER", ZuvItemType::FIGHER_OWNER),
    Kelto::Member("LORD", ZuvItemType::LORD), Kelto::Member("FORMATION", ZuvItemType::FORMATION),
    Kelto::Member("MONSTER", ZuvItemType::MONSTER), Kelto::Member("MONSTER_TEAM", ZuvItemType::MONSTER_TEAM),
    Kelto::Member("MISSION_OWNER", ZuvItemType::MISSION_OWNER), Kelto::Member("MISSION", ZuvItemType::MISSION),
    Kelto::Member("MISS_PACK", ZuvItemType::MISS_PACK), Kelto::Member("CAMPAIGN", ZuvItemType::CAMPAIGN),
    Kelto::Member("CAMPAIGN_OWNER", ZuvItemType::CAMPAIGN_OWNER), Kelto::Member("RANK", ZuvItemType::RANK),
    Kelto::Member("EQUIP_GROUP", ZuvItemType::EQUIP_GROUP), Kelto::Member("GOODS", ZuvItemType::GOODS),
    Kelto::Member("EQUIP", ZuvItemType::EQUIP), Kelto::Member("PACKAGES", ZuvItemType::PACKAGES),
    Kelto::Member("TREASURE_BOX", ZuvItemType::TREASURE_BOX),
    Kelto::Member("TREASURE_BOX_OWNER", ZuvItemType::TREASURE_BOX_OWNER), Kelto::Member("SHOP", ZuvItemType::SHOP),
    Kelto::Member("SHOP_GOODS", ZuvItemType::SHOP_GOODS), Kelto::Member("SHOP_OWNER", ZuvItemType::SHOP_OWNER),
    Kelto::Member("TRIAL", ZuvItemType::TRIAL), Kelto::Member("WARE", ZuvItemType::WARE),
    Kelto::Member("TOTEM", ZuvItemType::TOTEM), Kelto::Member("TOTEM_SECRET", ZuvItemType::TOTEM_SECRET),
    Kelto::Member("TOTEM_SECRET_LEVELS", ZuvItemType::TOTEM_SECRET_LEVELS),
    Kelto::Member("VIP_EXP", ZuvItemType::VIP_EXP), Kelto::Member("UNION", ZuvItemType::UNION),
    Kelto::Member("UNION_EXP", ZuvItemType::UNION_EXP), Kelto::Member("TRIAL_LEVELS", ZuvItemType::TRIAL_LEVELS),
    Kelto::Member("EXPEDITION_CHALLANGE_LEVELS", ZuvItemType::EXPEDITION_CHALLANGE_LEVELS),
    Kelto::Member("EXPEDITION_LEVELS", ZuvItemType::EXPEDITION_LEVELS),
    Kelto::Member("SIGN_REWARD", ZuvItemType::SIGN_REWARD), Kelto::Member("SIGN", ZuvItemType::SIGN),
    Kelto::Member("OPEN_SERVICE_SIGN_ACTIVITY", ZuvItemType::OPEN_SERVICE_SIGN_ACTIVITY),
    Kelto::Member("WARE_ARM_STORE", ZuvItemType::WARE_ARM_STORE), Kelto::Member("FUNC_SYS", ZuvItemType::FUNC_SYS),
    Kelto::Member("HEAD_PORTRAIT", ZuvItemType::HEAD_PORTRAIT), Kelto::Member("HEAD_OWNER", ZuvItemType::HEAD_OWNER),
    Kelto::Member("UNION_WAR", ZuvItemType::UNION_WAR),
    Kelto::Member("UNION_CASTLE_LEVELS", ZuvItemType::UNION_CASTLE_LEVELS),
    Kelto::Member("UNION_CASTLE", ZuvItemType::UNION_CASTLE),
    Kelto::Member("ACTIVITY_SWITCH", ZuvItemType::ACTIVITY_SWITCH),
    Kelto::Member("DRAMA_FIGHTER", ZuvItemType::DRAMA_FIGHTER))

namespace
{
// Kinds are multiples of the step up to DRAMA_FIGHTER's; a flag per multiple,
// built once from the enum's recorded members, so that the test costs one load.
constexpr int32_t kMultiples = 2100 + 1;

// Indexed by the multiple, not by the enum value: PLAYER, 1001000000, sets isKind[1001], and
// DRAMA_FIGHTER, 2100000000, sets the last entry, isKind[2100].
struct KindFlags
{
    // Starts all false, so gaps between members, such as 1005 to 1007 between LEVELS and EXP, stay
    // refused.
    bool isKind[kMultiples] = {};
    KindFlags()
    {
        // NULL_ (1) and UI (5) fail the remainder test and get no flag. The last test keeps the
        // index inside the array; a member of 2101000000 or more would be skipped unless
        // kMultiples grew with it.
        for (const Kelto::EnumMember& m : Kelto::GetEnumMembers(Kelto::ClassOf<ZuvItemType>()))
            if (m.value > 0 && m.value % ZuvItemTypes::kKindStep == 0 && m.value / ZuvItemTypes::kKindStep < kMultiples)
                isKind[m.value / ZuvItemTypes::kKindStep] = true;
    }
};

const KindFlags& Flags()
{
    // A function-local static is built on the first call, and C++ guarantees that concurrent first
    // calls build it once.
    static const KindFlags flags;
    return flags;
}
}  // namespace

bool ZuvItemTypes::TryForItemID(int32_t itemID, ZuvItemType& kind)
{
    // Truncating division: a negative id has a negative multiple, never a kind.
    const int32_t multiple = itemID / kKindStep;
    // The range tests must come before the array access: 2147483647 gives 2147, past the last
    // index 2100. On a refusal kind keeps the caller's value.
    if (multiple <= 0 || multiple >= kMultiples || !Flags().isKind[multiple])
        return false;
    // For 1037000123 the multiple is 1037 and the kind 1037000000, GOODS. The product is at most
    // 2100000000, which still fits in 32 signed bits.
    kind = static_cast<ZuvItemType>(multiple * kKindStep);
    return true;
}

ZuvItemType ZuvItemTypes::ForItemID(int32_t itemID)
{
    ZuvItemType kind{};
    if (!TryForItemID(itemID, kind))
        Kelto::Raise<System::ArgumentException>("No item kind is known for the item id " + std::to_string(itemID));
    return kind;
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::ZuvItemTypes)
