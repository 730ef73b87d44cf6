/*
 * Loads the reward pop-up, fills it from an award pack and asks for it to be opened as a pop-up
 * box. ShowGoodsReward starts the load, LoadCallback passes the pack to UpdateData, and
 * UpdatePosition then sizes the frame for the number of awards. Opening and closing are both
 * requests sent through MainEvents; the controller does not show or hide itself. It listens to the
 * guide while it is enabled.
 */
#include "vask/zuv/mission/MissionGoodsReward.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"

namespace vask::zuv::mission
{
namespace
{
using LudraEngine::GameObject;
using GuideEvent = MainEvents::E<GuideOperateArgs*>;

// Asks the engine's own object test instead of comparing the pointer with null.
bool Alive(GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj);
}

// Null for a missing object as well as for one without a widget. Callers wrap the result in
// NotNull where the widget is required and test it where it is optional.
vask::widgets::UIWidget* WidgetOf(GameObject* obj)
{
    return Alive(obj) ? obj->GetComponent<vask::widgets::UIWidget>() : nullptr;
}

void SetLocal(GameObject* obj, float x, float y)
{
    if (Alive(obj))
        obj->get_transform()->set_localPosition(LudraEngine::Vector3(x, y, 0));
}
}  // namespace

void MissionGoodsRewardController::Awake()
{
    using Click = vask::widgets::UIEventListener::VoidDelegate;
    // Plain assignment: a click handler that was set on the button before is replaced, not joined.
    if (Alive(confirmBtn))
        vask::widgets::UIEventListener::Get(confirmBtn)->onClick =
            Click::Bind<&MissionGoodsRewardController::ClickHandler>(this);
}

void MissionGoodsRewardController::OnEnable()
{
    if (auto* played = Alive(effect) ? effect->GetComponent<common::UIEffectController>() : nullptr)
        played->Show(false);
    MainEvents::get_INS()->onGuideOperate->Add(
        GuideEvent::Handler::Bind<&MissionGoodsRewardController::GuideOperateHandler>(this));
}

void MissionGoodsRewardController::OnDisable()
{
    // A newly bound handler is passed, so removal depends on the event matching target and method
    // rather than the delegate object. It must name the same pair as OnEnable.
    MainEvents::get_INS()->onGuideOperate->Remove(
        GuideEvent::Handler::Bind<&MissionGoodsRewardController::GuideOperateHandler>(this));
}

void MissionGoodsRewardController::UpdateData(basal::domain::AwardPack* pack)
{
    // A null pack leaves the icons and the layout as they were.
    if (pack == nullptr)
        return;
    basal::domain::AwardPack::List* awards = pack->GetAwardList();
    const int32_t count = awards->get_Count();
    // The previous list goes in and the returned one is kept, carrying the icon objects from one
    // call to the next. Object i of the result shows award i.
    goodsItemList = basal::ZuvLudraUtil::GetShowGameObjectList(goodsItem, count, goodsItemList, goodsGrid, false);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* icon = Kelto::NotNull(goodsItemList->get_Item(i)->GetComponent<main::CommonIconController>());
        icon->set_ShowNum(true);
        icon->UpdateData(awards->get_Item(i));
    }
    Kelto::NotNull(Kelto::NotNull(static_cast<GameObject*>(goodsGrid))->GetComponent<vask::widgets::UIGrid>())
        ->Reposition();
    UpdatePosition(count);
}

// Lays the pop-up out from the icon count and the grid's cell size. For 7 icons, 5 a line and
// cells of 100 by 100: 2 rows, a background 220 high, a clip 210 high, the grid at (-245, 108), a
// frame 410 high, the title at y 155 and the button at y -145.
void MissionGoodsRewardController::UpdatePosition(int32_t count)
{
    auto* grid = Kelto::NotNull(Kelto::NotNull(static_cast<GameObject*>(goodsGrid))->GetComponent<vask::widgets::UIGrid>());
    // At least 1, as the divisions below would fail on a grid whose maxPerLine is 0.
    const int32_t perLine = grid->maxPerLine > 1 ? grid->maxPerLine : 1;
    const float cellWidth = grid->cellWidth;
    // Rounds up, so 6 icons at 5 a line need 2 rows and 16 need 4, which the cap brings down to 3.
    int32_t rows = count / perLine + (count % perLine != 0 ? 1 : 0);
    if (rows > kMaxRows)
        rows = kMaxRows;
    vask::widgets::UIWidget* back = Kelto::NotNull(WidgetOf(goodsBg));
    // A row takes its cell height plus 10. The steps below use this number and not the widget's
    // own height, which can be larger because of the widget's minimum.
    const int32_t backHeight = static_cast<int32_t>(rows * 10 + rows * grid->cellHeight);
    back->set_height(backHeight);
    if (auto* clip = Alive(scrollView) ? scrollView->GetComponent<vask::widgets::UIPanel>() : nullptr)
        clip->set_baseClipRegion(
            LudraEngine::Vector4(0, 0, static_cast<float>(back->get_width()), static_cast<float>(backHeight - 10)));
    // A single unfilled row is centred by the icons it really has: 3 cells of 100 start at -145, a
    // full row of 5 at -245.
    const int32_t across = count > perLine ? perLine : count;
    SetLocal(goodsGrid, -0.5f * cellWidth * static_cast<float>(across) + 5, static_cast<float>(backHeight / 2 - 2));
    const int32_t height = backHeight + 190;
    Kelto::NotNull(WidgetOf(bg))->set_height(height);
    if (vask::widgets::UIWidget* own = WidgetOf(get_gameObject()))
        own->set_height(height);
    // The button keeps its x and the title takes it over; without a button the title goes to 0.
    const float buttonX = Alive(confirmBtn) ? confirmBtn->get_transform()->get_localPosition().x : 0.0f;
    SetLocal(title, buttonX, static_cast<float>(height / 2 - 50));
    SetLocal(confirmBtn, buttonX, static_cast<float>(60 - height / 2));
}

// The argument is not used, so the guide's handler can call this as if the button had been
// pressed. Closing works without an audio manager too.
void MissionGoodsRewardController::ClickHandler(GameObject*)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_CLICK(), false);
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
}

void MissionGoodsRewardController::GuideOperateHandler(GuideInfo* info)
{
    if (info != nullptr && info->Args != nullptr &&
        info->Args->get_Type() == basal::ZuvOperationType::CLOSE_MISSION_AWARD_UI)
        ClickHandler(confirmBtn);
}

// The pack travels with the load request and comes back as the callback's second argument, so
// nothing has to be stored in between.
void MissionUtil::ShowGoodsReward(basal::domain::AwardPack* pack)
{
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject, basal::domain::AwardPack*>(
            Kelto::Str(LudraLiterals::kMissionBundle), Kelto::Str(LudraLiterals::kMissionGoodsRewardPrefab),
            Kelto::Delegate<void(GameObject*, basal::domain::AwardPack*)>::Bind<&MissionUtil::LoadCallback>(), pack);
}

void MissionUtil::LoadCallback(GameObject* obj, basal::domain::AwardPack* pack)
{
    if (!Alive(obj))
        return;
    // Filled before the open request, so the box is already laid out when the container receives
    // it.
    Kelto::NotNull(obj->GetComponent<MissionGoodsRewardController>())->UpdateData(pack);
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(obj, RequestPopBoxOpenArgs::Create(MissionGoodsRewardController::kBoxID, obj));
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionGoodsRewardController)
KELTO_DEFINE(vask::zuv::mission::MissionUtil)
