// The icon manager: a component of the icon bundle's prefab that knows the
// interface atlases and the loose sprites of world icons. An item's sprite
// name follows from its model by a fixed rule (a prefix of its kind and a
// number); fragments, soul stones and wares of one to five stars get a
// decorating sprite in front.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/basal/shared/IconManager.h"

namespace LudraEngine
{
class Sprite;
}
namespace vask::widgets
{
class UIAtlas;
}

namespace vask::zuv::main
{
// What a goods model wears in front of its icon.
enum class IconDecoration : int32_t
{
    NONE = 0,
    CHIP = 1,
    SOUL_STONE = 2,
    WARE_STAR_1 = 3,  // then one a star, up to five
};
KELTO_ENUM(IconDecoration)

class ZuvIconManager : public LudraEngine::KeltoBehaviour, public IconManager
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::IconManager>()))
public:
    using SpriteMap = System::Collections::Generic::Dictionary<int32_t, LudraEngine::Sprite*>;

    void Ctor();
    // Survives scene loads; sorts the sprite list into the markers and maps.
    KELTO_METHOD_DECL(void, Start, ());
    // One sprite of the list by its name: a marker, or a kind's prefix and
    // its number; a name of neither is left out.
    KELTO_METHOD_DECL(void, Sort, (LudraEngine::Sprite * sprite));

    KELTO_METHOD_DECL(static System::String*, GetSpriteName, (basal::domain::ItemModel * model));
    KELTO_METHOD_DECL(static IconDecoration, GetDecoration, (basal::domain::ItemModel * model));
    // The decoration's sprite name in the atlases; none for NONE.
    KELTO_METHOD_DECL(static System::String*, GetDecorationName, (IconDecoration decoration));
    KELTO_METHOD_DECL(vask::widgets::UIAtlas*, GetAtlas, (basal::domain::ItemModel * model));
    KELTO_METHOD_DECL(LudraEngine::Sprite*, GetDecorationSprite, (IconDecoration decoration));

    LudraEngine::GameObject* GetIcon(int32_t itemID) override;
    LudraEngine::GameObject* GetIcon(basal::domain::ItemModel* model) override;
    vask::widgets::UISprite* GetStageSkillIcon(vask::widgets::UISprite* sprite, int32_t itemID) override;
    vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite, int32_t itemID) override;
    vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite, basal::domain::ItemModel* model) override;
    LudraEngine::GameObject* GetUIIcon(int32_t itemID, int32_t width, int32_t height, int32_t depth) override;
    LudraEngine::GameObject* GetUIIcon(basal::domain::ItemModel* model, int32_t width, int32_t height,
                                       int32_t depth) override;
    void ChangeIconColor(LudraEngine::GameObject* icon, LudraEngine::Color color) override;

    KELTO_MEMBER(vask::widgets::UIAtlas*, iconAtlas);
    KELTO_MEMBER(vask::widgets::UIAtlas*, stageSkillIconAtlas);
    KELTO_MEMBER(vask::widgets::UIAtlas*, skillIconAtlas);
    KELTO_MEMBER(vask::widgets::UIAtlas*, campaignIconAtlas);
    KELTO_MEMBER(Kelto::Array<LudraEngine::Sprite*>*, iconList);
    KELTO_MEMBER(SpriteMap*, goodsIconMap);
    KELTO_MEMBER(SpriteMap*, fighterIconMap);
    KELTO_MEMBER(SpriteMap*, skillIconMap);
    KELTO_MEMBER(SpriteMap*, campaignIconMap);
    KELTO_MEMBER(SpriteMap*, resourceIconMap);
    KELTO_MEMBER(SpriteMap*, missionIconMap);
    KELTO_MEMBER(SpriteMap*, headIconMap);
    KELTO_MEMBER(SpriteMap*, vipExpIconMap);
    KELTO_MEMBER(LudraEngine::Sprite*, chipSprite);
    KELTO_MEMBER(LudraEngine::Sprite*, soulStoneSprite);
    KELTO_MEMBER(LudraEngine::Sprite*, wareStar1);
    KELTO_MEMBER(LudraEngine::Sprite*, wareStar2);
    KELTO_MEMBER(LudraEngine::Sprite*, wareStar3);
    KELTO_MEMBER(LudraEngine::Sprite*, wareStar4);
    KELTO_MEMBER(LudraEngine::Sprite*, wareStar5);
};
}  // namespace vask::zuv::main
