#include "vask/zuv/campaign/ui/CampaignMapScreen.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignConfig.h"
#include "vask/zuv/campaign/ui/CampaignMapPlan.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::campaign
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

constexpr int32_t kMapHeight = 720;
constexpr int32_t kInterfaceLayer = 5;
constexpr int32_t kSignDepthAbove = 10;
constexpr int32_t kEffectDepthAbove = 1;

CampaignOwner* MapOwner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

CampaignEvents* Events()
{
    return CampaignEvents::get_INS();
}

void Shown(GameObject* obj, bool shown)
{
    if (LudraEngine::Object::op_Implicit(obj))
        obj->SetActive(shown);
}

template <class T>
T* On(GameObject* go)
{
    return LudraEngine::Object::op_Implicit(go) ? go->GetComponent<T>() : nullptr;
}

void SetDepth(GameObject* go, int32_t depth)
{
    if (auto* widget = On<vask::widgets::UIWidget>(go))
        widget->set_depth(depth);
}

void PickUIIcon(vask::widgets::UISprite* sprite, CampaignLevelsModel* row)
{
    main::IconManager* icons = Zuv::IconManager;
    auto* item = dynamic_cast<ZuvCampaignLevelsModel*>(row);
    if (icons != nullptr && sprite != nullptr && item != nullptr)
        icons->GetUIIcon(sprite, item);
}
}  // namespace

// --- the panel

void CampaignPanelController::Listen(bool on)
{
    CampaignEvents* events = Events();
    auto* domain = CampaignEvents::Plain::Handler::Bind<&CampaignPanelController::ChangedCampaignDomainHandler>(this);
    auto* type = CampaignEvents::Plain::Handler::Bind<&CampaignPanelController::ChangedCampaignTypeHandler>(this);
    auto* page = CampaignEvents::E<CampaginPageEventArgs*>::Handler::Bind<&CampaignPanelController::ChangedCampaignPageHandler>(this);
    if (on)
    {
        events->onChangedCampaignType->Add(type);
        events->onChangedCampaignPage->Add(page);
        events->onChangedCampaignDomain->Add(domain);
    }
    else
    {
        events->onChangedCampaignType->Remove(type);
        events->onChangedCampaignPage->Remove(page);
        events->onChangedCampaignDomain->Remove(domain);
    }
}

void CampaignPanelController::Start()
{
    Listen(true);
    isChanged = true;
}

void CampaignPanelController::OnDestroy()
{
    Listen(false);
    StopCoroutine();
}

void CampaignPanelController::ChangedCampaignDomainHandler(CampaignEvents::Plain::Info*)
{
    isChanged = true;
}

void CampaignPanelController::ChangedCampaignTypeHandler(CampaignEvents::Plain::Info*)
{
    isShowAlpha = true;
    isChanged = true;
}

void CampaignPanelController::ChangedCampaignPageHandler(CampaignEvents::E<CampaginPageEventArgs*>::Info* info)
{
    CampaginPageEventArgs* args = Kelto::NotNull(Kelto::NotNull(info)->Args.Get());
    CampaignOwner* owner = get_Owner();
    owner->CampaignParam->CurrChapter = args->Page;
    if (CampaignChapter* chapter = owner->GetCampaignChapter(get_CurrType(), args->Page))
    {
        CampaignChapter::Levels* levels = chapter->GetCampaignLevelInfoList();
        if (levels->get_Count() > 0)
            owner->CampaignParam->set_CurrItemID(levels->get_Item(levels->get_Count() - 1)->ItemID);
    }
    DoMoveMap();
}

CampaignOwner* CampaignPanelController::get_Owner()
{
    return MapOwner();
}

int32_t CampaignPanelController::GetMapID(int32_t chapter)
{
    CampaignOwner::Rows* rows = get_Owner()->GetCampaignLevelsModelList(chapter, CampaignType::NORMAL);
    return rows->get_Count() > 0 ? rows->get_Item(0)->get_MapID() : 0;
}

int32_t CampaignPanelController::get_CurrChapter()
{
    return get_Owner()->CampaignParam->CurrChapter;
}

int32_t CampaignPanelController::get_PrevChapter()
{
    return get_CurrChapter() - 1;
}

int32_t CampaignPanelController::get_NextChapter()
{
    return get_CurrChapter() + 1;
}

CampaignType CampaignPanelController::get_CurrType()
{
    return get_Owner()->CampaignParam->CurrCampaignType;
}

CampaignPanelController::MapMap* CampaignPanelController::CurrMaps()
{
    return get_CurrType() == CampaignType::ELITE ? eliteMapMap.Get() : normalMapMap.Get();
}

GameObject* CampaignPanelController::CurrContainer()
{
    return get_CurrType() == CampaignType::ELITE ? eliteMapContainer.Get() : normalMapContainer.Get();
}

GameObject* CampaignPanelController::OtherContainer()
{
    return get_CurrType() == CampaignType::ELITE ? normalMapContainer.Get() : eliteMapContainer.Get();
}

void CampaignPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    const int32_t shown = get_CurrChapter();
    if (!normalMapMap->ContainsKey(shown) && !isLoadingMap)
    {
        isLoadingMap = true;
        Shown(CurrContainer(), true);
        Shown(OtherContainer(), false);
        coroutineID = Zuv::RunFiber(DoAllLoad().Get());
        return;
    }
    if (tw != nullptr)
        TweenKit::Tweens::Kill(tw);
    tw = nullptr;
    DisappearCallback(nullptr);
    if (isShowAlpha)
    {
        CampaignChapter* chapter = get_Owner()->GetCampaignChapter(get_CurrType(), shown);
        CampaignChapter::Levels* levels = chapter != nullptr ? chapter->GetCampaignLevelInfoList() : nullptr;
        const bool reached = levels != nullptr && levels->get_Count() > 0 &&
                             levels->get_Item(levels->get_Count() - 1)->IsMatchLimitLevel();
        MapMap* others = get_CurrType() == CampaignType::ELITE ? normalMapMap.Get() : eliteMapMap.Get();
        GameObject* old = OtherContainer();
        if (reached && old != nullptr && others->ContainsKey(shown))
        {
            Shown(old, true);
            Shown(others->get_Item(shown), true);
            tw = TweenKit::Tweens::Start(
                old, kFadeSeconds,
                TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitAlpha), 0.0f)
                    ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&CampaignPanelController::DisappearCallback>(this)));
        }
    }
    isShowAlpha = false;
    SetMapData(shown);
    if (!isLoadingMap)
        coroutineID = Zuv::RunFiber(ReadyLoadMap().Get());
}

Kelto::Enumerator CampaignPanelController::DoAllLoad()
{
    Shown(normalMapContainer, false);
    Shown(eliteMapContainer, false);
    CampaignOwner* owner = get_Owner();
    const int32_t left = CampaignMapPlan::LeftChapter(owner);
    const int32_t right = CampaignMapPlan::RightChapter(owner);
    for (int32_t i = left; i <= right; ++i)
        if (!normalMapMap->ContainsKey(i))
            co_yield LoadMap(GetMapID(i), i).Get();
    const CampaignType other = get_CurrType() == CampaignType::NORMAL ? CampaignType::ELITE : CampaignType::NORMAL;
    const int32_t newest = owner->GetCurrChapterByType(other);
    if (!normalMapMap->ContainsKey(newest))
        co_yield LoadMap(GetMapID(newest), newest).Get();
    ResetMap();
    SetMapData(get_CurrChapter());
    Shown(campaignUI, true);
    isLoadingMap = false;
}

Kelto::Enumerator CampaignPanelController::LoadMap(int32_t mapID, int32_t chapter)
{
    System::String* name = Kelto::Str(CampaignAssetBundleName::get_CAMPAIGN_MAP()->ToUTF8() + std::to_string(mapID));
    Kelto::Ref<System::String> kept = name;
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    for (int32_t strip = 0; strip < 2; ++strip)
    {
        Kelto::Ref<basal::SimpleCResultOf<GameObject*>> loaded = storage->Load<GameObject>(kept.Get(), kept.Get());
        co_yield static_cast<basal::CResult*>(loaded.Get());
        if (!loaded->get_IsSucceed() || loaded->get_Result() == nullptr)
        {
            // The previous chapter stays on show; the map can load on a later visit.
            LudraEngine::Debug::LogWarning(Kelto::Str("campaign: the map " + kept->ToUTF8() + " of chapter " +
                                                      std::to_string(chapter) + " did not load"));
            co_return;
        }
        GameObject* container = CreateMapContainer(kept.Get(), loaded->get_Result());
        MapMap* maps = strip == 0 ? normalMapMap.Get() : eliteMapMap.Get();
        maps->set_Item(chapter, container);
        co_yield LoadMapCallback(container, strip == 0 ? normalMapContainer.Get() : eliteMapContainer.Get(), chapter).Get();
    }
}

Kelto::Enumerator CampaignPanelController::LoadMapCallback(GameObject* obj, GameObject* parent, int32_t chapter)
{
    ZuvLudraUtil::AddChildAndReset(obj, parent);
    SetDepth(obj, 1);
    obj->get_transform()->set_localPosition(Vector3(CampaignMapPlan::MapX(chapter), 0, 0));
    co_yield nullptr;
}

GameObject* CampaignPanelController::CreateMapContainer(System::String* name, GameObject* map)
{
    auto* container = Kelto::New<GameObject>(name);
    auto* widget = container->AddComponent<vask::widgets::UIWidget>();
    widget->set_width(static_cast<int32_t>(CampaignMapPlan::kMapWidth));
    widget->set_height(kMapHeight);
    auto* collider = container->AddComponent<LudraEngine::BoxCollider>();
    const LudraEngine::Vector2 size = widget->get_localSize();
    collider->set_size(Vector3(size.x, size.y, 0));
    container->AddComponent<CampaignMapController>();
    container->set_layer(kInterfaceLayer);
    ZuvLudraUtil::AddChildAndReset(map, container);
    return container;
}

Kelto::Enumerator CampaignPanelController::ReadyLoadMap()
{
    CampaignOwner* owner = get_Owner();
    const int32_t left = CampaignMapPlan::LeftChapter(owner);
    const int32_t right = CampaignMapPlan::RightChapter(owner);
    for (int32_t side : {left, right})
    {
        if (normalMapMap->ContainsKey(side))
            continue;
        co_yield LoadMap(GetMapID(side), side).Get();
        if (normalMapMap->ContainsKey(side))
            Shown(normalMapMap->get_Item(side), false);
    }
    Events()->onResetPageBtnState->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

Kelto::Enumerator CampaignPanelController::DelayPlayUIEff()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kSwitchSoundDelay);
    common::PlaySound(main::ZuvAudioName::CAMPAIGN_SWITCH());
}

void CampaignPanelController::SetMapData(int32_t chapter)
{
    MapMap* maps = CurrMaps();
    if (!maps->ContainsKey(chapter))
        return;
    GameObject* container = CurrContainer();
    GameObject* map = maps->get_Item(chapter);
    Shown(container, true);
    Shown(map, true);
    if (auto* controller = On<CampaignMapController>(map))
        controller->SetData(chapter);
    if (container != nullptr)
        container->get_transform()->set_localPosition(Vector3(-map->get_transform()->get_localPosition().x, 0, 0));
}

void CampaignPanelController::ResetMap()
{
    const int32_t shown = get_CurrChapter();
    for (Kelto::KeyValue<int32_t, GameObject*> entry : *CurrMaps())
        if (entry.Key != shown)
            Shown(entry.Value, false);
}

void CampaignPanelController::DoMoveMap()
{
    StopCoroutine();
    coroutineID = Zuv::RunFiber(DelayPlayUIEff().Get());
    const int32_t shown = get_CurrChapter();
    MapMap* maps = CurrMaps();
    GameObject* container = CurrContainer();
    if (!maps->ContainsKey(shown) || container == nullptr)
    {
        FinishMoveCallback(nullptr);
        return;
    }
    GameObject* map = maps->get_Item(shown);
    TweenKit::Tweens::Start(
        container, kMoveSeconds,
        TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), map->get_transform()->get_localPosition() * -1.0f)
            ->SetEase(TweenKit::TweenEase::Linear)
            ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&CampaignPanelController::FinishMoveCallback>(this)));
    Shown(map, true);
    if (auto* controller = On<CampaignMapController>(map))
        controller->SetData(shown);
}

void CampaignPanelController::DisappearCallback(TweenKit::TweenEvent*)
{
    for (GameObject* strip : {normalMapContainer.Get(), eliteMapContainer.Get()})
        if (auto* widget = On<vask::widgets::UIWidget>(strip))
            widget->set_alpha(1);
    ResetMap();
    Shown(OtherContainer(), false);
    UnLockMap();
}

void CampaignPanelController::FinishMoveCallback(TweenKit::TweenEvent*)
{
    StopCoroutine();
    coroutineID = Zuv::RunFiber(ReadyLoadMap().Get());
    ResetMap();
    UnLockMap();
}

void CampaignPanelController::UnLockMap()
{
    Events()->onLockMapClick->Trigger(this, LockMapClickArgs::Create(false));
}

void CampaignPanelController::StopCoroutine()
{
    // At the player's end the fibers' root may go first, its fibers with it.
    if (coroutineID != 0 && Zuv::get_FiberManager() != nullptr)
        Zuv::StopFiber(coroutineID);
    coroutineID = 0;
}

// --- one chapter's map

void CampaignMapController::Start()
{
    vask::widgets::UIEventListener::Get(get_gameObject())->onPress =
        vask::widgets::UIEventListener::BoolDelegate::Bind<&CampaignMapController::OnPressHandler>(this);
}

void CampaignMapController::OnEnable()
{
    Events()->onLockMapClick->Add(
        CampaignEvents::E<LockMapClickArgs*>::Handler::Bind<&CampaignMapController::OnLockMapClickHandler>(this));
}

void CampaignMapController::OnDisable()
{
    Events()->onLockMapClick->Remove(
        CampaignEvents::E<LockMapClickArgs*>::Handler::Bind<&CampaignMapController::OnLockMapClickHandler>(this));
}

void CampaignMapController::OnLockMapClickHandler(CampaignEvents::E<LockMapClickArgs*>::Info* info)
{
    if (LockMapClickArgs* args = Kelto::NotNull(info)->Args)
        isLock = args->IsLock;
}

CampaignOwner* CampaignMapController::get_Owner()
{
    return MapOwner();
}

CampaignType CampaignMapController::get_CampaignType()
{
    return get_Owner()->CampaignParam->CurrCampaignType;
}

CampaignChapter* CampaignMapController::GetCampaignChapter(int32_t chapter)
{
    return get_Owner()->GetCampaignChapter(get_CampaignType(), chapter);
}

void CampaignMapController::SetData(int32_t chapter)
{
    const CampaignType type = get_CampaignType();
    CampaignOwner::Rows* rows = get_Owner()->GetCampaignLevelsModelList(chapter, CampaignType::NORMAL);
    if (nodeList == nullptr)
    {
        GameObject* holder = ZuvLudraUtil::CreateGameObject(Kelto::Str(L::kCampaignNodeHolderName));
        ZuvLudraUtil::AddChildAndReset(holder, get_gameObject());
        GameObject* templ = ZuvLudraUtil::CreateGameObject(Kelto::Str(L::kCampaignNodeTemplateName));
        templ->AddComponent<vask::widgets::UISprite>();
        templ->AddComponent<LudraEngine::BoxCollider>();
        templ->AddComponent<CampaignNodeController>();
        templ->SetActive(false);
        templ->set_layer(kInterfaceLayer);
        ZuvLudraUtil::AddChildAndReset(templ, holder);
        nodeList = ZuvLudraUtil::GetShowGameObjectList(templ, rows->get_Count(), Kelto::New<NodeList>(), holder, false);
        for (int32_t i = 0; i < nodeList->get_Count() && i < rows->get_Count(); ++i)
        {
            ZuvCampaignLevelsModel* row = rows->get_Item(i);
            GameObject* node = nodeList->get_Item(i);
            node->get_transform()->set_localPosition(row->GetNodePos());
            // The elite map draws the normal rows it passes as passed.
            if (type == CampaignType::ELITE)
                row->SetState(LevelsState::PASS);
            Kelto::NotNull(node->GetComponent<CampaignNodeController>())->SetIcon(row, i + 2);
            ResetNodeState(node);
        }
    }
    for (int32_t i = 0; i < nodeList->get_Count(); ++i)
        ResetNodeState(nodeList->get_Item(i));
    CampaignChapter* held = GetCampaignChapter(chapter);
    if (held == nullptr)
        return;
    auto* shown = Kelto::New<CampaignMapPlan::Flags>();
    CampaignMapPlan::Levels* levels = CampaignMapPlan::NodeLevels(type, rows, held->GetCampaignLevelInfoList(), shown);
    for (int32_t i = 0; i < nodeList->get_Count() && i < shown->get_Count(); ++i)
    {
        if (!shown->get_Item(i))
            continue;
        GameObject* node = nodeList->get_Item(i);
        node->SetActive(true);
        if (CampaignLevelInfo* level = levels->get_Item(i))
            SetNodeState(level, node);
    }
}

void CampaignMapController::SetNodeState(CampaignLevelInfo* campaignLevelInfo, GameObject* node)
{
    Kelto::NotNull(Kelto::NotNull(node)->GetComponent<CampaignNodeController>())->set_CampaignLevelInfo(campaignLevelInfo);
    if (auto* collider = node->GetComponent<LudraEngine::BoxCollider>())
        collider->set_enabled(CampaignMapPlan::TakesTaps(campaignLevelInfo));
    vask::widgets::UIEventListener::Get(node)->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&CampaignMapController::OnClickNodeHandler>(this);
}

void CampaignMapController::ResetNodeState(GameObject* node)
{
    Kelto::NotNull(node)->SetActive(false);
    if (auto* collider = node->GetComponent<LudraEngine::BoxCollider>())
        collider->set_enabled(false);
}

bool CampaignMapController::CheckCanClick(CampaignLevelInfo* campaignLevelInfo)
{
    return !Kelto::NotNull(campaignLevelInfo)->IsPass() && !campaignLevelInfo->IsLock();
}

void CampaignMapController::OnClickNodeHandler(GameObject* obj)
{
    if (isLock)
        return;
    common::PlaySound(main::ZuvAudioName::CAMPAIGN_SELECT());
    auto* node = Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<CampaignNodeController>());
    CampaignLevelInfo* level = node->get_CampaignLevelInfo();
    if (level == nullptr)
        return;
    if (level->IsLock())
    {
        ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kCampaignLockedLevelTip));
        return;
    }
    get_Owner()->CampaignParam->set_CurrItemID(node->get_ItemID());
    Kelto::NotNull(Zuv::get_ViewManager())
        ->OpenView(Kelto::Str(basal::ViewKeys::CHALLENGE_VIEW),
                   static_cast<basal::domain::ItemModel*>(DomainUtil::GetModel<ZuvCampaignLevelsModel>(node->get_ItemID())));
}

void CampaignMapController::OnPressHandler(GameObject*, bool isPress)
{
    if (isPress)
        return;
    vask::widgets::UICamera::MouseOrTouch* touch = vask::widgets::UICamera::currentTouch;
    if (touch != nullptr)
        Release(touch->totalDelta.x);
}

void CampaignMapController::Release(float dragX)
{
    if (isLock)
        return;
    CampaignOwner* owner = get_Owner();
    const int32_t page = CampaignMapPlan::PageForDrag(dragX, owner->HasPrevChapter(), owner->HasNextChapter());
    if (page != 0)
        Events()->onMovePage->Trigger(this, CampaginPageEventArgs::Create(0, static_cast<PageType>(page)));
}

// --- one level's node

void CampaignNodeController::Start()
{
    sprite = get_gameObject()->GetComponent<vask::widgets::UISprite>();
}

void CampaignNodeController::SetIcon(CampaignLevelsModel* value, int32_t depth)
{
    model = value;
    vask::widgets::UISprite* own = get_gameObject()->GetComponent<vask::widgets::UISprite>();
    sprite = own;
    const bool boss = value->IsBoss();
    if (own != nullptr)
    {
        own->set_depth(depth);
        PickUIIcon(own, value);
        own->set_width(boss ? kBossSize : kNodeWidth);
        own->set_height(boss ? kBossSize : kNodeHeight);
    }
    if (auto* collider = get_gameObject()->GetComponent<LudraEngine::BoxCollider>())
    {
        const LudraEngine::Vector2 size = own != nullptr ? own->get_localSize() : LudraEngine::Vector2(0, 0);
        const float margin = boss ? 0 : kNodeTapMargin;
        collider->set_size(Vector3(size.x + margin, size.y + margin, 0));
    }
    loadID = Zuv::RunFiber(DoLoad(value, depth).Get());
}

void CampaignNodeController::PickIcon()
{
    if (campaignLevelInfo == nullptr || model == nullptr)
        return;
    model->SetState(campaignLevelInfo->get_State());
    PickUIIcon(sprite, model);
}

void CampaignNodeController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    DoCheckData();
    PickIcon();
}

Kelto::Enumerator CampaignNodeController::DoLoad(CampaignLevelsModel* value, int32_t depth)
{
    // The row stays reachable across the loads' waits.
    [[maybe_unused]] Kelto::Ref<System::Object> row = dynamic_cast<System::Object*>(value);
    basal::AssetStorage* storage = Zuv::get_AS();
    if (storage == nullptr)
        co_return;
    System::String* bundle = CampaignAssetBundleName::get_CAMPAIGN_NODE();
    auto load = [&](const char* asset) {
        return Kelto::Ref<basal::SimpleCResultOf<GameObject*>>(storage->Load<GameObject>(bundle, Kelto::Str(asset)));
    };
    auto take = [&](basal::SimpleCResultOf<GameObject*>* done) -> GameObject* {
        if (!LudraEngine::Object::op_Implicit(get_gameObject()) || !done->get_IsSucceed())
            return nullptr;
        GameObject* obj = done->get_Result();
        if (obj != nullptr)
            ZuvLudraUtil::AddChildAndReset(obj, get_gameObject());
        return obj;
    };
    Kelto::Ref<basal::SimpleCResultOf<GameObject*>> next = load(L::kCampaignNodeAssets[0]);
    co_yield static_cast<basal::CResult*>(next.Get());
    if ((sign = take(next.Get())) != nullptr)
    {
        sign->get_transform()->set_localPosition(value->GetSignPos());
        if (auto* controller = sign->GetComponent<CampaignSignController>())
            controller->set_Depth(depth);
        sign->SetActive(false);
    }
    if (value->IsBoss())
    {
        next = load(L::kCampaignNodeAssets[1]);
        co_yield static_cast<basal::CResult*>(next.Get());
        if ((bossNodeEff = take(next.Get())) != nullptr)
        {
            SetDepth(bossNodeEff, depth + kEffectDepthAbove);
            bossNodeEff->SetActive(false);
        }
        next = load(L::kCampaignNodeAssets[3]);
        co_yield static_cast<basal::CResult*>(next.Get());
        if ((starBar = take(next.Get())) != nullptr)
        {
            starBar->get_transform()->set_localPosition(value->GetStarBarPos());
            campaignStarController = starBar->GetComponent<CampaignStarController>();
        }
    }
    else
    {
        next = load(L::kCampaignNodeAssets[2]);
        co_yield static_cast<basal::CResult*>(next.Get());
        if ((normalNodeEff = take(next.Get())) != nullptr)
        {
            SetDepth(normalNodeEff, depth + kEffectDepthAbove);
            normalNodeEff->SetActive(false);
        }
    }
    co_yield CheckData().Get();
}

Kelto::Enumerator CampaignNodeController::CheckData()
{
    // The wait ends with the node: a node that never gets a level (past the
    // reached ones) does not poll on after its map is gone.
    while (LudraEngine::Object::op_Implicit(get_gameObject()) && campaignLevelInfo == nullptr)
        co_yield nullptr;
    if (LudraEngine::Object::op_Implicit(get_gameObject()))
        DoCheckData();
}

void CampaignNodeController::DoCheckData()
{
    if (starBar != nullptr && IsBoss())
        if (CampaignStarController* stars = campaignStarController)
            stars->SetData(campaignLevelInfo);
    if (sign == nullptr)
        return;
    const bool marked = campaignLevelInfo != nullptr &&
                        (CheckNormalShowSign(campaignLevelInfo) || CheckSelectShowSign(campaignLevelInfo));
    Shown(sign, marked);
    Shown(bossNodeEff, IsBoss() && marked);
    Shown(normalNodeEff, !IsBoss() && marked);
}

bool CampaignNodeController::CheckNormalShowSign(CampaignLevelInfo* info)
{
    return Kelto::NotNull(info)->IsNormal() && !MapOwner()->IsSelectShowSign;
}

bool CampaignNodeController::CheckSelectShowSign(CampaignLevelInfo* info)
{
    CampaignOwner* owner = MapOwner();
    return owner->IsSelectShowSign && Kelto::NotNull(info)->ItemID == owner->CurrShortcutItemID;
}

bool CampaignNodeController::IsBoss()
{
    return model != nullptr && model->IsBoss();
}

int32_t CampaignNodeController::get_ItemID()
{
    return Kelto::NotNull(campaignLevelInfo.Get())->ItemID;
}

// --- the sign and the stars

void CampaignSignController::Start()
{
    signUS = On<vask::widgets::UISprite>(sign != nullptr ? sign.Get() : get_gameObject());
}

void CampaignSignController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    if (vask::widgets::UISprite* shown = signUS)
        shown->set_depth(depth + kSignDepthAbove);
}

void CampaignStarController::Start()
{
    starBarController = On<StarBarController>(starBar != nullptr ? starBar.Get() : get_gameObject());
}

void CampaignStarController::SetData(CampaignLevelInfo* value)
{
    campaignLevelInfo = value;
    isChanged = true;
}

void CampaignStarController::Update()
{
    if (!isChanged || starBarController == nullptr)
        return;
    isChanged = false;
    starBarController->ResetStar();
    starBarController->set_CampaignLevelInfo(campaignLevelInfo);
}

void StarBarController::ResetStar()
{
    for (int32_t i = 0; i < lightStarList->get_Count(); ++i)
        Shown(lightStarList->get_Item(i), false);
}

void StarBarController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    const int32_t lit = CampaignMapPlan::LitStars(campaignLevelInfo);
    for (int32_t i = 0; i < lightStarList->get_Count(); ++i)
        Shown(lightStarList->get_Item(i), i < lit);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignPanelController)
KELTO_DEFINE(vask::zuv::campaign::CampaignMapController)
KELTO_DEFINE(vask::zuv::campaign::CampaignNodeController)
KELTO_DEFINE(vask::zuv::campaign::CampaignSignController)
KELTO_DEFINE(vask::zuv::campaign::CampaignStarController)
KELTO_DEFINE(vask::zuv::campaign::StarBarController)
