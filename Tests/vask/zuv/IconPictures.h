// An icon manager for tests: every item's picture is a plain sprite named
// "Picture" and the item's id, made as an object of its own or put on the
// caller's sprite. One test source of a binary defines the class
// (KELTO_DEFINE_NAMED).
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/shared/IconManager.h"

namespace vask::zuv::testing
{
class IconPictures : public System::Object, public vask::zuv::main::IconManager
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::IconManager>()))
public:
    LudraEngine::GameObject* GetIcon(int32_t) override { return nullptr; }
    LudraEngine::GameObject* GetIcon(vask::zuv::basal::domain::ItemModel*) override { return nullptr; }
    vask::widgets::UISprite* GetStageSkillIcon(vask::widgets::UISprite* sprite, int32_t) override { return sprite; }
    vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite, int32_t itemID) override
    {
        Kelto::NotNull(sprite)->set_spriteName(Kelto::Str("Picture" + std::to_string(itemID)));
        return sprite;
    }
    vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite,
                                       vask::zuv::basal::domain::ItemModel* model) override
    {
        return GetUIIcon(sprite, Kelto::NotNull(model)->get_ItemID());
    }
    LudraEngine::GameObject* GetUIIcon(int32_t itemID, int32_t width, int32_t, int32_t depth) override
    {
        auto* picture = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Picture" + std::to_string(itemID)));
        auto* sprite = picture->AddComponent<vask::widgets::UISprite>();
        sprite->set_width(width);
        sprite->set_depth(depth);
        return picture;
    }
    LudraEngine::GameObject* GetUIIcon(vask::zuv::basal::domain::ItemModel* model, int32_t width, int32_t height,
                                       int32_t depth) override
    {
        return GetUIIcon(model->get_ItemID(), width, height, depth);
    }
    void ChangeIconColor(LudraEngine::GameObject*, LudraEngine::Color) override {}
};
}  // namespace vask::zuv::testing
