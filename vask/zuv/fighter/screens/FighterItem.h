// One fighter as the fighter screens' lists and the star-up box show it:
// portrait, quality frame and grade badge, level, stars, selection mark,
// red tip point, role icon and name; and one line of the star-up box's
// attribute gains.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace System
{
class String;
}

namespace vask::zuv::fighter
{
class Fighter;

class FighterItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    void Ctor() { oldLevel = -1; }
    // The same fighter (by id) only takes the new object; another one also
    // gets its portrait. Either way the item is redrawn on the next frame.
    KELTO_METHOD_DECL(void, UpdateByData, (Fighter * value));
    KELTO_METHOD_DECL(void, Update, ());
    // Plays the fighter's voice and selects it in the roster.
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, ShowEffect, ());
    KELTO_METHOD_DECL(Fighter*, get_Fighter, ()) { return fighter; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, starContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, selectIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(LudraEngine::GameObject*, fightAdept);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(ObjectList*, starList);
    KELTO_MEMBER(Fighter*, fighter);
    KELTO_MEMBER(bool, changed);
    // The level of the last redraw; -1 before the first.
    KELTO_MEMBER(int32_t, oldLevel);

private:
    void DrawQuality();
    void DrawStars();
    void DrawName();
};

class UpgradeStarAbilityItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The value before and after, each with the shadow effect.
    KELTO_METHOD_DECL(void, UpdateByData, (System::String * oldValue, System::String* newValue));

    KELTO_MEMBER(LudraEngine::GameObject*, oldLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, newLabel);
};
}  // namespace vask::zuv::fighter
