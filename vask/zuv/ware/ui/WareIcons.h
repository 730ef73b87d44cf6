// The icons of the ware screens: one slot or candidate (WareIconController:
// a worn ware with its frame, stars and strengthening level; an empty slot
// with the best held goods and its green, yellow or grey mark; a wearable
// goods entry with its stars), and the strengthening panel's chosen slot
// (SelectWareController, which hands its slot to such an icon).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::common
{
class UIEffectController;
}

namespace vask::zuv::ware
{
class FighterWare;
class WareInfo;

class WareIconController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ware::FighterWare*, get_FighterWare, ()) { return fighterWare; }
    KELTO_METHOD_DECL(void, set_FighterWare, (ware::FighterWare * value));
    KELTO_METHOD_DECL(ware::WareInfo*, get_WareInfo, ()) { return wareInfo; }
    KELTO_METHOD_DECL(void, set_WareInfo, (ware::WareInfo * value));
    KELTO_METHOD_DECL(void, ShowSelect, (bool shown));
    KELTO_METHOD_DECL(void, ShowEffect, ());
    KELTO_METHOD_DECL(void, ShowStar, (int32_t count));
    KELTO_METHOD_DECL(void, ResetIcon, ());
    // The item's picture in the frame of the shown slot or goods; an item
    // of no row keeps the empty frame (logged).
    KELTO_METHOD_DECL(void, LoadIcon, (int32_t itemID));

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, starGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, greenAdd);
    KELTO_MEMBER(LudraEngine::GameObject*, yellowAdd);
    KELTO_MEMBER(LudraEngine::GameObject*, greyAdd);
    KELTO_MEMBER(LudraEngine::GameObject*, strengthenLevel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, selectIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, chipNumLabel);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(ware::FighterWare*, fighterWare);
    KELTO_MEMBER(ware::WareInfo*, wareInfo);
    KELTO_MEMBER(Objects*, starList);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(vask::widgets::UISprite*, iconUIS);
    KELTO_MEMBER(vask::widgets::UISprite*, bgUIS);
    KELTO_MEMBER(common::UIEffectController*, uiEffCon);

private:
    void DrawSlot();
    void DrawEmptySlot();
};

class SelectWareController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ware::FighterWare*, get_FighterWare, ()) { return fighterWare; }
    KELTO_METHOD_DECL(void, set_FighterWare, (ware::FighterWare * value));
    KELTO_METHOD_DECL(void, ResetIcon, ());
    KELTO_METHOD_DECL(void, ShowEffect, ());
    // Null while wareIcon carries no icon.
    KELTO_METHOD_DECL(WareIconController*, GetController, ());

    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(ware::FighterWare*, fighterWare);
    KELTO_MEMBER(WareIconController*, wareIconController);
    KELTO_MEMBER(bool, isChanged);
};
}  // namespace vask::zuv::ware
