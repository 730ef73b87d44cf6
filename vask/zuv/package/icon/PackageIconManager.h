// Dresses a sprite with a goods picture from the inventory's own icon atlas,
// loaded once from the inventory's icon bundle and kept until the game ends.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIAtlas;
}

namespace vask::zuv::packageicons
{
class PackageIconManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one manager.
    KELTO_METHOD_DECL(static PackageIconManager*, Create, ());
    // Asks the asset storage for the atlas unless it is loaded.
    KELTO_METHOD_DECL(void, LoadAtlas, ());
    // The atlas of the loaded object, which is kept hidden under the
    // interface's default container.
    KELTO_METHOD_DECL(void, LoadCallback, (LudraEngine::GameObject * obj));
    // The icon's sprite draws the item's picture from the atlas (none before
    // it is loaded); the icon itself is returned.
    KELTO_METHOD_DECL(LudraEngine::GameObject*, GetIcon, (LudraEngine::GameObject * icon, int32_t itemID));
    KELTO_METHOD_DECL(void, RestIcon, (LudraEngine::GameObject * icon));

    KELTO_STATIC_MEMBER(PackageIconManager*, ins);
    KELTO_MEMBER(vask::widgets::UIAtlas*, atlas);
};
}  // namespace vask::zuv::packageicons
