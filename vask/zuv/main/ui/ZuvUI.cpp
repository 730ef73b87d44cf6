/*
 * Keeps the interface's shared objects and connects them to basal::ViewHost.
 * UIRootController::Start copies its panels into a new ZuvUI, makes it current and installs
 * sources that look the current one up at each call. PanelViewBgController turns its own object
 * into a hidden template and offers copies of it through the same host. ZuvTabManager is made on
 * first use and holds one tab per type.
 */
#include "vask/zuv/main/ui/ZuvUI.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::main
{
ZuvTabManager* ZuvTabManager::Get()
{
    if (INS == nullptr)
        INS = Kelto::New<ZuvTabManager>();
    return INS;
}

// Null for a type that was never added: both SelectTab versions then do nothing, and
// GetSelectedItemType answers NULL_.
common::ZuvTab* ZuvTabManager::Find(common::ZuvTabType type)
{
    common::ZuvTab* tab = nullptr;
    tabMap->TryGetValue(static_cast<int32_t>(type), tab);
    return tab;
}

// The first call for a type wins. A later one keeps the existing tab with its selection and
// ignores the new itemTypeList.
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

void UIRootController::Start()
{
    vask::widgets::UIRoot* root = uiRoot;
    // Without a root or a known resolution the height stays as it was set, and CountUIHeight never
    // gets a zero or negative size.
    if (root != nullptr && Zuv::ResolutionW > 0 && Zuv::ResolutionH > 0)
        root->manualHeight = basal::ZuvScreenUtil::CountUIHeight(Zuv::ResolutionW, Zuv::ResolutionH);
    ZuvUI* ui = Kelto::New<ZuvUI>();
    ui->uiPanel = uiPanel;
    ui->manorUIPanel = manorUIPanel;
    ui->battlePanel = battlePanel;
    ui->boxPanel = boxPanel;
    ui->guidePanel = guidePanel;
    ui->tipsPanel = tipsPanel;
    ZuvUI::current = ui;
    // Captures nothing and reads ZuvUI::current when called, so a later root that replaces the
    // current ZuvUI is followed without a new hook.
    basal::ViewHost::uiPanel = basal::ViewHost::ObjectSource::FromLambda([]() -> LudraEngine::GameObject* {
        ZuvUI* now = ZuvUI::current;
        return now != nullptr ? now->uiPanel.Get() : nullptr;
    });
    basal::ViewHost::boxPanel = basal::ViewHost::ObjectSource::FromLambda([]() -> LudraEngine::GameObject* {
        ZuvUI* now = ZuvUI::current;
        return now != nullptr ? now->boxPanel.Get() : nullptr;
    });
}

void PanelViewBgController::Awake()
{
    // The first object to wake becomes the template. Copies carry this behaviour too; without the
    // early return a copy would take the template's place and switch itself off.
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
    auto* copy = Kelto::Cast<LudraEngine::GameObject>(LudraEngine::Object::Instantiate(templ));
    // The template is inactive and its copy starts out the same way, so it has to be switched on
    // here.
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
