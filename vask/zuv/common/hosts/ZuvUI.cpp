/*
 * Keeps one selection per tab type in a shared manager and lets controllers mirror it on their
 * buttons: a click writes the selection, and a periodic Update reads it back into the toggles.
 * Controllers of one type never talk to each other; they meet only in the manager's group. The
 * rest sets up the interface at start: the root's controller publishes the panels through Zuv and
 * gives ViewHost lookups for them, and the background controller gives it a maker of panel
 * backgrounds. Those lookups are resolved when called, not when installed.
 */
#include "vask/zuv/common/hosts/ZuvUI.h"

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::main
{
// Made on first use and kept in the static INS, so all controllers work on the same tabMap.
ZuvTabManager* ZuvTabManager::Get()
{
    if (INS == nullptr)
        INS = Kelto::New<ZuvTabManager>();
    return INS;
}

// The map is keyed by the type's integer value. A type without a group gives null, which the
// selecting and reading methods test for.
common::ZuvTab* ZuvTabManager::Find(common::ZuvTabType type)
{
    common::ZuvTab* tab = nullptr;
    tabMap->TryGetValue(static_cast<int32_t>(type), tab);
    return tab;
}

void ZuvTabManager::AddTab(common::ZuvTabType type, common::ZuvTab::ItemTypeList* itemTypeList)
{
    if (!HasTab(type))
        tabMap->set_Item(static_cast<int32_t>(type), common::ZuvTab::Create(type, itemTypeList));
}

bool ZuvTabManager::HasTab(common::ZuvTabType type)
{
    return tabMap->ContainsKey(static_cast<int32_t>(type));
}

void ZuvTabManager::SelectTab(common::ZuvTabType type, int32_t index)
{
    if (common::ZuvTab* tab = Find(type))
        tab->SelectTab(index);
}

void ZuvTabManager::SelectTab(common::ZuvTabType type, common::ZuvTabItemType itemType)
{
    if (common::ZuvTab* tab = Find(type))
        tab->set_SelectedItemType(itemType);
}

common::ZuvTabItemType ZuvTabManager::GetSelectedItemType(common::ZuvTabType type)
{
    common::ZuvTab* tab = Find(type);
    return tab != nullptr ? tab->get_SelectedItemType() : common::ZuvTabItemType::NULL_;
}

// Counts the usable button and item pairs: the shorter list decides and a null list counts as
// empty. Three buttons with two items give 2, so the third button is neither wired nor refreshed.
int32_t ZuvTabController::Pairs()
{
    const int32_t buttons = btnList != nullptr ? btnList->get_Count() : 0;
    const int32_t items = itemTypeList != nullptr ? itemTypeList->get_Count() : 0;
    return buttons < items ? buttons : items;
}

// The group must be added before the selection, since SelectTab does nothing without one. The
// start item is applied even when the group already existed, so the controller that awakes last
// decides the selection.
void ZuvTabController::Awake()
{
    ZuvTabManager* tabs = ZuvTabManager::Get();
    tabs->AddTab(tabType, itemTypeList);
    tabs->SelectTab(tabType, startItemType);
    if (!selectItemType)
        return;
    // Filled only here and only for a selecting controller; ClickBtnHandler finds no item for a
    // button that is not in it.
    for (int32_t i = 0; i < Pairs(); ++i)
        typeMap->set_Item(btnList->get_Item(i), static_cast<int32_t>(itemTypeList->get_Item(i)));
}

// Starting COUNT at 0 makes the next Update refresh at once, so a reopened screen shows the
// current selection without waiting up to RATE frames.
void ZuvTabController::OnEnable()
{
    COUNT = 0;
    AddHandler();
}

void ZuvTabController::AddHandler()
{
    if (!selectItemType)
        return;
    // The handler is assigned, not added: it takes the place of whatever onClick the button had,
    // and RemoveHandler later leaves null there.
    for (int32_t i = 0; i < Pairs(); ++i)
        if (LudraEngine::GameObject* btn = btnList->get_Item(i))
            vask::widgets::UIEventListener::Get(btn)->onClick =
                vask::widgets::UIEventListener::VoidDelegate::Bind<&ZuvTabController::ClickBtnHandler>(this);
}

void ZuvTabController::RemoveHandler()
{
    if (!selectItemType)
        return;
    for (int32_t i = 0; i < Pairs(); ++i)
        if (LudraEngine::GameObject* btn = btnList->get_Item(i); LudraEngine::Object::op_Implicit(btn))
            vask::widgets::UIEventListener::Get(btn)->onClick = nullptr;
}

void ZuvTabController::ClickBtnHandler(LudraEngine::GameObject* btn)
{
    // A disabled toggle (a locked tab) takes no tap: selecting its item
    // would let the refresh turn every other tab off, leaving none shown.
    vask::widgets::UIToggle* toggle =
        LudraEngine::Object::op_Implicit(btn) ? btn->GetComponent<vask::widgets::UIToggle>() : nullptr;
    // Only a toggle that exists and is disabled blocks the tap; a button without a toggle still
    // selects its item.
    if (toggle != nullptr && !toggle->get_enabled())
        return;
    // Only the group's selection changes here. The toggles of this and of other controllers of the
    // type follow at their own next refresh.
    int32_t item = 0;
    if (btn != nullptr && typeMap->TryGetValue(btn, item))
        ZuvTabManager::Get()->SelectTab(tabType, static_cast<common::ZuvTabItemType>(item));
}

void ZuvTabController::Update()
{
    // With RATE 10 the refresh runs at COUNT 0, 10, 20 and so on. A RATE of 0 or less stops it and
    // also keeps the modulo from dividing by zero.
    if (RATE > 0 && COUNT % static_cast<uint32_t>(RATE) == 0)
    {
        const common::ZuvTabItemType selected = ZuvTabManager::Get()->GetSelectedItemType(tabType);
        for (int32_t i = 0; i < Pairs(); ++i)
        {
            LudraEngine::GameObject* btn = btnList->get_Item(i);
            vask::widgets::UIToggle* toggle =
                LudraEngine::Object::op_Implicit(btn) ? btn->GetComponent<vask::widgets::UIToggle>() : nullptr;
            // Skipping disabled toggles leaves their value as it was, whatever is selected.
            if (toggle != nullptr && toggle->get_enabled())
                toggle->set_value(itemTypeList->get_Item(i) == selected);
        }
    }
    ++COUNT;
}

// Needs at least two names and a positive mFPS, and advances at most one image per call.
void ZuvUISpriteAnimation::Update()
{
    if (!mActive || mSpriteNames == nullptr || mSpriteNames->get_Count() < 2 ||
        !LudraEngine::Application::get_isPlaying() || mFPS <= 0)
        return;
    mDelta += LudraEngine::Time::get_deltaTime();
    const float rate = 1.0f / static_cast<float>(mFPS);
    if (!(mDelta > rate))
        return;
    // Subtracting the interval instead of clearing mDelta keeps the remainder: at 10 images a
    // second, a 0.13 second frame steps once and carries 0.03 over.
    mDelta -= rate;
    if (++mIndex >= mSpriteNames->get_Count())
    {
        // With three names, index 2 steps to 3 and wraps to 0. Without mLoop the animation ends
        // there, and the return below leaves the last image showing.
        mIndex = 0;
        mActive = mLoop;
    }
    if (!mActive || mSprite == nullptr)
        return;
    mSprite->set_spriteName(mSpriteNames->get_Item(mIndex));
    if (mSnap)
        mSprite->MakePixelPerfect();
}

ZuvUI* ZuvUI::get_Current()
{
    // Gives null when nothing is published or when the published interface is of another type.
    return dynamic_cast<ZuvUI*>(Zuv::get_UI());
}

void UIRootController::Start()
{
    vask::widgets::UIRoot* root = uiRoot;
    // An unmeasured resolution of 0 leaves the root's height as it was set.
    if (root != nullptr && Zuv::ResolutionW > 0 && Zuv::ResolutionH > 0)
        root->manualHeight = basal::ZuvScreenUtil::CountUIHeight(Zuv::ResolutionW, Zuv::ResolutionH);
    ZuvUI* ui = Kelto::New<ZuvUI>();
    ui->uiPanel = uiPanel;
    ui->manorUIPanel = manorUIPanel;
    ui->battlePanel = battlePanel;
    ui->boxPanel = boxPanel;
    ui->guidePanel = guidePanel;
    ui->tipsPanel = tipsPanel;
    Zuv::set_UI(ui);
    // The lambda asks for the current ZuvUI on each call, so views get the panel of the root
    // published last, and null when there is none.
    basal::ViewHost::uiPanel = basal::ViewHost::ObjectSource::FromLambda([]() -> LudraEngine::GameObject* {
        ZuvUI* now = ZuvUI::get_Current();
        return now != nullptr ? now->uiPanel.Get() : nullptr;
    });
    basal::ViewHost::boxPanel = basal::ViewHost::ObjectSource::FromLambda([]() -> LudraEngine::GameObject* {
        ZuvUI* now = ZuvUI::get_Current();
        return now != nullptr ? now->boxPanel.Get() : nullptr;
    });
}

void PanelViewBgController::Awake()
{
    // The static template also guards the copies made by CreateBg: when one is activated and
    // awakes with this component, it returns here instead of deactivating itself.
    if (thisGameObject != nullptr)
        return;
    thisGameObject = get_gameObject();
    get_gameObject()->SetActive(false);
    basal::ViewHost::createPanelBg = basal::ViewHost::ObjectSource::FromLambda(&PanelViewBgController::CreateBg);
}

LudraEngine::GameObject* PanelViewBgController::CreateBg()
{
    LudraEngine::GameObject* templ = thisGameObject;
    if (!LudraEngine::Object::op_Implicit(templ))
        return nullptr;
    // The template is inactive and so is its copy, which is why the copy must be activated before
    // it is returned.
    auto* copy = Kelto::Cast<LudraEngine::GameObject>(LudraEngine::Object::Instantiate(templ));
    copy->SetActive(true);
    return copy;
}

void ZuvCameraResizer::Start()
{
    if (LudraEngine::Camera* camera = get_gameObject()->GetComponent<LudraEngine::Camera>())
        camera->set_orthographicSize(basal::ZuvScreenUtil::CountCameraSize(Zuv::ResolutionW, Zuv::ResolutionH));
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ZuvTabManager)
KELTO_DEFINE(vask::zuv::main::ZuvUI)
KELTO_DEFINE(vask::zuv::main::UIRootController)
KELTO_DEFINE(vask::zuv::main::PanelViewBgController)
KELTO_DEFINE(vask::zuv::main::ZuvCameraResizer)
KELTO_DEFINE(vask::zuv::main::ZuvTabController)
KELTO_DEFINE(vask::zuv::main::ZuvUISpriteAnimation)
