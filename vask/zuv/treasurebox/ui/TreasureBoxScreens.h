// The treasure-box screens: the box screen (TREASURE_BOX_VIEW: the gold,
// diamond and ten-diamond boxes with their prices, free draws and red
// points; a touch draws), the award screen (TREASURE_AWARD_VIEW: the box
// shakes and opens, the awards fly in one after another, a newly received
// fighter pausing them for the fighter screen, then the offer to draw
// again) and one shown award.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/TreasureBoxEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class KitTween;
class TweenEvent;
}  // namespace TweenKit
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::fighter
{
class FighterReceiveInfo;
}

namespace vask::zuv::treasurebox
{
// One box's picture, price and texts. Storing new data does no drawing by itself: UpdateByData
// just raises changed, so labels read straight after that call may still be the old ones.
class TreasureBoxItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Where the ten-draw box's price sits.
    static constexpr float kTenCostY = -160.0f;

    KELTO_METHOD_DECL(void, Init, (TreasureBoxType type));
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, UpdateByData, ()) { changed = true; }
    KELTO_METHOD_DECL(void, BuyBtnClickHandler, (LudraEngine::GameObject * obj));
    // Takes no arguments so that it fits the confirm box's Delegate<void()>. Invoking it after the
    // question sends the ten-diamond draw as a paid one, (3, false).
    KELTO_METHOD_DECL(void, BuyTenDiamondCallback, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, boxIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, costContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, costIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, timeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, infoIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, needTimeIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(TreasureBoxType, boxType);
    // A flag and not a counter: several changes before the next redraw collapse into one.
    KELTO_MEMBER(bool, changed);
};

// Keeps one item object per box in boxItemList; with gold, diamond and ten-diamond records stored,
// the tests find three items in that order. The handlers for box and resource changes do no work
// of their own, so a burst of events costs no more than setting a flag.
class TreasureBoxUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using PlainInfo = TreasureBoxEvents::E::Info;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, CloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, DiamondAddBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CoinAddBtnClickHandler, (LudraEngine::GameObject * obj));
    // The event's info is not read, so the event may be triggered with a null sender and null
    // arguments.
    KELTO_METHOD_DECL(void, TreasureBoxOwnerChangedHandler, (PlainInfo*)) { changed = true; }
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ResourceInfo*)) { changed = true; }

    KELTO_MEMBER(LudraEngine::GameObject*, diamondNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, boxContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, boxItem);
    // The prefab's buttons (its handlers are bound here).
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    // The screen tests leave these three buttons unset, so the code that binds the handlers has to
    // accept a null button.
    KELTO_MEMBER(LudraEngine::GameObject*, diamondAddBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, coinAddBtn);
    KELTO_MEMBER(Objects*, boxItemList);
    KELTO_MEMBER(bool, changed);

private:
    // One method serves both directions so that the two sets of handlers stay equal: what is added
    // with true has to be removed with false, or a disabled screen would go on receiving events.
    void Listen(bool on);
};

// Shows one award at a time and can be reused for another. A redraw therefore has to switch off
// what the previous award turned on, such as the red point when a helm gives way to a pill.
class BoxAwardItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // A fighter already owned shows as its soul stones.
    KELTO_METHOD_DECL(void, UpdateByData, (basal::domain::Award * value, fighter::FighterReceiveInfo* info));
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClick, ());
    // The award as shown, which can differ from the one handed to UpdateByData: for a fighter
    // already owned it is the soul stones' award.
    KELTO_METHOD_DECL(basal::domain::Award*, get_Award, ()) { return award; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    // For equipment, the first owned fighter in the goods' alias list settles this. With Bo and
    // Ada listed and just Ada owned, Ada's empty helm slot turns it on.
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(basal::domain::Award*, award);
    KELTO_MEMBER(bool, changed);

private:
    bool CanWear();
};

// Enabling the screen starts the sequence and disabling it stops what is left. The steps follow
// one another, so an award lands after the sum of the steps before it: a single one at 0.5 + 1.0 +
// 0.1 + 0.2 = 1.8 s, the tenth of ten at 1.6 + 10 * 0.2 = 3.6 s.
class TreasureBoxAwardUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Positions = System::Collections::Generic::List<LudraEngine::Vector3>;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    // The shake: ten swings of 0.05 s between -3 and 3 degrees.
    static constexpr int32_t kShakeLoops = 10;
    // Ten swings of this length make the shake last 0.5 s. A change here shifts the later steps,
    // and the waiting times in the tests with them.
    static constexpr float kShakeSeconds = 0.05f;
    static constexpr float kShakeDegrees = 3.0f;
    // The open box waits, then drops below the closed one's place.
    static constexpr float kOpenDelay = 1.0f;
    static constexpr float kOpenSeconds = 0.1f;
    static constexpr float kOpenY = -135.0f;
    // An award flies from the open box to its place.
    static constexpr float kAwardSeconds = 0.2f;
    // A single award rises from kOpenY to this local y, from -135 to 30. The awards of a ten-fold
    // draw go to TEN_POSITION_LIST instead.
    static constexpr float kOneAwardY = 30.0f;
    // The places there are for one draw's awards; more are logged.
    static constexpr int32_t kMaxShown = 10;

    void Ctor();
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, SureBtnClickHandler, (LudraEngine::GameObject * obj));
    // Repeats the kind held in the owner's OpenBoxType as a paid draw; ten diamonds ask for
    // confirmation first. The tests pass a null obj.
    KELTO_METHOD_DECL(void, BuyBtnClickHandler, (LudraEngine::GameObject * obj));
    // Sends the ten-gold kind but leaves OpenBoxType as it was, so a screen that offered gold
    // keeps offering it.
    KELTO_METHOD_DECL(void, BuyTenGoldClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CoinAddBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, DiamondAddBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ShowBoxIconComplete, ());
    KELTO_METHOD_DECL(void, ShowOpenBoxIconStart, ());
    KELTO_METHOD_DECL(void, ShowOpenBoxIconComplete, (TweenKit::TweenEvent * e));
    KELTO_METHOD_DECL(bool, ShowFighterAnime, (basal::domain::Award * award));
    KELTO_METHOD_DECL(void, ShowOneAward, ());
    KELTO_METHOD_DECL(void, ShowTenAward, ());
    KELTO_METHOD_DECL(void, ShowOneAwardComplete, (TweenKit::TweenEvent * e));
    KELTO_METHOD_DECL(void, ShowTenAwardComplete, (TweenKit::TweenEvent * e));
    // Lets a paused sequence go on; the tests call it with the fighter screen's view as the info's
    // Sender.
    KELTO_METHOD_DECL(void, ViewCloseHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, LoadBuyCoinBoxCallback, (LudraEngine::GameObject * box));
    KELTO_METHOD_DECL(void, BuyTenDiamondCallback, ());
    // The awards the sequence shows: the first ten of the draw's.
    KELTO_METHOD_DECL(int32_t, ShownCount, ());

    // Entry i is the place of award i, so the order matters and the list needs at least kMaxShown
    // entries.
    KELTO_STATIC_MEMBER(Positions*, TEN_POSITION_LIST);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, awardItem);
    KELTO_MEMBER(LudraEngine::GameObject*, boxIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, boxIconAnime);
    KELTO_MEMBER(LudraEngine::GameObject*, openBoxIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, openBoxIconAnime);
    KELTO_MEMBER(LudraEngine::GameObject*, operationContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, buyDiamondBox);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyGoldBox);
    KELTO_MEMBER(LudraEngine::GameObject*, goldCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, tenGoldCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    // The prefab's buttons (its handlers are bound here).
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, buyBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, buyGoldBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, buyTenGoldBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, coinAddBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondAddBtn);
    // Can still be null when no single award has been shown, and is inactive while a fighter waits
    // for its screen, so a reader checks both.
    KELTO_MEMBER(LudraEngine::GameObject*, oneAwardItem);
    KELTO_MEMBER(Objects*, tenAwardItemList);
    KELTO_MEMBER(TreasureBoxOwner*, owner);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(int32_t, index);
    KELTO_MEMBER(fighter::FighterReceiveInfo*, info);
    // What runs of the sequence, stopped when the screen goes.
    KELTO_MEMBER(uint32_t, shakeID);
    // Zero means that this step is not running. After the screen is disabled both IDs are 0 and
    // tween is null, which the tests take as proof that nothing is pending.
    KELTO_MEMBER(uint32_t, openStartID);
    KELTO_MEMBER(TweenKit::KitTween*, tween);
    KELTO_MEMBER(bool, listeningToClose);

private:
    Kelto::Enumerator Shake();
    Kelto::Enumerator OpenStart();
    TreasureBoxImpl* Box();
    basal::domain::Award* AwardAt(int32_t i);
    LudraEngine::GameObject* NewAwardObject();
    void Finish();
    void StopSequence();
    void ListenToClose(bool on);
    void Redraw();
};
}  // namespace vask::zuv::treasurebox
