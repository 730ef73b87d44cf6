// The canonical texts of the message objects that requests carry as
// parameters: the request's check key takes each such parameter through
// ToDTOString, so these forms must be the ones the server builds. Numbers
// are plain decimals; parts follow each other without separators unless a
// form names one (the separators and prefixes are the literal registry's).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace dto
{
class BattleFinishDTO;
class BattlerSettlementDTO;
class CostGoodsDTO;
class CostGoodsListDTO;
class DBKeyListDTO;
class DBPairListDTO;
class EmbattleDTO;
class EquipWearDTO;
class GoodsCompositeOrderDTO;
class GoodsCompositeOrderListDTO;
class GoodsSaleOrderDTO;
class GoodsSaleOrderListDTO;
class SkillUpgradeRequestDTO;
class SkillUpgradeRequestListDTO;
}  // namespace dto

namespace vask::zuv::main
{
class ZuvDTOs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The first formatter whose class the object is, in the order below;
    // any other object gives its own text (a message class: its full name).
    // Null gives the empty text.
    KELTO_METHOD_DECL(static System::String*, ToDTOString, (System::Object * dto));

    KELTO_METHOD_DECL(static System::String*, ToString_GoodsSaleOrderListDTO, (dto::GoodsSaleOrderListDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_GoodsSaleOrderDTO, (dto::GoodsSaleOrderDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_CostGoodsListDTO, (dto::CostGoodsListDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_CostGoodsDTO, (dto::CostGoodsDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_EmbattleDTO, (dto::EmbattleDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_DBKeyListDTO, (dto::DBKeyListDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_DBPairListDTO, (dto::DBPairListDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_SkillUpgradeRequestListDTO,
                      (dto::SkillUpgradeRequestListDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_SkillUpgradeRequestDTO, (dto::SkillUpgradeRequestDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_BattlerSettlementDTO, (dto::BattlerSettlementDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_BattleFinishDTO, (dto::BattleFinishDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_EquipWearDTO, (dto::EquipWearDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_GoodsCompositeOrderDTO, (dto::GoodsCompositeOrderDTO * dto));
    KELTO_METHOD_DECL(static System::String*, ToString_GoodsCompositeOrderListDTO,
                      (dto::GoodsCompositeOrderListDTO * dto));
};
}  // namespace vask::zuv::main
