// The expedition map (EXPEDITION_VIEW): on the left the chain of levels on a
// map that scrolls vertically with its four buttons (explanation, shop,
// reset, challenge levels), on the right the guard of the current level
// (ExpeditionRightConController). Every controller redraws once, in its next
// update, after something has given it data and raised its flag; event
// handlers only set data and flags. The view's root is made once and kept, so
// the listeners added in Start stay for the root's life.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UISlider;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::fighter
{
class FighterInfo;
}

namespace vask::zuv::expedition
{
class ExpeditionOwner;
class ExpeditionLevelInfo;
class ExpeditionLeftConController;
class ExpeditionRightConController;

// The view's root: the finished chain's text, the guard panel while the
// chain is not finished, and the award box of a beaten level whose box was
// not opened.
class ExpeditionPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ChangedInfo = ExpeditionEvents::E::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, OnChangedExpeditionInfoHandler, (ChangedInfo * info));
    KELTO_METHOD_DECL(void, OnClickBackBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, expeditionLeftCon);
    KELTO_MEMBER(LudraEngine::GameObject*, expeditionRightCon);
    KELTO_MEMBER(LudraEngine::GameObject*, allPassLabel);
    KELTO_MEMBER(ExpeditionLeftConController*, expeditionLeftConController);
    KELTO_MEMBER(ExpeditionRightConController*, expeditionRightConController);
};

// The map and its buttons. The map's layer `levels` lies between UpPosY
// (the final level current) and DownPosY (its place at the start); it
// follows the chain's current level and the player's drags.
class ExpeditionLeftConController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using MysticalInfo = ExpeditionEvents::E::Info;

    // The map's lowest place: where it stands with the final level current.
    static constexpr float kUpPosY = -630.0f;

    // One level item a row of the level table, at the row's place.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    // The challenge levels' button pops in: it waits 0.3 s, then shrinks
    // back to its place in 0.2 s.
    Kelto::Enumerator DelayDoScale();

    KELTO_METHOD_DECL(void, OnHasNewMysticalHandler, (MysticalInfo * info));
    KELTO_METHOD_DECL(void, OnDragLevelsHandler, (LudraEngine::GameObject * obj, LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnPressLevelsHandler, (LudraEngine::GameObject * obj, bool isPress));
    // The level's award tip beside its item.
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, LoadExpeditionAwardTipCallback, (LudraEngine::GameObject * tip, ExpeditionLevelInfo* level));
    KELTO_METHOD_DECL(void, OnClickExplainBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, LoadExplainCallback, (LudraEngine::GameObject * box));
    KELTO_METHOD_DECL(void, OnClickExchangeBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickMysticalBtnHandler, (LudraEngine::GameObject * obj));
    // Without resets left, the message that there are none; else the
    // question with the reset's cost, whose confirmation sends the reset.
    KELTO_METHOD_DECL(void, OnClickResetBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, sureBtnHandler, ());
    KELTO_METHOD_DECL(void, ResetCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, explainBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, exchangeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, resetBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, mysticalBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, resetCountLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levels);
    KELTO_MEMBER(LudraEngine::GameObject*, levelItem);
    KELTO_MEMBER(LudraEngine::GameObject*, levelsContrainer);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(ExpeditionOwner*, owner);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(bool, isHasNewMystical);
    KELTO_MEMBER(float, DownPosY);
    KELTO_MEMBER(float, UpPosY);
    KELTO_MEMBER(LudraEngine::Vector3, LevelsPosition);

private:
    void MoveLevels(float y);
};

// A level's look in one state: its state's sprite and its node's caption.
class ExpeditionLevelStateController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, label);
    KELTO_MEMBER(ExpeditionLevelInfo*, expeditionLevelsInfo);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UISprite*, bgUISprite);
};

// One level on the map: the open level's look, or another state's.
class ExpeditionLevelsController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, normalBtn);
    KELTO_MEMBER(ExpeditionLevelInfo*, expeditionLevelsInfo);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(ExpeditionLevelStateController*, bgController);
    KELTO_MEMBER(ExpeditionLevelStateController*, normalBtnController);
};

// One fighter of a guard team: portrait, quality frame, level, stars, and
// what its health and energy bars have left.
class ExpeditionFighterItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, UpdateByData, (fighter::FighterInfo * fighterInfo));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, starContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, hpbar);
    KELTO_MEMBER(LudraEngine::GameObject*, mpbar);
    KELTO_MEMBER(LudraEngine::GameObject*, levelCon);
    KELTO_MEMBER(ObjectList*, starList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, starGrid);
    KELTO_MEMBER(vask::widgets::UISlider*, hpBarUS);
    KELTO_MEMBER(vask::widgets::UISlider*, mpBarUS);
    KELTO_MEMBER(fighter::FighterInfo*, FighterInfo);
};

// The explanation pop-up box: its title, its text and its close button.
class ExpeditionExplainPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, explainLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
};

// The tip beside a level of the map: the coins its box gives.
class ExpeditionAwardTipController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Without an award the label keeps what it showed.
    KELTO_METHOD_DECL(void, SetData, (basal::domain::Award * award));

    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
};
}  // namespace vask::zuv::expedition
