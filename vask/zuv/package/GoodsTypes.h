// The goods vocabularies: the goods types with the types that can be
// composed, and the where-to-obtain entries of a goods row.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/ED.h"

namespace vask::zuv::package
{
enum class GoodsType : int32_t
{
    PROP = 1,
    SWEEP_CARD = 2,
    BOX = 3,
    EXP_PILL = 4,
    STEP_PILL = 5,
    EXP_PILL_TOTEL = 6,
    EQUIP = 100,
    EQUIP_CHIP = 101,
    SCROLL = 102,
    SCROLL_CHIP = 103,
    SOUL_STONE = 150,
    WARE_QUALITY = 160,
    WARE = 161,
    WARE_CHIP = 162,
};
KELTO_ENUM(GoodsType)

enum class GainWayType : int32_t
{
    EXCHANGE = 1,
    TREASURE_BOX = 2,
};
KELTO_ENUM(GainWayType)

class GoodsTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CompositedMap = System::Collections::Generic::Dictionary<GoodsType, basal::ED1<bool>*>;

    // Whether goods of the type are made by composition; the scrolls have no
    // entry (KeyNotFoundException).
    KELTO_METHOD_DECL(static bool, CanComposite, (GoodsType self));
    // Built on first use.
    static CompositedMap* GetCompositedMap();

    KELTO_STATIC_MEMBER(CompositedMap*, goodsCompositedMap);
};

// One way to obtain a goods: a shop to open or the treasure boxes.
class GainWay : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(50000017)))
public:
    KELTO_MEMBER(System::String*, TypeName, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Param, .Attribute(vask::core::ProtoExField(2)));

    // TypeName as a member name (ArgumentException for one of no member).
    KELTO_METHOD_DECL(GainWayType, get_Type, ());
    // The name of the way's kind; empty for a kind without one.
    KELTO_METHOD_DECL(System::String*, get_Name, ());
    // The member's name in lower case.
    KELTO_METHOD_DECL(System::String*, get_IconName, ());
};
}  // namespace vask::zuv::package
