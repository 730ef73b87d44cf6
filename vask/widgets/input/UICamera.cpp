// The input camera's state: the camera list, the ray-cast of a screen point,
// the message send, the tracked objects (hovered, selected, controller focus,
// tooltip) and the control scheme. The per-frame processing is in
// UICameraInput.cpp.
#include "vask/widgets/input/UICamera.h"

#include <climits>
#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/Attributes.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Camera;
using LudraEngine::Ray;
using LudraEngine::Transform;

bool UICamera::showTooltips = true;
LudraEngine::Vector3 UICamera::lastWorldPosition = LudraEngine::Vector3(0, 0, 0);
// Rest value, used while no pointer event is being handled. It lies below the ids GetTouch maps to
// mouse buttons (-1 to -3), so looking it up gives null.
int32_t UICamera::currentTouchID = -100;
bool UICamera::isDragging = false;
bool UICamera::mDisableController = false;
LudraEngine::Vector2 UICamera::mLastPos = LudraEngine::Vector2(0, 0);
// Neither None nor a joystick key, so get_currentScheme reports Mouse until another key is set.
LudraEngine::KeyCode UICamera::mCurrentKey = LudraEngine::KeyCode::Alpha0;
bool UICamera::mInputFocus = false;
int32_t UICamera::mWidth = 0;
int32_t UICamera::mHeight = 0;
float UICamera::mTooltipTime = 0;
// The plane z = 0, on which the two 2D event types turn a screen ray into a world point.
LudraEngine::Plane UICamera::m2DPlane = LudraEngine::Plane(LudraEngine::Vector3(0, 0, -1), 0);
float UICamera::mNextEvent = 0;
// How many Notify calls are nested at the moment; Notify refuses to go deeper once this exceeds
// 10.
int32_t UICamera::mNotifying = 0;
bool UICamera::mUsingTouchEvents = true;

namespace
{
// Indexed by Message, so the order must follow that enum exactly: NameOf picks the text by the
// enum's number.
constexpr const char* kMessageNames[] = {
    "OnHover",   "OnPress", "OnSelect",  "OnClick", "OnDoubleClick", "OnDragStart", "OnDrag",
    "OnDragOver", "OnDragOut", "OnDragEnd", "OnDrop", "OnScroll", "OnKey", "OnNavigate",
    "OnPan",     "OnTooltip", LudraLiterals::kWidgetLongPressMessage, "UpdateAnchors",
};
// Catches a missing or surplus name at compile time, but not two names that have changed places.
static_assert(sizeof(kMessageNames) / sizeof(kMessageNames[0]) == size_t(UICamera::Message::Count));

// These four give the engine's input calls plain function signatures, so that PrepareState can
// bind them as the initial delegates.
bool EngineKeyDown(LudraEngine::KeyCode key)
{
    return LudraEngine::Input::GetKeyDown(key);
}
bool EngineKeyUp(LudraEngine::KeyCode key)
{
    return LudraEngine::Input::GetKeyUp(key);
}
bool EngineKey(LudraEngine::KeyCode key)
{
    return LudraEngine::Input::GetKey(key);
}
float EngineAxis(System::String* name)
{
    return LudraEngine::Input::GetAxis(name);
}

// Alive is tested first, so a null or destroyed object counts as inactive and is not dereferenced.
bool ActiveInHierarchy(LudraEngine::GameObject* go)
{
    return Alive(go) && go->get_activeInHierarchy();
}
}  // namespace

// Builds the shared static state on first use; later calls return at once. Methods that touch the
// pointers, the touch lists or the names call it first, since they can run before any camera has
// woken.
void UICamera::PrepareState()
{
    if (mNames != nullptr)
        return;
    auto* names = Kelto::Array<System::String*>::New(int32_t(Message::Count));
    for (int32_t i = 0; i < int32_t(Message::Count); ++i)
        (*names)[i] = Kelto::Str(kMessageNames[i]);
    list = Kelto::New<BetterList<UICamera*>>();
    GetKeyDown = GetKeyStateFunc::Bind<&EngineKeyDown>();
    GetKeyUp = GetKeyStateFunc::Bind<&EngineKeyUp>();
    GetKey = GetKeyStateFunc::Bind<&EngineKey>();
    GetAxis = GetAxisFunc::Bind<&EngineAxis>();
    mMouse = Kelto::Array<MouseOrTouch*>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        (*mMouse)[i] = Kelto::New<MouseOrTouch>();
    controller = Kelto::New<MouseOrTouch>();
    activeTouches = Kelto::New<BetterList<MouseOrTouch*>>();
    mTouchIDs = Kelto::New<BetterList<int32_t>>();
    mHits = Kelto::New<BetterList<DepthEntry>>();
    // Stored last because mNames is also the flag tested at the top: once it is set, everything
    // above must already exist.
    mNames = names;
}

// Hands out the strings made once in PrepareState, so sending a message does not build its name
// again.
System::String* UICamera::NameOf(Message m)
{
    PrepareState();
    return (*mNames)[int32_t(m)];
}

// Asks for a Camera beside this component. CompareFunc, Start and RaycastCamera use the result of
// get_cachedCamera without a null test and rely on it.
System::Object* UICamera::Requirement()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<Camera>());
}

void UICamera::Ctor()
{
    KeltoBehaviour::Ctor();
    PrepareState();
    eventType = EventType::UI_3D;
    // All 32 bits set, so by default the camera's own culling mask alone decides which layers a
    // ray can hit.
    eventReceiverMask.m_Mask = -1;
    useMouse = true;
    useTouch = true;
    allowMultiTouch = true;
    useKeyboard = true;
    useController = true;
    stickyTooltip = true;
    tooltipDelay = 1;
    mouseDragThreshold = 4;
    mouseClickThreshold = 10;
    touchDragThreshold = 40;
    touchClickThreshold = 40;
    // Any value not above zero makes RaycastCamera use the distance between the clip planes
    // instead.
    rangeDistance = -1;
    horizontalAxisName = Kelto::Str(LudraLiterals::kInputHorizontalAxis);
    verticalAxisName = Kelto::Str(LudraLiterals::kInputVerticalAxis);
    scrollAxisName = Kelto::Str(LudraLiterals::kInputScrollAxis);
    commandClick = true;
    submitKey0 = KeyCode::Return;
    submitKey1 = KeyCode::JoystickButton0;
    cancelKey0 = KeyCode::Escape;
    cancelKey1 = KeyCode::JoystickButton1;
}

float UICamera::MouseOrTouch::get_deltaTime()
{
    return RealTime::get_time() - pressTime;
}

// The fallThrough object has to be excluded by hand: a touch that hits nothing gets it as current,
// and Start often picks the UIRoot's own object, which would otherwise pass the UIRoot search.
bool UICamera::MouseOrTouch::get_isOverUI()
{
    return Alive(current) && !Same(current.Get(), fallThrough.Get()) &&
           WexoTools::FindInParents<UIRoot>(current.Get()) != nullptr;
}

// Looked up again whenever the stored camera is missing or destroyed, so callers should not keep
// the result for long.
Camera* UICamera::get_cachedCamera()
{
    if (!Alive(mCam))
        mCam = GetComponent<Camera>();
    return mCam;
}

// --- The camera list.

int32_t UICamera::CompareFunc(UICamera* a, UICamera* b)
{
    // Higher depth sorts first: depths 5 and 2 give -1, which puts the camera of depth 5 ahead.
    // Raycast and get_eventHandler walk the list from the front and so prefer the camera drawn on
    // top.
    const float da = a->get_cachedCamera()->get_depth();
    const float db = b->get_cachedCamera()->get_depth();
    if (da < db)
        return 1;
    if (da > db)
        return -1;
    return 0;
}

// Seeds the shared pointers with the real mouse position, so that get_lastEventPosition has a
// usable answer before the first event. The pointers are static, so each camera that wakes writes
// them again.
void UICamera::Awake()
{
    PrepareState();
    mWidth = LudraEngine::Screen::get_width();
    mHeight = LudraEngine::Screen::get_height();
    const LudraEngine::Vector3 at = LudraEngine::Input::get_mousePosition();
    const Vector2 pos(at.x, at.y);
    (*mMouse)[0]->pos = pos;
    for (int32_t i = 1; i < 3; ++i)
    {
        (*mMouse)[i]->pos = pos;
        (*mMouse)[i]->lastPos = pos;
    }
    mLastPos = pos;
}

void UICamera::OnEnable()
{
    PrepareState();
    list->Add(this);
    // The order is settled here, when a camera joins. Changing a camera's depth afterwards does
    // not by itself move it in the list.
    list->SortWith([](UICamera* a, UICamera* b) { return CompareFunc(a, b); });
}

void UICamera::OnDisable()
{
    list->Remove(this);
}

void UICamera::Start()
{
    Camera* cam = get_cachedCamera();
    // Orthographic sorting orders transparent objects by distance along the view direction, which
    // keeps flat widgets in a steady order even under a perspective camera. World_3D cameras keep
    // their own mode.
    if (eventType != EventType::World_3D &&
        cam->get_transparencySortMode() != LudraEngine::TransparencySortMode::Orthographic)
        cam->set_transparencySortMode(LudraEngine::TransparencySortMode::Orthographic);
    if (LudraEngine::Application::get_isPlaying())
    {
        // fallThrough receives the events of pointers that hit nothing. An object that is already
        // set is kept; otherwise the choice is the UIRoot above, then the parent, then this object
        // itself.
        if (!Alive(fallThrough))
        {
            if (UIRoot* root = WexoTools::FindInParents<UIRoot>(get_gameObject()); root != nullptr)
                fallThrough = root->get_gameObject();
            else
            {
                Transform* parent = get_transform()->get_parent();
                fallThrough = parent != nullptr ? parent->get_gameObject() : get_gameObject();
            }
        }
    }
    // With no layer in the mask, the engine sends no mouse messages of its own through this
    // camera; events come from the ray casts below.
    cam->set_eventMask(0);
}

// The first live, enabled and active camera in the list, which by the sort order is the one of
// highest depth. It does not call PrepareState, hence the null test.
UICamera* UICamera::get_eventHandler()
{
    if (list == nullptr)
        return nullptr;
    for (int32_t i = 0; i < list->size; ++i)
    {
        UICamera* cam = list->get_Item(i);
        if (Alive(cam) && cam->get_enabled() && WexoTools::GetActive(cam->get_gameObject()))
            return cam;
    }
    return nullptr;
}

Camera* UICamera::get_mainCamera()
{
    UICamera* handler = get_eventHandler();
    return handler != nullptr ? handler->get_cachedCamera() : nullptr;
}

UICamera* UICamera::FindCameraForLayer(int32_t layer)
{
    // The range test also keeps the shift below defined, since a layer must name one of 32 bits;
    // layer 5, for instance, gives the bit value 32.
    if (list == nullptr || layer < 0 || layer > 31)
        return nullptr;
    const int32_t bit = 1 << layer;
    for (int32_t i = 0; i < list->size; ++i)
    {
        UICamera* cam = list->get_Item(i);
        Camera* c = Alive(cam) ? cam->get_cachedCamera() : nullptr;
        if (Alive(c) && (c->get_cullingMask() & bit) != 0)
            return cam;
    }
    return nullptr;
}

// The setting is overridden while a popup list is current, so the controller can still work that
// list.
bool UICamera::get_disableController()
{
    return mDisableController && !Alive(UIPopupList::current);
}

bool UICamera::get_inputHasFocus()
{
    if (mInputFocus && ActiveInHierarchy(mSelected))
        return true;
    // The flag is dropped as soon as the selected object is gone or inactive. Reactivating the
    // object does not restore focus; a new selection has to set it.
    mInputFocus = false;
    return false;
}

// --- Ray casts.

bool UICamera::Accept(GameObject* go, Vector3 point)
{
    // A widget on the object itself decides alone, through its visibility and its optional
    // hitCheck. Without one, the nearest UIRect up the parents must not be faded out, and an
    // object under no UIRect is accepted.
    if (UIWidget* w = go->GetComponent<UIWidget>(); w != nullptr)
    {
        if (!w->get_isVisible())
            return false;
        return w->hitCheck == nullptr || w->hitCheck->Invoke(point);
    }
    UIRect* rect = WexoTools::FindInParents<UIRect>(go);
    return rect == nullptr || rect->finalAlpha >= 0.001f;
}

// Casts through one camera and leaves the result in statics: mRayHitObject, lastWorldPosition and,
// for the two 3D types only, lastHit. The 2D types leave lastHit from an earlier cast in place. On
// a miss mRayHitObject is not cleared, so callers must go by the return value.
bool UICamera::RaycastCamera(UICamera* cam, Vector3 inPos)
{
    Camera* c = cam->get_cachedCamera();
    // Set before the cast is decided, so after a miss on every camera it still names the last one
    // tried.
    currentCamera = c;
    const Vector3 vp = c->ScreenToViewportPoint(inPos);
    // NaN needs its own test because every comparison with it is false, so it would slip through
    // the range checks. The borders 0 and 1 count as inside the viewport.
    if (std::isnan(vp.x) || std::isnan(vp.y) || vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1)
        return false;
    const Ray ray = c->ScreenPointToRay(inPos);
    // A layer must be both drawn by the camera and allowed by the event mask to be hit.
    const int32_t mask = c->get_cullingMask() & cam->eventReceiverMask.m_Mask;
    // With clip planes at 0.5 and 100 the ray reaches 99.5 units. Only the 3D casts use this
    // limit.
    const float dist = cam->rangeDistance > 0 ? cam->rangeDistance : c->get_farClipPlane() - c->get_nearClipPlane();

    // The listed hits by descending depth, equal depths in the physics order
    // (the order a stable sort of the list gives): the first visible one is
    // taken; the list is emptied either way. The entries are visited in that
    // order in place rather than sorted: each step picks the next entry after
    // the last one tried, so the usual case (the deepest is visible) is one
    // pass, where the list's neighbour-swapping sort moved every entry, with
    // its references, about n*n/4 times.
    auto takeDeepestVisible = [](auto&& take) {
        const int32_t n = mHits->size;
        // Points straight into the list's buffer, so nothing may be added to mHits while this loop
        // runs.
        const DepthEntry* e = n > 0 ? mHits->buffer->Elements() : nullptr;
        // The last entry tried, as (depth, index); the next one is the entry
        // with the highest depth below it, or of equal depth at a later index.
        int32_t lastDepth = INT_MAX;
        int32_t lastIndex = -1;
        bool found = false;
        for (int32_t step = 0; step < n && !found; ++step)
        {
            // For depths 3, 7, 7 the entries are tried as index 1, then 2, then 0. After index 1
            // fails, the last pair is (7, 1): index 2 has equal depth at a later place and still
            // qualifies, and it beats index 0.
            int32_t next = -1;
            for (int32_t i = 0; i < n; ++i)
            {
                const int32_t d = e[i].depth;
                if (d > lastDepth || (d == lastDepth && i <= lastIndex))
                    continue;
                // Strictly greater, so among equal depths the earliest index wins and the physics
                // order is kept.
                if (next < 0 || d > e[next].depth)
                    next = i;
            }
            if (next < 0)
                break;
            lastDepth = e[next].depth;
            lastIndex = next;
            DepthEntry entry = mHits->get_Item(next);
            if (IsVisible(entry))
            {
                take(entry);
                found = true;
            }
        }
        // Emptied on success and failure alike, since the next cast appends to the same list. mHit
        // is the scratch entry the hit loops fill; resetting it drops its object and keeps old
        // fields out of later entries, as UI_2D does not write the hit field.
        mHits->Clear();
        mHit = DepthEntry{};
        return found;
    };

    switch (cam->eventType)
    {
    case EventType::World_3D: {
        LudraEngine::RaycastHit hit{};
        if (!LudraEngine::Physics::Raycast(ray, hit, dist, mask))
            return false;
        // lastHit keeps the collider that was struck, even when mRayHitObject is moved up to the
        // rigid body below.
        lastHit = hit;
        lastWorldPosition = hit.get_point();
        mRayHitObject = hit.get_collider()->get_gameObject();
        if (!list->get_Item(0)->eventsGoToColliders)
            if (LudraEngine::Rigidbody* rb = FindRootRigidbody(mRayHitObject->get_transform()); rb != nullptr)
                mRayHitObject = rb->get_gameObject();
        return true;
    }
    case EventType::UI_3D: {
        // All hits are needed, not just the nearest, because widgets are ranked by their depth and
        // not by their distance along the ray.
        Kelto::Array<LudraEngine::RaycastHit>* hits = LudraEngine::Physics::RaycastAll(ray, dist, mask);
        if (hits->m_Length > 1)
        {
            for (int32_t i = 0; i < hits->m_Length; ++i)
            {
                const LudraEngine::RaycastHit& h = (*hits)[i];
                GameObject* go = h.get_collider()->get_gameObject();
                if (!Accept(go, h.get_point()))
                    continue;
                const int32_t depth = WexoTools::CalculateRaycastDepth(go);
                // INT_MAX is treated as having no usable depth; let in, such an object would
                // outrank every other hit.
                if (depth == INT_MAX)
                    continue;
                mHit.depth = depth;
                mHit.hit = h;
                mHit.point = h.get_point();
                mHit.go = go;
                mHits->Add(mHit);
            }
            return takeDeepestVisible([](const DepthEntry& entry) {
                lastHit = entry.hit;
                mRayHitObject = entry.go;
                lastWorldPosition = entry.point;
            });
        }
        // A single hit has nothing to be ranked against, so its depth is neither calculated nor
        // tested; acceptance and panel visibility still apply.
        if (hits->m_Length == 1)
        {
            const LudraEngine::RaycastHit& h = (*hits)[0];
            GameObject* go = h.get_collider()->get_gameObject();
            if (Accept(go, h.get_point()) && IsVisible(h.get_point(), go))
            {
                lastHit = h;
                lastWorldPosition = h.get_point();
                mRayHitObject = go;
                return true;
            }
        }
        return false;
    }
    case EventType::World_2D: {
        float enter = 0;
        // A ray that does not meet the plane, for example one parallel to it, counts as a miss.
        if (!m2DPlane.Raycast(ray, enter))
            return false;
        const Vector3 point = ray.GetPoint(enter);
        LudraEngine::Collider2D* c = LudraEngine::Physics2D::OverlapPoint(Vector2(point.x, point.y), mask);
        if (c == nullptr)
            return false;
        // Written only once a collider is found, unlike in UI_2D, so a miss here leaves the
        // previous world position.
        lastWorldPosition = point;
        mRayHitObject = c->get_gameObject();
        if (!cam->eventsGoToColliders)
            if (LudraEngine::Rigidbody2D* rb = FindRootRigidbody2D(mRayHitObject->get_transform()); rb != nullptr)
                mRayHitObject = rb->get_gameObject();
        return true;
    }
    case EventType::UI_2D: {
        float enter = 0;
        if (!m2DPlane.Raycast(ray, enter))
            return false;
        // Set before any collider is tested: it moves even when nothing is hit.
        lastWorldPosition = ray.GetPoint(enter);
        Kelto::Array<LudraEngine::Collider2D*>* hits =
            LudraEngine::Physics2D::OverlapPointAll(Vector2(lastWorldPosition.x, lastWorldPosition.y), mask);
        if (hits->m_Length > 1)
        {
            for (int32_t i = 0; i < hits->m_Length; ++i)
            {
                GameObject* go = (*hits)[i]->get_gameObject();
                if (!Accept(go, lastWorldPosition))
                    continue;
                const int32_t depth = WexoTools::CalculateRaycastDepth(go);
                if (depth == INT_MAX)
                    continue;
                mHit.depth = depth;
                mHit.point = lastWorldPosition;
                mHit.go = go;
                mHits->Add(mHit);
            }
            // Only the object is taken over: every entry shares the one point already stored in
            // lastWorldPosition.
            return takeDeepestVisible([](const DepthEntry& entry) { mRayHitObject = entry.go; });
        }
        if (hits->m_Length == 1)
        {
            GameObject* go = (*hits)[0]->get_gameObject();
            if (Accept(go, lastWorldPosition) && IsVisible(lastWorldPosition, go))
            {
                mRayHitObject = go;
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

// Tries the usable cameras in list order and stops at the first hit, so an object seen by a higher
// camera hides whatever lies under the same point for lower ones.
bool UICamera::Raycast(Vector3 inPos)
{
    PrepareState();
    for (int32_t i = 0; i < list->size; ++i)
    {
        UICamera* cam = list->get_Item(i);
        if (!Alive(cam) || !cam->get_enabled() || !WexoTools::GetActive(cam->get_gameObject()))
            continue;
        if (RaycastCamera(cam, inPos))
            return true;
    }
    return false;
}

void UICamera::Raycast(MouseOrTouch* touch)
{
    // The return value must be tested, because after a miss mRayHitObject still holds the object
    // of an earlier cast.
    if (!Raycast(Vector3(touch->pos.x, touch->pos.y, 0)))
        mRayHitObject = fallThrough;
    // Covers a fallThrough that is unset or destroyed, and also a hit object that is no longer
    // alive.
    if (!Alive(mRayHitObject))
        mRayHitObject = mGenericHandler;
    // The old object is saved before it is overwritten, so that last and current together show
    // whether the pointer moved to another object.
    touch->last = touch->current;
    touch->current = mRayHitObject;
    mLastPos = touch->pos;
}

// The point must be visible in every panel from the nearest one up through its parent panels; one
// that clips it is enough to refuse. An object under no panel is visible.
bool UICamera::IsVisible(Vector3 worldPoint, GameObject* go)
{
    for (UIPanel* panel = WexoTools::FindInParents<UIPanel>(go); panel != nullptr; panel = panel->get_parentPanel())
        if (!panel->IsVisible(worldPoint))
            return false;
    return true;
}

namespace
{
// The nearest body of that kind up the parents, none past a panel.
template <class Body>
Body* FindRootBody(Transform* trans)
{
    for (Transform* t = trans; t != nullptr; t = t->get_parent())
    {
        // Tested before the body, so a body sitting on the panel's own object is not returned
        // either.
        if (t->GetComponent<UIPanel>() != nullptr)
            return nullptr;
        if (Body* rb = t->GetComponent<Body>(); rb != nullptr)
            return rb;
    }
    return nullptr;
}
}  // namespace

LudraEngine::Rigidbody* UICamera::FindRootRigidbody(Transform* trans)
{
    return FindRootBody<LudraEngine::Rigidbody>(trans);
}

LudraEngine::Rigidbody2D* UICamera::FindRootRigidbody2D(Transform* trans)
{
    return FindRootBody<LudraEngine::Rigidbody2D>(trans);
}

bool UICamera::HasCollider(GameObject* go)
{
    if (!Alive(go))
        return false;
    // A 3D collider settles the answer alone: if it is disabled the result is false, and no 2D
    // collider is looked for.
    if (LudraEngine::Collider* c = go->GetComponent<LudraEngine::Collider>(); c != nullptr)
        return c->get_enabled();
    LudraEngine::Collider2D* c2D = go->GetComponent<LudraEngine::Collider2D>();
    return c2D != nullptr && c2D->get_enabled();
}

// --- Pointers and their counts.

bool UICamera::IsPressed(GameObject* go)
{
    PrepareState();
    for (int32_t i = 0; i < 3; ++i)
        if (Same((*mMouse)[i]->pressed.Get(), go))
            return true;
    for (int32_t i = 0; i < activeTouches->size; ++i)
        if (Same(activeTouches->get_Item(i)->pressed.Get(), go))
            return true;
    return Same(controller->pressed.Get(), go);
}

// Counts pointers that hold a pressed object, not the objects: two fingers on one button count as
// 2.
int32_t UICamera::CountInputSources()
{
    PrepareState();
    int32_t count = 0;
    for (int32_t i = 0; i < 3; ++i)
        count += Alive((*mMouse)[i]->pressed) ? 1 : 0;
    for (int32_t i = 0; i < activeTouches->size; ++i)
        count += Alive(activeTouches->get_Item(i)->pressed) ? 1 : 0;
    return count + (Alive(controller->pressed) ? 1 : 0);
}

// Counted like CountInputSources, but by the dragged object; a pointer that is pressed and not
// dragging adds nothing.
int32_t UICamera::get_dragCount()
{
    PrepareState();
    int32_t count = 0;
    for (int32_t i = 0; i < 3; ++i)
        count += Alive((*mMouse)[i]->dragged) ? 1 : 0;
    for (int32_t i = 0; i < activeTouches->size; ++i)
        count += Alive(activeTouches->get_Item(i)->dragged) ? 1 : 0;
    return count + (Alive(controller->dragged) ? 1 : 0);
}

UICamera::MouseOrTouch* UICamera::GetMouse(int32_t button)
{
    PrepareState();
    // The button must be 0, 1 or 2; it is not checked here.
    return (*mMouse)[button];
}

UICamera::MouseOrTouch* UICamera::GetTouch(int32_t id, bool createIfMissing)
{
    PrepareState();
    if (id < 0)
        return id >= -3 ? (*mMouse)[-id - 1] : nullptr;
    const int32_t at = mTouchIDs->IndexOf(id);
    if (at >= 0)
        return activeTouches->get_Item(at);
    if (!createIfMissing)
        return nullptr;
    auto* touch = Kelto::New<MouseOrTouch>();
    touch->pressTime = RealTime::get_time();
    touch->touchBegan = true;
    // activeTouches and mTouchIDs are parallel lists: the id at an index belongs to the touch at
    // the same index, so both must grow and shrink together.
    activeTouches->Add(touch);
    mTouchIDs->Add(id);
    return touch;
}

void UICamera::RemoveTouch(int32_t id)
{
    PrepareState();
    const int32_t at = mTouchIDs->IndexOf(id);
    // An id that is not listed is ignored, so removing a touch twice does no harm.
    if (at < 0)
        return;
    mTouchIDs->RemoveAt(at);
    activeTouches->RemoveAt(at);
}

// --- Sending events.

void UICamera::Notify(GameObject* go, System::String* funcName, System::Object* obj)
{
    // Handlers may send further events from inside a message. Eleven nested calls get through,
    // entered with the count at 0 to 10, and a deeper one is dropped, which stops handlers that
    // trigger each other without end.
    if (mNotifying > 10)
        return;
    // Under the controller scheme, events meant for the object that opened a popup list go to the
    // list itself while it is open.
    if (get_currentScheme() == ControlScheme::Controller && UIPopupList::get_isOpen())
        if (UIPopupList* popup = UIPopupList::current; Alive(popup) && Same(popup->source.Get(), go) &&
                                                        UIPopupList::get_isOpen())
            go = popup->get_gameObject();
    // Checked after the redirection, so it is the final receiver that must be active. If it is
    // not, the generic handler hears nothing either.
    if (!ActiveInHierarchy(go))
        return;
    ++mNotifying;
    // Lowers the count however the function is left; a count that stayed raised would in time
    // silence all events.
    struct Unwind
    {
        ~Unwind() { --mNotifying; }
    } unwind;
    go->SendMessage(funcName, obj, LudraEngine::SendMessageOptions::DontRequireReceiver);
    // The generic handler gets a copy of each message, but not a second one when it is itself the
    // receiver.
    if (Alive(mGenericHandler) && !Same(mGenericHandler.Get(), go))
        mGenericHandler->SendMessage(funcName, obj, LudraEngine::SendMessageOptions::DontRequireReceiver);
}

// Passing null hides the current tooltip. The result tells whether the tooltip object changed;
// asking for the same one again sends nothing.
bool UICamera::ShowTooltip(GameObject* go)
{
    if (Same(mTooltip.Get(), go))
        return false;
    if (Alive(mTooltip))
    {
        // A local copy, so the callback and the message go to the same object even if a handler
        // changes mTooltip in between.
        GameObject* old = mTooltip;
        Fire(onTooltip.Get(), old, false);
        Send(old, Message::OnTooltip, Kelto::Box(false));
    }
    mTooltip = go;
    mTooltipTime = 0;
    if (Alive(go))
    {
        Fire(onTooltip.Get(), go, true);
        Send(go, Message::OnTooltip, Kelto::Box(true));
    }
    return true;
}

// --- The borrowed event context of the setters.

bool UICamera::OpenContext(UICamera*& previous)
{
    // Lets the setters run outside pointer handling: when no touch is current, the controller
    // stands in, so currentTouch can be used without a null test. True means the caller borrowed
    // the context and CloseContext must restore it; on false, previous is left untouched.
    PrepareState();
    if (currentTouch != nullptr)
        return false;
    previous = current;
    currentTouchID = -100;
    currentTouch = controller;
    return true;
}

// Makes current and currentCamera name a camera that draws the object, so handlers see a fitting
// context. If no listed camera draws its layer, both stay as they are.
void UICamera::SwitchToLayerCamera(GameObject* go)
{
    if (UICamera* cam = FindCameraForLayer(go->get_layer()); cam != nullptr)
    {
        current = cam;
        currentCamera = cam->get_cachedCamera();
    }
}

void UICamera::CloseContext(bool borrowed, UICamera* previous)
{
    if (!borrowed)
        return;
    current = previous;
    currentCamera = Alive(previous) ? previous->get_cachedCamera() : nullptr;
    currentTouch = nullptr;
    currentTouchID = -100;
}

// --- Hovered, selected and focused objects.

LudraEngine::GameObject* UICamera::get_hoveredObject()
{
    // While a drag is on, the object under the dragging pointer is reported in place of the stored
    // hover.
    if (currentTouch != nullptr && currentTouch->dragStarted)
        return currentTouch->current;
    if (ActiveInHierarchy(mHover))
        return mHover;
    mHover = nullptr;
    return nullptr;
}

// Moving from A to B sends false to A while mHover is still A, then stores B, then sends true to
// B. Setting the same object again sends nothing.
void UICamera::set_hoveredObject(GameObject* value)
{
    if (Same(mHover.Get(), value))
        return;
    UICamera* previous = nullptr;
    const bool borrowed = OpenContext(previous);
    ShowTooltip(nullptr);
    // Under the controller scheme, moving the hover gives up the selection. With mouse or touch
    // the selection stays.
    if (Alive(mSelected) && get_currentScheme() == ControlScheme::Controller)
    {
        GameObject* old = mSelected;
        Send(old, Message::OnSelect, Kelto::Box(false));
        Fire(onSelect.Get(), old, false);
        // mInputFocus needs no reset here: get_inputHasFocus finds no selected object and clears
        // it on the next call.
        mSelected = nullptr;
    }
    if (Alive(mHover))
    {
        GameObject* old = mHover;
        Send(old, Message::OnHover, Kelto::Box(false));
        Fire(onHover.Get(), old, false);
    }
    mHover = value;
    currentTouch->clickNotification = ClickNotification::None;
    if (Alive(mHover))
    {
        GameObject* hover = mHover;
        // Only objects with a UIKeyNavigation become the controller's starting point, so hovering
        // anything else keeps the previous one.
        if (!Same(hover, controller->current.Get()) && hover->GetComponent<UIKeyNavigation>() != nullptr)
            controller->current = hover;
        // Only for a borrowed context; during real pointer handling the current camera belongs to
        // that event and must stay.
        if (borrowed)
            SwitchToLayerCamera(hover);
        Fire(onHover.Get(), hover, true);
        Send(hover, Message::OnHover, Kelto::Box(true));
    }
    CloseContext(borrowed, previous);
}

LudraEngine::GameObject* UICamera::get_selectedObject()
{
    if (ActiveInHierarchy(mSelected))
        return mSelected;
    mSelected = nullptr;
    return nullptr;
}

void UICamera::set_selectedObject(GameObject* value)
{
    PrepareState();
    if (Same(mSelected.Get(), value))
    {
        // Selecting the same object again sends no OnSelect, but it still moves the hover and the
        // controller to it.
        set_hoveredObject(value);
        controller->current = value;
        return;
    }
    ShowTooltip(nullptr);
    UICamera* previous = nullptr;
    const bool borrowed = OpenContext(previous);
    // Cleared before the old object hears of its deselection, so its handlers already find no
    // input in focus.
    mInputFocus = false;
    if (Alive(mSelected))
    {
        GameObject* old = mSelected;
        Send(old, Message::OnSelect, Kelto::Box(false));
        Fire(onSelect.Get(), old, false);
    }
    mSelected = value;
    currentTouch->clickNotification = ClickNotification::None;
    if (Alive(value) && value->GetComponent<UIKeyNavigation>() != nullptr)
        controller->current = value;
    if (Alive(mSelected))
    {
        GameObject* selected = mSelected;
        if (borrowed)
            SwitchToLayerCamera(selected);
        // Worked out before the new object is told, so its OnSelect handlers can rely on
        // get_inputHasFocus.
        mInputFocus = selected->get_activeInHierarchy() && selected->GetComponent<UIInput>() != nullptr;
        Fire(onSelect.Get(), selected, true);
        Send(selected, Message::OnSelect, Kelto::Box(true));
    }
    CloseContext(borrowed, previous);
}

// Not a plain read: under the controller scheme it may choose an object itself and hover it, which
// sends events. It returns null when nothing suits.
LudraEngine::GameObject* UICamera::get_controllerNavigationObject()
{
    PrepareState();
    if (ActiveInHierarchy(controller->current))
        return controller->current;
    BetterList<UIKeyNavigation*>* navs = UIKeyNavigation::list;
    if (get_currentScheme() == ControlScheme::Controller && Alive(current) && current->useController && navs != nullptr &&
        navs->size > 0)
    {
        for (int32_t pass = 0; pass < 2; ++pass)
        {
            // The first pass takes only objects marked startsSelected. The second takes the first
            // one whose constraint is not Explicit, but not while something is hovered, so an
            // existing hover is not moved to an arbitrary object.
            if (pass == 1 && Alive(mHover))
                break;
            for (int32_t i = 0; i < navs->size; ++i)
            {
                UIKeyNavigation* nav = navs->get_Item(i);
                if (!Alive(nav) || nav->constraint == UIKeyNavigation::Constraint::Explicit ||
                    (pass == 0 && !nav->startsSelected))
                    continue;
                set_hoveredObject(nav->get_gameObject());
                // Set here as well because set_hoveredObject returns early when the object was
                // already hovered. Reading mHover rather than nav also respects a handler that
                // moved the hover meanwhile.
                controller->current = mHover;
                return mHover;
            }
        }
    }
    controller->current = nullptr;
    return nullptr;
}

void UICamera::set_controllerNavigationObject(GameObject* value)
{
    PrepareState();
    if (!Same(controller->current.Get(), value) && Alive(controller->current))
    {
        GameObject* old = controller->current;
        Send(old, Message::OnHover, Kelto::Box(false));
        Fire(onHover.Get(), old, false);
        controller->current = nullptr;
    }
    // The new object reaches controller->current only through this call, which stores it when it
    // has a UIKeyNavigation and was not hovered already.
    set_hoveredObject(value);
}

// --- The control scheme.

UICamera::ControlScheme UICamera::get_currentScheme()
{
    // The scheme is not stored but derived from the last key: None means touch, joystick codes and
    // above mean controller, and everything below, keyboard keys included, means mouse.
    if (mCurrentKey == KeyCode::None)
        return ControlScheme::Touch;
    if (int32_t(mCurrentKey) >= int32_t(KeyCode::JoystickButton0))
        return ControlScheme::Controller;
    return ControlScheme::Mouse;
}

void UICamera::set_currentScheme(ControlScheme value)
{
    // Sets a key that get_currentScheme maps back to the wanted scheme; the key need not have been
    // pressed.
    switch (value)
    {
    case ControlScheme::Mouse:
        set_currentKey(KeyCode::Mouse0);
        break;
    case ControlScheme::Touch:
        set_currentKey(KeyCode::None);
        break;
    case ControlScheme::Controller:
        set_currentKey(KeyCode::JoystickButton0);
        break;
    default:
        set_currentKey(KeyCode::Alpha0);
        break;
    }
}

void UICamera::set_currentKey(KeyCode value)
{
    if (mCurrentKey == value)
        return;
    PrepareState();
    const ControlScheme before = get_currentScheme();
    mCurrentKey = value;
    const ControlScheme after = get_currentScheme();
    // A new key within one scheme is only stored: going from Return to Mouse0 stays in Mouse, so
    // neither the tooltip nor the cursor changes and no callback runs.
    if (before == after)
        return;
    HideTooltip();
    if (after != ControlScheme::Mouse)
    {
        LudraEngine::Cursor::set_visible(false);
        LudraEngine::Cursor::set_lockState(0);
        (*mMouse)[0]->ignoreDelta = 2;
    }
    else
    {
        LudraEngine::Cursor::set_lockState(1);
        LudraEngine::Cursor::set_visible(true);
    }
    // Called last, so listeners already find the new key and the cursor changed.
    Fire(onSchemeChange.Get());
}

// --- Positions and the ray.

LudraEngine::Vector2 UICamera::get_lastEventPosition()
{
    // A controller has no pointer position, so the screen centre of the hovered widget's bounds
    // stands in for it.
    if (get_currentScheme() == ControlScheme::Controller)
        if (GameObject* go = get_hoveredObject(); go != nullptr)
        {
            // Without a camera for its layer, the last pointer position stands.
            Camera* cam = WexoTools::FindCameraForLayer(go->get_layer());
            if (cam != nullptr)
            {
                const LudraEngine::Bounds b = WexoMath::CalculateAbsoluteWidgetBounds(go->get_transform());
                const Vector3 at = cam->WorldToScreenPoint(b.get_center());
                return Vector2(at.x, at.y);
            }
        }
    return mLastPos;
}

LudraEngine::Ray UICamera::get_currentRay()
{
    if (Alive(currentCamera) && currentTouch != nullptr)
        return currentCamera->ScreenPointToRay(Vector3(currentTouch->pos.x, currentTouch->pos.y, 0));
    // Outside pointer handling there is no position to cast from, so callers get a default ray and
    // not an error.
    return Ray();
}

bool UICamera::get_isOverUI()
{
    // During an event the pointer's own object counts; between events the stored hover is judged
    // by the same two tests, not fallThrough and under a UIRoot.
    if (currentTouch != nullptr)
        return currentTouch->get_isOverUI();
    if (!Alive(mHover) || Same(mHover.Get(), fallThrough.Get()))
        return false;
    return WexoTools::FindInParents<UIRoot>(mHover.Get()) != nullptr;
}
}  // namespace vask::widgets

// Nested types are registered under the outer type's name, a slash and their own name; a lookup by
// name has to use that form.
KELTO_DEFINE_IN(vask::widgets::UICamera::MouseOrTouch, ::Kelto::kGameAssembly, "vask.widgets", "UICamera/MouseOrTouch")
KELTO_DEFINE_IN(vask::widgets::UICamera::DepthEntry, ::Kelto::kGameAssembly, "vask.widgets", "UICamera/DepthEntry")
KELTO_DEFINE_IN(vask::widgets::UICamera::Touch, ::Kelto::kGameAssembly, "vask.widgets", "UICamera/Touch")
KELTO_DEFINE(vask::widgets::UICamera)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UICamera::EventType, ::Kelto::kGameAssembly, "vask.widgets", "UICamera/EventType")
KELTO_DEFINE_ENUM(UICamera::ControlScheme, ::Kelto::kGameAssembly, "vask.widgets", "UICamera/ControlScheme")
KELTO_DEFINE_ENUM(UICamera::ClickNotification, ::Kelto::kGameAssembly, "vask.widgets", "UICamera/ClickNotification")
}
