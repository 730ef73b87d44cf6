/*
 * Turns the expedition's data into the scrolling map, its level items, its guard fighters and its
 * small boxes. A change of information reaches the root panel, which passes the ExpeditionOwner to
 * the left and right halves; the left half passes levels to their items, and an item passes its
 * level to whichever of its two looks is showing. Redraws, drags and resets share LevelsPosition,
 * the map's resting place, which is recorded apart from where the layer stands at the moment.
 * Start has to come before the first redraw, since it builds itemList and measures DownPosY. The
 * award tip and the explanation are loaded on a click and shown by requests sent through
 * MainEvents.
 */
#include "vask/zuv/expedition/ExpeditionMapScreen.h"

#include <algorithm>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionConfig.h"
#include "vask/zuv/expedition/ExpeditionModels.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::expedition
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using main::ZuvAudioName;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;
using Loaded = basal::CallbackNoState<GameObject*>;

// How far the map moves a node, the place it starts above the current
// level's, and the nodes that fit on the screen from the start.
constexpr float kNodeStep = 140.0f;
constexpr float kNodeLead = 420.0f;
// Three nodes of kNodeStep 140 make the 420 of kNodeLead, which is why the map has not moved yet
// at node 3. Change the three constants together.
constexpr int32_t kShownNodes = 3;
// From this node on the map's lowest place bounds the drag.
constexpr int32_t kLowestBoundNode = 13;
// The challenge levels' button before its pop, and the times of the pop.
constexpr float kPopX = 510.0f, kPopY = -190.0f, kPopScale = 1.5f;
// The delay runs in DelayDoScale before its tweens start; the scale and the position then share
// kPopSeconds, so they end together.
constexpr float kPopDelay = 0.3f, kPopSeconds = 0.2f;
constexpr float kScrollSeconds = 0.2f;
// The tip stands this far right of its level, in world units.
constexpr float kTipOffset = 0.7f;

void Write(GameObject* label, System::String* text, ZuvColor color)
{
    if (label != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, Effect::Shadow);
}

System::String* Text(const std::string& text)
{
    return Kelto::Str(text);
}

void OpenView(const char* key, System::Object* param = nullptr)
{
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(key), param);
}

// Without a resource owner the amount reads as 0, which the reset button treats as having no
// resets left.
int32_t Amount(ResourcesType type)
{
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    return resources != nullptr ? resources->GetResourceNum(type) : 0;
}

System::String* Bundle()
{
    return ExpeditionAssetBundleName::get_EXPEDITION_PANEL();
}

void SetLocalPosition(GameObject* obj, Vector3 at)
{
    if (obj != nullptr)
        obj->get_transform()->set_localPosition(at);
}

// The slider's part: a share of nothing shows as empty.
float Share(int32_t part, int32_t whole)
{
    // The cast comes before the division because whole numbers would lose the fraction: 30 of 120
    // gives 0.25, not 0. 150 of 120 is cut to 1, and a whole of 0 or less gives 0 without
    // dividing.
    return whole > 0 ? std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f) : 0.0f;
}

void SetBar(vask::widgets::UISlider* bar, float value)
{
    if (bar != nullptr)
        bar->set_value(value);
}
}  // namespace

// --- the panel

void ExpeditionPanelController::Start()
{
    if (expeditionLeftCon != nullptr)
        expeditionLeftConController = expeditionLeftCon->GetComponent<ExpeditionLeftConController>();
    if (expeditionRightCon != nullptr)
        expeditionRightConController = expeditionRightCon->GetComponent<ExpeditionRightConController>();
    SetOnClick(backBtn, Click::Bind<&ExpeditionPanelController::OnClickBackBtnHandler>(this));
    // Listening starts only after both halves have been looked up above, so the first event finds
    // their controllers in place. OnDestroy takes off the same method of the same object; keep the
    // two in step, or the event would go on calling a destroyed panel.
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Add(
        ExpeditionEvents::E::Handler::Bind<&ExpeditionPanelController::OnChangedExpeditionInfoHandler>(this));
}

void ExpeditionPanelController::OnDestroy()
{
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Remove(
        ExpeditionEvents::E::Handler::Bind<&ExpeditionPanelController::OnChangedExpeditionInfoHandler>(this));
}

void ExpeditionPanelController::OnClickBackBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::EXPEDITION_VIEW));
}

// Runs on every change of information. Both halves only receive the owner and a raised flag here,
// and draw in their own Update; the finished text and the guard panel's visibility change at once.
// Without an owner everything stays as it was.
void ExpeditionPanelController::OnChangedExpeditionInfoHandler(ChangedInfo*)
{
    ExpeditionOwner* expedition = DomainUtil::GD<ExpeditionOwner>();
    if (expedition == nullptr)
        return;
    const bool finished = expedition->IsAllPass();
    // An unfinished chain writes an empty text, which clears the finished one after a reset.
    Write(allPassLabel, Kelto::Str(finished ? L::kExpeditionAllPassText : ""), ZuvColor::YELLOW);
    SetShown(expeditionRightCon, !finished);
    if (ExpeditionLeftConController* left = expeditionLeftConController)
    {
        left->owner = expedition;
        left->isChanged = true;
    }
    if (ExpeditionRightConController* right = expeditionRightConController)
    {
        right->owner = expedition;
        right->isChanged = true;
    }
    // A beaten level whose box waits: the box opens by itself.
    ExpeditionOwner::Levels* chain = expedition->GetExpeditionLevelList();
    // The check is repeated at every change, so a level whose HasPassAward still holds asks for
    // the box again the next time the event fires.
    for (int32_t i = 0, n = chain->get_Count(); i < n; ++i)
    {
        if (!chain->get_Item(i)->HasPassAward())
            continue;
        // Type is set before the view is opened, so code that runs during the opening already
        // finds EXPEDITION_LEVELS there.
        expedition->Type = basal::domain::ZuvItemType::EXPEDITION_LEVELS;
        OpenView(ViewKeys::EXPEDITION_AWARD_BOX_VIEW);
    }
}

// --- the map

void ExpeditionLeftConController::Start()
{
    basal::domain::ItemModelOwner* registry = DomainUtil::GD<basal::domain::ItemModelOwner>();
    const auto kind = basal::domain::ZuvItemType::EXPEDITION_LEVELS;
    // A missing registry or table gives an empty list, so the code below makes no level items
    // instead of meeting a null.
    auto* rows = registry != nullptr && registry->HasModelList(kind)
                     ? registry->getModelList<ExpeditionLevelsModel>(kind)
                     : Kelto::New<System::Collections::Generic::List<ExpeditionLevelsModel*>>();
    if (levelItem != nullptr)
    {
        itemList = ZuvLudraUtil::GetShowGameObjectList(levelItem, rows->get_Count(), itemList, levelsContrainer, false);
        // Row i places item i, Update gives item i the chain's level i, and the award tip looks
        // for item Node - 1. The table, the chain and the node numbers therefore have to run in
        // the same order, with nodes counted from 1.
        for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        {
            const LudraEngine::Vector2 at = rows->get_Item(i)->GetPosition();
            SetLocalPosition(itemList->get_Item(i), Vector3(at.x, at.y, 0));
        }
    }
    if (levels != nullptr)
    {
        // The layer's place in the scene is read before anything moves it; its height becomes
        // DownPosY, the upper limit that scrolling and dragging are measured from.
        LevelsPosition = levels->get_transform()->get_localPosition();
        DownPosY = LevelsPosition.y;
    }
    UpPosY = kUpPosY;
    SetOnClick(explainBtn, Click::Bind<&ExpeditionLeftConController::OnClickExplainBtnHandler>(this));
    SetOnClick(exchangeBtn, Click::Bind<&ExpeditionLeftConController::OnClickExchangeBtnHandler>(this));
    SetOnClick(resetBtn, Click::Bind<&ExpeditionLeftConController::OnClickResetBtnHandler>(this));
    SetOnClick(mysticalBtn, Click::Bind<&ExpeditionLeftConController::OnClickMysticalBtnHandler>(this));
    if (levels != nullptr)
    {
        using Listener = vask::widgets::UIEventListener;
        Listener* listener = Listener::Get(levels);
        // Drag and press work as a pair: dragging moves only the layer, and letting go records
        // where it came to rest.
        listener->onDrag = Listener::VectorDelegate::Bind<&ExpeditionLeftConController::OnDragLevelsHandler>(this);
        listener->onPress = Listener::BoolDelegate::Bind<&ExpeditionLeftConController::OnPressLevelsHandler>(this);
    }
    ExpeditionEvents::get_INS()->OnHasNewMystical->Add(
        ExpeditionEvents::E::Handler::Bind<&ExpeditionLeftConController::OnHasNewMysticalHandler>(this));
}

void ExpeditionLeftConController::OnDestroy()
{
    ExpeditionEvents::get_INS()->OnHasNewMystical->Remove(
        ExpeditionEvents::E::Handler::Bind<&ExpeditionLeftConController::OnHasNewMysticalHandler>(this));
}

// Raises no isChanged, so the button's pop waits for the next redraw that has an owner. Several
// events before that redraw give a single pop.
void ExpeditionLeftConController::OnHasNewMysticalHandler(MysticalInfo*)
{
    isHasNewMystical = true;
}

// Moves the map at once, without a tween, and records the place together with the move so that a
// later drag or redraw starts from there. x and z become 0.
void ExpeditionLeftConController::MoveLevels(float y)
{
    LevelsPosition = Vector3(0, y, 0);
    SetLocalPosition(levels, LevelsPosition);
}

void ExpeditionLeftConController::Update()
{
    if (!isChanged)
        return;
    // The flag is lowered before the owner is checked, so a redraw asked for without an owner is
    // dropped, not retried every frame.
    isChanged = false;
    ExpeditionOwner* expedition = owner;
    if (expedition == nullptr)
        return;
    // Puts the layer back at its recorded place first. A drag still under way or a scroll not yet
    // finished is overruled, and a scroll started below sets out from a known point.
    SetLocalPosition(levels, LevelsPosition);
    SetShown(mysticalBtn, expedition->HasChallangeLevel());
    if (isHasNewMystical)
    {
        isHasNewMystical = false;
        if (mysticalBtn != nullptr)
        {
            // The enlarged, displaced state is set at once, and the fiber brings the button back
            // from it after the delay. The fiber is started through Zuv, not by this component.
            SetLocalPosition(mysticalBtn, Vector3(kPopX, kPopY, 0));
            mysticalBtn->get_transform()->set_localScale(Vector3(kPopScale, kPopScale, kPopScale));
            Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DelayDoScale()));
        }
    }
    ExpeditionOwner::Levels* chain = expedition->GetExpeditionLevelList();
    // The shorter of the two lists decides, so a chain longer than the level table leaves its last
    // levels undrawn, and items beyond the chain keep the state they had.
    const int32_t shown = itemList != nullptr ? std::min(chain->get_Count(), itemList->get_Count()) : 0;
    for (int32_t i = 0; i < shown; ++i)
    {
        ExpeditionLevelInfo* level = chain->get_Item(i);
        GameObject* item = itemList->get_Item(i);
        if (auto* look = item->GetComponent<ExpeditionLevelsController>())
        {
            look->expeditionLevelsInfo = level;
            look->isChanged = true;
        }
        // Needed after a reset as well, because ResetCallback switches every item off and this is
        // where those in the chain come back.
        item->SetActive(true);
        // A level whose award was taken loses its collider and with it its clicks, so its award
        // tip can no longer be opened. The collider comes back on when the level is no longer
        // awarded.
        if (auto* collider = item->GetComponent<LudraEngine::Collider>())
            collider->set_enabled(!level->IsAwarded());
        SetOnClick(item, Click::Bind<&ExpeditionLeftConController::OnClickItemHandler>(this));
    }
    ExpeditionOwner::ChallangeLevels* open = expedition->GetExpeditionChallangeLevelList();
    // With no challenge level open the label keeps its former number.
    if (open->get_Count() > 0)
        Write(levelLabel, Text(std::to_string(open->get_Count())), ZuvColor::WHITE);
    Write(resetCountLabel,
          Text(L::kExpeditionResetCountPrefix + std::to_string(Amount(ResourcesType::EXPEDITION_RESET_TIMES)) +
               L::kExpeditionResetCountSuffix),
          ZuvColor::YELLOW);

    // From here on only the map's place is decided. Without a current level it stays at the
    // recorded place; the final level is asked about before CanMove and so wins over it.
    ExpeditionLevelInfo* current = expedition->GetCurrentChallangeLevelsInfo();
    if (current == nullptr)
        return;
    if (expedition->IsFinalLevel())
        return MoveLevels(UpPosY);
    if (!expedition->CanMove())
        return MoveLevels(DownPosY);
    // Each node past the third lowers the map by one step: node 3 gives 420 - 420, exactly
    // DownPosY; node 4 lies 140 below it and node 10 lies 980 below. The max stops the descent at
    // UpPosY, -630. The target is recorded before the tween starts, so LevelsPosition already
    // holds the scroll's end while the layer is still on its way.
    LevelsPosition = Vector3(0, std::max(UpPosY, DownPosY + kNodeLead - kNodeStep * static_cast<float>(current->Node)), 0);
    if (levels != nullptr)
        TweenKit::Tweens::Start(levels, kScrollSeconds,
                                TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), LevelsPosition)
                                    ->SetEase(TweenKit::TweenEase::EaseOutQuad));
}

Kelto::Enumerator ExpeditionLeftConController::DelayDoScale()
{
    // The fiber outlives the call that made it, so it holds its own reference to the controller
    // across the wait and does not rely on the bare this.
    Kelto::Ref<ExpeditionLeftConController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kPopDelay);
    GameObject* button = self->mysticalBtn;
    // The button is read and tested after the wait, not before, because it can be destroyed during
    // those 0.3 seconds; op_Implicit catches a reference that is still set although its engine
    // object is gone.
    if (button == nullptr || !LudraEngine::Object::op_Implicit(button))
        co_return;
    TweenKit::Tweens::Start(button, kPopSeconds,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), 1.0f)->SetEase(TweenKit::TweenEase::EaseInQuad));
    TweenKit::Tweens::Start(button, kPopSeconds,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), Vector3(0, 0, 0))
                                ->SetEase(TweenKit::TweenEase::EaseInQuad));
}

// Places the layer from the touch's total movement since the press, added to a LevelsPosition that
// stays fixed during the drag. From -200, totals of 50 and then 80 give -150 and then -120;
// writing LevelsPosition here would count the first 50 twice.
void ExpeditionLeftConController::OnDragLevelsHandler(GameObject*, LudraEngine::Vector2)
{
    ExpeditionOwner* expedition = owner;
    ExpeditionLevelInfo* current = expedition != nullptr ? expedition->GetCurrentChallangeLevelsInfo() : nullptr;
    vask::widgets::UICamera::MouseOrTouch* touch = vask::widgets::UICamera::currentTouch;
    if (current == nullptr || touch == nullptr || levels == nullptr)
        return;
    const int32_t node = current->Node;
    // The same steps as in Update's scroll, so the player can drag back over the nodes already
    // reached but not beyond the current one's place.
    const float lowest =
        node >= kLowestBoundNode ? UpPosY : DownPosY + kNodeLead - kNodeStep * static_cast<float>(node);
    const float dragged = LevelsPosition.y + touch->totalDelta.y;
    // While the current level is among the first nodes the map stays, but
    // for being pinned where it starts.
    const bool early = node <= kShownNodes;
    float y = dragged;
    // The upper limit has to be tested first: for nodes 1 to 3 lowest is not below DownPosY (node
    // 1 gives 280 above it), so the second test alone would catch every drag. Taking DownPosY as
    // 0, node 5 has its lowest at -280: from there a pull of 100 up gives -180, while a pull of 50
    // down would reach -330 and is held at -280.
    if (dragged >= DownPosY)
        y = DownPosY;
    else if (dragged <= lowest)
        y = early ? LevelsPosition.y : lowest;
    else if (!expedition->IsFinalLevel() && early)
        y = LevelsPosition.y;
    SetLocalPosition(levels, Vector3(0, y, 0));
}

void ExpeditionLeftConController::OnPressLevelsHandler(GameObject*, bool isPress)
{
    // Only the release records the place, which makes it the base of the next drag and the
    // starting point of the next redraw. A press with no movement records the layer's present
    // place too.
    if (!isPress && levels != nullptr)
        LevelsPosition = levels->get_transform()->get_localPosition();
}

void ExpeditionLeftConController::OnClickItemHandler(GameObject* obj)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    auto* look = obj != nullptr ? obj->GetComponent<ExpeditionLevelsController>() : nullptr;
    // The level comes from the item's own controller, not from its index. Before the first redraw
    // the item holds none, and the click gives only its sound.
    ExpeditionLevelInfo* level = look != nullptr ? look->expeditionLevelsInfo.Get() : nullptr;
    basal::AssetStorage* storage = Zuv::get_AS();
    if (level == nullptr || storage == nullptr)
        return;
    // The level travels with the request, so the callback fills the tip for the item that was
    // clicked even if another is clicked while the prefab loads.
    storage->Load<GameObject, ExpeditionLevelInfo*>(
        Bundle(), Kelto::Str(L::kExpeditionAwardTipPrefab),
        Kelto::Delegate<void(GameObject*, ExpeditionLevelInfo*)>::Bind<&ExpeditionLeftConController::LoadExpeditionAwardTipCallback>(
            this),
        level);
}

// Fills the tip first and then asks for it to be shown beside its level's item, so it never
// appears with the prefab's own text when an award is there.
void ExpeditionLeftConController::LoadExpeditionAwardTipCallback(GameObject* tip, ExpeditionLevelInfo* level)
{
    if (tip == nullptr || level == nullptr)
        return;
    if (auto* coins = tip->GetComponent<ExpeditionAwardTipController>())
        coins->SetData(level->GetResAward());
    // Nodes count from 1 and items from 0: node 1 belongs to item 0. A node without an item leaves
    // the position at the origin, and the tip then opens 0.7 to the right of it.
    const int32_t index = level->Node - 1;
    Vector3 at(0, 0, 0);
    if (itemList != nullptr && index >= 0 && index < itemList->get_Count())
        at = vask::widgets::WexoMath::CalculateAbsoluteWidgetBounds(itemList->get_Item(index)->get_transform()).get_center();
    MainEvents::get_INS()->onRequestMessageBoxOpen->Trigger(
        this, RequestMessageBoxOpenEventArgs::Create(tip, Vector3(at.x + kTipOffset, at.y, at.z), false));
}

void ExpeditionLeftConController::OnClickExplainBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Load<GameObject>(Bundle(), Kelto::Str(L::kExpeditionExplainPrefab),
                                  Kelto::New<Loaded>(Loaded::One::Bind<&ExpeditionLeftConController::LoadExplainCallback>(this)));
}

void ExpeditionLeftConController::LoadExplainCallback(GameObject* box)
{
    // The box is opened under the number 1, and OnClickCloseBtnHandler asks for the closing of the
    // same number; change them together.
    if (box != nullptr)
        MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(1, box));
}

void ExpeditionLeftConController::OnClickExchangeBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // The exchange view is opened with the shop type as its parameter, boxed because OpenView
    // takes a System::Object.
    OpenView(ViewKeys::EXCHANGE_VIEW, Kelto::Box(shop::ShopType::EXPEDITION));
}

void ExpeditionLeftConController::OnClickMysticalBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    OpenView(ViewKeys::MYSTICAL_LEVEL_VIEW);
}

// Only asks; nothing is reset before sureBtnHandler runs from the box. The text names the free
// reset unless a reset was already made and ResetCost asks for diamonds.
void ExpeditionLeftConController::OnClickResetBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    main::ConfirmBoxManager* boxes = main::ConfirmBoxManager::GetInstance();
    if (Amount(ResourcesType::EXPEDITION_RESET_TIMES) <= 0)
    {
        auto* params = Kelto::Array<System::Object*>::New(1);
        (*params)[0] = Kelto::Str(L::kExpeditionNoResetMessage);
        return boxes->OpenConfirmBox(main::ConfirmBoxType::EXPEDITION_REST_BOX, params);
    }
    ExpeditionOwner* expedition = Kelto::NotNull(DomainUtil::GD<ExpeditionOwner>());
    std::string cost = L::kExpeditionFreeResetText;
    basal::domain::ActionResult* price = expedition->ResetCost;
    // With ResetTimes at 0 the price is not even looked at, so the first reset reads as free
    // whatever ResetCost holds. Later, a demand of 50 gives "50 " followed by the resource's name,
    // and a missing demand falls back to the free text.
    basal::domain::DemandResult* diamonds =
        expedition->ResetTimes != 0 && price != nullptr ? price->GetResourceDemandResult(ResourcesType::DIAMOND) : nullptr;
    if (diamonds != nullptr)
    {
        System::String* name = diamonds->GetName();
        cost = std::to_string(diamonds->GetExpectValue()) + " " + (name != nullptr ? name->ToUTF8() : std::string());
    }
    // The order counts: the question goes in the first slot and the action to run on confirmation
    // in the second. The message without resets above has no action and so passes one slot.
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = Text(L::kExpeditionResetQuestionLead +
                        ZuvLudraUtil::GetAndSetColorStr(Text(cost), ZuvColor::GREEN)->ToUTF8() +
                        L::kExpeditionResetQuestionTrail);
    (*params)[1] = Kelto::Delegate<void()>::Bind<&ExpeditionLeftConController::sureBtnHandler>(this);
    boxes->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

// Sends the request and changes nothing on the map; that waits for ResetCallback.
void ExpeditionLeftConController::sureBtnHandler()
{
    Kelto::NotNull(Zuv::GetService<server::ExpeditionService>())
        ->ResetExpedition(server::ResponseCallback::Bind<&ExpeditionLeftConController::ResetCallback>(this));
}

// A failed or missing response leaves the map and its items untouched.
void ExpeditionLeftConController::ResetCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    // The map jumps to its starting place and all items go dark, since the old chain no longer
    // holds. They return in the next redraw, which shows only as many as the new chain has.
    MoveLevels(DownPosY);
    for (int32_t i = 0; itemList != nullptr && i < itemList->get_Count(); ++i)
        itemList->get_Item(i)->SetActive(false);
}

// --- one level

void ExpeditionLevelStateController::Start()
{
    if (bg != nullptr)
        bgUISprite = bg->GetComponent<vask::widgets::UISprite>();
}

void ExpeditionLevelStateController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    ExpeditionLevelInfo* level = expeditionLevelsInfo;
    if (level == nullptr)
        return;
    // The sprite's name is the state's name in small letters, so renaming a value of the state's
    // enum also changes which sprite is asked for.
    if (vask::widgets::UISprite* sprite = bgUISprite)
        sprite->set_spriteName(util::Enums::GetName(level->State)->ToLowerInvariant());
    Write(label, Text(L::kExpeditionLevelLabelPrefix + std::to_string(level->Node)),
          level->IsLock() ? ZuvColor::GREY : ZuvColor::WHITE);
}

void ExpeditionLevelsController::Start()
{
    if (bg != nullptr)
        bgController = bg->GetComponent<ExpeditionLevelStateController>();
    if (normalBtn != nullptr)
        normalBtnController = normalBtn->GetComponent<ExpeditionLevelStateController>();
}

void ExpeditionLevelsController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    ExpeditionLevelInfo* level = expeditionLevelsInfo;
    if (level == nullptr)
        return;
    // Exactly one of the two looks is shown, and only that one gets the level and the flag. It
    // then draws in its own Update, so a change passes through the map, the item and the look in
    // turn.
    const bool open = level->IsNormal();
    SetShown(bg, !open);
    SetShown(normalBtn, open);
    if (ExpeditionLevelStateController* shown = open ? normalBtnController.Get() : bgController.Get())
    {
        shown->expeditionLevelsInfo = level;
        shown->isChanged = true;
    }
}

// --- one guard fighter

void ExpeditionFighterItemController::Start()
{
    if (starContainer != nullptr)
        starGrid = starContainer->GetComponent<vask::widgets::UIGrid>();
    if (hpbar != nullptr)
        hpBarUS = hpbar->GetComponent<vask::widgets::UISlider>();
    if (mpbar != nullptr)
        mpBarUS = mpbar->GetComponent<vask::widgets::UISlider>();
}

// Sets the portrait and the quality frame at once but leaves stars, level and bars to Update,
// because the grid and the sliders are found in Start, which may not have run yet on a freshly
// made item. A null fighter hides the background, level and bars, and clears FighterInfo so that
// Update draws nothing.
void ExpeditionFighterItemController::UpdateByData(fighter::FighterInfo* fighterInfo)
{
    const bool given = fighterInfo != nullptr;
    SetShown(bg, given);
    SetShown(levelCon, given);
    SetShown(hpbar, given);
    SetShown(mpbar, given);
    FighterInfo = fighterInfo;
    isChanged = true;
    if (!given)
        return;
    auto* portrait = icon != nullptr ? icon->GetComponent<vask::widgets::UISprite>() : nullptr;
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && portrait != nullptr)
        icons->GetUIIcon(portrait, fighterInfo->ItemID);
    // A main grade draws its own frame; a step (its base colour's name, an
    // underscore and the step) its base colour's frame with the step's badge.
    const std::string name = util::Enums::GetName(fighterInfo->FighterQuality)->ToLowerInvariant()->ToUTF8();
    // A name such as "blue_2" splits at 4: the frame uses "blue" and the badge the full "blue_2".
    // Plain "blue" finds no underscore, so substr takes the whole name and the badge is hidden.
    const std::string::size_type step = name.find('_');
    if (auto* frame = bg != nullptr ? bg->GetComponent<vask::widgets::UISprite>() : nullptr)
        frame->set_spriteName(Text(L::kFighterItemFramePrefix + name.substr(0, step)));
    SetShown(qualityIcon, step != std::string::npos);
    if (auto* badge = qualityIcon != nullptr ? qualityIcon->GetComponent<vask::widgets::UISprite>() : nullptr)
        badge->set_spriteName(Text(L::kFighterItemFramePrefix + name));
}

void ExpeditionFighterItemController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    fighter::FighterInfo* shown = FighterInfo;
    if (shown == nullptr)
        return;
    if (star != nullptr && starContainer != nullptr)
    {
        // A negative star count is treated as 0. The former list is passed back in for reuse, and
        // the grid is laid out again afterwards because the number of stars may have changed.
        starList = ZuvLudraUtil::GetShowGameObjectList(star, std::max(shown->Star, 0), starList, starContainer, true);
        if (vask::widgets::UIGrid* grid = starGrid)
            grid->Reposition();
    }
    Write(levelLabel, Text(std::to_string(shown->Level)), ZuvColor::WHITE);
    SetBar(hpBarUS, Share(shown->HP, shown->MaxHP));
    // A fallen fighter has no energy left to show.
    SetBar(mpBarUS, shown->HP == 0 ? 0.0f : Share(shown->MP, shown->MaxMP));
}

// --- the explanation and the award tip

void ExpeditionExplainPanelController::Start()
{
    // Both texts are fixed, so they are written once here and the box needs no flag or Update.
    Write(explainLabel, Kelto::Str(L::kExpeditionExplainTitle), ZuvColor::YELLOW);
    Write(descLabel, Kelto::Str(L::kExpeditionExplainText), ZuvColor::WHITE);
    SetOnClick(closeBtn, Click::Bind<&ExpeditionExplainPanelController::OnClickCloseBtnHandler>(this));
}

void ExpeditionExplainPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(get_gameObject());
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(1));
}

// Writes at once instead of raising a flag, so the coins are in place before the caller asks for
// the tip to be shown, even if no frame has passed since it was loaded.
void ExpeditionAwardTipController::SetData(basal::domain::Award* award)
{
    if (award != nullptr)
        Write(coinLabel, Text(std::to_string(award->get_Num())), ZuvColor::WHITE);
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionPanelController, "", "ExpeditionPanelController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionLeftConController, "", "ExpeditionLeftConController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionLevelStateController, "", "ExpeditionLevelStateController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionLevelsController, "", "ExpeditionLevelsController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionFighterItemController, "", "ExpeditionFighterItemController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionExplainPanelController, "", "ExpeditionExplainPanelController")
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionAwardTipController, "", "ExpeditionAwardTipController")
