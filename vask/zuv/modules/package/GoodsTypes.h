// The goods vocabularies: the goods types with the types that can be
// composed, and the where-to-obtain entries of a goods row.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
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
    // The exchange shop's tab caption, the boxes' fixed text; empty for
    // another kind, and for an exchange while no shop reader is installed.
    KELTO_METHOD_DECL(System::String*, get_Desc, ());
    // Opens the way's screen when its feature is unlocked: the exchange
    // screen on the shop Param names, or the box screen. A locked exchange
    // shows the unlock tip (1.5 s) and opens nothing; a locked box screen
    // does nothing. Another kind does nothing.
    KELTO_METHOD_DECL(void, DoOperation, ());

    // The shop module reads Param: the shop's tab caption and the exchange
    // screen's open parameter (ArgumentException for a text naming no shop).
    using ShopCaption = Kelto::Delegate<System::String*(System::String*)>;
    using ShopParam = Kelto::Delegate<System::Object*(System::String*)>;
    static void SetShopReader(ShopCaption* caption, ShopParam* param)
    {
        shopCaption = caption;
        shopParam = param;
    }
    KELTO_STATIC_MEMBER(ShopCaption*, shopCaption);
    KELTO_STATIC_MEMBER(ShopParam*, shopParam);
};
}  // namespace vask::zuv::package
