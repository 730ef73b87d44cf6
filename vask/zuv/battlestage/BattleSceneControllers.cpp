/*
 * Drives three prefabs of the battle: the root with its camera, tips and cut-in, the battle
 * screen, and the pause screen. The battle screen starts work in two steps: InitData stores the
 * battlefield and raises a flag, and the next Update lowers it and runs SetUp, which builds the
 * skill bar and starts one fiber for the counters and one for the boss display. After that Update
 * just watches for a switch of automatic battle. The stage, its battlefield and the battle setting
 * are read afresh in most handlers, so button presses and display meet through that shared state.
 * OnDisable stops both fibers and drops the skill bar, so a screen enabled again needs a new
 * InitData before they run again.
 */
#include "vask/zuv/battlestage/BattleSceneControllers.h"

#include <string>

#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSceneEffects.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/ScreenParts.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/StageSkillBar.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using battle::BattleType;

using screenparts::ClickSound;
using screenparts::SetSprite;
using screenparts::SetText;
using screenparts::Show;

vask::widgets::UISlider* SliderOf(GameObject* bar)
{
    return Kelto::NotNull(bar->GetComponent<vask::widgets::UISlider>());
}

// Null passes through at both steps, so callers test the result and need no check of their own for
// a missing stage or battlefield.
BattlefieldRoot* RootOf(BattleStage* stage)
{
    StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    return field != nullptr ? field->get_Root() : nullptr;
}

basal::SimpleCResult* Succeeded()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    result->SetSucceed();
    return result;
}

// A button the prefab leaves out stays out.
void ShowButton(vask::widgets::UIButton* button, bool shown)
{
    if (button != nullptr)
        button->get_gameObject()->SetActive(shown);
}

void SetNormalSprite(vask::widgets::UIButton* button, const std::string& name)
{
    if (button != nullptr)
        button->set_normalSprite(Kelto::Str(name));
}

bool SettingsShown(BattleType type)
{
    return type != BattleType::DRAMA;
}

// Two battle types rule the button out whatever the level. Otherwise level 4 hides it and level 5
// shows it, and while no player level is known it stays hidden.
bool PauseShown(BattleType type)
{
    if (type == BattleType::COLOSSEO || type == BattleType::UNION_WAR)
        return false;
    return basal::domain::DomainHost::HasPlayerLevel() &&
           basal::domain::DomainHost::GetPlayerLevel() >= BattleWidgetUIController::kPauseLevel;
}
}  // namespace

// A coroutine that ends for good when the battlefield, its point area or the camera is missing at
// the start; otherwise it runs on with the battlefield it found here, held by a reference across
// the yields.
Kelto::Enumerator BattleFieldRootController::Start()
{
    BattleStage* stage = BattleStage::GetCurrent();
    Kelto::Ref<StageBattlefield> field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    GameObject* camera = battleCamera;
    if (field == nullptr || field->get_PointArea() == nullptr || camera == nullptr)
        co_return;
    // Taken once from the prefab, so the camera's own y and z survive when UpdateObjectsPosition
    // later replaces x.
    cameraPosition = camera->get_transform()->get_localPosition();
    float x = 0, y = 0;
    field->get_PointArea()->GetCenter(x, y);
    // The first centre must be recorded before the loop, or TryMoveCamera would take the starting
    // place for a move and glide to where the camera already stands.
    lastPosX = x;
    lastPosY = y;
    UpdateObjectsPosition(x, y);
    for (;;)
    {
        if (!moving)
            TryMoveCamera(field);
        // Hands control back between two checks; without it the loop would never return.
        co_yield nullptr;
    }
}

void BattleFieldRootController::TryMoveCamera(StageBattlefield* field)
{
    StagePointArea* area = field->get_PointArea();
    GameObject* camera = battleCamera;
    if (!field->get_WaveReady() || area == nullptr || camera == nullptr)
        return;
    float x = 0, y = 0;
    area->GetCenter(x, y);
    // Exact comparison of floats works here because the stored pair is the unchanged output of an
    // earlier GetCenter. A change of y alone counts as a move too.
    if (x == lastPosX && y == lastPosY)
        return;
    // The flag and the target are set before the tween starts, because OnCameraMoveComplete reads
    // the target and clears the flag. While the flag stands, Start does not call this method, so
    // the target cannot change under a running glide.
    moving = true;
    lastPosX = x;
    lastPosY = y;
    // Read afresh so that the glide ends at the depth the camera has now.
    const LudraEngine::Vector3 at = camera->get_transform()->get_localPosition();
    // The tween completes long after this method has returned, so its callback holds a reference
    // to the controller instead of a bare this.
    Kelto::Ref<BattleFieldRootController> self = this;
    TweenKit::Tweens::Start(camera, kCameraGlideSeconds,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), LudraEngine::Vector3(x, 0, at.z))
                                ->SetTimeScale(LudraEngine::Time::get_timeScale())
                                ->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda(
                                    [self](TweenKit::TweenEvent*) { self->OnCameraMoveComplete(); })));
}

// Works on the stored position, not on the camera's present one, and so keeps the new x even when
// there is no camera to move.
void BattleFieldRootController::UpdateObjectsPosition(float x, float y)
{
    (void)y;
    cameraPosition.x = x;
    if (GameObject* camera = battleCamera)
        camera->get_transform()->set_localPosition(cameraPosition);
}

void BattleFieldRootController::OnCameraMoveComplete()
{
    // Puts the camera exactly on the target the glide was started for, whatever position the tween
    // left it in.
    UpdateObjectsPosition(lastPosX, lastPosY);
    // Lets the loop in Start look at the area again, which is when a centre that moved during the
    // glide is noticed.
    moving = false;
}

// Shows the tip and then waits, but does not take it down: HideStartBattleTip has to be called
// after the wait.
Kelto::Enumerator BattleFieldRootController::ShowStartBattleTip()
{
    Show(startBattleTip, true);
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kStartTipSeconds);
}

void BattleFieldRootController::HideStartBattleTip()
{
    Show(startBattleTip, false);
}

void BattleFieldRootController::ShowNextBattleTip(bool isShow)
{
    Show(nextBattleTip, isShow);
}

void BattleFieldRootController::ShowBossBattleTip(bool isShow)
{
    Show(bossBattleTip, isShow);
}

basal::SimpleCResult* BattleFieldRootController::ShowUniqueSkill(System::String* avatarID, int64_t skillID,
                                                                 battle::Camp camp)
{
    if (UniqueSkillController* cutIn = uniqueSkillController)
        return cutIn->Show(avatarID, skillID, camp);
    // Without a cut-in controller the flag alone stands for the cut-in. Show, show, hide, hide
    // then gives a result, null, a result, null.
    if (uniqueSkillShowing)
        return nullptr;
    uniqueSkillShowing = true;
    return Succeeded();
}

basal::SimpleCResult* BattleFieldRootController::HideUniqueSkill()
{
    if (UniqueSkillController* cutIn = uniqueSkillController)
        return cutIn->Hide();
    if (!uniqueSkillShowing)
        return nullptr;
    uniqueSkillShowing = false;
    return Succeeded();
}

// The flag is not kept up while a controller exists, so the controller has to be asked first.
bool BattleFieldRootController::get_UniqueSkillShowing()
{
    if (UniqueSkillController* cutIn = uniqueSkillController)
        return cutIn->get_Showing();
    return uniqueSkillShowing;
}

basal::SimpleCResult* BattleFieldRootController::GenerateDropAwardBoxes(StageBattlefield* field,
                                                                        LudraEngine::Vector3 origin,
                                                                        AwardList* awardList)
{
    DropAwardBoxContainerController* boxes = dropAwardBoxContainerController;
    // A null list doubles as the sign that there is no box container, and the loop and the return
    // both test it.
    auto* goods = boxes != nullptr ? Kelto::New<AwardList>() : nullptr;
    for (int32_t i = 0; i < Kelto::NotNull(awardList)->get_Count(); ++i)
    {
        basal::domain::Award* award = awardList->get_Item(i);
        if (goods != nullptr && award != nullptr && award->IsGoods())
            goods->Add(award);
        else
            Kelto::NotNull(field)->AddDropAward(award);
    }
    // With a container, one coin award and two goods mean one award counted in the loop and two
    // handed over here, and the caller gets the container's own result. The container is called
    // even when no goods were found.
    return goods != nullptr ? boxes->GenerateBoxes(origin, goods) : Succeeded();
}

// The remainder runs from 0, the colours from 1, so a remainder of 0 stands for the last colour.
// With 3 colours, bars 1, 2, 3, 4 become yellow, blue, green, yellow. k must be at least 1, since
// a negative remainder would be cast to no colour at all.
ZuvBloodsType BattleWidgetUIController::BloodsColorOf(int32_t k, int32_t colourCount)
{
    const int32_t count = colourCount < 1 ? 1 : colourCount > 5 ? 5 : colourCount;
    const int32_t c = k % count;
    return static_cast<ZuvBloodsType>(c == 0 ? count : c);
}

const char* BattleWidgetUIController::BloodsSpriteOf(ZuvBloodsType colour)
{
    switch (colour)
    {
        case ZuvBloodsType::YELLOW: return "yellow";
        case ZuvBloodsType::BLUE: return "blue";
        case ZuvBloodsType::GREEN: return "green";
        case ZuvBloodsType::PURPLE: return "purple";
        case ZuvBloodsType::RED: return "red";
    }
    // Reached by a value outside the five colours, which a cast from an integer can produce.
    return "yellow";
}

void BattleWidgetUIController::Start()
{
    // When the key is absent the count is 0, which BloodsColorOf reads as one colour, so each bar
    // comes out yellow.
    bloodsColorNum = Zuv::GetPValue()->GetInt(Kelto::Str(L::kBloodsColorNumKey), 0);
    UpdateCoinNum(0);
    UpdateGoodsNum(0);
}

void BattleWidgetUIController::OnEnable()
{
    // The wider screens lay the top bar, the operation area and the boss
    // display out at their own places.
    if (Zuv::ScreenRatioType == basal::ZuvScreenRatioType::R1610)
    {
        if (GameObject* top = topContainer)
            top->get_transform()->set_localPosition(LudraEngine::Vector3(0, 351, 0));
        if (GameObject* operation = operationContainer)
            operation->get_transform()->set_localPosition(LudraEngine::Vector3(355, -323, 0));
        if (GameObject* boss = bloodsContainer)
            boss->get_transform()->set_localPosition(LudraEngine::Vector3(275, 295, 0));
    }
    // Clearing both flags makes RefreshBoss build the boss display and the title again the next
    // time a boss is to be shown.
    initBloodsCompeted = false;
    initTitleCompeted = false;
    Show(bloodsContainer, false);
    Show(bloodNumContainer, true);
    Show(topContainer, false);
    MainEvents::get_INS()->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&BattleWidgetUIController::GuideOperateHandler>(this));
}

void BattleWidgetUIController::OnDisable()
{
    // Names the same method and object as the Add in OnEnable; the two must change together, or
    // the handler would stay registered on a disabled screen.
    MainEvents::get_INS()->onGuideOperate->Remove(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&BattleWidgetUIController::GuideOperateHandler>(this));
    if (StageSkillInteraction* bar = ssInteraction)
        bar->Dispose();
    ssInteraction = nullptr;
    // Together with the cleared skill bar this keeps FollowAutoBattle idle until SetUpSkillBar has
    // run again.
    hasLastAutoBattle = false;
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    if (updateDataID != 0)
        Zuv::StopFiber(updateDataID);
    // 0 means that no fiber runs, so the next SetUp does not try to stop these a second time.
    coroutineID = 0;
    updateDataID = 0;
    // InitTitle may have hidden these three for its battle type, so they are put back for the next
    // battle.
    Show(boxContainer, true);
    Show(coinContainer, true);
    Show(progressContainer, true);
    Show(bloodsContainer, false);
}

void BattleWidgetUIController::Update()
{
    if (battleField == nullptr)
        return;
    // Despite its name, a raised inited means that a battlefield from InitData is still waiting to
    // be set up.
    if (!inited)
    {
        FollowAutoBattle();
        return;
    }
    // Lowered before SetUp, so the setup runs once for a handed-over battlefield, and an InitData
    // arriving meanwhile is seen at the next update.
    inited = false;
    SetUp();
}

void BattleWidgetUIController::SetUpSkillBar(StageBattler* lord)
{
    const BattleType type = battleField->get_Type();
    if (skillItemList == nullptr)
        skillItemList = Kelto::New<ObjectList>();
    StageBattler::SkillList* skills = lord->get_SkillList();
    const int32_t n = skills->get_Count();
    // Without a button template the loop makes no buttons, yet the interaction below is still
    // created for the lord.
    for (int32_t i = 0; skillItem != nullptr && i < n; ++i)
    {
        GameObject* button = screenparts::Reused(skillItemList, i, skillItem);
        basal::ZuvLudraUtil::AddChildAndReset(button, skillContainer);
        button->SetActive(true);
        button->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
        auto* item = Kelto::NotNull(button->GetComponent<StageSkillItemController>());
        item->Init(skills->get_Item(i), i, n);
        item->CanClick(type != BattleType::DRAMA);
    }
    BattleSetting* setting = BattleSetting::get_Current();
    // Remembered as the mode the bar is built for; FollowAutoBattle compares against it. With no
    // setting at all the bar is manual.
    lastAutoBattle = setting != nullptr && setting->IsAutoBattle(type);
    hasLastAutoBattle = true;
    if (StageSkillInteraction* old = ssInteraction)
        old->Dispose();
    ssInteraction = StageSkillInteraction::Create(this, lord, skillItemList, energyBar, energyLabel,
                                                  lastAutoBattle ? StageSkillInteraction::Type::AUTO_BATTLE
                                                                 : StageSkillInteraction::Type::MANUAL_BATTLE);
    ssInteraction->Start();
}

// Runs on each update once the screen is set up, so it has to leave early unless the mode really
// differs from the one the bar was built for.
void BattleWidgetUIController::FollowAutoBattle()
{
    StageSkillInteraction* old = ssInteraction;
    if (old == nullptr || !hasLastAutoBattle)
        return;
    BattleSetting* setting = BattleSetting::get_Current();
    const bool automatic = setting != nullptr && setting->IsAutoBattle(battleField->get_Type());
    if (automatic == lastAutoBattle)
        return;
    lastAutoBattle = automatic;
    // The new bar is made from the old one, so the old one may be disposed only after this call.
    // It is disposed before the new one starts, which keeps two bars from working the same buttons
    // at once.
    StageSkillInteraction* next = StageSkillInteraction::CreateByOld(
        old, automatic ? StageSkillInteraction::Type::AUTO_BATTLE : StageSkillInteraction::Type::MANUAL_BATTLE);
    old->Dispose();
    next->Start();
    ssInteraction = next;
}

void BattleWidgetUIController::SetUp()
{
    const BattleType type = battleField->get_Type();
    // A battle without a lord of the player's own has nothing to operate, so the whole operation
    // area goes, and no skill bar is built.
    if (StageBattler* lord = battleField->get_SelfLord())
    {
        Show(operationContainer, true);
        SetUpSkillBar(lord);
        UpdateMP(lord->mp, lord->maxMP);
    }
    else
        Show(operationContainer, false);
    // A second battlefield can arrive while the fibers of the first still run. Left alone, the old
    // loops would refresh the same display beside the new ones, and their ids would be lost.
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    if (updateDataID != 0)
        Zuv::StopFiber(updateDataID);
    coroutineID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(RefreshBoss()));
    updateDataID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(RefreshCounters()));
    // OnEnable hid the top bar, so this is where it first appears.
    const bool visible = SettingsShown(type);
    Show(topContainer, visible);
    ShowButton(switchSpeedBtn, visible);
    ShowButton(autoBtn, visible);
    ShowButton(autoHideHPBarBtn, visible);
    Show(pauseBtn, PauseShown(type));
    RefreshSpeedButton();
    RefreshAutoButton();
    RefreshHideBarsButton();
}

// The index is appended to the prefix, so index 2 gives a sprite name ending in 2. Without a
// setting the button keeps the sprite it has, whereas the other two setting buttons then show off.
void BattleWidgetUIController::RefreshSpeedButton()
{
    if (BattleSetting* setting = BattleSetting::get_Current())
        SetNormalSprite(switchSpeedBtn, L::kSpeedButtonSpritePrefix + std::to_string(setting->get_SpeedIndex()));
}

void BattleWidgetUIController::RefreshAutoButton()
{
    BattleSetting* setting = BattleSetting::get_Current();
    const bool on = setting != nullptr && setting->IsAutoBattle(CurrentType());
    SetNormalSprite(autoBtn, on ? L::kAutoButtonOnSprite : L::kAutoButtonOffSprite);
}

void BattleWidgetUIController::RefreshHideBarsButton()
{
    BattleSetting* setting = BattleSetting::get_Current();
    const bool on = setting != nullptr && setting->get_IsAutoHideHPBar();
    SetNormalSprite(autoHideHPBarBtn, on ? L::kHideBarsButtonOnSprite : L::kHideBarsButtonOffSprite);
}

// Prefers the running stage, and falls back on the battlefield from InitData; one of the two must
// exist.
BattleType BattleWidgetUIController::CurrentType()
{
    BattleStage* stage = BattleStage::GetCurrent();
    StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    if (field == nullptr)
        field = battleField;
    return Kelto::NotNull(field)->get_Type();
}

void BattleWidgetUIController::OnSwitchSpeedBtnClick()
{
    BattleSetting* setting = Kelto::NotNull(BattleSetting::get_Current());
    System::String* tips = nullptr;
    // SwitchSpeed fills tips through the reference when it refuses. The button is refreshed either
    // way.
    if (!setting->SwitchSpeed(tips))
        screenparts::TipBox(this, tips);
    RefreshSpeedButton();
}

void BattleWidgetUIController::OnAutoBtnClick()
{
    const BattleType type = CurrentType();
    // Tested before the setting is touched, so a press in these two types changes nothing and just
    // shows its tip.
    if (type == BattleType::COLOSSEO || type == BattleType::UNION_WAR)
    {
        screenparts::TipBox(this, Kelto::Str(type == BattleType::COLOSSEO ? L::kSkillTapArenaTip : L::kSkillTapGuildWarTip));
        return;
    }
    BattleSetting* setting = Kelto::NotNull(BattleSetting::get_Current());
    // A refusal gives the locked tip. After a successful switch the setting is read again, and a
    // tip comes up only if automatic battle is now off. The skill bar is not changed here:
    // FollowAutoBattle notices the new setting at the next update.
    if (!setting->SwitchAutoBattle(type))
        screenparts::TipBox(this, Zuv::GetPValue()->GetText(Kelto::Str(L::kAutoBattleLockedTipKey), Kelto::Str("")));
    else if (!setting->IsAutoBattle(type))
        screenparts::TipBox(this, Kelto::Str(L::kAutoBattleOffTip));
    RefreshAutoButton();
}

void BattleWidgetUIController::OnShowHPBtnClick()
{
    Kelto::NotNull(BattleSetting::get_Current())->SwitchAutoHideHPBar();
    RefreshHideBarsButton();
}

// Goes through the same handlers as a real press, so tips and refused switches behave alike. Other
// operations and an event without arguments are ignored.
void BattleWidgetUIController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr)
        return;
    if (args->get_Type() == basal::ZuvOperationType::SWITCH_BATTLE_SPEED)
        OnSwitchSpeedBtnClick();
    else if (args->get_Type() == basal::ZuvOperationType::AUTO_FIGHT)
        OnAutoBtnClick();
}

// Has no end of its own; it runs until SetUp or OnDisable stops it by updateDataID. It polls, so a
// new round or wave can show up to about 0.3 seconds late.
Kelto::Enumerator BattleWidgetUIController::RefreshCounters()
{
    for (;;)
    {
        UpdateRound(battleField->get_CurrRound(), kMaxRound);
        UpdateWave(battleField->get_CurrWaveNum(), battleField->get_MaxWaveNum());
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(kRefreshSeconds);
    }
}

Kelto::Enumerator BattleWidgetUIController::RefreshBoss()
{
    for (;;)
    {
        // A screen without a boss display shows none.
        if (progressBar != nullptr && battleField->get_WaveReady() && battleField->NeedShowBlood())
        {
            // The building steps wait until the wave is ready and wants a health display, then run
            // once. InitBossData must come before UpdateBloods, which fills the bars it makes.
            if (!initBloodsCompeted)
                InitBossData();
            if (!initTitleCompeted)
                InitTitle();
            UpdateBloods();
        }
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(kRefreshSeconds);
    }
}

// Just stores, so it may be called before the screen can be set up; of several calls between two
// updates the last one counts.
void BattleWidgetUIController::InitData(StageBattlefield* field)
{
    battleField = field;
    inited = true;
}

bool BattleWidgetUIController::get_OperationVisible()
{
    return operationContainer->get_activeSelf();
}

void BattleWidgetUIController::set_OperationVisible(bool value)
{
    operationContainer->SetActive(value);
}

bool BattleWidgetUIController::get_SkillVisible()
{
    return skillContainer->get_activeSelf();
}

void BattleWidgetUIController::set_SkillVisible(bool value)
{
    skillContainer->SetActive(value);
    energyContainer->SetActive(value);
}

void BattleWidgetUIController::UpdateMP(int32_t mp, int32_t maxMP)
{
    // Kept before the check below, so the numbers are current even when a maximum under 1 leaves
    // the gauge as it was.
    gaugeMP = mp;
    gaugeMaxMP = maxMP;
    if (maxMP < 1)
        return;
    // Both sides are cast because whole-number division would give 0 for anything short of full.
    // 30 of 120 gives 0.25 and the text 30/120.
    if (energyBar != nullptr)
        SliderOf(energyBar)->set_value(static_cast<float>(mp) / static_cast<float>(maxMP));
    if (energyLabel != nullptr)
        energyLabel->set_text(Kelto::Str(std::to_string(mp) + "/" + std::to_string(maxMP)));
}

void BattleWidgetUIController::UpdateRound(int32_t round, int32_t maxRound)
{
    SetText(roundLabel, std::string(L::kRoundCounterPrefix) + std::to_string(round) + "/" + std::to_string(maxRound));
}

void BattleWidgetUIController::UpdateWave(int32_t progress, int32_t maxProgress)
{
    SetText(progressLabel, std::to_string(progress) + "/" + std::to_string(maxProgress));
}

void BattleWidgetUIController::ShowWaitingTime()
{
    coldDownContainer->SetActive(true);
}

void BattleWidgetUIController::HideWaitingTime()
{
    coldDownContainer->SetActive(false);
}

void BattleWidgetUIController::UpdateWaitingTime(int32_t seconds)
{
    waitingTime = seconds;
    const std::string t = std::to_string(seconds);
    const std::string prefix = L::kWaitingDigitPrefix;
    // The text length picks the case: 7 shows the tens sprite and digit 7, 12 shows digits 1 and
    // 2.
    if (t.size() == 1)
    {
        SetSprite(icon1, L::kWaitingTensSprite);
        SetSprite(icon2, prefix + t[0]);
    }
    else
    {
        SetSprite(icon1, prefix + t[0]);
        SetSprite(icon2, prefix + t[1]);
    }
}

void BattleWidgetUIController::UpdateCoinNum(int32_t count)
{
    SetText(coinLabel, std::to_string(count));
}

void BattleWidgetUIController::UpdateGoodsNum(int32_t count)
{
    SetText(boxLabel, std::to_string(count));
}

void BattleWidgetUIController::InitBossData()
{
    StageBattler* target = Kelto::NotNull(battleField->GetBloodTarget());
    // Writes the current bar, the number of bars and the fill of the current bar into fields that
    // UpdateBloods and get_IsShowBloodNum share.
    target->GetBloodInfo(bloodsIndex, bloodsMaxNum, bloodsPct);
    progressItemList = basal::ZuvLudraUtil::GetShowGameObjectList(progressBar, bloodsMaxNum, progressItemList,
                                                                  bloodsProgressCon, false);
    const LudraEngine::Vector3 at = progressBar->get_transform()->get_localPosition();
    for (int32_t k = 1; k <= bloodsMaxNum; ++k)
    {
        GameObject* bar = progressItemList->get_Item(k - 1);
        // The bars all lie on the same spot, so depth alone decides which is seen.
        bar->get_transform()->set_localPosition(at);
        // The top bar is drawn over the rest.
        if (auto* sprite = dynamic_cast<vask::widgets::UISprite*>(SliderOf(bar)->get_foregroundWidget()))
        {
            sprite->set_spriteName(Kelto::Str(BloodsSpriteOf(BloodsColorOf(k, bloodsColorNum))));
            // With 3 bars the depths are 3, 2, 1. List entry 0 lies in front, and as UpdateBloods
            // empties entries from 0 upward, each emptied bar uncovers the next.
            sprite->set_depth(bloodsMaxNum - (k - 1));
        }
    }
    if (GameObject* icon = head)
        if (main::IconManager* icons = Zuv::IconManager)
            icons->GetUIIcon(Kelto::NotNull(icon->GetComponent<vask::widgets::UISprite>()), target->get_ItemID());
    if (fighter::FighterModel* row = target->get_Model())
    {
        using Effect = vask::widgets::UILabel::Effect;
        const auto white = basal::domain::ZuvColor::WHITE;
        if (GameObject* level = levelLabel)
            basal::ZuvLudraUtil::SetLabelText(level, Kelto::Str(std::to_string(row->get_Level())), white, Effect::Shadow);
        if (GameObject* name = nameLabel)
            basal::ZuvLudraUtil::SetLabelText(name, row->get_Name(), white, Effect::Shadow);
    }
    // Shown last, when bars, icon and labels are in place, so a half-built display is not seen.
    Show(bloodsContainer, true);
    initBloodsCompeted = true;
}

// The flag is set for other battle types too, so the type is looked at once per enabling and not
// on each refresh.
void BattleWidgetUIController::InitTitle()
{
    if (battleField->get_Type() == BattleType::TOTEM_SECRET)
    {
        Show(boxContainer, false);
        Show(coinContainer, false);
        Show(progressContainer, false);
        Show(bloodsProgressCon, true);
    }
    initTitleCompeted = true;
}

void BattleWidgetUIController::UpdateBloods()
{
    // The target may be gone by now, so the display is then left as it stands, while InitBossData
    // insists on one.
    StageBattler* target = battleField->GetBloodTarget();
    if (target == nullptr || progressItemList == nullptr)
        return;
    target->GetBloodInfo(bloodsIndex, bloodsMaxNum, bloodsPct);
    const int32_t bars = progressItemList->get_Count();
    // bloodsIndex counts used-up bars from 0. With index 2 and a fill of 0.4, bars 0 and 1 are
    // emptied, bar 2 is set to 0.4 and later bars are not touched. The list count is checked as
    // well, since the index has just been read afresh.
    for (int32_t i = 0; i < bloodsIndex && i < bars; ++i)
        SliderOf(progressItemList->get_Item(i))->set_value(0);
    if (bloodsIndex < bars)
        SliderOf(progressItemList->get_Item(bloodsIndex))->set_value(bloodsPct);
    // Healed into a higher bar: the one left behind is full again.
    if (bloodsIndex < OldBloodsIndex && OldBloodsIndex < bars)
        SliderOf(progressItemList->get_Item(OldBloodsIndex))->set_value(1);
    // Must follow the comparison above, which needs the index of the previous refresh.
    OldBloodsIndex = bloodsIndex;

    // The bar being drained counts as left: 12 bars at index 2 give 10, which needs two digit
    // objects showing the sprites 1 and 0.
    const std::string left = std::to_string(bloodsMaxNum - bloodsIndex);
    bloodsNumItemList = basal::ZuvLudraUtil::GetShowGameObjectList(num, static_cast<int32_t>(left.size()),
                                                                   bloodsNumItemList, bloodNumGrid, false);
    // The number of digits may have changed, as from 10 to 9, so the row is laid out again.
    if (auto* grid = bloodNumGrid->GetComponent<vask::widgets::UIGrid>())
        grid->Reposition();
    for (size_t j = 0; j < left.size(); ++j)
        SetSprite(bloodsNumItemList->get_Item(static_cast<int32_t>(j))->GetComponent<vask::widgets::UISprite>(),
                  std::string(1, left[j]));
    Show(bloodNumContainer, get_IsShowBloodNum());
}

bool BattleWidgetUIController::get_IsShowBloodNum()
{
    // The index starts at 0, so with 5 bars the last is index 4. On that bar the slider decides,
    // which is why UpdateBloods sets the sliders before asking.
    if (bloodsIndex + 1 != bloodsMaxNum)
        return true;
    return bloodsIndex < progressItemList->get_Count() &&
           SliderOf(progressItemList->get_Item(bloodsIndex))->get_value() != 0.0f;
}

void BattleWidgetUIController::ParseBtnClickHandler()
{
    ClickSound();
    BattleStage* stage = BattleStage::GetCurrent();
    if (stage == nullptr)
        return;
    // A stage that is already paused is not paused twice, but the pause screen opens all the same.
    if (!stage->IsPausing())
        stage->Pause();
    if (BattlefieldRoot* root = RootOf(stage))
        root->OpenStopBattleView();
}

void BattleStopUIController::KeepOnBattleHandler()
{
    ClickSound();
    BattleStage* stage = BattleStage::GetCurrent();
    // Resumes only a paused stage; the screen is closed in either case, as long as the battlefield
    // has a root.
    if (stage != nullptr && stage->IsPausing())
        stage->Resume();
    if (BattlefieldRoot* root = RootOf(stage))
        root->CloseStopBattleView();
}

void BattleStopUIController::CloseBattleHandler()
{
    screenparts::LeaveBattle();
}

namespace
{
// Music and sound effects both, as the player's sound setting does (that
// setting stands above the stage; the audio manager keeps the mutes).
void Mute(bool muted)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
    {
        audio->MuteMusic(muted);
        audio->MuteAudio(muted);
    }
}
}  // namespace

void BattleStopUIController::OpenMusicHandler()
{
    ClickSound();
    Mute(true);
    // Has to follow the muting, because the icons are chosen from the mutes read back from the
    // audio manager.
    RefreshMusic();
}

void BattleStopUIController::CloseMusicHandler()
{
    ClickSound();
    Mute(false);
    RefreshMusic();
}

void BattleStopUIController::RefreshMusic()
{
    main::AudioManager* audio = Zuv::AudioManager;
    // With music muted and effects audible the switch still shows on, and the next press mutes
    // both. Without an audio manager it shows on as well.
    const bool on = audio == nullptr || !(audio->get_IsMuteMusic() && audio->get_IsMuteAudio());
    Show(openMusicContainer, on);
    Show(closeMusicContainer, !on);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleFieldRootController)
KELTO_DEFINE(vask::zuv::battlestage::BattleWidgetUIController)
KELTO_DEFINE(vask::zuv::battlestage::BattleStopUIController)
