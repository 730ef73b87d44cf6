/*
 * Turns the text and type values of goods rows into answers and actions: whether a type is
 * composed, and how a way to obtain goods is named, drawn, described and opened. Everything about
 * a way starts from get_Type, which parses TypeName, and the other methods branch on its result.
 * Two kinds of static state are shared: the composition map, filled on first use, and the two shop
 * delegates, which SetShopReader has to install before an exchange way can show its caption or
 * pass a shop to its screen.
 */
#include "vask/zuv/modules/package/GoodsTypes.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::package
{
// Pairs each value with its text. Rows carry these texts, such as "GoodsType":"SWEEP_CARD", so a
// changed spelling here no longer matches existing tables.
KELTO_DEFINE_ENUM_MEMBERS(GoodsType, ::Kelto::kGameAssembly, "vask.zuv.package", "GoodsType",
                          Kelto::Member("PROP", GoodsType::PROP), Kelto::Member("SWEEP_CARD", GoodsType::SWEEP_CARD),
                          Kelto::Member("BOX", GoodsType::BOX), Kelto::Member("EXP_PILL", GoodsType::EXP_PILL),
                          Kelto::Member("STEP_PILL", GoodsType::STEP_PILL),
                          Kelto::Member("EXP_PILL_TOTEL", GoodsType::EXP_PILL_TOTEL),
                          Kelto::Member("EQUIP", GoodsType::EQUIP), Kelto::Member("EQUIP_CHIP", GoodsType::EQUIP_CHIP),
                          Kelto::Member("SCROLL", GoodsType::SCROLL),
                          Kelto::Member("SCROLL_CHIP", GoodsType::SCROLL_CHIP),
                          Kelto::Member("SOUL_STONE", GoodsType::SOUL_STONE),
                          Kelto::Member("WARE_QUALITY", GoodsType::WARE_QUALITY),
                          Kelto::Member("WARE", GoodsType::WARE), Kelto::Member("WARE_CHIP", GoodsType::WARE_CHIP))
KELTO_DEFINE_ENUM_MEMBERS(GainWayType, ::Kelto::kGameAssembly, "vask.zuv.package", "GainWayType",
                          Kelto::Member("EXCHANGE", GainWayType::EXCHANGE),
                          Kelto::Member("TREASURE_BOX", GainWayType::TREASURE_BOX))

GoodsTypes::CompositedMap* GoodsTypes::GetCompositedMap()
{
    if (goodsCompositedMap == nullptr)
    {
        // Filled through a local and stored in the static only when complete, so an exception
        // halfway leaves null behind and the next call starts again.
        auto* map = Kelto::New<CompositedMap>();
        const auto add = [map](GoodsType type, bool composable) {
            map->set_Item(type, basal::ED1<bool>::N(composable));
        };
        add(GoodsType::BOX, false);
        add(GoodsType::EQUIP, false);
        add(GoodsType::EQUIP_CHIP, true);
        add(GoodsType::EXP_PILL, false);
        add(GoodsType::EXP_PILL_TOTEL, false);
        add(GoodsType::PROP, false);
        add(GoodsType::SOUL_STONE, false);
        add(GoodsType::STEP_PILL, true);
        add(GoodsType::SWEEP_CARD, false);
        add(GoodsType::WARE_QUALITY, false);
        add(GoodsType::WARE, false);
        add(GoodsType::WARE_CHIP, true);
        goodsCompositedMap = map;
    }
    return goodsCompositedMap;
}

bool GoodsTypes::CanComposite(GoodsType self)
{
    // EQUIP_CHIP gives true and EQUIP gives false. A type added to the enum needs its line in the
    // map, or this lookup raises.
    return GetCompositedMap()->get_Item(self)->V1;
}

GainWayType GainWay::get_Type()
{
    // Parsed again on every call, so a TypeName assigned later takes effect at once.
    return util::Enums::ToEnum<GainWayType>(TypeName);
}

System::String* GainWay::get_Name()
{
    switch (get_Type())
    {
    case GainWayType::EXCHANGE:
        return Kelto::Str("Shop");
    case GainWayType::TREASURE_BOX:
        return Kelto::Str("Treasure box");
    }
    // A text that names no member does not get this far, as get_Type has already raised.
    return Kelto::Str("");
}

System::String* GainWay::get_IconName()
{
    std::string name = util::Enums::GetName(get_Type())->ToUTF8();
    // Changes the letters A to Z and nothing else, independent of the locale: TREASURE_BOX becomes
    // treasure_box with its underscore kept.
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return Kelto::Str(name);
}
System::String* GainWay::get_Desc()
{
    switch (get_Type())
    {
    case GainWayType::EXCHANGE:
        if (ShopCaption* caption = shopCaption)
            return caption->Invoke(Param);
        return Kelto::Str("");
    case GainWayType::TREASURE_BOX:
        return Kelto::Str("Draw from the treasure boxes");
    }
    return Kelto::Str("");
}

void GainWay::DoOperation()
{
    using basal::domain::ZuvFuncSys;
    // Required for either kind of way, so a missing feature owner fails here before TypeName is
    // even parsed.
    basal::domain::FuncSysOwner* features = Kelto::NotNull(basal::domain::DomainUtil::get_FuncSysOwner());
    switch (get_Type())
    {
    case GainWayType::EXCHANGE:
        if (features->IsOpen(ZuvFuncSys::EXCHANGE))
        {
            // Without an installed reader the exchange still opens, just with no parameter to
            // choose a shop.
            ShopParam* param = shopParam;
            Kelto::NotNull(Zuv::get_ViewManager())
                ->OpenView(Kelto::Str(basal::ViewKeys::EXCHANGE_VIEW),
                           param != nullptr ? param->Invoke(Param) : nullptr);
        }
        else
        {
            basal::domain::FuncSysModel* rule = features->GetFuncSysModel(ZuvFuncSys::EXCHANGE);
            // The tip's text needs the level and description from the rule, so without one a
            // warning is all that can be given.
            if (rule == nullptr)
            {
                LudraEngine::Debug::LogWarning(Kelto::Str("The exchange is locked and has no unlock rule to tip"));
                return;
            }
            // The order matters: the format's argument 0 is the level and argument 1 the
            // description. The level is a plain number and has to be boxed to stand in an array of
            // objects.
            System::Object* args[2] = {Kelto::Box(rule->get_OpenLevel()), rule->get_Desc()};
            System::String* text = Kelto::FormatComposite(Kelto::Str(LudraLiterals::kManorLockedTipFormat), args, 2);
            MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(text, 1.5f));
        }
        return;
    case GainWayType::TREASURE_BOX:
        if (features->IsOpen(ZuvFuncSys::TREASURE_BOX))
            Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::TREASURE_BOX_VIEW), nullptr);
        return;
    }
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::GoodsTypes)
KELTO_DEFINE(vask::zuv::package::GainWay)
