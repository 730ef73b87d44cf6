// The shared item and fighter tips. Screens never build them: they ask
// ToolTipsManager, which loads the tip from the common bundle, fills it
// through its controller and asks for it as pop-up box 10; the pop-up
// container places, shows and closes it like any other box.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class Attr;
}
namespace vask::zuv::fighter
{
class FighterInfo;
class FighterModel;
}  // namespace vask::zuv::fighter
namespace vask::zuv::package
{
class GoodsOwner;
}

namespace vask::zuv::main
{
// The scripts of the tips' prefabs (the tips, the goods icon and the
// fighter item they draw with), for the assembly of a game that loads
// them: a prefab's behaviour whose class is not declared is dropped.
void DeclareTipClasses();

class ToolTipsManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The pop-up box every tip opens as: a second tip while one is open is
    // refused by the container.
    static constexpr int32_t kTipBoxID = 10;

    KELTO_METHOD_DECL(static ToolTipsManager*, GetInstance, ());
    // The item tip of a configured item; desc is the caller's extra text
    // (empty for none). The tip opens when its load completes.
    KELTO_METHOD_DECL(void, ShowTips, (int32_t itemID, System::String* desc));
    // The fighter tip of a row, or of a snapshot (its own level shown).
    KELTO_OVERLOAD_DECL(void, ShowFighterTips, (fighter::FighterModel * model));
    KELTO_OVERLOAD_DECL(void, ShowFighterTips, (fighter::FighterInfo * info));
    KELTO_METHOD_DECL(void, LoadCallback, (LudraEngine::GameObject * obj, basal::Attr* param));
    KELTO_OVERLOAD_DECL(void, LoadFighterTipCallback, (LudraEngine::GameObject * obj, fighter::FighterModel* param));
    KELTO_OVERLOAD_DECL(void, LoadFighterTipCallback, (LudraEngine::GameObject * obj, fighter::FighterInfo* info));

    KELTO_STATIC_MEMBER(ToolTipsManager*, INS);

private:
    void Open(LudraEngine::GameObject* tip);
};

class CommonFighterTipController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_OVERLOAD_DECL(void, SetData, (fighter::FighterModel * model));
    KELTO_OVERLOAD_DECL(void, SetData, (fighter::FighterInfo * info));
    // The name in the quality's colour, the description in WHITE.
    KELTO_METHOD_DECL(void, SetFighterDesc, (fighter::FighterModel * model));
    KELTO_METHOD_DECL(void, SetLevel, (int32_t level));

    KELTO_MEMBER(LudraEngine::GameObject*, fighter);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, desc);
};

class CommonGoodsTipController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Where the sell line sits under an extra description, and without one.
    static constexpr float kSellYWithDesc = -175.0f;
    static constexpr float kSellYWithoutDesc = -190.0f;

    KELTO_METHOD_DECL(void, Start, ());
    // Equipment is described by the goods row it refers to; goods show what
    // the player owns and the sell price, other items neither.
    KELTO_METHOD_DECL(void, SetData, (int32_t itemID, System::String* desc));
    KELTO_METHOD_DECL(package::GoodsOwner*, GetOwner, ());

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, ownLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sellContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, sellDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, priceLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    // A prefab setting only.
    KELTO_MEMBER(LudraEngine::Vector3, sellContainerPos);
};
}  // namespace vask::zuv::main
