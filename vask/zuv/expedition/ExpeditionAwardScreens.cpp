/*
 * Plays the expedition award box, from its drop through the server claim to the awards won, and
 * lists the challenge levels with their rows. In the box each step starts the next from a tween's
 * completion callback or from a fiber, and Stop cuts that chain. The screens share the
 * ExpeditionOwner: its Type tells the box which award to claim, and CurExpChallangeLevelsGuardID
 * tells it which challenge level. Leaving the box triggers OnChangedExpeditionInfo, on which the
 * level list takes its levels from the owner again. Redraws wait for Update and run only when
 * isChanged is set.
 */
#include "vask/zuv/expedition/ExpeditionAwardScreens.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::expedition
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using basal::domain::ZuvItemType;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using main::ZuvAudioName;
using Tween = TweenKit::TweenArgs;
using Click = common::ClickHandler;

// Gives null for a null pointer, for an object whose op_Implicit is false and for one without the
// component, so callers need a single test. The pointer is tested first because op_Implicit alone
// does not decide the case here.
template <class T>
T* ComponentOf(GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go) ? go->GetComponent<T>() : nullptr;
}

ExpeditionOwner* Owner()
{
    return Kelto::NotNull(DomainUtil::GD<ExpeditionOwner>());
}

// Does nothing for an object without a UILabel, so callers may pass label fields that are not set.
void Write(GameObject* label, const std::string& text, ZuvColor color)
{
    if (ComponentOf<vask::widgets::UILabel>(label) != nullptr)
        ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), color, vask::widgets::UILabel::Effect::Shadow);
}

void Relayout(GameObject* grid)
{
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
}

// Only the collider follows clickable. The button is put in its Normal state either way, so a box
// that no longer takes taps does not look disabled.
void SetLook(GameObject* button, bool clickable)
{
    if (auto* collider = ComponentOf<LudraEngine::BoxCollider>(button))
        collider->set_enabled(clickable);
    if (auto* look = ComponentOf<vask::widgets::UIButton>(button))
        look->SetState(vask::widgets::UIButtonColor::State::Normal, true);
}

void Place(GameObject* go, Vector3 at)
{
    if (go != nullptr)
        go->get_transform()->set_localPosition(at);
}
}  // namespace

// --- The award box.

void ExpeditionAwardBoxPanelController::ShowEffect(GameObject* effect)
{
    // The animation is rewound at each showing, so an effect shown a second time, as openBoxEff
    // can be, starts from its first frame.
    SetShown(effect, true);
    if (auto* animation = ComponentOf<vask::widgets::UISpriteAnimation>(effect))
        animation->ResetToBeginning();
}

// Cancels the pending step, be it the wait before the claim or the stored tween. Both handles are
// cleared, with 0 meaning no fiber, so calling it twice does no harm. A step that Stop must be
// able to cut has to store its handle in one of these two fields.
void ExpeditionAwardBoxPanelController::Stop()
{
    if (fiberID != 0)
        Zuv::StopFiber(fiberID);
    fiberID = 0;
    if (tween != nullptr)
        TweenKit::Tweens::Kill(tween);
    tween = nullptr;
}

// Puts the box back to its starting state, since the same object may be enabled again after an
// earlier run. Stop comes first so that no step of that run fires into the reset. The drop then
// begins by calling DropComplete by hand.
void ExpeditionAwardBoxPanelController::OnEnable()
{
    Stop();
    for (GameObject* part : {desc.Get(), grid.Get(), openBoxEff.Get(), openningBox.Get(), openningBoxEff.Get(), openedBox.Get(),
                             openedBoxEff.Get(), sureBtn.Get()})
        SetShown(part, false);
    // ClaimCallback moves the opened box to y 160 and shrinks it to half size, so both are undone
    // for the next showing.
    Place(openedBox, Vector3(0, 0, 0));
    if (openedBox != nullptr)
        openedBox->get_transform()->set_localScale(Vector3(1, 1, 1));
    SetShown(openBoxBtn, true);
    SetLook(openBoxBtn, true);
    SetOnClick(openBoxBtn, Click::Bind<&ExpeditionAwardBoxPanelController::OpenBoxHandler>(this));
    SetOnClick(sureBtn, Click::Bind<&ExpeditionAwardBoxPanelController::SureBtnHandler>(this));
    // The shake tilts the box, so it is set upright before it drops again.
    if (openBoxBtn != nullptr)
        openBoxBtn->get_transform()->set_localEulerAngles(Vector3(0, 0, 0));
    Place(openBoxBtn, Vector3(0, kDropFrom, 0));
    // Must be 0 before the call below, which uses it as the index of the first drop height.
    dropStep = 0;
    DropComplete(nullptr);
}

void ExpeditionAwardBoxPanelController::OnDisable()
{
    // Without this a running tween or the waiting fiber could still call back into a closed box.
    // Closing during the wait also drops the claim, which that fiber would have sent.
    Stop();
}

void ExpeditionAwardBoxPanelController::Update()
{
    if (!isChanged)
        return;
    // Cleared at once so the effect is started once per change; otherwise it would be rewound on
    // every frame.
    isChanged = false;
    ShowEffect(openBoxEff);
}

// Drives the whole drop: each finished tween calls it again and dropStep picks the next leg. Calls
// one to five start legs 0 to 4, with 0, 2 and 4 falling and 1 and 3 rising. The sixth call finds
// dropStep at 5 and shows the effect and the description instead.
void ExpeditionAwardBoxPanelController::DropComplete(TweenKit::TweenEvent*)
{
    // The tween that led here has ended, so its handle is dropped before Stop could try to kill
    // it.
    tween = nullptr;
    if (openBoxBtn == nullptr)
        return;
    if (dropStep < 5)
    {
        // Falls eased out, bounces up eased in.
        const int32_t step = dropStep++;
        Tween* args = Tween::Make(Kelto::Str(L::kTweenKitPosition), Vector3(0, kDropHeights[step], 0))
                          ->SetEase(step % 2 == 0 ? TweenKit::TweenEase::EaseOutQuad : TweenKit::TweenEase::EaseInQuad)
                          ->SetOnComplete(Tween::Complete::Bind<&ExpeditionAwardBoxPanelController::DropComplete>(this));
        tween = TweenKit::Tweens::Start(openBoxBtn, kDropSeconds[step], args);
        return;
    }
    ShowEffect(openBoxEff);
    SetShown(desc, true);
    if (desc != nullptr)
        tween = TweenKit::Tweens::Start(desc, 0.2f, Tween::Make(Kelto::Str(L::kTweenKitScale), Vector3(1, 1, 1))->SetEase(TweenKit::TweenEase::Linear));
}

void ExpeditionAwardBoxPanelController::OpenBoxHandler(GameObject* obj)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // A second tap does nothing.
    SetLook(obj, false);
    if (auto* look = ComponentOf<vask::widgets::UIButton>(openBoxBtn))
        look->SetState(vask::widgets::UIButtonColor::State::Normal, true);
    // The box can be tapped while it is still dropping. The running leg is killed so that it
    // neither moves the box during the shake nor starts another leg.
    Stop();
    // With no box to shake the next step is called directly, so the award is still claimed.
    if (openBoxBtn == nullptr)
        return ShakeComplete(nullptr);
    // The tween runs from the current angle, so the box is first tilted to one side; the yoyo
    // loops then swing it between -kShakeDegrees and kShakeDegrees.
    openBoxBtn->get_transform()->set_localEulerAngles(Vector3(0, 0, -kShakeDegrees));
    tween = TweenKit::Tweens::Start(
        openBoxBtn, kShakeSeconds,
        Tween::Make(Kelto::Str(L::kTweenKitRotation), Vector3(0, 0, kShakeDegrees))
            ->SetYoyoLoops(kShakeLoops)
            ->SetOnComplete(Tween::Complete::Bind<&ExpeditionAwardBoxPanelController::ShakeComplete>(this)));
}

void ExpeditionAwardBoxPanelController::ShakeComplete(TweenKit::TweenEvent*)
{
    tween = nullptr;
    SetShown(openBoxBtn, false);
    SetShown(openBoxEff, false);
    ShowEffect(openningBox);
    ShowEffect(openningBoxEff);
    // The id is kept so that Stop can end the wait before the request goes out.
    fiberID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(Delay()));
}

Kelto::Enumerator ExpeditionAwardBoxPanelController::Delay()
{
    // The coroutine holds a reference of its own, because a bare this would not keep the
    // controller alive while the fiber waits.
    Kelto::Ref<ExpeditionAwardBoxPanelController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kClaimDelay);
    // The fiber is about to finish, so its id is cleared first; a later Stop would otherwise act
    // on a fiber that has already ended.
    self->fiberID = 0;
    self->Claim();
}

void ExpeditionAwardBoxPanelController::Claim()
{
    auto* service = Kelto::NotNull(Zuv::GetService<server::ExpeditionService>());
    ExpeditionOwner* owner = Owner();
    // Copied when the request is made. The owner's Type is shared with the other screens and may
    // change before the answer comes, so OpenedComplete goes by this copy.
    claimed = owner->Type;
    auto* callback = server::ResponseCallback::Bind<&ExpeditionAwardBoxPanelController::ClaimCallback>(this);
    if (claimed == ZuvItemType::EXPEDITION_LEVELS)
        service->GainLevelsAward(callback);
    else if (claimed == ZuvItemType::EXPEDITION_CHALLANGE_LEVELS)
    {
        // The current level is asked for only once its guard id is known to the owner; otherwise
        // it counts as missing and takes the branch that sends no request.
        ExpeditionChallangeLevelInfo* level =
            owner->HasChallangeLevel(owner->CurExpChallangeLevelsGuardID) ? owner->GetCurExpeditionChallangeLevelsInfo() : nullptr;
        if (level != nullptr)
            service->GainChallangeLevelsAward(level->ID, callback);
        else
        {
            // Without a current challenge level nothing can be claimed: the
            // box may be left.
            LudraEngine::Debug::LogWarning(Kelto::Str("expedition: no current challenge level to claim the award of"));
            ClaimCallback(nullptr);
        }
    }
}

void ExpeditionAwardBoxPanelController::ClaimCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
    {
        // A refused claim shows nothing won but lets the player leave.
        SetShown(sureBtn, true);
        return;
    }
    SetShown(desc, false);
    SetShown(openningBox, false);
    SetShown(openningBoxEff, false);
    SetShown(openedBox, true);
    // Without an opened box there is nothing to animate, so the awards are shown straight away.
    if (openedBox == nullptr)
        return OpenedComplete(nullptr);
    // Only x is kept. From the origin set in OnEnable the box rises to (0, 160, 0) while it
    // shrinks from 1 to 0.5.
    Vector3 at = openedBox->get_transform()->get_localPosition();
    at.y = 160;
    at.z = 0;
    // Scale and move last the same kOpenedSeconds, so the callback on the move alone is enough to
    // know that the box has settled.
    TweenKit::Tweens::Start(openedBox, kOpenedSeconds, Tween::Make(Kelto::Str(L::kTweenKitScale), Vector3(0.5f, 0.5f, 0.5f)));
    tween = TweenKit::Tweens::Start(
        openedBox, kOpenedSeconds,
        Tween::Make(Kelto::Str(L::kTweenKitPosition), at)->SetOnComplete(Tween::Complete::Bind<&ExpeditionAwardBoxPanelController::OpenedComplete>(this)));
}

void ExpeditionAwardBoxPanelController::OpenedComplete(TweenKit::TweenEvent*)
{
    tween = nullptr;
    if (openedBox != nullptr)
    {
        const Vector3 at = openedBox->get_transform()->get_localPosition();
        ShowEffect(openedBoxEff);
        // The effect is placed from where the box ended up: with the box at (0, 160) it lands at
        // (-18, 173).
        Place(openedBoxEff, Vector3(at.x - 18, at.y + 13, 0));
    }
    ShowAwards();
    SetShown(grid, true);
    SetShown(sureBtn, true);
    // The state changes below concern the ordinary levels only; an award of a challenge level ends
    // here.
    if (claimed != ZuvItemType::EXPEDITION_LEVELS)
        return;
    ExpeditionOwner* owner = Owner();
    ExpeditionLevelInfo* current = owner->GetCurrentChallangeLevelsInfo();
    if (current == nullptr || !owner->HasExpeditionLevel(current->TeamID))
        return;
    // Marks the level as awarded and opens the next one in the owner's own data, without asking
    // the server again.
    current->State = LevelsState::AWARDED;
    ExpeditionOwner::Levels* levels = owner->GetExpeditionLevelList();
    // Node is used as the list index of the following level and is checked against both counts.
    // With 15 levels, Node 14 opens the last entry, while Node 15 is out of range and opens
    // nothing.
    if (current->Node >= 0 && current->Node < owner->GetExpeditionCount() && current->Node < levels->get_Count())
        if (ExpeditionLevelInfo* next = levels->get_Item(current->Node); next != nullptr && owner->HasExpeditionLevel(next->TeamID))
            next->State = LevelsState::NORMAL;
}

void ExpeditionAwardBoxPanelController::ShowAwards()
{
    // A missing award list is treated as an empty one, so the grid is still laid out, with a count
    // of 0.
    basal::domain::AwardList* list = Owner()->ChallangeAwardList;
    basal::domain::AwardList::List* awards = list != nullptr ? list->GetAwardList() : nullptr;
    const int32_t count = awards != nullptr ? awards->get_Count() : 0;
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->maxPerLine = count;
    if (iconItem == nullptr || grid == nullptr)
        return;
    // The list of the previous call is passed in and replaced by the result, so the result has to
    // be stored.
    itemList = ZuvLudraUtil::GetShowGameObjectList(iconItem, count, itemList, grid, false);
    Relayout(grid);
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* go = itemList->get_Item(i);
        if (auto* icon = ComponentOf<package::PackageIconController>(go))
        {
            icon->SetIcon(awards->get_Item(i), 1.0f);
            icon->SetNum(Kelto::Str(std::to_string(awards->get_Item(i)->get_Num())), ZuvColor::WHITE);
        }
        SetOnClick(go, Click::Bind<&ExpeditionAwardBoxPanelController::IconClickHandler>(this));
    }
}

// One handler serves all the icons; the tapped object's own controller tells which item to
// describe.
void ExpeditionAwardBoxPanelController::IconClickHandler(GameObject* obj)
{
    auto* icon = ComponentOf<package::PackageIconController>(obj);
    if (icon == nullptr)
        return;
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    main::ToolTipsManager::GetInstance()->ShowTips(icon->get_ItemID(), System::String::Empty());
}

void ExpeditionAwardBoxPanelController::SureBtnHandler(GameObject*)
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::EXPEDITION_AWARD_BOX_VIEW));
    // MysticalLevelPanelController answers this event by taking its levels anew, and may then open
    // the box again for another award still to be claimed.
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

// --- The challenge levels.

void MysticalLevelPanelController::Start()
{
    SetOnClick(closeBtn, Click::Bind<&MysticalLevelPanelController::CloseBtnHandler>(this));
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Add(
        ExpeditionEvents::E::Handler::Bind<&MysticalLevelPanelController::ChangedHandler>(this));
}

void MysticalLevelPanelController::OnDestroy()
{
    // The handler is bound anew, so it must name the same method and object as in Start to be
    // found. Left registered, it would be called on a destroyed panel.
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Remove(
        ExpeditionEvents::E::Handler::Bind<&MysticalLevelPanelController::ChangedHandler>(this));
}

void MysticalLevelPanelController::ChangedHandler(PlainInfo*)
{
    // The event's argument is ignored and the list is read from the owner. Drawing is left to
    // Update.
    set_ChallangeLevelsInfoList(Owner()->GetExpeditionChallangeLevelList());
}

void MysticalLevelPanelController::CloseBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::MYSTICAL_LEVEL_VIEW));
}

void MysticalLevelPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    ExpeditionOwner::ChallangeLevels* levels = challangeLevelsInfoList;
    // No list counts as an empty one, which also keeps levels from being read through null in the
    // loops below.
    const int32_t count = levels != nullptr ? levels->get_Count() : 0;
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(levelGrid))
    {
        layout->set_repositionNow(true);
        layout->maxPerLine = count;
    }
    if (levelItem != nullptr && levelGrid != nullptr)
    {
        itemList = ZuvLudraUtil::GetShowGameObjectList(levelItem, count, itemList, levelGrid, false);
        Relayout(levelGrid);
        for (int32_t i = 0; i < count; ++i)
            if (auto* row = ComponentOf<MysticalLevelItemController>(itemList->get_Item(i)))
                row->set_ChallangeLevelsInfo(levels->get_Item(i));
    }
    // Kept apart from the filling of the rows, so a passed level's award is offered even when the
    // row prefab or the grid is not set.
    for (int32_t i = 0; i < count; ++i)
        if (ExpeditionChallangeLevelInfo* level = levels->get_Item(i); level != nullptr && level->HasPassAward())
        {
            // Written before the box opens, because Claim reads Type to choose between the two
            // award requests.
            Owner()->Type = ZuvItemType::EXPEDITION_CHALLANGE_LEVELS;
            Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::EXPEDITION_AWARD_BOX_VIEW), nullptr);
        }
    if (auto* view = ComponentOf<vask::widgets::UIScrollView>(scorllView))
        view->ResetPosition();
    // With no level left there is nothing to show, so the screen closes itself.
    if (count == 0)
        Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::MYSTICAL_LEVEL_VIEW));
}

void MysticalLevelItemController::Start()
{
    SetOnClick(challangeBtn, Click::Bind<&MysticalLevelItemController::ChallangeBtnHandler>(this));
}

void MysticalLevelItemController::Update()
{
    // Written on every frame, outside the isChanged test, because the remaining time runs down
    // while the level's data stays the same. A missing description gives an empty text.
    if (ExpeditionChallangeLevelInfo* level = challangeLevelsInfo)
        Write(timeLabel, level->GetRemainTimeDesc() != nullptr ? level->GetRemainTimeDesc()->ToUTF8() : std::string(), level->TimeColor);
    if (!isChanged)
        return;
    isChanged = false;
    // The time line above puts up with a missing level, but this part does not: whoever sets
    // isChanged must have set the level too.
    ExpeditionChallangeLevelInfo* level = Kelto::NotNull(challangeLevelsInfo.Get());
    Write(title, std::string(L::kExpeditionMysticalTitleLead) + std::to_string(level->Node),
          ZuvColor::BROWN);
    fighter::FighterFormation* team = level->Formation;
    // A level without a guard team shows power 0 and no slots.
    Write(powerLabel, std::to_string(team != nullptr ? team->Power : 0), ZuvColor::YELLOW);
    System::String* guard = level->GuadeName;
    // The guard's name is escaped so that symbols the label would read as markup appear as plain
    // text. A missing name leaves only the separator and the level number.
    Write(nameLabel,
          (guard != nullptr ? vask::widgets::WexoText::EscapeSymbols(guard)->ToUTF8() : std::string()) + L::kExpeditionGuardSeparator +
              std::to_string(level->GuadeLevel),
          ZuvColor::YELLOW);
    fighter::FighterFormation::Fighters* fighters = team != nullptr ? team->GetFighterList() : nullptr;
    const int32_t count = fighters != nullptr ? fighters->get_Count() : 0;
    if (formationerItem == nullptr || grid == nullptr)
        return;
    itemList = ZuvLudraUtil::GetShowGameObjectList(formationerItem, count, itemList, grid, false);
    Relayout(grid);
    // Both lists are walked with the same index, and a slot object without the item controller is
    // passed over.
    for (int32_t i = 0; i < count; ++i)
        if (auto* slot = ComponentOf<ExpeditionFighterItemController>(itemList->get_Item(i)))
            slot->UpdateByData(fighters->get_Item(i));
}

void MysticalLevelItemController::ChallangeBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    ExpeditionOwner* owner = Owner();
    // A refusal shows a tip and returns before the shared owner is touched.
    if (!owner->CanChallenge())
    {
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(Kelto::Str(L::kExpeditionChallengeRefusedTip), 1.5f));
        return;
    }
    owner->Type = ZuvItemType::EXPEDITION_CHALLANGE_LEVELS;
    ExpeditionChallangeLevelInfo* level = challangeLevelsInfo;
    // The time may run out while the row is on screen, so it is checked again at the tap; an
    // expired level opens no formation.
    if (level == nullptr || level->GetRemainTime() <= 0)
        return;
    auto* bag = Kelto::New<basal::Attr>();
    bag->Set(Kelto::Str(L::kExpeditionLevelKey), Kelto::Box(level->ID));
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::EXPEDITION)));
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(bag);
    // The formation gets the level's ID in the bag, while the owner remembers its TeamID. Claim
    // later finds the current challenge level through this guard id; without it an earlier level,
    // or none, would be taken.
    owner->CurExpChallangeLevelsGuardID = level->TeamID;
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionAwardBoxPanelController, "", "ExpeditionAwardBoxPanelController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::MysticalLevelPanelController, "", "MysticalLevelPanelController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::MysticalLevelItemController, "", "MysticalLevelItemController")
