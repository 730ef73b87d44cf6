/*
 * Runs the life of a screen as a state machine: closed, opening, opened, closing, or asleep. Open
 * and Close are coroutines that yield while a load or another transition is under way and look at
 * the state again when resumed. Open gets its root object through a ViewRootLoader, which returns
 * a result at once and completes it later from a fiber. Listeners in ViewEvents are told at each
 * stage, and their order relative to the state changes matters. Opened views are counted by type,
 * and that count decides when the type's panel depths start over.
 */
#include "vask/zuv/basal/view/View.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

namespace vask::zuv::basal
{
// Every type but these two blocks, so a newly added ViewType blocks unless it is listed here.
bool ViewTypes::IsBlocking(ViewType self)
{
    return self != ViewType::BASE && self != ViewType::TOOLTIP;
}

// Returns before the work is done; the caller yields on the result and then checks get_IsSucceed.
RootResult* GameObjectViewRootLoader::Load()
{
    RootResult* result = Kelto::New<RootResult>();
    AssetHost::StartFiber(static_cast<StepSequence*>(DoLoad(result)));
    return result;
}

Kelto::Enumerator GameObjectViewRootLoader::DoLoad(RootResult* result)
{
    // The coroutine runs on after Load has returned, so its frame holds its own Ref to the result.
    Kelto::Ref<RootResult> done = result;
    co_yield nullptr;
    LudraEngine::GameObject* root = gameObject;
    if (!LudraEngine::Object::op_Implicit(root))
    {
        done->SetError();
        co_return;
    }
    root->SetActive(true);
    // The root is stored before success is flagged, so whoever sees success also finds the root.
    done->SetResult(root);
    done->SetSucceed();
}

RootResult* PrefabViewRootLoader::Load()
{
    RootResult* result = Kelto::New<RootResult>();
    AssetHost::StartFiber(static_cast<StepSequence*>(DoLoad(result)));
    return result;
}

Kelto::Enumerator PrefabViewRootLoader::DoLoad(RootResult* result)
{
    Kelto::Ref<RootResult> done = result;
    AssetStorage* storage = AssetHost::storage;
    // Without a storage the result must still be ended with an error, or an Open yielding on it
    // would have nothing to wake it.
    if (storage == nullptr)
    {
        done->SetError();
        co_return;
    }
    Kelto::Ref<RootResult> loaded = storage->Load<LudraEngine::GameObject>(assetBundleName, prefabName);
    // Waits for the storage's own result, then copies its outcome into the one already handed to
    // the caller.
    co_yield static_cast<CResult*>(loaded.Get());
    if (!loaded->get_IsSucceed())
    {
        done->SetError();
        co_return;
    }
    done->SetResult(loaded->get_Result());
    done->SetSucceed();
}

// Counterpart of the load above: the root goes back to the storage it came from. Without a storage
// nothing happens.
void PrefabViewRootLoader::Unload(LudraEngine::GameObject* viewRoot)
{
    if (AssetStorage* storage = AssetHost::storage)
        storage->Back(viewRoot);
}

void View::Ctor(System::String* viewKey, ViewRootLoader* rootProxy, ViewType viewType)
{
    key = viewKey;
    viewRootLoader = rootProxy;
    type = viewType;
    state = ViewState::CLOSED;
    // Must exist before any attribute call, since SetAttr and FindAttr use the map without a null
    // test.
    attributeMap = Kelto::New<AttrMap>();
}

// Later state changes have to pass through here, because the count moves only when a view enters
// or leaves OPENED. OPENING to CLOSED, as after a failed load, changes no count. When a layer's
// count falls from 1 to 0, its depth offset is removed and the next opening starts again at the
// layer's own number.
void View::SetState(ViewState next)
{
    if (openedCountMap == nullptr)
        openedCountMap = Kelto::New<DepthMap>();
    const int32_t layer = static_cast<int32_t>(type);
    int32_t count = 0;
    openedCountMap->TryGetValue(layer, count);
    if (state != ViewState::OPENED && next == ViewState::OPENED)
        openedCountMap->set_Item(layer, count + 1);
    else if (state == ViewState::OPENED && next != ViewState::OPENED)
    {
        openedCountMap->set_Item(layer, count - 1);
        if (count - 1 <= 0 && depthOffsetMap != nullptr)
            depthOffsetMap->Remove(layer);
    }
    state = next;
}

Kelto::Enumerator View::Open(System::Object* param)
{
    Kelto::Ref<System::Object> given = param;
    ViewEvents* events = ViewEvents::get_Instance();
    // Each turn reads the state afresh, since other calls may have moved it during a yield. The
    // cases either return, go round again, or break out to start an opening.
    for (;;)
    {
        switch (state)
        {
            case ViewState::OPENING:
                co_yield nullptr;
                // Another call is already opening the view. This one leaves as soon as that ends,
                // whether it succeeded or failed, and triggers no events of its own.
                if (state != ViewState::OPENING)
                    co_return;
                continue;
            case ViewState::OPENED:
                // Opening an opened view takes a fresh depth offset, which lifts its panels above
                // those numbered earlier in the layer.
                UpdatePanelDepth();
                co_return;
            case ViewState::SLEEPPING:
                // A sleeping view is treated as closed and then opened in the usual way, so onOpen
                // is triggered and its existing root is reused.
                SetState(ViewState::CLOSED);
                continue;
            case ViewState::CLOSING:
                co_yield nullptr;
                continue;
            case ViewState::CLOSED:
                break;
        }
        // The break in the CLOSED case leaves just the switch; this one leaves the loop.
        break;
    }
    SetState(ViewState::OPENING);
    events->onOpen->Trigger(this, Kelto::New<ViewEventArgs>(given.Get()));
    openParam = given;
    // A root from an earlier opening is kept, so reopening neither loads nor triggers
    // onViewRootLoaded.
    if (viewRoot != nullptr)
    {
        viewRoot->SetActive(true);
        SetState(ViewState::OPENED);
        UpdatePanelDepth();
        co_return;
    }
    Kelto::Ref<RootResult> loading = Kelto::NotNull(viewRootLoader.Get())->Load();
    co_yield static_cast<CResult*>(loading.Get());
    // A load that reports success but has no root counts as a failure too.
    LudraEngine::GameObject* root = loading->get_IsSucceed() ? loading->get_Result() : nullptr;
    if (!LudraEngine::Object::op_Implicit(root))
    {
        // Not left OPENING, or a later opening would wait for ever.
        LudraEngine::Debug::LogWarning(Kelto::Str("The screen " + key->ToUTF8() + " did not open: its root did not load"));
        SetState(ViewState::CLOSED);
        co_return;
    }
    viewRoot = root;
    // Runs once per loaded root, and before the depths are set, so panels in the background are
    // numbered with the rest. Setting NO_BG to true leaves it out.
    if (type == ViewType::PANEL && !GetAttr<bool>(Kelto::Str(ViewAttrKeys::NO_BG), false))
        if (LudraEngine::GameObject* bg = ViewHost::CreatePanelBg())
            ZuvLudraUtil::AddChildAndReset(bg, root);
    // Triggered while the view is still OPENING, so panels that listeners add here are included in
    // the depth pass below.
    events->onViewRootLoaded->Trigger(this, Kelto::New<ViewEventArgs>(openParam.Get()));
    SetState(ViewState::OPENED);
    UpdatePanelDepth();
}

Kelto::Enumerator View::Close()
{
    ViewEvents* events = ViewEvents::get_Instance();
    for (;;)
    {
        switch (state)
        {
            case ViewState::OPENED:
            {
                // Set before the listeners run, so a second Close that starts meanwhile waits
                // instead of triggering the events again.
                SetState(ViewState::CLOSING);
                events->onClose->Trigger(this, Kelto::New<ViewEventArgs>(nullptr));
                // The root is hidden, not released, which is what lets the next Open skip the
                // load.
                if (LudraEngine::GameObject* root = viewRoot;
                    LudraEngine::Object::op_Implicit(root) && root->get_activeInHierarchy())
                    root->SetActive(false);
                SetState(ViewState::CLOSED);
                events->onClosed->Trigger(this, Kelto::New<ViewEventArgs>(nullptr));
                co_return;
            }
            case ViewState::OPENING:
                // A close during an opening waits for it to end, then closes the view if it opened
                // or returns if it failed.
                co_yield nullptr;
                continue;
            case ViewState::CLOSING:
                while (state == ViewState::CLOSING)
                    co_yield nullptr;
                co_return;
            case ViewState::SLEEPPING:
            case ViewState::CLOSED:
                co_return;
        }
    }
}

// Works on an opened view alone; in any other state it returns false with data null. Listeners of
// onSleep may leave something in the args, and the caller gets it back through data to pass to
// WakeUp later.
bool View::Sleep(System::Object*& data)
{
    data = nullptr;
    if (state != ViewState::OPENED)
        return false;
    ViewEvents* events = ViewEvents::get_Instance();
    ViewSleepArgs* args = Kelto::New<ViewSleepArgs>();
    // Triggered before the root is hidden, and args->data is read only after the listeners have
    // run.
    events->onSleep->Trigger(this, args);
    if (LudraEngine::GameObject* root = viewRoot; LudraEngine::Object::op_Implicit(root))
        root->SetActive(false);
    SetState(ViewState::SLEEPPING);
    data = args->data;
    events->onSleeped->Trigger(this, nullptr);
    return true;
}

// An already opened view just gets the event with the data; a closed, opening or closing one is
// left alone.
void View::WakeUp(System::Object* data)
{
    if (state == ViewState::SLEEPPING)
    {
        if (LudraEngine::GameObject* root = viewRoot; LudraEngine::Object::op_Implicit(root))
            root->SetActive(true);
        SetState(ViewState::OPENED);
    }
    else if (state != ViewState::OPENED)
        return;
    ViewEvents::get_Instance()->onWakeUped->Trigger(this, Kelto::New<ViewWakeUpedArgs>(data));
}

View* View::SetAttr(System::String* attrKey, System::Object* value)
{
    // Setting a key again replaces its value. Returning the view lets calls be chained.
    attributeMap->set_Item(Kelto::NotNull(attrKey), value);
    return this;
}

System::Object* View::FindAttr(System::String* attrKey, bool& found)
{
    System::Object* value = nullptr;
    // The found flag tells a stored null from an absent key, which both return null. A null key is
    // simply not found.
    found = attrKey != nullptr && attributeMap->TryGetValue(attrKey, value);
    return value;
}

void View::WrongAttrClass()
{
    Kelto::Raise<System::InvalidCastException>("Specified cast is not valid.");
}

void View::UpdatePanelDepth()
{
    LudraEngine::GameObject* root = viewRoot;
    if (!LudraEngine::Object::op_Implicit(root))
        return;
    Kelto::Array<vask::widgets::UIPanel*>* panels =
        root->get_transform()->GetComponentsInChildren<vask::widgets::UIPanel>(true);
    if (panels == nullptr || panels->m_Length == 0)
        return;
    // Insertion sort: a view has a few panels, and equal depths keep their order.
    for (int32_t i = 1; i < panels->m_Length; ++i)
    {
        vask::widgets::UIPanel* moving = (*panels)[i];
        int32_t j = i;
        // The comparison must stay strictly greater: depths 5, 2, 5 become 2, 5, 5 with the two
        // fives in their first order, while accepting equality would swap them.
        for (; j > 0 && PanelComparator((*panels)[j - 1], moving) > 0; --j)
            (*panels)[j] = (*panels)[j - 1].Get();
        (*panels)[j] = moving;
    }
    // The old depths matter only for the sorting. Panels are then numbered one by one from the
    // offset, so three panels at offset 100 get 100, 101 and 102.
    const int32_t offset = NextDepthOffset(panels->m_Length);
    for (int32_t i = 0; i < panels->m_Length; ++i)
        (*panels)[i]->set_depth(offset + i);
}

// Reserves a range of depths for count panels and returns its start. A layer without an entry
// starts at its own number: for layer 100 and 3 panels it returns 100 and stores 113, so the next
// view starts at 113 and the ten depths from 103 to 112 stay free.
int32_t View::NextDepthOffset(int32_t count)
{
    if (depthOffsetMap == nullptr)
        depthOffsetMap = Kelto::New<DepthMap>();
    const int32_t layer = static_cast<int32_t>(type);
    int32_t offset = 0;
    if (!depthOffsetMap->TryGetValue(layer, offset))
        offset = layer;
    depthOffsetMap->set_Item(layer, offset + count + 10);
    return offset;
}

// Negative, zero or positive as a lies below, level with or above b, which gives ascending depths
// in the sort.
int32_t View::PanelComparator(vask::widgets::UIPanel* a, vask::widgets::UIPanel* b)
{
    return Kelto::NotNull(a)->get_depth() - Kelto::NotNull(b)->get_depth();
}

KELTO_DEFINE_ENUM(ViewType, ::Kelto::kGameAssembly, "vask.zuv.basal", "ViewType")
KELTO_DEFINE_ENUM(ViewState, ::Kelto::kGameAssembly, "vask.zuv.basal", "ViewState")
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::ViewTypes)
KELTO_DEFINE(vask::zuv::basal::ViewAttrKeys)
KELTO_DEFINE(vask::zuv::basal::ViewRootLoader)
KELTO_DEFINE(vask::zuv::basal::GameObjectViewRootLoader)
KELTO_DEFINE(vask::zuv::basal::PrefabViewRootLoader)
KELTO_DEFINE(vask::zuv::basal::View)
