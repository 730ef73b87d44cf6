// Small steps the inventory screens share: a component of a part the prefab
// may leave out, the module's domains, a label written only when the prefab
// has it, a held count in markup and the icon of a part.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace System
{
class String;
}

namespace vask::zuv::package
{
class GoodsModel;
class GoodsOwner;
class PackageIconController;
class PackagesGoods;
class SellGoodsOwner;

namespace screenparts
{
// The same delay every tip of these screens shows for.
inline constexpr float kTipSeconds = 1.5f;

template <class T>
T* ComponentOf(LudraEngine::GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go) ? go->GetComponent<T>() : nullptr;
}

PackagesGoods* Selection();
GoodsOwner* Inventory();
SellGoodsOwner* SaleList();
// The registry's goods row (its ArgumentException for an id of no row).
GoodsModel* Model(int32_t itemID);
PackageIconController* IconOf(LudraEngine::GameObject* go);
// A configured text, the empty text for none.
System::String* OrEmpty(System::String* text);

// The text in the palette colour with the shadow, when the part is there.
void Write(LudraEngine::GameObject* label, System::String* text, basal::domain::ZuvColor color);
void Write(LudraEngine::GameObject* label, const std::string& text, basal::domain::ZuvColor color);
// The markup of one piece of text in a colour.
std::string Colored(const std::string& text, basal::domain::ZuvColor color);
// The held-count line: prefix, count (GREEN from 1, RED below), suffix.
std::string HeldLine(int32_t held);
// The count against a need or a most: count, separator, other, in one colour.
std::string CountOf(int32_t count, int32_t other);
void MoveTo(LudraEngine::GameObject* part, float x, float y);
// The tip of the main module's tip box.
void Tip(System::Object* sender, const char* text);
}  // namespace screenparts
}  // namespace vask::zuv::package
