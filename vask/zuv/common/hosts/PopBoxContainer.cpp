/*
 * Carries out the main events' open and close requests for the two box hosts. A pop-up request
 * stores its box by id, asks the view manager for the container view and grows the box. A close
 * request shrinks it, and the tween's completion callback gives it back and drops the id. The map
 * finds a box by its id while the list keeps the order of arrival, so the two must change
 * together. Both hosts hold the result of their last OpenView and give the depths a second time
 * from Update, once that result has finished.
 */
#include "vask/zuv/common/hosts/PopBoxContainer.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::main
{
namespace
{
using basal::ZuvLudraUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

// The set outlives the game's context, so that a host destroyed after the
// context has gone (the scene's end) still takes its handlers off.
MainEvents* PopEvents()
{
    return MainEvents::get_INS();
}

// Goes through the context's storage while there is one; without it the object is destroyed
// directly, so a box given up after the context has gone still disappears.
void GiveBack(GameObject* box)
{
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(box);
    else
        LudraEngine::Object::Destroy(box);
}

System::String* Key(const char* key)
{
    return Kelto::Str(key);
}

TweenKit::TweenArgs* ScaleTo(float value)
{
    return TweenKit::TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitScale), value);
}
}  // namespace

// Falls back to 0 when the box panel's object is gone or carries no panel; the first box panel
// then lies at 6001.
int32_t BoxDepthBase()
{
    GameObject* host = basal::ViewHost::GetBoxPanel();
    vask::widgets::UIPanel* panel =
        LudraEngine::Object::op_Implicit(host) ? host->GetComponent<vask::widgets::UIPanel>() : nullptr;
    return panel != nullptr ? panel->get_depth() : 0;
}

// With base 10, two panels get 6011 and 6012 and the result is 6012; with no panels the result is
// 6010.
int32_t GiveBoxDepths(GameObject* obj, int32_t base)
{
    Kelto::Array<vask::widgets::UIPanel*>* panels =
        Kelto::NotNull(obj)->get_transform()->GetComponentsInChildren<vask::widgets::UIPanel>(true);
    int32_t depth = base + PopBoxContainer::kDepthStep;
    for (int32_t i = 0; panels != nullptr && i < panels->m_Length; ++i)
        (*panels)[i]->set_depth(++depth);
    return depth;
}

void PopBoxContainer::Start()
{
    boxMap = Kelto::New<BoxMap>();
    MainEvents* events = PopEvents();
    events->onRequestPopBoxOpen->Add(
        MainEvents::E<RequestPopBoxOpenArgs*>::Handler::Bind<&PopBoxContainer::RequestPopBoxOpenHandler>(this));
    events->onRequestPopBoxClose->Add(
        MainEvents::E<RequestPopBoxCloseArgs*>::Handler::Bind<&PopBoxContainer::RequestPopBoxCloseHandler>(this));
}

// Takes off the two handlers Start put on, with the same methods and the same target. The event
// set lives on, so a handler left in it would be called on a destroyed host.
void PopBoxContainer::OnDestroy()
{
    MainEvents* events = PopEvents();
    events->onRequestPopBoxOpen->Remove(
        MainEvents::E<RequestPopBoxOpenArgs*>::Handler::Bind<&PopBoxContainer::RequestPopBoxOpenHandler>(this));
    events->onRequestPopBoxClose->Remove(
        MainEvents::E<RequestPopBoxCloseArgs*>::Handler::Bind<&PopBoxContainer::RequestPopBoxCloseHandler>(this));
}

// The background goes at once, but the boxes are given back only when the container has finished
// shrinking, in OnCloseComplete.
void PopBoxContainer::OnClick()
{
    if (GameObject* b = bg)
        b->SetActive(false);
    CloseContainer();
}

void PopBoxContainer::OnDrag()
{
    OnClick();
}

void PopBoxContainer::RequestPopBoxOpenHandler(OpenInfo* info)
{
    RequestPopBoxOpenArgs* args = Kelto::NotNull(info)->Args;
    const int32_t id = Kelto::NotNull(args)->get_ID();
    GameObject* box = args->get_Box();
    // The reserved id leaves before the box is touched: it is neither stored nor given back here.
    if (id == kReservedID)
        return;
    if (boxMap->ContainsKey(id))
    {
        GiveBack(box);  // the box shown for the id stays
        return;
    }
    // The id goes into the map and the list together: RestackBoxes walks the list and looks each
    // box up in the map, so an id in only one of them would get no depths.
    boxMap->set_Item(id, Kelto::NotNull(box));
    boxOrder->Add(id);
    opening = dynamic_cast<System::Object*>(
        Zuv::get_ViewManager()->OpenView(Key(basal::ViewKeys::POP_BOX_CONTAINER_VIEW), nullptr));
    get_gameObject()->SetActive(true);
    if (GameObject* b = bg)
        b->SetActive(true);
    // CloseContainer shrinks the container to 0, so it must be set to full size here or a reopened
    // container would show nothing.
    get_transform()->set_localScale(Vector3(1, 1, 1));
    ZuvLudraUtil::AddChild(get_gameObject(), box);
    box->get_transform()->set_localPosition(Vector3(0, 0, 0));
    // The box grows from a fifth of its size to full size in animeTime, which Ctor sets to 0.2
    // seconds.
    box->get_transform()->set_localScale(Vector3(0.2f, 0.2f, 0.2f));
    RestackBoxes();
    TweenKit::Tweens::Start(box, animeTime, ScaleTo(1.0f));
    if (GameObject* b = bg)
        b->get_transform()->set_localScale(Vector3(1, 1, 1));
}

void PopBoxContainer::Update()
{
    // With no opening awaited the cast gives null and nothing is done. Clearing the result below
    // makes the restack run once for each opening.
    auto* result = dynamic_cast<basal::ViewResult*>(opening.Get());
    if (result == nullptr || !result->get_IsFinished())
        return;
    opening = nullptr;
    RestackBoxes();
}

void PopBoxContainer::RestackBoxes()
{
    // With the box panel at depth 10, maxDepth starts at 6010. A first box with two panels gets
    // 6011 and 6012, and the next box goes on at 6013, because the step subtracted in the loop is
    // added back by GiveBoxDepths.
    maxDepth = BoxDepthBase() + kDepthStep;
    for (int32_t i = 0; i < boxOrder->get_Count(); ++i)
    {
        // A box destroyed elsewhere is skipped and takes up no depths.
        GameObject* box = nullptr;
        if (boxMap->TryGetValue(boxOrder->get_Item(i), box) && LudraEngine::Object::op_Implicit(box))
            maxDepth = GiveBoxDepths(box, maxDepth - kDepthStep);
    }
}

void PopBoxContainer::RequestPopBoxCloseHandler(CloseInfo* info)
{
    const int32_t id = Kelto::NotNull(Kelto::NotNull(info)->Args.Get())->get_ID();
    GameObject* box = nullptr;
    if (id == kReservedID || !boxMap->TryGetValue(id, box))
        return;
    if (GameObject* b = bg)
        b->SetActive(false);
    // For the last box the whole container shrinks, and its completion gives the box back and
    // closes the view. Otherwise only this box shrinks and the view stays open.
    if (boxMap->get_Count() == 1)
    {
        CloseContainer();
        return;
    }
    // The callback receives nothing but the tween event, so the id travels in its parameters. The
    // box is looked up again when the tween ends.
    auto* parameters = Kelto::Array<System::Object*>::New(1);
    (*parameters)[0] = Kelto::Box(id);
    TweenKit::Tweens::Start(
        box, animeTime,
        ScaleTo(0.0f)->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&PopBoxContainer::OnBoxCloseComplete>(this),
                                     parameters));
}

void PopBoxContainer::OnBoxCloseComplete(TweenKit::TweenEvent* e)
{
    System::Object* first =
        e != nullptr && e->Params != nullptr && e->Params->m_Length > 0 ? (*e->Params)[0].Get() : nullptr;
    if (first == nullptr || first->GetKeltoClass() != Kelto::ClassOf<int32_t>())
        return;
    const int32_t id = *Kelto::Unbox<int32_t>(first);
    // The whole container may have closed during the shrink. OnCloseComplete has then given this
    // box back and emptied the map, and the failed lookup keeps it from being given back twice.
    GameObject* box = nullptr;
    if (!boxMap->TryGetValue(id, box))
        return;
    GiveBack(box);
    // The boxes that remain keep their depths, so their order holds; the gap closes at the next
    // restack.
    boxMap->Remove(id);
    boxOrder->Remove(id);
}

void PopBoxContainer::CloseContainer()
{
    TweenKit::Tweens::Start(
        get_gameObject(), animeTime,
        ScaleTo(0.0f)->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&PopBoxContainer::OnCloseComplete>(this)));
}

void PopBoxContainer::OnCloseComplete(TweenKit::TweenEvent*)
{
    // The boxes are given back before the clearing, as the map holds this host's references to
    // them.
    boxMap->ForEach([](int32_t, GameObject* box) { GiveBack(box); });
    boxMap->Clear();
    boxOrder->Clear();
    Zuv::get_ViewManager()->CloseView(Key(basal::ViewKeys::POP_BOX_CONTAINER_VIEW));
}

void ConfirmBoxController::Start()
{
    MainEvents* events = PopEvents();
    events->onRequestConfirmBoxOpen->Add(
        MainEvents::E<RequestConfirmBoxArgs*>::Handler::Bind<&ConfirmBoxController::RequestConfirmBoxOpenHandler>(
            this));
    events->onRequestConfirmBoxClose->Add(
        MainEvents::E<vask::core::EventArgs*>::Handler::Bind<&ConfirmBoxController::RequestConfirmBoxCloseHandler>(
            this));
}

void ConfirmBoxController::OnDestroy()
{
    MainEvents* events = PopEvents();
    events->onRequestConfirmBoxOpen->Remove(
        MainEvents::E<RequestConfirmBoxArgs*>::Handler::Bind<&ConfirmBoxController::RequestConfirmBoxOpenHandler>(
            this));
    events->onRequestConfirmBoxClose->Remove(
        MainEvents::E<vask::core::EventArgs*>::Handler::Bind<&ConfirmBoxController::RequestConfirmBoxCloseHandler>(
            this));
}

void ConfirmBoxController::RequestConfirmBoxOpenHandler(OpenInfo* info)
{
    GameObject* requested = Kelto::NotNull(Kelto::NotNull(info)->Args.Get())->GetBox();
    opening = dynamic_cast<System::Object*>(
        Zuv::get_ViewManager()->OpenView(Key(basal::ViewKeys::CONFIRM_BOX_CONTAINER_VIEW), nullptr));
    if (GameObject* b = bg)
        b->SetActive(true);
    // A repeated request with the same object keeps it, since giving it back would lose the very
    // box to be shown.
    if (box != nullptr && box.Get() != requested)
    {
        // Out of the host first: it goes at the frame's end, and its panels
        // would still be counted before the new box's.
        if (LudraEngine::Object::op_Implicit(box.Get()))
            box->get_transform()->set_parent(nullptr);
        GiveBack(box);
        box = nullptr;
    }
    box = requested;
    Attach();
    changed = true;
}

void ConfirmBoxController::Update()
{
    // Unlike in the pop-up container, a null result does not hold this back: with changed set, the
    // next Update attaches at once.
    auto* result = dynamic_cast<basal::ViewResult*>(opening.Get());
    if (!changed || (result != nullptr && !result->get_IsFinished()))
        return;
    changed = false;
    opening = nullptr;
    Attach();
}

// Called at the request and again from Update. The numbering starts at the host's own object, so a
// panel on the host itself would take the first depth, before those of the box.
void ConfirmBoxController::Attach()
{
    GameObject* hosted = box;
    if (!LudraEngine::Object::op_Implicit(hosted))
        return;
    ZuvLudraUtil::AddChildAndReset(hosted, get_gameObject());
    GiveBoxDepths(get_gameObject(), BoxDepthBase());
}

void ConfirmBoxController::RequestConfirmBoxCloseHandler(CloseInfo*)
{
    // Calls off the second Attach that Update may still be waiting to make, as the box is given up
    // below.
    changed = false;
    opening = nullptr;
    Zuv::get_ViewManager()->CloseView(Key(basal::ViewKeys::CONFIRM_BOX_CONTAINER_VIEW));
    if (GameObject* hosted = box)
        GiveBack(hosted);
    box = nullptr;
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::PopBoxContainer)
KELTO_DEFINE(vask::zuv::main::ConfirmBoxController)
