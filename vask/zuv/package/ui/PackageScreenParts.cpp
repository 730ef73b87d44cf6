/*
 * Gives the inventory screens one way to reach the shared domains, to handle parts a prefab may
 * lack and to build coloured text. The domain getters end in a not-null check, so the domains must
 * be registered before a screen uses them, while the part helpers pass over an absent part. Text
 * is put together as UTF-8 and becomes a runtime string when it is written or coloured.
 */
#include "vask/zuv/package/ui/PackageScreenParts.h"

#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/ui/ZuvPackageScreensLiterals.h"

namespace vask::zuv::package::screenparts
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;

PackagesGoods* Selection()
{
    return Kelto::NotNull(DomainUtil::GD<PackagesGoods>());
}

GoodsOwner* Inventory()
{
    return Kelto::NotNull(DomainUtil::GD<GoodsOwner>());
}

SellGoodsOwner* SaleList()
{
    return Kelto::NotNull(DomainUtil::GD<SellGoodsOwner>());
}

GoodsModel* Model(int32_t itemID)
{
    return PackagesGoods::GetGoodsModel(itemID);
}

PackageIconController* IconOf(LudraEngine::GameObject* go)
{
    return ComponentOf<PackageIconController>(go);
}

System::String* OrEmpty(System::String* text)
{
    return text != nullptr ? text : static_cast<System::String*>(Kelto::Str(""));
}

void Write(LudraEngine::GameObject* label, System::String* text, ZuvColor color)
{
    // Covers a null part as well as an object without a label, because ComponentOf gives null for
    // both.
    if (ComponentOf<vask::widgets::UILabel>(label) != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, vask::widgets::UILabel::Effect::Shadow);
}

void Write(LudraEngine::GameObject* label, const std::string& text, ZuvColor color)
{
    Write(label, Kelto::Str(text), color);
}

std::string Colored(const std::string& text, ZuvColor color)
{
    return ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

std::string HeldLine(int32_t held)
{
    // Each piece has its own colour: with 0 held the count is red between white words, with 1 it
    // is green.
    return Colored(L::kPackageHeldPrefix, ZuvColor::WHITE) +
           Colored(std::to_string(held), held >= 1 ? ZuvColor::GREEN : ZuvColor::RED) +
           Colored(L::kPackageHeldSuffix, ZuvColor::WHITE);
}

std::string CountOf(int32_t count, int32_t other)
{
    return std::to_string(count) + L::kPackageCountSeparator + std::to_string(other);
}

void MoveTo(LudraEngine::GameObject* part, float x, float y)
{
    // The z coordinate becomes 0 too, so a depth offset set in the prefab is lost.
    if (part != nullptr)
        part->get_transform()->set_localPosition(LudraEngine::Vector3(x, y, 0));
}

void Tip(System::Object* sender, const char* text)
{
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(Kelto::Str(text), kTipSeconds));
}
}  // namespace vask::zuv::package::screenparts
