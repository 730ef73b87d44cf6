// The behaviours on the battle scene's prefabs as far as the stage's root
// element uses them: the root prefab's camera and stage object (figures,
// backgrounds and effects share the stage object and are ordered by
// depth), its three tips, the cut-in and the drop boxes (a prefab without
// them marks a cut-in shown and counts dropped goods the moment they
// drop), and the battle screen: its counters of rounds, waves and drops,
// the lord's energy, the waiting time of the lord's choice, the boss's
// stacked health bars with their counter, and which parts a battle type
// shows, with the lord's skill bar of the battle's mode (rebuilt when
// automatic battle is switched), and the setting buttons, which the
// tutorial guide may press too. The cut-in and the drop boxes come with
// their own controllers.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/battle/BattleEnums.h"

namespace vask::widgets
{
class UIButton;
class UILabel;
class UISprite;
}  // namespace vask::widgets

namespace vask::core
{
template <class TArgs, class TSender>
class EventInfo;
}  // namespace vask::core

namespace vask::zuv
{
class GuideOperateArgs;
}  // namespace vask::zuv

namespace vask::zuv::basal
{
class SimpleCResult;
}
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::battle
{
class BattleResult;
}  // namespace vask::zuv::battle

namespace vask::zuv::battlestage
{
class StageBattlefield;
class DropAwardBoxContainerController;
class StageBattler;
class StageSkillInteraction;
class UniqueSkillController;

// The colours of a boss's health bars, in the order the bars take them.
enum class ZuvBloodsType : int32_t
{
    YELLOW = 1,
    BLUE = 2,
    GREEN = 3,
    PURPLE = 4,
    RED = 5,
};
KELTO_ENUM(ZuvBloodsType)

class BattleFieldRootController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using AwardList = System::Collections::Generic::List<basal::domain::Award*>;

    // How long the start tip shows, in game seconds.
    static constexpr float kStartTipSeconds = 0.8f;
    // How long the camera glides to a moved point area, in game seconds.
    static constexpr float kCameraGlideSeconds = 1.4f;

    // The camera follows the current battlefield's point area sideways: it
    // starts over the area's centre, and whenever the wave is ready and the
    // centre has moved it glides there (linear, at the stage's time scale);
    // a move during a glide waits for its end.
    KELTO_METHOD_DECL(Kelto::Enumerator, Start, ());
    // The camera over x; y is not followed.
    KELTO_METHOD_DECL(void, UpdateObjectsPosition, (float x, float y));
    KELTO_METHOD_DECL(void, OnCameraMoveComplete, ());

    // A tip the prefab lacks shows nothing.
    KELTO_METHOD_DECL(Kelto::Enumerator, ShowStartBattleTip, ());
    KELTO_METHOD_DECL(void, HideStartBattleTip, ());
    KELTO_METHOD_DECL(void, ShowNextBattleTip, (bool isShow));
    KELTO_METHOD_DECL(void, ShowBossBattleTip, (bool isShow));
    // None while a cut-in shows; otherwise a result that succeeds once it
    // has come in (the cut-in's own controller when the prefab has one).
    KELTO_METHOD_DECL(basal::SimpleCResult*, ShowUniqueSkill, (System::String * avatarID, int64_t skillID, battle::Camp camp));
    // None while none shows.
    KELTO_METHOD_DECL(basal::SimpleCResult*, HideUniqueSkill, ());
    KELTO_PROPERTY_GET_DECL(bool, UniqueSkillShowing, ;)
    // The goods thrown out from the origin, each counted on the battlefield:
    // with a drop-box container, goods when their boxes land and other
    // awards at once; without one, all at once.
    KELTO_METHOD_DECL(basal::SimpleCResult*, GenerateDropAwardBoxes,
                      (StageBattlefield * field, LudraEngine::Vector3 origin, AwardList* awardList));

    KELTO_MEMBER(LudraEngine::GameObject*, battleCamera);
    KELTO_MEMBER(LudraEngine::GameObject*, battleStage);
    KELTO_MEMBER(LudraEngine::GameObject*, startBattleTip);
    KELTO_MEMBER(LudraEngine::GameObject*, nextBattleTip);
    KELTO_MEMBER(LudraEngine::GameObject*, bossBattleTip);
    KELTO_MEMBER(UniqueSkillController*, uniqueSkillController);
    KELTO_MEMBER(DropAwardBoxContainerController*, dropAwardBoxContainerController);
    KELTO_MEMBER(bool, uniqueSkillShowing, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, cameraPosition, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, lastPosX, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, lastPosY, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, moving, .Flags(Kelto::kFieldNotSerialized));

private:
    void TryMoveCamera(StageBattlefield* field);
};

class BattleWidgetUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using GuideInfo = vask::core::EventInfo<GuideOperateArgs*, System::Object*>;

    // The counters and the boss display refresh this often (seconds).
    static constexpr float kRefreshSeconds = 0.3f;
    static constexpr int32_t kMaxRound = 30;
    // The player's level from which the pause button shows.
    static constexpr int32_t kPauseLevel = 5;

    // The bar colour of bar k (from 1) among colourCount colours; a count
    // below 1 reads as 1 and one above the colours as all of them.
    static ZuvBloodsType BloodsColorOf(int32_t k, int32_t colourCount);
    // The sprite name of a bar colour: its lower-case name.
    static const char* BloodsSpriteOf(ZuvBloodsType colour);

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The first update after the battlefield came sets the screen up for it.
    KELTO_METHOD_DECL(void, Update, ());

    // The battlefield shown, taken in by the screen's next update.
    KELTO_METHOD_DECL(void, InitData, (StageBattlefield * field));
    KELTO_PROPERTY_DECL(bool, OperationVisible, ;, ;)
    // The skill area and the energy area together.
    KELTO_PROPERTY_DECL(bool, SkillVisible, ;, ;)
    // The player's lord's energy, kept for the gauge; the gauge shows it
    // unless there is no maximum.
    KELTO_METHOD_DECL(void, UpdateMP, (int32_t mp, int32_t maxMP));
    KELTO_METHOD_DECL(void, UpdateRound, (int32_t round, int32_t maxRound));
    KELTO_METHOD_DECL(void, UpdateWave, (int32_t progress, int32_t maxProgress));
    KELTO_METHOD_DECL(void, ShowWaitingTime, ());
    KELTO_METHOD_DECL(void, HideWaitingTime, ());
    // One digit: the empty tens sprite and the digit; more: the first two digits.
    KELTO_METHOD_DECL(void, UpdateWaitingTime, (int32_t seconds));
    // Decimal text with the shadow effect.
    KELTO_METHOD_DECL(void, UpdateCoinNum, (int32_t num));
    KELTO_METHOD_DECL(void, UpdateGoodsNum, (int32_t num));

    // The boss display: its bars made and coloured, then refreshed from the
    // boss's health; a bar healed out of gets full again.
    KELTO_METHOD_DECL(void, InitBossData, ());
    KELTO_METHOD_DECL(void, InitTitle, ());
    KELTO_METHOD_DECL(void, UpdateBloods, ());
    // Always but on the last bar, and there while it is not empty.
    KELTO_PROPERTY_GET_DECL(bool, IsShowBloodNum, ;)
    // The pause button: the current stage paused and the pause screen opened.
    KELTO_METHOD_DECL(void, ParseBtnClickHandler, ());
    // The next speed level; a locked one is said in the tip box.
    KELTO_METHOD_DECL(void, OnSwitchSpeedBtnClick, ());
    // Automatic battle switched, or why not (the arena and the guild war
    // always fight by themselves; a locked switch says how to open it).
    KELTO_METHOD_DECL(void, OnAutoBtnClick, ());
    KELTO_METHOD_DECL(void, OnShowHPBtnClick, ());
    // The guide presses the speed and automatic battle buttons.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, topContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, pauseBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, roundLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, progressLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, boxLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, operationContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, skillContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, skillItem);
    KELTO_MEMBER(LudraEngine::GameObject*, energyBar);
    KELTO_MEMBER(vask::widgets::UILabel*, energyLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, energyContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, boxContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, coinContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, progressContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, bloodsContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, bloodNumContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, bloodNumGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, num);
    KELTO_MEMBER(LudraEngine::GameObject*, bloodsProgressCon);
    KELTO_MEMBER(LudraEngine::GameObject*, progressBar);
    KELTO_MEMBER(vask::widgets::UIButton*, switchSpeedBtn);
    KELTO_MEMBER(vask::widgets::UIButton*, autoBtn);
    KELTO_MEMBER(vask::widgets::UIButton*, autoHideHPBarBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, coldDownContainer);
    KELTO_MEMBER(vask::widgets::UISprite*, icon1);
    KELTO_MEMBER(vask::widgets::UISprite*, icon2);
    KELTO_MEMBER(StageBattlefield*, battleField, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, inited, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, waitingTime, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, gaugeMP, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, gaugeMaxMP, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, bloodsColorNum, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, bloodsIndex, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, bloodsMaxNum, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, bloodsPct, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, bloodsNumItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, progressItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, initBloodsCompeted, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, initTitleCompeted, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, coroutineID, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, updateDataID, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, OldBloodsIndex, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, skillItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(StageSkillInteraction*, ssInteraction, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hasLastAutoBattle, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, lastAutoBattle, .Flags(Kelto::kFieldNotSerialized));

private:
    Kelto::Enumerator RefreshBoss();
    Kelto::Enumerator RefreshCounters();
    void SetUp();
    // The lord's skill buttons and the bar of the battle's mode.
    void SetUpSkillBar(StageBattler* lord);
    // A bar of the other kind once automatic battle was switched.
    void FollowAutoBattle();
    void RefreshSpeedButton();
    void RefreshAutoButton();
    void RefreshHideBarsButton();
    // The type of the current stage's battle, else the one shown.
    battle::BattleType CurrentType();
};

// The pause screen: carrying on resumes the stage and closes the screen,
// closing abandons the battle; the sound switch shows on unless both music
// and sound effects are muted, and mutes or unmutes both.
class BattleStopUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ()) { RefreshMusic(); }
    KELTO_METHOD_DECL(void, KeepOnBattleHandler, ());
    KELTO_METHOD_DECL(void, CloseBattleHandler, ());
    // The switch while sound is on: music and sound effects muted.
    KELTO_METHOD_DECL(void, OpenMusicHandler, ());
    KELTO_METHOD_DECL(void, CloseMusicHandler, ());
    KELTO_METHOD_DECL(void, RefreshMusic, ());

    KELTO_MEMBER(LudraEngine::GameObject*, openMusicContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, closeMusicContainer);
};
}  // namespace vask::zuv::battlestage
