// What every screen asks of the icons: an item's icon as a world object or
// as interface sprites, by the item's id or its model. The context holds the
// one in use (Zuv::IconManager).
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UISprite;
}
namespace vask::zuv::basal::domain
{
class ItemModel;
}

namespace vask::zuv::main
{
class IconManager
{
    KELTO_SCRIPT_INTERFACE()
public:
    // None for an item without a world icon.
    virtual LudraEngine::GameObject* GetIcon(int32_t itemID) = 0;
    virtual LudraEngine::GameObject* GetIcon(basal::domain::ItemModel* model) = 0;
    virtual vask::widgets::UISprite* GetStageSkillIcon(vask::widgets::UISprite* sprite, int32_t itemID) = 0;
    virtual vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite, int32_t itemID) = 0;
    virtual vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite, basal::domain::ItemModel* model) = 0;
    virtual LudraEngine::GameObject* GetUIIcon(int32_t itemID, int32_t width, int32_t height, int32_t depth) = 0;
    virtual LudraEngine::GameObject* GetUIIcon(basal::domain::ItemModel* model, int32_t width, int32_t height,
                                               int32_t depth) = 0;
    // Every direct child's sprite takes the colour.
    virtual void ChangeIconColor(LudraEngine::GameObject* icon, LudraEngine::Color color) = 0;

protected:
    ~IconManager() = default;
};
}  // namespace vask::zuv::main
