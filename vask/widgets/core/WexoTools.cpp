/*
 * Scene helpers for the widget toolkit: they create, destroy, activate and relayer objects, keep
 * widget and panel depths compact, fit colliders to widgets, build an interface root with its
 * camera, and work out what a camera sees. Depth changes take two steps: AdjustDepth shifts a
 * group and reports which kind it moved, and a normalizing pass then renumbers the depths from 0.
 * Colliders without a widget beside them get their size from WexoMath's bounds, and WexoMath in
 * turn finds its cameras through FindCameraForLayer. The camera side and corner queries share one
 * result array, so a caller must use or copy the points before asking again.
 */
#include "vask/widgets/core/WexoTools.h"

#include <climits>
#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Audio.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Time.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "vask/widgets/core/ScriptCalls.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIAnchor.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Vector2;

namespace
{
// The search takes in go itself as well as what lies below it.
Kelto::Array<UIWidget*>* WidgetsBelow(LudraEngine::GameObject* go, bool includeInactive)
{
    return go->GetComponentsInChildren<UIWidget>(includeInactive);
}
}  // namespace

// Without a live parent the new object stays at the top of the scene with its default transform
// and layer. The unnamed flag has no effect.
LudraEngine::GameObject* WexoTools::AddChild(GameObject* parent, bool)
{
    GameObject* go = Kelto::New<GameObject>();
    if (Alive(parent))
    {
        Transform* t = go->get_transform();
        // The parent is set first, because the local values that follow are measured from it.
        t->set_parent(parent->get_transform());
        t->set_localPosition(Vector3(0, 0, 0));
        t->set_localRotation(LudraEngine::Quaternion::get_identity());
        t->set_localScale(Vector3(1, 1, 1));
        go->set_layer(parent->get_layer());
    }
    return go;
}

// Under a live parent the copy loses the position, rotation and scale it took from the prefab.
// Only the copy's top object gets the parent's layer; its children keep theirs.
LudraEngine::GameObject* WexoTools::AddChild(GameObject* parent, GameObject* prefab)
{
    auto* copy = static_cast<GameObject*>(LudraEngine::Object::Instantiate(prefab));
    if (Alive(copy) && Alive(parent))
    {
        Transform* t = copy->get_transform();
        t->set_parent(parent->get_transform());
        t->set_localPosition(Vector3(0, 0, 0));
        t->set_localRotation(LudraEngine::Quaternion::get_identity());
        t->set_localScale(Vector3(1, 1, 1));
        copy->set_layer(parent->get_layer());
    }
    // A copy that is not alive becomes a plain null, so callers need only test the pointer.
    return Alive(copy) ? copy : nullptr;
}

LudraEngine::GameObject* WexoTools::GetRoot(GameObject* go)
{
    Transform* t = go->get_transform();
    while (t->get_parent() != nullptr)
        t = t->get_parent();
    return t->get_gameObject();
}

// Gives the object's path from the top of its hierarchy. It climbs from the object upwards and
// puts each parent's name in front, so the topmost name ends up first.
System::String* WexoTools::GetHierarchy(GameObject* obj)
{
    if (!Alive(obj))
        return Kelto::Str("");
    std::string path = obj->get_name()->ToUTF8();
    for (Transform* t = obj->get_transform()->get_parent(); t != nullptr; t = t->get_parent())
        path = t->get_gameObject()->get_name()->ToUTF8() + LudraLiterals::kWidgetPathSeparator + path;
    return Kelto::Str(path);
}

LudraEngine::Vector3 WexoTools::Round(Vector3 v)
{
    return Vector3(Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z));
}

// Snaps a whole subtree to whole units, scale included: a position of 10.4 becomes 10 and a scale
// of 1.2 becomes 1. A widget also gets its own adjustment before its transform is rounded.
void WexoTools::MakePixelPerfect(Transform* t)
{
    if (UIWidget* w = t->GetComponent<UIWidget>(); w != nullptr)
        w->MakePixelPerfect();
    // An anchor or a root places and scales its own transform.
    if (t->GetComponent<UIAnchor>() == nullptr && t->GetComponent<UIRoot>() == nullptr)
    {
        t->set_localPosition(Round(t->get_localPosition()));
        t->set_localScale(Round(t->get_localScale()));
    }
    // Children are visited even below an anchor or root whose own transform was left alone.
    for (int32_t i = 0; i < t->get_childCount(); ++i)
        MakePixelPerfect(t->GetChild(i));
}

// Removes the children until none is left, always taking the one at index 0, so each turn must
// lower the child count or the loop would not end.
void WexoTools::DestroyChildren(Transform* t)
{
    const bool playing = LudraEngine::Application::get_isPlaying();
    while (t->get_childCount() != 0)
    {
        Transform* child = t->GetChild(0);
        if (playing)
        {
            // Detaching lowers the count at once, so the loop gets on even if Destroy itself takes
            // effect later.
            child->set_parent(nullptr);
            LudraEngine::Object::Destroy(child->get_gameObject());
        }
        else
            LudraEngine::Object::DestroyImmediate(child->get_gameObject());
    }
}

// Climbs from child to the top looking for parent. A transform counts as its own child, which
// CreateUI depends on when the panel sits on the very object it tests.
bool WexoTools::IsChild(Transform* parent, Transform* child)
{
    if (parent == nullptr || child == nullptr)
        return false;
    for (Transform* t = child; t != nullptr; t = t->get_parent())
        if (t == parent)
            return true;
    return false;
}

// Relayers go and everything below it; SetChildLayer alone leaves the starting transform as it
// was.
void WexoTools::SetLayer(GameObject* go, int32_t layer)
{
    go->set_layer(layer);
    SetChildLayer(go->get_transform(), layer);
}

void WexoTools::SetChildLayer(Transform* t, int32_t layer)
{
    for (int32_t i = 0; i < t->get_childCount(); ++i)
    {
        Transform* child = t->GetChild(i);
        child->get_gameObject()->set_layer(layer);
        SetChildLayer(child, layer);
    }
}

// To be called after an object was given a new parent: it tells each rectangle on go and below it,
// since they may now belong elsewhere.
void WexoTools::MarkParentAsChanged(GameObject* go)
{
    Kelto::Array<UIRect*>* rects = go->GetComponentsInChildren<UIRect>();
    for (int32_t i = 0; i < rects->m_Length; ++i)
        (*rects)[i]->ParentHasChanged();
}

// While playing it uses the ordinary Destroy, otherwise the immediate one. What is removed depends
// on the type: a game object or a transform takes the whole object, anything else goes alone.
void WexoTools::Destroy(LudraEngine::Object* obj)
{
    if (!Alive(obj))
        return;
    const bool playing = LudraEngine::Application::get_isPlaying();
    GameObject* go = dynamic_cast<GameObject*>(obj);
    // A transform stands for its game object here, so the object is destroyed in its place.
    if (auto* t = dynamic_cast<Transform*>(obj); t != nullptr)
        go = t->get_gameObject();
    if (go != nullptr)
    {
        if (playing)
        {
            // Detached first, so the old parent no longer counts it as a child even if the
            // destruction comes later.
            go->get_transform()->set_parent(nullptr);
            LudraEngine::Object::Destroy(go);
        }
        else
            LudraEngine::Object::DestroyImmediate(go);
        return;
    }
    if (playing)
        LudraEngine::Object::Destroy(obj);
    else
        LudraEngine::Object::DestroyImmediate(obj);
}

// Adds a sprite widget below go and picks its type from the atlas data. A missing atlas or an
// unknown name still gives a sprite, of the Simple type.
UISprite* WexoTools::AddSprite(GameObject* go, UIAtlas* atlas, System::String* spriteName)
{
    UISpriteData* sp = Alive(atlas) ? atlas->GetSprite(spriteName) : nullptr;
    UISprite* s = AddWidget<UISprite>(go);
    s->set_type(sp != nullptr && sp->get_hasBorder() ? UIBasicSprite::Type::Sliced : UIBasicSprite::Type::Simple);
    s->set_atlas(atlas);
    s->set_spriteName(spriteName);
    return s;
}

System::String* WexoTools::GetTypeName(LudraEngine::Object* obj)
{
    if (!Alive(obj))
        return Kelto::Str(LudraLiterals::kWidgetNullTypeName);
    return TypeNameOf(obj->GetKeltoClass());
}

// Gives the class name as the toolkit shows it: its own classes lose their namespace, others keep
// it, and then a known prefix is cut off.
System::String* WexoTools::TypeNameOf(const Kelto::ScriptClass* klass)
{
    if (klass == nullptr)
        return Kelto::Str(LudraLiterals::kWidgetNullTypeName);
    // The toolkit's classes are named as if they stood in no namespace.
    const std::string own = Kelto::ClassOf<WexoTools>()->nameSpace.c_str();
    std::string name = klass->nameSpace.c_str();
    name = name.empty() || name == own ? std::string(klass->name.c_str()) : name + "." + klass->name.c_str();
    // The first prefix that matches is cut and the search ends, so a name never loses both.
    for (const std::string prefix : {LudraLiterals::kWidgetTypePrefix, LudraLiterals::kWidgetEngineTypePrefix})
        if (name.starts_with(prefix))
            return Kelto::Str(name.substr(prefix.size()));
    return Kelto::Str(name);
}

// Calls a method by name if the object's class has one that takes no parameters; the result tells
// whether a call was made.
bool WexoTools::CallByName(System::Object* obj, System::String* funcName)
{
    if (obj == nullptr || funcName == nullptr)
        return false;
    const Kelto::ScriptMethod* m = FindDeclaredMethod(obj->GetKeltoClass(), funcName->ToUTF8());
    if (m == nullptr || m->ParameterCount() != 0)
        return false;
    // No argument array is needed, as the parameter count was checked to be 0.
    m->invoker(obj, nullptr);
    return true;
}

// Sends the message to the active objects of the whole scene, so its cost grows with the scene. An
// object without a receiver is no error.
void WexoTools::Broadcast(System::String* funcName, System::Object* param)
{
    Kelto::Array<GameObject*>* all = FindActive<GameObject>();
    // Checked on each turn, because a receiver called earlier may have destroyed an object further
    // down the array.
    for (int32_t i = 0; all != nullptr && i < all->m_Length; ++i)
        if (GameObject* go = (*all)[i]; Alive(go))
            go->SendMessage(funcName, param, LudraEngine::SendMessageOptions::DontRequireReceiver);
}

// Runs the start and update methods by name instead of waiting for the engine's next frame. The
// order matters: in both phases the widgets go before the panels, so a panel finds its widgets
// already started or updated, and LateUpdate comes last.
void WexoTools::ImmediatelyCreateDrawCalls(GameObject* root)
{
    System::String* start = Kelto::Str("Start");
    System::String* update = Kelto::Str("Update");
    ExecuteAll<UIWidget>(root, start);
    ExecuteAll<UIPanel>(root, start);
    ExecuteAll<UIWidget>(root, update);
    ExecuteAll<UIPanel>(root, update);
    ExecuteAll<UIPanel>(root, Kelto::Str("LateUpdate"));
}

// Immediate only in the editor; elsewhere it falls back to the ordinary Destroy. It asks whether
// this is the editor, whereas Destroy above asks whether the game is playing.
void WexoTools::DestroyImmediate(LudraEngine::Object* obj)
{
    if (!Alive(obj))
        return;
    if (LudraEngine::Application::get_isEditor())
        LudraEngine::Object::DestroyImmediate(obj);
    else
        LudraEngine::Object::Destroy(obj);
}

// A behaviour counts as active only if it is enabled and its object and all the object's parents
// are active.
bool WexoTools::GetActive(LudraEngine::Behaviour* mb)
{
    return Alive(mb) && mb->get_enabled() && mb->get_gameObject()->get_activeInHierarchy();
}

bool WexoTools::GetActive(GameObject* go)
{
    return Alive(go) && go->get_activeInHierarchy();
}

void WexoTools::SetActiveSelf(GameObject* go, bool state)
{
    go->SetActive(state);
}

// When activating, the panels are created after the objects are on, so the widgets are already
// active when they look for one. Deactivating only switches off go itself.
void WexoTools::SetActive(GameObject* go, bool state, bool compatibilityMode)
{
    if (!Alive(go))
        return;
    if (state)
    {
        Activate(go->get_transform(), compatibilityMode);
        CallCreatePanel(go->get_transform());
    }
    else
        Deactivate(go->get_transform());
}

// Switches the object on. In compatibility mode it also switches on its children, but only if all
// of them are off: one active child is taken as a deliberate choice, and then the rest stay as
// they are.
void WexoTools::Activate(Transform* t, bool compatibilityMode)
{
    SetActiveSelf(t->get_gameObject(), true);
    if (!compatibilityMode)
        return;
    const int32_t count = t->get_childCount();
    for (int32_t i = 0; i < count; ++i)
        if (t->GetChild(i)->get_gameObject()->get_activeSelf())
            return;
    // Reached only when no child is active, so all of them are switched on, and each applies the
    // same test to its own children.
    for (int32_t i = 0; i < count; ++i)
        Activate(t->GetChild(i), true);
}

void WexoTools::Deactivate(Transform* t)
{
    SetActiveSelf(t->get_gameObject(), false);
}

// Visits the whole subtree, inactive children included.
void WexoTools::CallCreatePanel(Transform* t)
{
    if (UIWidget* w = t->GetComponent<UIWidget>(); w != nullptr)
        w->CreatePanel();
    for (int32_t i = 0; i < t->get_childCount(); ++i)
        CallCreatePanel(t->GetChild(i));
}

// Switches the direct children and leaves go itself alone. Unlike SetActive it does not ask the
// widgets to create their panels.
void WexoTools::SetActiveChildren(GameObject* go, bool state)
{
    Transform* t = go->get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i)
    {
        if (state)
            Activate(t->GetChild(i));
        else
            Deactivate(t->GetChild(i));
    }
}

// A widget on go answers for itself, even a disabled one. Otherwise the lowest raycast depth among
// the enabled widgets below is used, with 0 when there are no widgets.
int32_t WexoTools::CalculateRaycastDepth(GameObject* go)
{
    if (UIWidget* w = go->GetComponent<UIWidget>(); w != nullptr)
        return w->get_raycastDepth();
    Kelto::Array<UIWidget*>* all = WidgetsBelow(go, false);
    if (all->m_Length == 0)
        return 0;
    int32_t depth = INT_MAX;
    for (int32_t i = 0; i < all->m_Length; ++i)
        if (UIWidget* w = (*all)[i]; w->get_enabled())
            depth = Mathf::Min(depth, w->get_raycastDepth());
    return depth;
}

// Gives a depth that puts a new widget above the active ones in go: depths 0, 3 and 7 give 8.
// Starting from -1 makes an empty object, or one with only negative depths, answer 0.
int32_t WexoTools::CalculateNextDepth(GameObject* go)
{
    if (!Alive(go))
        return 0;
    int32_t depth = -1;
    Kelto::Array<UIWidget*>* all = WidgetsBelow(go, false);
    for (int32_t i = 0; i < all->m_Length; ++i)
        depth = Mathf::Max(depth, (*all)[i]->get_depth());
    return depth + 1;
}

// As above, but can leave out widgets on children that carry a collider. A widget on go itself
// counts either way.
int32_t WexoTools::CalculateNextDepth(GameObject* go, bool ignoreChildrenWithColliders)
{
    if (!Alive(go) || !ignoreChildrenWithColliders)
        return CalculateNextDepth(go);
    int32_t depth = -1;
    Kelto::Array<UIWidget*>* all = WidgetsBelow(go, false);
    for (int32_t i = 0; i < all->m_Length; ++i)
    {
        UIWidget* w = (*all)[i];
        GameObject* owner = w->get_gameObject();
        if (owner != go && (owner->GetComponent<LudraEngine::Collider>() != nullptr ||
                            owner->GetComponent<LudraEngine::Collider2D>() != nullptr))
            continue;
        depth = Mathf::Max(depth, w->get_depth());
    }
    return depth + 1;
}

// Shifts depths and returns what moved: 0 for nothing, 1 for panels, 2 for widgets. If go carries
// a panel, that panel and those nested in it move together, inactive ones too; otherwise only the
// widgets do.
int32_t WexoTools::AdjustDepth(GameObject* go, int32_t adjustment)
{
    if (!Alive(go))
        return 0;
    if (go->GetComponent<UIPanel>() != nullptr)
    {
        Kelto::Array<UIPanel*>* panels = go->GetComponentsInChildren<UIPanel>(true);
        for (int32_t i = 0; i < panels->m_Length; ++i)
            (*panels)[i]->set_depth((*panels)[i]->get_depth() + adjustment);
        return 1;
    }
    UIPanel* owner = FindInParents<UIPanel>(go);
    if (owner == nullptr)
        return 0;
    Kelto::Array<UIWidget*>* all = WidgetsBelow(go, true);
    // Only widgets drawn by the panel that owns go are moved; those under a nested panel keep the
    // order they have there.
    for (int32_t i = 0; i < all->m_Length; ++i)
        if (UIWidget* w = (*all)[i]; w->panel.Get() == owner)
            w->set_depth(adjustment + w->get_depth());
    return 2;
}

// Lifts go far above its neighbours and then closes the gap. With depths 0, 1 and 2, raising the
// first gives 1, 2 and 1000, which are renumbered 0, 1 and 2 with go on top. The result of
// AdjustDepth decides which kind is renumbered.
void WexoTools::BringForward(GameObject* go)
{
    const int32_t moved = AdjustDepth(go, 1000);
    if (moved == 1)
        NormalizePanelDepths();
    else if (moved == 2)
        NormalizeWidgetDepths();
}

// The reverse of BringForward: go drops far below its neighbours, and renumbering brings the
// negative depth back to 0 or above.
void WexoTools::PushBack(GameObject* go)
{
    const int32_t moved = AdjustDepth(go, -1000);
    if (moved == 1)
        NormalizePanelDepths();
    else if (moved == 2)
        NormalizeWidgetDepths();
}

void WexoTools::NormalizeDepths()
{
    NormalizeWidgetDepths();
    NormalizePanelDepths();
}

void WexoTools::NormalizeWidgetDepths()
{
    NormalizeWidgetDepths(LudraEngine::Object::FindObjectsOfType<UIWidget>());
}

void WexoTools::NormalizeWidgetDepths(GameObject* go)
{
    NormalizeWidgetDepths(WidgetsBelow(go, false));
}

// Renumbers depths without gaps while keeping their order and ties: in one panel 3, 3 and 7 become
// 0, 0 and 1. The counter is not reset from one panel to the next.
void WexoTools::NormalizeWidgetDepths(Kelto::Array<UIWidget*>* list)
{
    const int32_t size = list->m_Length;
    if (size == 0)
        return;
    // A stable sort by panel, then depth: the comparer is not antisymmetric
    // within a depth, which the list's bubble sort tolerates.
    BetterList<UIWidget*>* sorted = Kelto::New<BetterList<UIWidget*>>();
    for (int32_t i = 0; i < size; ++i)
        sorted->Add((*list)[i]);
    sorted->SortWith(&UIWidget::FullCompareFunc);
    // Starting from the first widget's own depth gives the first group 0, whatever its old value
    // was.
    int32_t current = sorted->get_Item(0)->get_depth();
    int32_t next = 0;
    for (int32_t i = 0; i < size; ++i)
    {
        UIWidget* w = sorted->get_Item(i);
        // The old depth has to be read before set_depth overwrites it, as it decides where the
        // next group begins.
        if (w->get_depth() != current)
        {
            ++next;
            current = w->get_depth();
        }
        w->set_depth(next);
    }
}

// Does the same for the panels of the scene: those sharing a depth still share one afterwards.
void WexoTools::NormalizePanelDepths()
{
    Kelto::Array<UIPanel*>* all = LudraEngine::Object::FindObjectsOfType<UIPanel>();
    if (all->m_Length == 0)
        return;
    BetterList<UIPanel*>* sorted = Kelto::New<BetterList<UIPanel*>>();
    for (int32_t i = 0; i < all->m_Length; ++i)
        sorted->Add((*all)[i]);
    sorted->SortWith(&UIPanel::CompareFunc);
    int32_t current = sorted->get_Item(0)->get_depth();
    int32_t next = 0;
    for (int32_t i = 0; i < sorted->size; ++i)
    {
        UIPanel* p = sorted->get_Item(i);
        if (p->get_depth() != current)
        {
            current = p->get_depth();
            ++next;
        }
        p->set_depth(next);
    }
}

// A 3D box is looked for first, and a 2D one is refitted only where there is none.
void WexoTools::UpdateWidgetCollider(GameObject* go, bool considerInactive)
{
    if (!Alive(go))
        return;
    if (auto* box = go->GetComponent<LudraEngine::BoxCollider>(); box != nullptr)
        UpdateWidgetCollider(box, considerInactive);
    else if (auto* box2D = go->GetComponent<LudraEngine::BoxCollider2D>(); box2D != nullptr)
        UpdateWidgetCollider(box2D, considerInactive);
}

// Fits the box to the widget on the same object, or to the bounds of the widgets below it if it
// has none. The latter box is flattened to no depth.
void WexoTools::UpdateWidgetCollider(LudraEngine::BoxCollider* box, bool considerInactive)
{
    if (!Alive(box))
        return;
    GameObject* go = box->get_gameObject();
    if (UIWidget* w = go->GetComponent<UIWidget>(); w != nullptr)
    {
        const LudraEngine::Vector4 region = w->get_drawRegion();
        // A region of 0, 0, 1, 1 means the whole widget is drawn and its corners are right. A
        // partly drawn widget uses the drawn part, so the box does not cover the empty rest.
        if (region.x == 0 && region.y == 0 && region.z == 1 && region.w == 1)
        {
            Kelto::Array<Vector3>* c = w->get_localCorners();
            // Corners 0 and 2 lie opposite each other: halfway between them is the centre, and
            // their difference is the size.
            const Vector3 c0 = (*c)[0];
            const Vector3 c2 = (*c)[2];
            box->set_center(Vector3::Lerp(c0, c2, 0.5f));
            box->set_size(c2 - c0);
        }
        else
        {
            // Holds left, bottom, right and top in that order: -10, -5, 30 and 15 give centre 10,
            // 5 and size 40 by 20.
            const LudraEngine::Vector4 d = w->get_drawingDimensions();
            box->set_center(Vector3((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0));
            box->set_size(Vector3(d.z - d.x, d.w - d.y, 0));
        }
        return;
    }
    const LudraEngine::Bounds b = WexoMath::CalculateRelativeWidgetBounds(go->get_transform(), considerInactive);
    box->set_center(b.get_center());
    const Vector3 size = b.get_size();
    box->set_size(Vector3(size.x, size.y, 0));
}

// The 2D version works on the flat x and y, with offset in the place of the centre.
void WexoTools::UpdateWidgetCollider(LudraEngine::BoxCollider2D* box, bool considerInactive)
{
    if (!Alive(box))
        return;
    GameObject* go = box->get_gameObject();
    if (UIWidget* w = go->GetComponent<UIWidget>(); w != nullptr)
    {
        // Whatever the drawing region: the widget's corners.
        Kelto::Array<Vector3>* c = w->get_localCorners();
        const Vector3 c0 = (*c)[0];
        const Vector3 c2 = (*c)[2];
        const Vector3 middle = Vector3::Lerp(c0, c2, 0.5f);
        box->set_offset(LudraEngine::Vector2(middle.x, middle.y));
        box->set_size(LudraEngine::Vector2(c2.x - c0.x, c2.y - c0.y));
        return;
    }
    const LudraEngine::Bounds b = WexoMath::CalculateRelativeWidgetBounds(go->get_transform(), considerInactive);
    const Vector3 centre = b.get_center();
    const Vector3 size = b.get_size();
    box->set_offset(LudraEngine::Vector2(centre.x, centre.y));
    box->set_size(LudraEngine::Vector2(size.x, size.y));
}

// Makes sure go has a collider. An existing box is refitted, a collider of another shape is left
// alone, and a new box is added only if neither a 3D collider nor a 2D box is there.
void WexoTools::AddWidgetCollider(GameObject* go, bool considerInactive)
{
    if (!Alive(go))
        return;
    if (LudraEngine::Collider* existing = go->GetComponent<LudraEngine::Collider>(); existing != nullptr)
    {
        if (auto* box = dynamic_cast<LudraEngine::BoxCollider*>(existing); box != nullptr)
            UpdateWidgetCollider(box, considerInactive);
        return;
    }
    if (auto* box2D = go->GetComponent<LudraEngine::BoxCollider2D>(); box2D != nullptr)
    {
        UpdateWidgetCollider(box2D, considerInactive);
        return;
    }
    // The input camera for the layer decides the kind, since its event type tells which physics it
    // queries; without such a camera the box is 3D.
    UICamera* ui = UICamera::FindCameraForLayer(go->get_layer());
    const bool twoD =
        ui != nullptr && (ui->eventType == UICamera::EventType::World_2D || ui->eventType == UICamera::EventType::UI_2D);
    LudraEngine::BoxCollider2D* box2D = nullptr;
    LudraEngine::BoxCollider* box = nullptr;
    if (twoD)
    {
        box2D = go->AddComponent<LudraEngine::BoxCollider2D>();
        // A trigger can be hit by the pointer without pushing other bodies about.
        box2D->set_isTrigger(true);
    }
    else
    {
        box = go->AddComponent<LudraEngine::BoxCollider>();
        box->set_isTrigger(true);
    }
    // Set only when the collider is added here, so an existing collider leaves the widget's flag
    // as it was. It comes before the first fit below.
    if (UIWidget* w = go->GetComponent<UIWidget>(); w != nullptr)
        w->autoResizeBoxCollider = true;
    if (twoD)
        UpdateWidgetCollider(box2D, considerInactive);
    else
        UpdateWidgetCollider(box, considerInactive);
}

// Finds or builds an interface for the layer and puts trans into it. It tries, in order, a root
// above trans, a root on the layer and a loose panel on the layer, and builds a new root with its
// camera only after that. The panel returned is the one to add widgets to.
UIPanel* WexoTools::CreateUI(Transform* trans, bool advanced3D, int32_t layer)
{
    UIRoot* root = trans != nullptr ? FindInParents<UIRoot>(trans) : nullptr;
    BetterList<UIRoot*>* roots = UIRoot::list;
    if (root == nullptr && roots != nullptr)
        for (int32_t i = 0; i < roots->size && root == nullptr; ++i)
            if (UIRoot* r = roots->get_Item(i); Alive(r) && r->get_gameObject()->get_layer() == layer)
                root = r;
    if (root == nullptr && UIPanel::list != nullptr)
    {
        BetterList<UIPanel*>* panels = UIPanel::list;
        for (int32_t i = 0; i < panels->size; ++i)
        {
            UIPanel* p = panels->get_Item(i);
            GameObject* pg = p->get_gameObject();
            // Panels with hide flags set are passed over, so trans does not end up under a hidden
            // object.
            if (static_cast<int32_t>(pg->get_hideFlags()) == 0 && pg->get_layer() == layer)
            {
                if (trans != nullptr)
                {
                    trans->set_parent(p->get_transform());
                    trans->set_localScale(Vector3(1, 1, 1));
                }
                return p;
            }
        }
    }
    if (root != nullptr)
    {
        Camera* cam = root->get_gameObject()->GetComponentInChildren<Camera>();
        // The root's camera has the wrong projection when it is orthographic but 3D was asked for,
        // or the other way round. A new root is then built, and trans is dropped so that it stays
        // where it is.
        if (cam != nullptr && cam->get_orthographic() == advanced3D)
        {
            trans = nullptr;
            root = nullptr;
        }
    }
    if (root == nullptr)
    {
        GameObject* go = AddChild(nullptr, false);
        root = go->AddComponent<UIRoot>();
        // A layer of -1 means the caller chose none: two layer names are tried in turn.
        if (layer == -1)
        {
            layer = LudraEngine::LayerMask::NameToLayer(Kelto::Str(LudraLiterals::kWidgetLayerName));
            if (layer == -1)
                layer = LudraEngine::LayerMask::NameToLayer(Kelto::Str(LudraLiterals::kWidgetSecondLayerName));
        }
        go->set_layer(layer);
        go->set_name(Kelto::Str(advanced3D ? LudraLiterals::kWidgetRoot3DName : LudraLiterals::kWidgetRootName));
        root->scalingStyle = advanced3D ? UIRoot::Scaling::Constrained : UIRoot::Scaling::Flexible;
    }
    UIPanel* panel = root->get_gameObject()->GetComponentInChildren<UIPanel>();
    if (panel == nullptr)
    {
        // Masking with 31 keeps the shift within the 32 bits of the culling mask.
        const int32_t mask = 1 << (root->get_gameObject()->get_layer() & 31);
        bool colourCleared = false;
        // With no camera in the scene this leaves the new one at depth 0.
        float depth = -1.0f;
        Kelto::Array<Camera*>* cameras = LudraEngine::Object::FindObjectsOfType<Camera>();
        for (int32_t i = 0; i < cameras->m_Length; ++i)
        {
            Camera* c = (*cameras)[i];
            const int32_t flags = static_cast<int32_t>(c->get_clearFlags());
            if (flags == 2 || flags == 1)
                colourCleared = true;
            depth = Mathf::Max(depth, c->get_depth());
            // The layer is taken from the existing cameras so that the new one alone draws it;
            // otherwise the interface would appear twice.
            c->set_cullingMask(c->get_cullingMask() & ~mask);
        }
        Camera* cam = AddChild<Camera>(root->get_gameObject(), false);
        GameObject* camObject = cam->get_gameObject();
        camObject->AddComponent<UICamera>();
        // If another camera already fills the background, only depth is cleared, so the picture
        // drawn so far stays visible behind the interface.
        cam->set_clearFlags(colourCleared ? LudraEngine::CameraClearFlags::Depth : LudraEngine::CameraClearFlags::SolidColor);
        cam->set_backgroundColor(LudraEngine::Color::get_grey());
        cam->set_cullingMask(mask);
        // One above the highest depth found, so the interface is drawn last.
        cam->set_depth(depth + 1.0f);
        if (advanced3D)
        {
            cam->set_nearClipPlane(0.1f);
            cam->set_farClipPlane(4.0f);
            camObject->get_transform()->set_localPosition(Vector3(0, 0, -700));
        }
        else
        {
            cam->set_orthographic(true);
            // The size is half the height, so the view is 2 units high.
            cam->set_orthographicSize(1.0f);
            cam->set_nearClipPlane(-10.0f);
            cam->set_farClipPlane(10.0f);
        }
        // Added only when the scene has no active listener.
        if (FindActive<LudraEngine::AudioListener>()->m_Length == 0)
            camObject->AddComponent<LudraEngine::AudioListener>();
        panel = root->get_gameObject()->AddComponent<UIPanel>();
    }
    if (trans != nullptr)
    {
        // The whole hierarchy that trans belongs to moves, not trans alone.
        while (trans->get_parent() != nullptr)
            trans = trans->get_parent();
        // The panel may already lie below that top transform; parenting the top under it would
        // close a loop, so the top gets a panel of its own instead.
        if (IsChild(trans, panel->get_transform()))
            panel = trans->get_gameObject()->AddComponent<UIPanel>();
        else
        {
            trans->set_parent(panel->get_transform());
            trans->set_localScale(Vector3(1, 1, 1));
            trans->set_localPosition(Vector3(0, 0, 0));
            // What was moved in takes on the panel's layer, without which the interface camera
            // would not draw it.
            SetChildLayer(panel->get_cachedTransform(), panel->get_cachedGameObject()->get_layer());
        }
    }
    return panel;
}

// Finds a camera that draws the layer: input cameras first, then the main camera, then any enabled
// one. Gives null if none does, which callers have to check.
LudraEngine::Camera* WexoTools::FindCameraForLayer(int32_t layer)
{
    const int32_t mask = 1 << (layer & 31);
    // An input camera first: the interface layer's own, before a main
    // camera that may also draw the layer.
    if (BetterList<UICamera*>* inputs = UICamera::list; inputs != nullptr)
        for (int32_t i = 0; i < inputs->size; ++i)
        {
            UICamera* input = inputs->get_Item(i);
            Camera* cam = Alive(input) ? input->get_cachedCamera() : nullptr;
            if (Alive(cam) && (cam->get_cullingMask() & mask) != 0)
                return cam;
        }
    Camera* main = Camera::get_main();
    if (Alive(main) && (main->get_cullingMask() & mask) != 0)
        return main;
    const int32_t count = Camera::get_allCamerasCount();
    if (count == 0)
        return nullptr;
    Kelto::Array<Camera*>* all = Kelto::Array<Camera*>::New(count);
    // The loop below runs to the number of cameras filled in, not to the array's length.
    const int32_t found = Camera::GetAllCameras(all);
    for (int32_t i = 0; i < found; ++i)
    {
        Camera* cam = (*all)[i];
        if (Alive(cam) && cam->get_enabled() && (cam->get_cullingMask() & mask) != 0)
            return cam;
    }
    return nullptr;
}

Vector2 WexoTools::get_screenSize()
{
    return Vector2(static_cast<float>(LudraEngine::Screen::get_width()),
                   static_cast<float>(LudraEngine::Screen::get_height()));
}

// Halfway between the clip planes: planes at -10 and 10 give 0.
float WexoTools::MiddleDepth(Camera* cam)
{
    return Mathf::Lerp(cam->get_nearClipPlane(), cam->get_farClipPlane(), 0.5f);
}

// Fills four points of the camera's view at the given depth. With sides set they are the middles
// of the left, top, right and bottom edges, otherwise the corners from bottom left through top
// left and top right to bottom right.
Kelto::Array<LudraEngine::Vector3>* WexoTools::ViewPoints(Camera* cam, float depth, Transform* relativeTo, bool sides)
{
    // Created once and reused by every later call, which overwrites the points returned before.
    if (mSides == nullptr)
        mSides = Kelto::Array<Vector3>::New(4);
    Vector3* out = mSides->Elements();
    if (cam->get_orthographic())
    {
        const float s = cam->get_orthographicSize();
        const LudraEngine::Rect r = cam->get_rect();
        const Vector2 screen = get_screenSize();
        // The screen's shape is corrected by the camera's part of it: a camera on the left half of
        // a 1920 by 1080 screen has 1.78 * 0.5, about 0.89.
        const float aspect = (screen.x / screen.y) * (r.get_width() / r.get_height());
        const float x0 = -s * aspect;
        const float x1 = s * aspect;
        const float y0 = -s;
        const float y1 = s;
        Transform* t = cam->get_transform();
        const LudraEngine::Quaternion rot = t->get_rotation();
        Vector3 pos = t->get_position();
        if (sides)
        {
            if ((Mathf::RoundToInt(screen.x) & 1) == 1)
                pos.x -= 1.0f / screen.x;
            // On an odd height the middle of the screen falls inside a pixel, so the sides are
            // nudged. For an orthographic size of 1 the view is 2 units over screen.y pixels,
            // which makes 1 / screen.y half a pixel. The corners are not shifted.
            if ((Mathf::RoundToInt(screen.y) & 1) == 1)
                pos.y += 1.0f / screen.y;
            out[0] = rot * Vector3(x0, 0, depth) + pos;
            out[1] = rot * Vector3(0, y1, depth) + pos;
            out[2] = rot * Vector3(x1, 0, depth) + pos;
            out[3] = rot * Vector3(0, y0, depth) + pos;
        }
        else
        {
            out[0] = rot * Vector3(x0, y0, depth) + pos;
            out[1] = rot * Vector3(x0, y1, depth) + pos;
            out[2] = rot * Vector3(x1, y1, depth) + pos;
            out[3] = rot * Vector3(x1, y0, depth) + pos;
        }
    }
    else if (sides)
    {
        // Viewport coordinates run from 0, 0 at the bottom left to 1, 1 at the top right, with the
        // distance from the camera as the third value.
        out[0] = cam->ViewportToWorldPoint(Vector3(0, 0.5f, depth));
        out[1] = cam->ViewportToWorldPoint(Vector3(0.5f, 1, depth));
        out[2] = cam->ViewportToWorldPoint(Vector3(1, 0.5f, depth));
        out[3] = cam->ViewportToWorldPoint(Vector3(0.5f, 0, depth));
    }
    else
    {
        out[0] = cam->ViewportToWorldPoint(Vector3(0, 0, depth));
        out[1] = cam->ViewportToWorldPoint(Vector3(0, 1, depth));
        out[2] = cam->ViewportToWorldPoint(Vector3(1, 1, depth));
        out[3] = cam->ViewportToWorldPoint(Vector3(1, 0, depth));
    }
    // Without relativeTo the points stay in world space.
    if (relativeTo != nullptr)
        for (int32_t i = 0; i < 4; ++i)
            out[i] = relativeTo->InverseTransformPoint(out[i]);
    return mSides;
}

Kelto::Array<LudraEngine::Vector3>* WexoTools::GetSides(Camera* cam, float depth, Transform* relativeTo)
{
    return ViewPoints(cam, depth, relativeTo, true);
}

// Without a given depth the points are taken midway between the clip planes.
Kelto::Array<LudraEngine::Vector3>* WexoTools::GetSides(Camera* cam)
{
    return ViewPoints(cam, MiddleDepth(cam), nullptr, true);
}

Kelto::Array<LudraEngine::Vector3>* WexoTools::GetSides(Camera* cam, Transform* relativeTo)
{
    return ViewPoints(cam, MiddleDepth(cam), relativeTo, true);
}

Kelto::Array<LudraEngine::Vector3>* WexoTools::GetWorldCorners(Camera* cam, float depth, Transform* relativeTo)
{
    return ViewPoints(cam, depth, relativeTo, false);
}

Kelto::Array<LudraEngine::Vector3>* WexoTools::GetWorldCorners(Camera* cam)
{
    return ViewPoints(cam, MiddleDepth(cam), nullptr, false);
}

Kelto::Array<LudraEngine::Vector3>* WexoTools::GetWorldCorners(Camera* cam, Transform* relativeTo)
{
    return ViewPoints(cam, MiddleDepth(cam), relativeTo, false);
}

// The unscaled clock keeps running when the game's time is slowed or stopped, so interface motion
// can go on during a pause.
float RealTime::get_time()
{
    return LudraEngine::Time::get_unscaledTime();
}

float RealTime::get_deltaTime()
{
    return LudraEngine::Time::get_unscaledDeltaTime();
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::WexoTools)
KELTO_DEFINE(vask::widgets::RealTime)
