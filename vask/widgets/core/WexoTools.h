// The toolkit's helpers on game objects, transforms, components and cameras:
// finding components up the hierarchy, activating interface objects so that
// their widgets find their panels again, keeping widget and panel depths
// dense, the camera that renders a layer and the sides and corners of its
// view; and RealTime, the toolkit's unscaled clock.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class AudioClip;
class AudioListener;
class AudioSource;
class BoxCollider;
class BoxCollider2D;
class Camera;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIAtlas;
class UIPanel;
class UISprite;
class UIWidget;

class WexoTools : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using GameObject = LudraEngine::GameObject;
    using Transform = LudraEngine::Transform;
    using Camera = LudraEngine::Camera;
    using Vector3 = LudraEngine::Vector3;

    // go's own T, else the nearest ancestor's; inactive objects are searched too.
    template <class T>
    static T* FindInParents(GameObject* go);
    template <class T>
    static T* FindInParents(Transform* trans);
    template <class T>
    static T* AddMissingComponent(GameObject* go);

    KELTO_STATIC_OVERLOAD_DECL(GameObject*, AddChild, (GameObject * parent)) { return AddChild(parent, true); }
    // `undo` has no effect at run time.
    KELTO_STATIC_OVERLOAD_DECL(GameObject*, AddChild, (GameObject * parent, bool undo));
    // A copy of prefab under parent, at its origin, on parent's layer.
    KELTO_STATIC_OVERLOAD_DECL(GameObject*, AddChild, (GameObject * parent, GameObject* prefab));
    // A new child named after T carrying a new T.
    template <class T>
    static T* AddChild(GameObject* parent)
    {
        return AddChild<T>(parent, true);
    }
    template <class T>
    static T* AddChild(GameObject* parent, bool undo);
    // A new 100 x 100 widget child in front of the widgets already under go.
    template <class T>
    static T* AddWidget(GameObject* go)
    {
        return AddWidget<T>(go, CalculateNextDepth(go));
    }
    template <class T>
    static T* AddWidget(GameObject* go, int32_t depth);
    // A new sprite child of the atlas's entry: sliced when the entry has a border.
    KELTO_METHOD_DECL(static UISprite*, AddSprite, (GameObject * go, UIAtlas* atlas, System::String* spriteName));
    KELTO_METHOD_DECL(static bool, IsChild, (Transform * parent, Transform* child));
    // The object of the topmost transform above go (go itself at the top).
    KELTO_METHOD_DECL(static GameObject*, GetRoot, (GameObject * go));
    // The names from the topmost ancestor down to obj, joined by the path
    // separator; "" for none.
    KELTO_METHOD_DECL(static System::String*, GetHierarchy, (GameObject * obj));
    KELTO_METHOD_DECL(static Vector3, Round, (Vector3 v));
    // The name a new object of the type gets: a toolkit type's own name less
    // its "UI", an engine type's less its namespace, any other type's whole.
    KELTO_STATIC_OVERLOAD_DECL(System::String*, GetTypeName, (LudraEngine::Object * obj));
    template <class T>
    static System::String* GetTypeName()
    {
        return TypeNameOf(Kelto::ClassOf<T>());
    }
    // Editing hooks: nothing to record at run time.
    KELTO_METHOD_DECL(static void, RegisterUndo, (LudraEngine::Object * obj, System::String* name)) { (void)obj, (void)name; }
    KELTO_METHOD_DECL(static void, SetDirty, (LudraEngine::Object * obj)) { (void)obj; }
    // Widgets pixel-perfect, other transforms rounded (a root's are left), depth first.
    KELTO_METHOD_DECL(static void, MakePixelPerfect, (Transform * t));
    // Leaves t childless at once: while the game runs the children go at the
    // end of the frame, detached first.
    KELTO_METHOD_DECL(static void, DestroyChildren, (Transform * t));
    template <class T>
    static Kelto::Array<T*>* FindActive()
    {
        return LudraEngine::Object::FindObjectsOfType<T>();
    }
    KELTO_METHOD_DECL(static void, SetLayer, (GameObject * go, int32_t layer));
    KELTO_METHOD_DECL(static void, SetChildLayer, (Transform * t, int32_t layer));
    // Every rect on and under go looks for its new parent and panel.
    KELTO_METHOD_DECL(static void, MarkParentAsChanged, (GameObject * go));

    // The engine object goes at the end of the frame while the game runs (a
    // transform or game object leaves the hierarchy at once), else at once.
    KELTO_METHOD_DECL(static void, Destroy, (LudraEngine::Object * obj));
    KELTO_METHOD_DECL(static void, DestroyImmediate, (LudraEngine::Object * obj));

    // The message to every loaded object; objects without a receiver are skipped.
    KELTO_STATIC_OVERLOAD_DECL(void, Broadcast, (System::String * funcName)) { Broadcast(funcName, nullptr); }
    KELTO_STATIC_OVERLOAD_DECL(void, Broadcast, (System::String * funcName, System::Object* param));
    // Calls the method of that name, without arguments, on each T of go (not
    // its children). Only methods script classes declare are reachable, as
    // for event delegates; a component without one is skipped.
    template <class T>
    static void Execute(GameObject* go, System::String* funcName);
    // Execute on root, then on each child's object, depth first.
    template <class T>
    static void ExecuteAll(GameObject* root, System::String* funcName);
    // A freshly built hierarchy on screen within this frame: the widgets' and
    // panels' start and frame steps, then the panels' draw-call build.
    KELTO_METHOD_DECL(static void, ImmediatelyCreateDrawCalls, (GameObject * root));

    KELTO_STATIC_OVERLOAD_DECL(bool, GetActive, (LudraEngine::Behaviour * mb));
    KELTO_STATIC_OVERLOAD_DECL(bool, GetActive, (GameObject * go));
    KELTO_METHOD_DECL(static bool, IsActive, (LudraEngine::Behaviour * mb)) { return GetActive(mb); }
    KELTO_METHOD_DECL(static void, SetActiveSelf, (GameObject * go, bool state));
    KELTO_STATIC_OVERLOAD_DECL(void, SetActive, (GameObject * go, bool state)) { SetActive(go, state, true); }
    // Activating with compatibilityMode brings up a hierarchy whose children
    // are all off whole; then every started widget below finds its panel.
    KELTO_STATIC_OVERLOAD_DECL(void, SetActive, (GameObject * go, bool state, bool compatibilityMode));
    KELTO_STATIC_OVERLOAD_DECL(void, Activate, (Transform * t)) { Activate(t, false); }
    KELTO_STATIC_OVERLOAD_DECL(void, Activate, (Transform * t, bool compatibilityMode));
    KELTO_METHOD_DECL(static void, Deactivate, (Transform * t));
    KELTO_METHOD_DECL(static void, CallCreatePanel, (Transform * t));
    KELTO_METHOD_DECL(static void, SetActiveChildren, (GameObject * go, bool state));

    // The widget's raycast depth, else the smallest among the enabled widgets
    // below (int maximum when none is enabled, 0 when there are none).
    KELTO_METHOD_DECL(static int32_t, CalculateRaycastDepth, (GameObject * go));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, CalculateNextDepth, (GameObject * go));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, CalculateNextDepth, (GameObject * go, bool ignoreChildrenWithColliders));
    // 1 when panels moved, 2 when widgets did, 0 when nothing did.
    KELTO_METHOD_DECL(static int32_t, AdjustDepth, (GameObject * go, int32_t adjustment));
    KELTO_METHOD_DECL(static void, BringForward, (GameObject * go));
    KELTO_METHOD_DECL(static void, PushBack, (GameObject * go));
    KELTO_METHOD_DECL(static void, NormalizeDepths, ());
    KELTO_STATIC_OVERLOAD_DECL(void, NormalizeWidgetDepths, ());
    KELTO_STATIC_OVERLOAD_DECL(void, NormalizeWidgetDepths, (GameObject * go));
    // Dense depths from 0, order and ties kept, across the whole list.
    KELTO_STATIC_OVERLOAD_DECL(void, NormalizeWidgetDepths, (Kelto::Array<UIWidget*> * list));
    KELTO_METHOD_DECL(static void, NormalizePanelDepths, ());

    // Fits the object's box collider (3D, or else 2D) to its widget, or to the widgets below.
    KELTO_STATIC_OVERLOAD_DECL(void, UpdateWidgetCollider, (GameObject * go)) { UpdateWidgetCollider(go, false); }
    KELTO_STATIC_OVERLOAD_DECL(void, UpdateWidgetCollider, (GameObject * go, bool considerInactive));
    KELTO_STATIC_OVERLOAD_DECL(void, UpdateWidgetCollider, (LudraEngine::BoxCollider * box, bool considerInactive));
    KELTO_STATIC_OVERLOAD_DECL(void, UpdateWidgetCollider, (LudraEngine::BoxCollider2D * box, bool considerInactive));
    KELTO_STATIC_OVERLOAD_DECL(void, AddWidgetCollider, (GameObject * go)) { AddWidgetCollider(go, false); }
    KELTO_STATIC_OVERLOAD_DECL(void, AddWidgetCollider, (GameObject * go, bool considerInactive));

    // Finds or builds a root with a camera and a panel for the layer (-1: the
    // interface layer by name) and puts trans's topmost ancestor under it.
    KELTO_STATIC_OVERLOAD_DECL(UIPanel*, CreateUI, (bool advanced3D)) { return CreateUI(nullptr, advanced3D, -1); }
    KELTO_STATIC_OVERLOAD_DECL(UIPanel*, CreateUI, (bool advanced3D, int32_t layer)) { return CreateUI(nullptr, advanced3D, layer); }
    KELTO_STATIC_OVERLOAD_DECL(UIPanel*, CreateUI, (Transform * trans, bool advanced3D, int32_t layer));

    // The camera that renders the layer: the main camera, else the first
    // enabled camera whose mask holds it; null when none does.
    KELTO_METHOD_DECL(static Camera*, FindCameraForLayer, (int32_t layer));
    KELTO_STATIC_PROPERTY_GET_DECL(LudraEngine::Vector2, screenSize, ;)
    // The left, top, right and bottom middles of the camera's view at the
    // distance, in relativeTo's space when given; one shared array.
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetSides, (Camera * cam, float depth, Transform* relativeTo));
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetSides, (Camera * cam));
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetSides, (Camera * cam, float depth))
    {
        return GetSides(cam, depth, nullptr);
    }
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetSides, (Camera * cam, Transform* relativeTo));
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetWorldCorners, (Camera * cam, float depth, Transform* relativeTo));
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetWorldCorners, (Camera * cam));
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetWorldCorners, (Camera * cam, float depth))
    {
        return GetWorldCorners(cam, depth, nullptr);
    }
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<Vector3>*, GetWorldCorners, (Camera * cam, Transform* relativeTo));

    KELTO_STATIC_MEMBER(Kelto::Array<Vector3>*, mSides);

    // Services: the interface sound's stored volume, a whole-number random
    // range, the clipboard, colour codes, premultiplied alpha, call names and
    // the captions of keys.
    // Read from the player preferences on first use (1 when nothing is stored).
    KELTO_STATIC_PROPERTY_DECL(float, soundVolume, ;, ;)
    // Plays the clip once from the interface's listener (found, or added to
    // the main camera's object when there is none), at the stored volume; one
    // clip is not repeated within a tenth of a second. Null when nothing plays.
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::AudioSource*, PlaySound, (LudraEngine::AudioClip * clip))
    {
        return PlaySound(clip, 1.0f, 1.0f);
    }
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::AudioSource*, PlaySound, (LudraEngine::AudioClip * clip, float volume))
    {
        return PlaySound(clip, volume, 1.0f);
    }
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::AudioSource*, PlaySound,
                               (LudraEngine::AudioClip * clip, float volume, float pitch));
    // min to max, both included.
    KELTO_METHOD_DECL(static int32_t, RandomRange, (int32_t min, int32_t max));
    // False on the web players, which have no files.
    KELTO_STATIC_PROPERTY_GET_DECL(bool, fileAccess, ;)
    // Writes, replaces or, for null bytes, deletes the named file in the
    // persistent data folder. The name must be one file's: one holding a
    // separator or "..", or empty, is refused. A write that fails logs why,
    // keeps the old file and gives false.
    KELTO_METHOD_DECL(static bool, Save, (System::String * fileName, Kelto::Array<uint8_t>* bytes));
    // The named file's whole content; null without file access, for a refused
    // name or a missing file.
    KELTO_METHOD_DECL(static Kelto::Array<uint8_t>*, Load, (System::String * fileName));
    KELTO_STATIC_PROPERTY_DECL(System::String*, clipboard, ;, ;)
    // Six hexadecimal digits of red, green and blue.
    KELTO_METHOD_DECL(static System::String*, EncodeColor, (LudraEngine::Color c));
    // The six-digit colour code at offset of text (the markup's own reading).
    KELTO_METHOD_DECL(static LudraEngine::Color, ParseColor, (System::String * text, int32_t offset));
    // The text without its markup codes.
    KELTO_METHOD_DECL(static System::String*, StripSymbols, (System::String * text));
    KELTO_METHOD_DECL(static LudraEngine::Color, ApplyPMA, (LudraEngine::Color c));
    // The type's name (after its last '/'), the separator and the method.
    KELTO_METHOD_DECL(static System::String*, GetFuncName, (System::Object * obj, System::String* method));
    // The caption shown for a key; null for a key without one.
    KELTO_METHOD_DECL(static System::String*, KeyToCaption, (LudraEngine::KeyCode key));
    // The keys the input camera checks each frame, in this order.
    KELTO_STATIC_MEMBER(Kelto::Array<LudraEngine::KeyCode>*, keys);
    static Kelto::Array<LudraEngine::KeyCode>* Keys();

private:
    KELTO_STATIC_MEMBER(LudraEngine::AudioListener*, mListener);
    KELTO_STATIC_MEMBER(LudraEngine::AudioClip*, mLastClip);
    KELTO_STATIC_MEMBER(float, mLastTimestamp);
    KELTO_STATIC_MEMBER(bool, mLoaded);
    KELTO_STATIC_MEMBER(float, mGlobalVolume);
    static System::String* TypeNameOf(const Kelto::ScriptClass* klass);
    // The file's path in the persistent data folder; null (and logged) for
    // a name that is not one file's or without a folder.
    static System::String* PersistentPathOf(System::String* fileName);
    // Calls obj's declared instance method of that name taking no arguments;
    // false when there is none.
    static bool CallByName(System::Object* obj, System::String* funcName);
    static Kelto::Array<Vector3>* ViewPoints(Camera* cam, float depth, Transform* relativeTo, bool sides);
    static float MiddleDepth(Camera* cam);
};

// The toolkit's clock: unscaled time, so interface animation runs while the
// game's time scale is 0.
class RealTime : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(float, time, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(float, deltaTime, ;)
};

template <class T>
T* WexoTools::FindInParents(GameObject* go)
{
    if (go == nullptr)
        return nullptr;
    for (Transform* t = go->get_transform(); t != nullptr; t = t->get_parent())
        if (T* found = t->GetComponent<T>(); found != nullptr)
            return found;
    return nullptr;
}

template <class T>
T* WexoTools::FindInParents(Transform* trans)
{
    if (trans == nullptr)
        return nullptr;
    for (Transform* t = trans; t != nullptr; t = t->get_parent())
        if (T* found = t->GetComponent<T>(); found != nullptr)
            return found;
    return nullptr;
}

template <class T>
T* WexoTools::AddChild(GameObject* parent, bool undo)
{
    GameObject* go = AddChild(parent, undo);
    go->set_name(GetTypeName<T>());
    return go->AddComponent<T>();
}

template <class T>
T* WexoTools::AddWidget(GameObject* go, int32_t depth)
{
    T* w = AddChild<T>(go);
    w->set_width(100);
    w->set_height(100);
    w->set_depth(depth);
    return w;
}

template <class T>
void WexoTools::Execute(GameObject* go, System::String* funcName)
{
    if (!Alive(go))
        return;
    Kelto::Array<T*>* found = go->GetComponents<T>();
    for (int32_t i = 0; found != nullptr && i < found->m_Length; ++i)
        if (T* c = (*found)[i]; c != nullptr)
            CallByName(c, funcName);
}

template <class T>
void WexoTools::ExecuteAll(GameObject* root, System::String* funcName)
{
    if (!Alive(root))
        return;
    Execute<T>(root, funcName);
    Transform* t = root->get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i)
        ExecuteAll<T>(t->GetChild(i)->get_gameObject(), funcName);
}

template <class T>
T* WexoTools::AddMissingComponent(GameObject* go)
{
    T* found = go->GetComponent<T>();
    return found != nullptr ? found : go->AddComponent<T>();
}
}  // namespace vask::widgets
