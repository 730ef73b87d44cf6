// The arena's main screen, on the view's root: the player's rank, best rank,
// defence power, attempts or cool-down, coins and diamonds, the record
// button's red dot, and one row an opponent (ColosseoPlayerController). It
// holds no arena state: it redraws from the owners in the frame after an
// arena change, and its only periodic work is the cool-down's one count-down
// a second, one running at most, stopped when the screen is disabled.
// The player's lord stands on it as an animated figure, drawn over the
// screen's panel; a tap plays one of its attacks or its celebration, which
// goes back to the ready pose a second later.
//
// The opponent row: name, rank, level, power and head; its challenge button
// tests the cool-down, then the attempts, then opens the formation screen
// for the arena attack with the opponent; its panel asks for the opponent's
// team and opens the opponent's screen.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::contentTip
{
class ContentTipEventArgs;
}

namespace vask::zuv::colosseo
{
class ColosseoPlayer;

class ColosseoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using AvatarStates = System::Collections::Generic::List<battlestage::AvatarState>;
    using PlainInfo = ColosseoEventsEx::E::Info;
    using RankInfo = ColosseoEventsEx::RankE::Info;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using TipInfo = vask::core::Event<contentTip::ContentTipEventArgs*, System::Object*>::Info;
    using FormationInfo = vask::core::Event<vask::core::EventArgs*, System::Object*>::Info;

    void Ctor();
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The full redraw, once after any number of changes in a frame.
    KELTO_METHOD_DECL(void, Update, ());

    // The attempts left and their maximum; shown only without a cool-down,
    // the buy button only with no attempt left.
    KELTO_METHOD_DECL(void, UpdateResource, ());
    KELTO_METHOD_DECL(void, UpdateCoin, ());
    KELTO_METHOD_DECL(void, UpdateDiamond, ());
    // The cool-down display while one runs, its count-down started unless
    // one already runs.
    KELTO_METHOD_DECL(void, UpdateCD, ());
    KELTO_METHOD_DECL(void, UpdateRedPoint, ());
    // Loads the lord's figure; its shadow follows, then it stands in the
    // avatar container.
    KELTO_METHOD_DECL(void, UpdateMyself, ());
    KELTO_METHOD_DECL(void, LoadAvatarCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, LoadShadowCallback, (LudraEngine::GameObject * shadow));
    // One of the figure's first three actions at random; the celebration
    // returns to the ready pose a second later, restarted by a second one.
    KELTO_METHOD_DECL(void, AvatarClickHandler, (LudraEngine::GameObject * obj));
    Kelto::Enumerator DoAnime();
    // The award line shows the awards of the rank's row, when the screen has one.
    KELTO_METHOD_DECL(void, ShowRankAward, (int32_t rank));
    // One step a second while the cool-down lasts; the attempts come back
    // when it is over.
    Kelto::Enumerator CDTimeCount();
    // Whether the cool-down's count-down runs.
    KELTO_METHOD_DECL(bool, get_IsCounting, ()) { return cdRoutine != nullptr; }

    KELTO_METHOD_DECL(void, ColosseoChangeHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, ChallengeCDFinishHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, ColosseoRankChangeHandler, (RankInfo * info));
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ResourceInfo * info));
    KELTO_METHOD_DECL(void, ViewClosedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, FormationCompletedHandler, (FormationInfo * info));
    KELTO_METHOD_DECL(void, ContentTipHandler, (TipInfo * info));

    KELTO_METHOD_DECL(void, ClickCloseHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickRuleHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickRankHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickRecordHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickExchangeHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickFormationHandler, (LudraEngine::GameObject * obj));
    // At most one refresh a step of the server clock (more than 500 ms).
    KELTO_METHOD_DECL(void, ClickChangePlayerBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickClearCDHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SendSeckillCD, ());
    KELTO_METHOD_DECL(void, ClickBuyHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickBuyCoinHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, avatarContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, power);
    // The award line of the player's rank.
    KELTO_MEMBER(LudraEngine::GameObject*, awardList);
    KELTO_MEMBER(LudraEngine::GameObject*, myRank);
    KELTO_MEMBER(LudraEngine::GameObject*, highRank);
    KELTO_MEMBER(LudraEngine::GameObject*, leftTime);
    KELTO_MEMBER(LudraEngine::GameObject*, leftTimeContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, cdContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, cdLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, clearCDBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, buyBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, ruleBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, rankBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, fightRecordBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, exchangeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, changePlayerBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, formationBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, recordRedPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyCoin);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, playerGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, playerIns);

    // The opponent rows made so far, the shown ones first.
    KELTO_MEMBER(ObjectList*, playerList);
    // Server time of the last refresh sent; 0 before the first.
    KELTO_MEMBER(int64_t, refreshTime);
    KELTO_MEMBER(bool, IsChange);
    // The running count-down; none when none runs.
    KELTO_MEMBER(System::Collections::IEnumerator*, cdRoutine);
    // ATTACK_1, ATTACK_2, CELEBRATE, READY: the figure's actions on a tap,
    // then the pose it returns to.
    KELTO_MEMBER(AvatarStates*, avatarStateList);
    // The action last played, an index of avatarStateList.
    KELTO_MEMBER(int32_t, curIndex);
    // The fiber of the return to the ready pose; 0 before the first.
    KELTO_MEMBER(uint32_t, animeID);
    // The lord's figure while the screen shows it; none otherwise.
    KELTO_MEMBER(LudraEngine::GameObject*, avatar);

private:
    void Listen(bool on);
};

class ColosseoPlayerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ColosseoPlayer*, get_ColosseoPlayer, ()) { return player; }
    // Also marks the row for a redraw.
    KELTO_METHOD_DECL(void, set_ColosseoPlayer, (ColosseoPlayer * value));

    KELTO_METHOD_DECL(void, ChallengeHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GetPlayerFormationHandler, (basal::ZuvResponse * response));
    // The tutorial's arena challenge for the row of its first parameter.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::GameObject*, rank);
    KELTO_MEMBER(LudraEngine::GameObject*, level);
    KELTO_MEMBER(LudraEngine::GameObject*, power);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, challengeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, clickPanel);
    KELTO_MEMBER(ColosseoPlayer*, player);
    KELTO_MEMBER(int32_t, Index);
    KELTO_MEMBER(bool, IsChange);
};
}  // namespace vask::zuv::colosseo
