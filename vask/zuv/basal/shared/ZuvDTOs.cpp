/*
 * Turns message objects into short texts by looking at their runtime class. ToDTOString picks the
 * formatter, and the formatter joins the object's numbers, flags and strings. Messages that hold
 * lists go through Entries, which sends each object entry back to ToDTOString, so nested messages
 * are written by the same rules as top-level ones. No state is kept between calls. The order of
 * the fields in each formatter is part of the text, so swapping two of them changes the result.
 */
#include "vask/zuv/basal/shared/ZuvDTOs.h"

#include <string>
#include <type_traits>

#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/DBKeyListDTO.h"
#include "vask/dto/DBPairDTO.h"
#include "vask/dto/DBPairListDTO.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/dto/EquipWearDTO.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/dto/GoodsSaleOrderDTO.h"
#include "vask/dto/GoodsSaleOrderListDTO.h"
#include "vask/dto/SkillUpgradeRequestDTO.h"
#include "vask/dto/SkillUpgradeRequestListDTO.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"

namespace vask::zuv::main
{
namespace
{
// Lets callers append a string that may be null, which adds nothing to the text.
std::string Text(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string();
}

// Each entry's form, one after another; an absent list is the empty text.
template <class T>
std::string Entries(System::Collections::Generic::List<T>* list)
{
    std::string text;
    // The null test stands in the loop condition, so an absent list runs no turn and needs no
    // branch of its own.
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        // The choice has to be made at compile time: ToDTOString takes no number and
        // std::to_string takes no message pointer, so the unused branch would not compile. Keys 4
        // and 10 become "410".
        if constexpr (std::is_arithmetic_v<T>)
            text += std::to_string(list->get_Item(i));
        else
            text += Text(ZuvDTOs::ToDTOString(list->get_Item(i)));
    }
    return text;
}
}  // namespace

// The casts are tried from top to bottom and the first that fits wins. dynamic_cast also accepts
// derived classes, so if one message class ever derives from another, the derived one must be
// tested first.
System::String* ZuvDTOs::ToDTOString(System::Object* dto)
{
    // Has to come first: a null passes through every cast below as null and would reach the
    // ToString call at the end.
    if (dto == nullptr)
        return Kelto::Str("");
    if (auto* d = dynamic_cast<dto::GoodsSaleOrderListDTO*>(dto))
        return ToString_GoodsSaleOrderListDTO(d);
    if (auto* d = dynamic_cast<dto::GoodsSaleOrderDTO*>(dto))
        return ToString_GoodsSaleOrderDTO(d);
    if (auto* d = dynamic_cast<dto::CostGoodsListDTO*>(dto))
        return ToString_CostGoodsListDTO(d);
    if (auto* d = dynamic_cast<dto::CostGoodsDTO*>(dto))
        return ToString_CostGoodsDTO(d);
    if (auto* d = dynamic_cast<dto::EmbattleDTO*>(dto))
        return ToString_EmbattleDTO(d);
    if (auto* d = dynamic_cast<dto::DBKeyListDTO*>(dto))
        return ToString_DBKeyListDTO(d);
    if (auto* d = dynamic_cast<dto::DBPairListDTO*>(dto))
        return ToString_DBPairListDTO(d);
    if (auto* d = dynamic_cast<dto::SkillUpgradeRequestListDTO*>(dto))
        return ToString_SkillUpgradeRequestListDTO(d);
    if (auto* d = dynamic_cast<dto::SkillUpgradeRequestDTO*>(dto))
        return ToString_SkillUpgradeRequestDTO(d);
    if (auto* d = dynamic_cast<dto::BattlerSettlementDTO*>(dto))
        return ToString_BattlerSettlementDTO(d);
    if (auto* d = dynamic_cast<dto::BattleFinishDTO*>(dto))
        return ToString_BattleFinishDTO(d);
    if (auto* d = dynamic_cast<dto::EquipWearDTO*>(dto))
        return ToString_EquipWearDTO(d);
    if (auto* d = dynamic_cast<dto::GoodsCompositeOrderDTO*>(dto))
        return ToString_GoodsCompositeOrderDTO(d);
    if (auto* d = dynamic_cast<dto::GoodsCompositeOrderListDTO*>(dto))
        return ToString_GoodsCompositeOrderListDTO(d);
    // Reached by classes without a formatter here; a LoginDTO gives "dto.LoginDTO".
    return dto->ToString();
}

System::String* ZuvDTOs::ToString_GoodsSaleOrderListDTO(dto::GoodsSaleOrderListDTO* dto)
{
    return Kelto::Str(Entries(dto->get_saleOrderList()));
}

System::String* ZuvDTOs::ToString_GoodsSaleOrderDTO(dto::GoodsSaleOrderDTO* dto)
{
    // Goods 5 with sale number 40 gives "540".
    return Kelto::Str(std::to_string(dto->get_goodsID()) + std::to_string(dto->get_saleNumber()));
}

System::String* ZuvDTOs::ToString_CostGoodsListDTO(dto::CostGoodsListDTO* dto)
{
    return Kelto::Str(Entries(dto->get_goodsList()));
}

System::String* ZuvDTOs::ToString_CostGoodsDTO(dto::CostGoodsDTO* dto)
{
    // A minus sign is kept, so item -7 with number 0 gives "-70".
    return Kelto::Str(std::to_string(dto->get_goodsItemID()) + std::to_string(dto->get_number()));
}

System::String* ZuvDTOs::ToString_EmbattleDTO(dto::EmbattleDTO* dto)
{
    // The totem comes first, then the fighter indexes in list order: totem 8589934592 with indexes
    // 1 and -2 gives "85899345921-2".
    return Kelto::Str(std::to_string(dto->get_totem()) + Entries(dto->get_fighterIndexs()));
}

System::String* ZuvDTOs::ToString_DBKeyListDTO(dto::DBKeyListDTO* dto)
{
    return Kelto::Str(Entries(dto->get_keyList()));
}

// Has its own loop because DBPairDTO has no formatter in ToDTOString; through Entries each pair
// would give its fallback text instead of its key and value.
System::String* ZuvDTOs::ToString_DBPairListDTO(dto::DBPairListDTO* dto)
{
    std::string text;
    auto* pairs = dto->get_pairList();
    for (int32_t i = 0; pairs != nullptr && i < pairs->get_Count(); ++i)
    {
        dto::DBPairDTO* pair = pairs->get_Item(i);
        // The separator stands inside a pair, never between pairs: key 3 with value "on", listed
        // twice, gives "3=on3=on". A null value leaves the key and the separator.
        text += std::to_string(pair->get_key()) + LudraLiterals::kDtoPairSeparator + Text(pair->get_value());
    }
    return Kelto::Str(text);
}

System::String* ZuvDTOs::ToString_SkillUpgradeRequestListDTO(dto::SkillUpgradeRequestListDTO* dto)
{
    return Kelto::Str(Entries(dto->get_skillList()));
}

System::String* ZuvDTOs::ToString_SkillUpgradeRequestDTO(dto::SkillUpgradeRequestDTO* dto)
{
    return Kelto::Str(std::to_string(dto->get_itemID()) + std::to_string(dto->get_upLevel()));
}

System::String* ZuvDTOs::ToString_BattlerSettlementDTO(dto::BattlerSettlementDTO* dto)
{
    // lowestHP does not enter the text.
    return Kelto::Str(std::to_string(dto->get_battlerID()) + std::to_string(dto->get_HP()) +
                      std::to_string(dto->get_MP()) + (dto->get_live() ? "1" : "0"));
}

System::String* ZuvDTOs::ToString_BattleFinishDTO(dto::BattleFinishDTO* dto)
{
    // timeout does not enter the text.
    return Kelto::Str(std::to_string(dto->get_battlefieldID()) + std::to_string(dto->get_mark()) +
                      Entries(dto->get_battlerSettlements()));
}

// Does not use Entries, because here each index is followed by a separator, the last one too: a
// single index 6 gives "6,", and an empty or absent list gives no separator at all.
System::String* ZuvDTOs::ToString_EquipWearDTO(dto::EquipWearDTO* dto)
{
    std::string text;
    auto* indexes = dto->get_indexList();
    for (int32_t i = 0; indexes != nullptr && i < indexes->get_Count(); ++i)
        text += std::to_string(indexes->get_Item(i)) + LudraLiterals::kDtoIndexSeparator;
    return Kelto::Str(text);
}

System::String* ZuvDTOs::ToString_GoodsCompositeOrderDTO(dto::GoodsCompositeOrderDTO* dto)
{
    // Goods 77 with composite number 9 gives "g77x9".
    return Kelto::Str(std::string(LudraLiterals::kDtoCompositeGoodsPrefix) + std::to_string(dto->get_goodsID()) +
                      LudraLiterals::kCountPrefix + std::to_string(dto->get_compositeNumber()));
}

System::String* ZuvDTOs::ToString_GoodsCompositeOrderListDTO(dto::GoodsCompositeOrderListDTO* dto)
{
    return Kelto::Str(Entries(dto->get_goodsList()));
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ZuvDTOs)
