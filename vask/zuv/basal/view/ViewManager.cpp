/*
 * Runs the opening and closing of registered views. OpenView and CloseView look up the key, start
 * a fiber and return a result at once; the fiber drives the view's own coroutine and then settles
 * that result. Opened views are filed by layer in openedViewMap, which answers HasOpened and
 * IsBlocking, while currPanel and panelRecordQueue keep one PANEL view current with a way back.
 * The waiting view and the main camera are switched by sets of caller tags.
 */
#include "vask/zuv/basal/view/ViewManager.h"

#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"

namespace vask::zuv::basal
{
namespace
{
std::string Text(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string("(none)");
}

// Adds the tag; true when the set was empty before.
bool AddTag(ViewManager::TagSet* set, System::String* tag)
{
    // Read before the insert. Adding A to an empty set gives true, then B gives false; A added
    // twice is held once, so one removal undoes both.
    const bool first = set->get_Count() == 0;
    set->set_Item(Kelto::NotNull(tag), true);
    return first;
}

// Removes the tag; true when the set is empty after.
bool RemoveTag(ViewManager::TagSet* set, System::String* tag)
{
    if (tag != nullptr)
        set->Remove(tag);
    return set->get_Count() == 0;
}

void SetMainCamera(bool on)
{
    if (LudraEngine::Camera* camera = ViewHost::GetMainCamera(); LudraEngine::Object::op_Implicit(camera))
        camera->set_enabled(on);
}
}  // namespace

void ViewManager::Ctor()
{
    viewMap = Kelto::New<ViewMap>();
    viewMap_type = Kelto::New<TypeMap>();
    openedViewMap = Kelto::New<OpenedMap>();
    panelRecordQueue = Kelto::New<RecordList>();
    loadingTagSet = Kelto::New<TagSet>();
    mainCameraTagSet = Kelto::New<TagSet>();
}

void ViewManager::Register(View* view)
{
    if (view == nullptr)
        Kelto::Raise<System::ArgumentNullException>("view");
    LudraEngine::Debug::Log(Kelto::Str("View registered: " + Text(view->key)));
    // Returning before the layer list is touched keeps a duplicate out of both maps.
    if (viewMap->ContainsKey(Kelto::NotNull(view->key.Get())))
        return;
    viewMap->set_Item(view->key, view);
    const int32_t layer = static_cast<int32_t>(view->type);
    ViewList* list = nullptr;
    if (!viewMap_type->TryGetValue(layer, list))
    {
        list = Kelto::New<ViewList>();
        viewMap_type->set_Item(layer, list);
    }
    list->Add(view);
}

View* ViewManager::GetView(System::String* key)
{
    View* view = nullptr;
    if (key != nullptr)
        viewMap->TryGetValue(key, view);
    return view;
}

bool ViewManager::HasView(System::String* key)
{
    return key != nullptr && viewMap->ContainsKey(key);
}

View* ViewManager::Registered(System::String* key)
{
    View* view = GetView(key);
    if (view == nullptr)
        Kelto::Raise<System::ArgumentException>("No view is registered under the key " + Text(key));
    return view;
}

ViewResult* ViewManager::OpenView(System::String* key, System::Object* param)
{
    // Counted before the lookup, so a request that raises for an unregistered key counts too.
    ++openRequests;
    View* view = Registered(key);
    ViewResult* result = Kelto::New<ViewResult>(view);
    AssetHost::StartFiber(static_cast<StepSequence*>(DoOpenView(view, result, param)));
    return result;
}

Kelto::Enumerator ViewManager::DoOpenView(View* view, ViewResult* result, System::Object* param)
{
    Kelto::Ref<View> opening = view;
    Kelto::Ref<ViewResult> done = result;
    Kelto::Ref<System::Object> given = param;
    co_yield static_cast<StepSequence*>(opening->Open(given));
    // Leaving here keeps the failed view out of openedViewMap and the current panel awake.
    if (opening->state != ViewState::OPENED)
    {
        done->SetError();  // its root did not load
        co_return;
    }
    const int32_t layer = static_cast<int32_t>(opening->type);
    ViewMap* opened = nullptr;
    if (!openedViewMap->TryGetValue(layer, opened))
    {
        opened = Kelto::New<ViewMap>();
        openedViewMap->set_Item(layer, opened);
    }
    opened->set_Item(opening->key, opening);
    if (opening->type == ViewType::PANEL)
    {
        View* covered = currPanel;
        // Opening the current panel again must not record it as covered, or closing it would bring
        // the same panel back.
        if (covered != nullptr && covered != opening.Get())
        {
            System::Object* data = nullptr;
            // The data goes into the record and from there to WakeUp. Opening A, B, then C leaves
            // the records [A, B] with C current.
            covered->Sleep(data);
            panelRecordQueue->Add(Kelto::New<PanelRecord>(covered, data));
        }
        currPanel = opening;
    }
    // Triggered once the maps and currPanel are set, so a listener that asks the manager finds the
    // view already counted.
    ViewEvents::get_Instance()->onOpened->Trigger(opening, Kelto::New<ViewEventArgs>(given.Get()));
    done->SetSucceed();
}

ViewResult* ViewManager::CloseView(System::String* key)
{
    View* view = Registered(key);
    ViewResult* result = Kelto::New<ViewResult>(view);
    AssetHost::StartFiber(static_cast<StepSequence*>(DoCloseView(view, result)));
    return result;
}

void ViewManager::RemoveOpened(View* view)
{
    const int32_t layer = static_cast<int32_t>(view->type);
    ViewMap* opened = nullptr;
    if (!openedViewMap->TryGetValue(layer, opened))
        return;
    opened->Remove(view->key);
    // HasOpened only tests whether the layer has an entry, so an empty map left behind would keep
    // a blocking layer blocking.
    if (opened->get_Count() == 0)
        openedViewMap->Remove(layer);
}

Kelto::Enumerator ViewManager::DoCloseView(View* view, ViewResult* result)
{
    Kelto::Ref<View> closing = view;
    Kelto::Ref<ViewResult> done = result;
    if (closing->type != ViewType::PANEL)
    {
        // Taken out before the wait, so HasOpened and IsBlocking no longer count the view while it
        // is closing.
        RemoveOpened(closing);
        co_yield static_cast<StepSequence*>(closing->Close());
        done->SetSucceed();
        co_return;
    }
    if (closing.Get() != currPanel.Get())
    {
        // The waiting caller goes on; the fiber reports the misuse.
        done->SetError();
        Kelto::Raise<System::ArgumentException>("Only the current panel can be closed, not " + Text(closing->key));
    }
    RemoveOpened(closing);
    // Cleared before the wait, so a second close of the same panel meanwhile ends in the misuse
    // branch above.
    currPanel = nullptr;
    co_yield static_cast<StepSequence*>(closing->Close());
    const int32_t records = panelRecordQueue->get_Count();
    if (records > 0)
    {
        // The newest record is the last: with C current over [A, B], closing C takes B and leaves
        // [A].
        Kelto::Ref<PanelRecord> record = panelRecordQueue->get_Item(records - 1);
        panelRecordQueue->RemoveAt(records - 1);
        currPanel = record->Panel;
        if (record->Panel->state == ViewState::SLEEPPING)
            record->Panel->WakeUp(record->Data);
        else
        {
            // The record keeps no opening parameter, so a panel that is not asleep is opened with
            // none before its saved data is passed on.
            co_yield static_cast<StepSequence*>(record->Panel->Open(nullptr));
            record->Panel->WakeUp(record->Data);
        }
    }
    done->SetSucceed();
}

SimpleCResult* ViewManager::CloseAllPanels()
{
    SimpleCResult* result = Kelto::New<SimpleCResult>();
    AssetHost::StartFiber(static_cast<StepSequence*>(DoCloseAllPanels(result)));
    return result;
}

Kelto::Enumerator ViewManager::DoCloseAllPanels(SimpleCResult* result)
{
    Kelto::Ref<SimpleCResult> done = result;
    // A close puts the panel beneath into currPanel before its result succeeds, so rereading it
    // walks down the stack: C, B, A, then null ends the loop. Panels beneath are woken or opened
    // on the way.
    while (View* panel = currPanel)
    {
        Kelto::Ref<ViewResult> closed = CloseView(panel->key);
        co_yield static_cast<CResult*>(closed.Get());
        // An error means the close did not change currPanel, so going on could repeat it without
        // end.
        if (closed->get_IsError())
            break;
    }
    done->SetSucceed();
}

bool ViewManager::IsOpened(System::String* viewKey)
{
    View* view = GetView(viewKey);
    // OPENING and SLEEPPING count as opened here, whereas HasOpened sees a view only after its
    // opening has finished.
    return view != nullptr && view->state != ViewState::CLOSING && view->state != ViewState::CLOSED;
}

bool ViewManager::HasOpened(ViewType type)
{
    return openedViewMap->ContainsKey(static_cast<int32_t>(type));
}

bool ViewManager::IsBlocking()
{
    for (ViewType type : ViewTypes::kAll)
        if (ViewTypes::IsBlocking(type) && HasOpened(type))
            return true;
    return false;
}

void ViewManager::ShowLoading(System::String* tag)
{
    // The request comes before the tag: if it raises for an unregistered key, the set stays empty
    // and the next call tries again.
    if (loadingTagSet->get_Count() == 0)
        OpenView(Kelto::Str(ViewKeys::WAIT_LOADING_VIEW), nullptr);
    AddTag(loadingTagSet, tag);
}

void ViewManager::HideLoading(System::String* tag)
{
    // With tags A and B held, hiding A leaves the waiting view up and hiding B closes it.
    if (RemoveTag(loadingTagSet, tag))
        CloseView(Kelto::Str(ViewKeys::WAIT_LOADING_VIEW));
}

void ViewManager::CloseMainCamera(System::String* tag)
{
    if (AddTag(mainCameraTagSet, tag))
        SetMainCamera(false);
}

void ViewManager::OpenMainCamera(System::String* tag)
{
    // The camera comes back on only when no tag is left, so one caller cannot end another's
    // request.
    if (RemoveTag(mainCameraTagSet, tag))
        SetMainCamera(true);
}

void ViewManager::Dispose()
{
    AbstractElement::Dispose();
    // The clears drop bookkeeping only; they close no view and leave openRequests at its count.
    viewMap->Clear();
    viewMap_type->Clear();
    panelRecordQueue->Clear();
    currPanel = nullptr;
    openedViewMap->Clear();
    loadingTagSet->Clear();
    mainCameraTagSet->Clear();
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::ViewKeys)
KELTO_DEFINE(vask::zuv::basal::PanelRecord)
KELTO_DEFINE(vask::zuv::basal::ViewManager)
