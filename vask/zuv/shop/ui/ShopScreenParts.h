// What the shop screens share: a component of a part the prefab may leave
// out, a label written only when the prefab has it, colour markup, an
// offer's price and the currency's sprite, and the installation of what the
// shop module does with its views' roots.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace System
{
class String;
}
namespace vask::widgets
{
class UISprite;
}
namespace vask::zuv::basal::domain
{
class DemandResult;
}

namespace vask::zuv::shop
{
class ShopGoods;

namespace screenparts
{
template <class T>
T* ComponentOf(LudraEngine::GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go) ? go->GetComponent<T>() : nullptr;
}

// The text in the palette colour with the shadow, when the part is there.
void Write(LudraEngine::GameObject* label, System::String* text, basal::domain::ZuvColor color);
void Write(LudraEngine::GameObject* label, const std::string& text, basal::domain::ZuvColor color);
std::string Colored(const std::string& text, basal::domain::ZuvColor color);

// An offer's price: the first resource demand of its purchase, its amount
// as text and whether the player can pay it. Without such a demand: no
// demand, an empty text, payable.
struct Price
{
    basal::domain::DemandResult* demand = nullptr;
    std::string text;
    bool payable = true;
};
Price PriceOf(ShopGoods* goods);
// The currency's sprite of a resource demand; nothing without one.
void ShowResIcon(vask::widgets::UISprite* sprite, basal::domain::DemandResult* demand);

// The shop screen's type and the exchange panel's tab and request, handed
// over by the shop module when their views open. Idempotent.
void InstallOpeners();
}  // namespace screenparts
}  // namespace vask::zuv::shop
