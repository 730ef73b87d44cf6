// Small steps the ware screens' files share: a component of a part the
// prefab may leave out, a coloured text, the roster, the material store, a
// short tip, a goods frame, a warning logged once per cause, and a caption
// moved and coloured for its tab.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"

namespace vask::zuv::ware
{
class WareMaterialStore;
}

namespace vask::zuv::ware::screenparts
{
using fighter::screenparts::Colored;
using fighter::screenparts::ComponentOf;
using fighter::screenparts::Roster;
using fighter::screenparts::Tip;

// The shared material selection (NullReferenceException while none is
// registered).
WareMaterialStore* Store();
// The goods row's frame of its quality; the empty frame for an item of no
// goods row.
void DrawGoodsFrame(LudraEngine::GameObject* frame, int32_t itemID);
// A warning in the ware screens' log, once per what and id.
void LogOnce(const char* what, int64_t id);
// The player's coins, 0 while no resources are registered.
int64_t Coins();
void PlayClick();
// The text with the shadow, in the label's colour or the palette colour;
// nothing without the label.
void Write(LudraEngine::GameObject* label, const std::string& text);
void Write(LudraEngine::GameObject* label, const std::string& text, basal::domain::ZuvColor color);
}  // namespace vask::zuv::ware::screenparts
