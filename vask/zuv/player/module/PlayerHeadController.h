// One head portrait on a widget: the frame, the lock mark and the icon's
// tint say whether it is open; every list of players shows its portraits
// through it, and only the select-head panel shows locked ones.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::player
{
class PlayerHeadController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // With both a frame and a lock mark, the frame shows the open or locked
    // sprite and the mark shows exactly when locked; the icon is white when
    // open and black (a silhouette) when locked. The icon's sprite name is
    // the icon manager's to set; the game has none yet, so it stays as the
    // prefab has it.
    KELTO_METHOD_DECL(void, SetIcon, (int32_t itemID, bool isOpen));
    KELTO_METHOD_DECL(int32_t, get_ItemID, ()) { return ItemID; }
    KELTO_METHOD_DECL(void, set_ItemID, (int32_t value)) { ItemID = value; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, lockImg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(int32_t, ItemID);
};
}  // namespace vask::zuv::player
