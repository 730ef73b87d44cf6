// The two shared hosts of small dialogs ("boxes"): the pop-up box container,
// which shows any number of boxes at once, one per pop-up box id, and the
// confirm box host, which shows one. Screens hand a box over through the
// main events; the host places it in its container view, gives its panels
// depths from the box panel's depth + 6001 on, animates it and destroys it
// when it closes.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class TweenEvent;
}
namespace vask::zuv
{
class RequestConfirmBoxArgs;
class RequestPopBoxCloseArgs;
class RequestPopBoxOpenArgs;
}  // namespace vask::zuv

namespace vask::zuv::main
{
// The depth of the box panel's panel, which every box lies above.
int32_t BoxDepthBase();
// The panels of obj and its children, inactive ones included, in hierarchy
// order, given depths base + 6001 + i; the last depth given (or base + 6000).
int32_t GiveBoxDepths(LudraEngine::GameObject* obj, int32_t base);

class PopBoxContainer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using BoxMap = System::Collections::Generic::Dictionary<int32_t, LudraEngine::GameObject*>;
    using IdList = System::Collections::Generic::List<int32_t>;
    using OpenInfo = vask::core::EventInfo<RequestPopBoxOpenArgs*, System::Object*>;
    using CloseInfo = vask::core::EventInfo<RequestPopBoxCloseArgs*, System::Object*>;
    // The fighter screen's own container takes this id; this host ignores it.
    static constexpr int32_t kReservedID = 10000;
    static constexpr int32_t kDepthStep = 6000;

    void Ctor()
    {
        animeTime = 0.2f;
        boxOrder = Kelto::New<IdList>();
    }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, OnDisable, ()) { maxDepth = 0; }
    // Once the container's view has opened, the boxes' depths again.
    KELTO_METHOD_DECL(void, Update, ());
    // Every box's panels, in the order the boxes came, given contiguous
    // depths from the box panel's depth + 6001: the view's own depth pass
    // (at each opening) moves them into the box layer's block.
    KELTO_METHOD_DECL(void, RestackBoxes, ());
    // A tap or drag on the container, outside every box: all boxes close.
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDrag, ());
    KELTO_METHOD_DECL(void, CloseContainer, ());
    KELTO_METHOD_DECL(void, OnCloseComplete, (TweenKit::TweenEvent * e));
    KELTO_METHOD_DECL(void, RequestPopBoxOpenHandler, (OpenInfo * info));
    KELTO_METHOD_DECL(void, RequestPopBoxCloseHandler, (CloseInfo * info));
    // A box id that is gone by then is ignored.
    KELTO_METHOD_DECL(void, OnBoxCloseComplete, (TweenKit::TweenEvent * e));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(BoxMap*, boxMap);
    KELTO_MEMBER(IdList*, boxOrder);
    KELTO_MEMBER(System::Object*, opening, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, animeTime);
    KELTO_MEMBER(int32_t, maxDepth);
};

class ConfirmBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using OpenInfo = vask::core::EventInfo<RequestConfirmBoxArgs*, System::Object*>;
    using CloseInfo = vask::core::EventInfo<vask::core::EventArgs*, System::Object*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    // Gives the attached box its depths again once its view has opened.
    KELTO_METHOD_DECL(void, Update, ());
    // Attaches the box and gives its panels their depths at once: a second
    // request in the same frame finds the first in place and replaces it.
    KELTO_METHOD_DECL(void, RequestConfirmBoxOpenHandler, (OpenInfo * info));
    KELTO_METHOD_DECL(void, RequestConfirmBoxCloseHandler, (CloseInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, box, .Flags(Kelto::kFieldPrivate));
    // The attached box's depths are to be given again when the view's open
    // (its result in `opening`) has finished: the open moves the view's
    // panels into the box layer's block.
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(System::Object*, opening, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    void Attach();
};
}  // namespace vask::zuv::main
