// Internal calls of the script-facing Camera, and the camera module's
// callbacks into its static Fire methods.
#include <cmath>
#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
using graphicsbindings::Entry;
using graphicsbindings::WrapperOrNull;

// Connects script cameras and native cameras in both directions. Calls from script turn the
// wrapper into a Camera through CheckedCamera and then read, change or query it;
// kCameraInternalCalls pairs each function with its script signature. The other way, the FireOn
// functions carry camera events to static script methods, and the image effect hooks attach a
// behaviour to its camera as a filter. RegisterCameraInternalCalls installs the table and both
// sets of callbacks. The state kept here is the script method cached in each FireOn function.
Camera& CheckedCamera(ScriptingObject* self)
{
    // The result is dereferenced at once, so the conversion has to raise for an unusable wrapper;
    // the callers make no null check of their own.
    return *ReadOnlyScriptingObjectOfType<Camera>(self);
}

// The property calls from here on forward plain values without checking them, so any limit on a
// value has to come from Camera itself.
float Camera_Get_Custom_PropFieldOfView(ScriptingObject* self) { return CheckedCamera(self).GetFov(); }
void Camera_Set_Custom_PropFieldOfView(ScriptingObject* self, float value) { CheckedCamera(self).SetFov(value); }
float Camera_Get_Custom_PropNearClipPlane(ScriptingObject* self) { return CheckedCamera(self).GetNear(); }
void Camera_Set_Custom_PropNearClipPlane(ScriptingObject* self, float value) { CheckedCamera(self).SetNear(value); }
float Camera_Get_Custom_PropFarClipPlane(ScriptingObject* self) { return CheckedCamera(self).GetFar(); }
void Camera_Set_Custom_PropFarClipPlane(ScriptingObject* self, float value) { CheckedCamera(self).SetFar(value); }
float Camera_Get_Custom_PropOrthographicSize(ScriptingObject* self) { return CheckedCamera(self).GetOrthographicSize(); }
void Camera_Set_Custom_PropOrthographicSize(ScriptingObject* self, float value)
{
    CheckedCamera(self).SetOrthographicSize(value);
}
bool Camera_Get_Custom_PropOrthographic(ScriptingObject* self) { return CheckedCamera(self).GetOrthographic(); }
void Camera_Set_Custom_PropOrthographic(ScriptingObject* self, bool value) { CheckedCamera(self).SetOrthographic(value); }
// The script enum crosses the boundary as a 32-bit integer, and the setter passes on whatever
// number it gets.
int32_t Camera_Get_Custom_PropTransparencySortMode(ScriptingObject* self) { return CheckedCamera(self).GetSortMode(); }
void Camera_Set_Custom_PropTransparencySortMode(ScriptingObject* self, int32_t value)
{
    CheckedCamera(self).SetSortMode(value);
}
float Camera_Get_Custom_PropDepth(ScriptingObject* self) { return CheckedCamera(self).GetDepth(); }
void Camera_Set_Custom_PropDepth(ScriptingObject* self, float value) { CheckedCamera(self).SetDepth(value); }
float Camera_Get_Custom_PropAspect(ScriptingObject* self) { return CheckedCamera(self).GetAspect(); }
// Script has a signed mask and the engine an unsigned one; the bits stay the same. A mask with bit
// 31 set therefore reads as negative in script.
int32_t Camera_Get_Custom_PropCullingMask(ScriptingObject* self) { return int32_t(CheckedCamera(self).GetCullingMask()); }
void Camera_Set_Custom_PropCullingMask(ScriptingObject* self, int32_t value)
{
    // The conversion keeps the bit pattern: -1 becomes 0xFFFFFFFF, which selects all 32 layers.
    CheckedCamera(self).SetCullingMask(uint32_t(value));
}
// Converted like the culling mask. RaycastTry combines the two, so a layer must be set in both to
// receive pointer events.
int32_t Camera_Get_Custom_PropEventMask(ScriptingObject* self) { return int32_t(CheckedCamera(self).GetEventMask()); }
void Camera_Set_Custom_PropEventMask(ScriptingObject* self, int32_t value) { CheckedCamera(self).SetEventMask(uint32_t(value)); }
// Structs such as colours, rectangles and matrices come by address, matching the reference
// parameters in the table's signatures.
void Camera_CUSTOM_INTERNAL_set_backgroundColor(ScriptingObject* self, const ColorRGBAf* value)
{
    CheckedCamera(self).SetBackgroundColor(*value);
}
// The getter returns its struct by writing to the caller's storage, so the pointer must be valid.
void Camera_CUSTOM_INTERNAL_get_rect(ScriptingObject* self, Rectf* value)
{
    *value = CheckedCamera(self).GetNormalizedViewportRect();
}
void Camera_CUSTOM_INTERNAL_set_rect(ScriptingObject* self, const Rectf* value)
{
    CheckedCamera(self).SetNormalizedViewportRect(*value);
}
// Script can only read this rectangle through these calls, as the table has no setter for it.
void Camera_CUSTOM_INTERNAL_get_pixelRect(ScriptingObject* self, Rectf* value)
{
    *value = CheckedCamera(self).GetCameraRect(true);
}
// A script object cannot be made from a raw texture pointer directly; WrapperOrNull supplies the
// wrapper, or null when there is no texture.
ScriptingObject* Camera_Get_Custom_PropTargetTexture(ScriptingObject* self)
{
    return WrapperOrNull(CheckedCamera(self).GetTargetTexture());
}
void Camera_CUSTOM_INTERNAL_get_worldToCameraMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    *value = CheckedCamera(self).GetWorldToCameraMatrix();
}
void Camera_CUSTOM_INTERNAL_set_worldToCameraMatrix(ScriptingObject* self, const Matrix4x4f* value)
{
    CheckedCamera(self).SetWorldToCameraMatrix(*value);
}
int32_t Camera_Get_Custom_PropClearFlags(ScriptingObject* self) { return int32_t(CheckedCamera(self).GetClearFlags()); }
void Camera_Set_Custom_PropClearFlags(ScriptingObject* self, int32_t value) { CheckedCamera(self).SetClearFlags(uint32_t(value)); }
// A static property in script, so there is no wrapper to check, and the result may be null.
ScriptingObject* Camera_Get_Custom_PropMain()
{
    return WrapperOrNull(FindMainCamera());
}
// GetAllCameras compares the array size with this same count, so script can size its array from
// it.
int32_t Camera_Get_Custom_PropAllCamerasCount()
{
    return GetRenderManager().GetAllCameraCount();
}
// Never writes past the array: a short one raises before anything is written.
int32_t Camera_CUSTOM_GetAllCameras(ScriptingArray* cameras)
{
    // The null check must come before the array's size is read.
    Scripting::RaiseIfNull(cameras);
    const RenderManager& manager = GetRenderManager();
    const int capacity = GetScriptingArraySize(cameras);
    // With 3 cameras, an array of 2 raises here, while an array of 5 passes.
    if (capacity < manager.GetAllCameraCount())
        Scripting::RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of "
                                          "cameras. Use Camera.allCamerasCount to get the needed size.");
    // Serves as both the next free index and the final count, running on across both lists.
    int written = 0;
    // Onscreen cameras come first, then offscreen ones. The loop goes over pointers so the
    // containers are not copied, and the check against capacity keeps writes inside the array even
    // if the lists held more than the count said.
    for (const RenderManager::CameraContainer* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (const PPtr<Camera>& camera : *list)
            if (written < capacity)
                Scripting::SetScriptingArrayObjectElementImpl(cameras, written++, WrapperOrNull(static_cast<Camera*>(camera)));
    // Clears the unused tail so that cameras from an earlier fill do not linger. With 3 cameras
    // and 5 slots, indices 3 and 4 become null.
    for (int i = written; i < capacity; ++i)
        Scripting::SetScriptingArrayObjectElementImpl(cameras, i, nullptr);
    // This is the number of slots filled from the lists, not the array's length.
    return written;
}
void Camera_CUSTOM_INTERNAL_CALL_ResetWorldToCameraMatrix(ScriptingObject* self)
{
    CheckedCamera(self).ResetWorldToCameraMatrix();
}
Vector3f Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint(ScriptingObject* self, const Vector3f* position)
{
    return CheckedCamera(self).WorldToScreenPoint(*position);
}
Vector3f Camera_CUSTOM_INTERNAL_CALL_WorldToViewportPoint(ScriptingObject* self, const Vector3f* position)
{
    return CheckedCamera(self).WorldToViewportPoint(*position);
}
Vector3f Camera_CUSTOM_INTERNAL_CALL_ViewportToWorldPoint(ScriptingObject* self, const Vector3f* position)
{
    return CheckedCamera(self).ViewportToWorldPoint(*position);
}
Vector3f Camera_CUSTOM_INTERNAL_CALL_ScreenToWorldPoint(ScriptingObject* self, const Vector3f* position)
{
    return CheckedCamera(self).ScreenToWorldPoint(*position);
}
Vector3f Camera_CUSTOM_INTERNAL_CALL_ScreenToViewportPoint(ScriptingObject* self, const Vector3f* position)
{
    return CheckedCamera(self).ScreenToViewportPoint(*position);
}
Ray Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay(ScriptingObject* self, const Vector3f* position)
{
    // Only x and y take part; the z of the script's position is dropped.
    return CheckedCamera(self).ScreenPointToRay(Vector2f(position->x, position->y));
}

// The pointer-event cast: the camera's own masks decide, never layer 2 (the
// ignore-ray-cast layer); the script's mask is not read.
template <class Cast>
ScriptingObject* RaycastTry(Camera& camera, const Ray& ray, float distance, Cast cast)
{
    // A zero, negative or vanishingly small distance counts as no hit, and the cast is not run.
    if (distance < 1.1920929e-7f)
        return nullptr;
    // The ray comes from script, so its direction is not assumed to have unit length.
    const Vector3f direction = ray.GetDirection();
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // This must come before the division below: a direction of almost no length points nowhere and
    // would give huge or non-finite components.
    if (length <= 1e-5f)
        return nullptr;
    // Dividing by the length gives a unit direction, so (0, 3, 4) with length 5 becomes (0, 0.6,
    // 0.8). The distance is then measured along a unit vector, however long the script's direction
    // was.
    const Ray normalised(ray.GetOrigin(), Vector3f(direction.x / length, direction.y / length, direction.z / length));
    // With a culling mask of 0xFF and an event mask of 0x0F, the overlap is 0x0F; clearing bit 2
    // leaves 0x0B, so layers 0, 1 and 3 can be hit.
    const uint32_t mask = camera.GetCullingMask() & camera.GetEventMask() & ~(1u << 2);
    // The cast returns a game object or null, and a null result reaches script as null.
    return WrapperOrNull(cast(normalised, distance, mask));
}
ScriptingObject* GUILayer_CUSTOM_INTERNAL_CALL_HitTest(ScriptingObject* self, const Vector3f* screenPosition)
{
    // The wrapper here is a GUILayer, so CheckedCamera does not apply and the conversion is made
    // directly.
    GUILayer& layer = *ReadOnlyScriptingObjectOfType<GUILayer>(self);
    // The test is two-dimensional and ignores z. A miss gives script null.
    return WrapperOrNull(layer.HitTest(Vector2f(screenPosition->x, screenPosition->y)));
}

// The wrapper becomes its camera before anything else, as on every internal
// call: a destroyed camera raises even when no physics module answers.
ScriptingObject* Camera_CUSTOM_INTERNAL_CALL_RaycastTry(ScriptingObject* self, const Ray* ray, float distance, int32_t)
{
    Camera& camera = CheckedCamera(self);
    IRaycast* physics = GetRaycastInterface();
    // Without a physics module the answer is the same as for a miss.
    if (physics == nullptr)
        return nullptr;
    // The lambda receives the ray already normalised and the mask already combined, so it adds no
    // checks. It runs before RaycastTry returns, so holding the plain pointer is enough.
    return RaycastTry(camera, *ray, distance, [physics](const Ray& r, float d, uint32_t m) {
        return physics->RaycastGameObject(r, d, m);
    });
}
ScriptingObject* Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D(ScriptingObject* self, const Ray* ray, float distance, int32_t)
{
    // Resolved before the physics lookup for the same reason as in the 3D call.
    Camera& camera = CheckedCamera(self);
    IPhysics2D* physics = GetIPhysics2D();
    if (physics == nullptr)
        return nullptr;
    // The return type is spelled out because the body returns both nullptr and a GameObject
    // pointer, from which no single type could be deduced.
    return RaycastTry(camera, *ray, distance, [physics](const Ray& r, float d, uint32_t m) -> Ludra::GameObject* {
        RaycastHit2D hit;
        // The hit is read only after a successful cast. The mask becomes a signed integer for this
        // interface, with its bits unchanged.
        if (!physics->Raycast(r, d, int(m), hit))
            return nullptr;
        // The 2D cast yields a hit record rather than an object, so this extra step finds the game
        // object that RaycastTry expects.
        return physics->GetGameObjectForRaycastHit(hit);
    });
}

// The static Fire methods, looked up once the engine's assembly is open.
void FireCameraCallback(const char* name, ScriptingMethod& cached, Camera& camera)
{
    // The reference leads to the calling function's static, so a successful lookup is done once
    // and reused. While it is still null, the next event looks it up again.
    if (cached.IsNull())
        cached = Scripting::GetMethod("LudraEngine.dll", "LudraEngine", "Camera", name);
    Scripting::CallVoidInstanceMethod(cached, camera);
}
void FireOnPreCull(Camera& camera)
{
    // Each FireOn function has its own static. Sharing one would make the first event's method
    // answer for the others.
    static ScriptingMethod method;
    FireCameraCallback("FireOnPreCull", method, camera);
}
void FireOnPreRender(Camera& camera)
{
    static ScriptingMethod method;
    FireCameraCallback("FireOnPreRender", method, camera);
}
void FireOnPostRender(Camera& camera)
{
    static ScriptingMethod method;
    FireCameraCallback("FireOnPostRender", method, camera);
}

// A script image effect: the behaviour's "OnRenderImage" as its camera's filter.
void RunScriptImageEffect(Ludra::Component* component, RenderTexture* source, RenderTexture* destination)
{
    // A component that is not a KeltoBehaviour is skipped, and nothing is written to the
    // destination here.
    if (auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(component))
        behaviour->InvokeOnRenderImage(source, destination);
}

// Finds the camera an effect belongs to, which is the one on the behaviour's own game object.
Camera* ImageEffectCamera(KeltoBehaviour& behaviour)
{
    GameObject* go = behaviour.GetGameObjectPtr();
    // A behaviour without a game object gives null, as does an object without a camera. The query
    // is for the exact class, so the cast to Camera matches what it returns.
    return go != nullptr ? static_cast<Camera*>(go->QueryComponentExactTypeImplementation(ClassID_Camera)) : nullptr;
}

// Adding and removing both build their filter here, so the component and callback that identify an
// effect are the same in both cases.
ImageFilter ScriptImageFilter(KeltoBehaviour& behaviour, bool opaque, bool transformsToLDR)
{
    ImageFilter filter;
    filter.component = &behaviour;
    // One callback serves all script effects; the component stored beside it tells which behaviour
    // to run.
    filter.callback = &RunScriptImageEffect;
    filter.opaque = opaque;
    filter.transformsToLDR = transformsToLDR;
    return filter;
}

void AddScriptImageEffect(KeltoBehaviour& behaviour, bool opaque, bool transformsToLDR)
{
    // With no camera beside the behaviour, the effect is left out without an error.
    if (Camera* camera = ImageEffectCamera(behaviour))
        camera->AddImageFilter(ScriptImageFilter(behaviour, opaque, transformsToLDR));
}

void RemoveScriptImageEffect(KeltoBehaviour& behaviour)
{
    // The remove hook is not told the flags the effect was added with, so false is passed for
    // both. The component and callback are the parts that correspond to the added filter.
    if (Camera* camera = ImageEffectCamera(behaviour))
        camera->RemoveImageFilter(ScriptImageFilter(behaviour, false, false));
}

// Joins adjacent string literals, so Member_ must be a literal: "get_depth()" becomes
// "LudraEngine.Camera::get_depth()".
#define LUDRA_CAMERA_ICALL(Member_, Function_) LUDRA_GRAPHICS_ICALL("LudraEngine.Camera::" Member_, Function_)
// Each name carries the script parameter types, and the function beside it must accept the same
// arguments in order. Instance properties leave the wrapper out of the name although the function
// receives it as self, whereas the INTERNAL_CALL entries list it as their first parameter. Enums
// arrive as int32_t, and types marked with & arrive as pointers.
const Entry kCameraInternalCalls[] = {
    LUDRA_CAMERA_ICALL("get_fieldOfView()", Camera_Get_Custom_PropFieldOfView),
    LUDRA_CAMERA_ICALL("set_fieldOfView(System.Single)", Camera_Set_Custom_PropFieldOfView),
    LUDRA_CAMERA_ICALL("get_nearClipPlane()", Camera_Get_Custom_PropNearClipPlane),
    LUDRA_CAMERA_ICALL("set_nearClipPlane(System.Single)", Camera_Set_Custom_PropNearClipPlane),
    LUDRA_CAMERA_ICALL("get_farClipPlane()", Camera_Get_Custom_PropFarClipPlane),
    LUDRA_CAMERA_ICALL("set_farClipPlane(System.Single)", Camera_Set_Custom_PropFarClipPlane),
    LUDRA_CAMERA_ICALL("get_orthographicSize()", Camera_Get_Custom_PropOrthographicSize),
    LUDRA_CAMERA_ICALL("set_orthographicSize(System.Single)", Camera_Set_Custom_PropOrthographicSize),
    LUDRA_CAMERA_ICALL("get_orthographic()", Camera_Get_Custom_PropOrthographic),
    LUDRA_CAMERA_ICALL("set_orthographic(System.Boolean)", Camera_Set_Custom_PropOrthographic),
    LUDRA_CAMERA_ICALL("get_transparencySortMode()", Camera_Get_Custom_PropTransparencySortMode),
    LUDRA_CAMERA_ICALL("set_transparencySortMode(LudraEngine.TransparencySortMode)",
                       Camera_Set_Custom_PropTransparencySortMode),
    LUDRA_CAMERA_ICALL("get_depth()", Camera_Get_Custom_PropDepth),
    LUDRA_CAMERA_ICALL("set_depth(System.Single)", Camera_Set_Custom_PropDepth),
    LUDRA_CAMERA_ICALL("get_aspect()", Camera_Get_Custom_PropAspect),
    LUDRA_CAMERA_ICALL("get_cullingMask()", Camera_Get_Custom_PropCullingMask),
    LUDRA_CAMERA_ICALL("set_cullingMask(System.Int32)", Camera_Set_Custom_PropCullingMask),
    LUDRA_CAMERA_ICALL("get_eventMask()", Camera_Get_Custom_PropEventMask),
    LUDRA_CAMERA_ICALL("set_eventMask(System.Int32)", Camera_Set_Custom_PropEventMask),
    LUDRA_CAMERA_ICALL("INTERNAL_set_backgroundColor(LudraEngine.Color&)", Camera_CUSTOM_INTERNAL_set_backgroundColor),
    LUDRA_CAMERA_ICALL("INTERNAL_get_rect(LudraEngine.Rect&)", Camera_CUSTOM_INTERNAL_get_rect),
    LUDRA_CAMERA_ICALL("INTERNAL_set_rect(LudraEngine.Rect&)", Camera_CUSTOM_INTERNAL_set_rect),
    LUDRA_CAMERA_ICALL("INTERNAL_get_pixelRect(LudraEngine.Rect&)", Camera_CUSTOM_INTERNAL_get_pixelRect),
    LUDRA_CAMERA_ICALL("get_targetTexture()", Camera_Get_Custom_PropTargetTexture),
    LUDRA_CAMERA_ICALL("INTERNAL_get_worldToCameraMatrix(LudraEngine.Matrix4x4&)",
                       Camera_CUSTOM_INTERNAL_get_worldToCameraMatrix),
    LUDRA_CAMERA_ICALL("INTERNAL_set_worldToCameraMatrix(LudraEngine.Matrix4x4&)",
                       Camera_CUSTOM_INTERNAL_set_worldToCameraMatrix),
    LUDRA_CAMERA_ICALL("get_clearFlags()", Camera_Get_Custom_PropClearFlags),
    LUDRA_CAMERA_ICALL("set_clearFlags(LudraEngine.CameraClearFlags)", Camera_Set_Custom_PropClearFlags),
    LUDRA_CAMERA_ICALL("get_main()", Camera_Get_Custom_PropMain),
    LUDRA_CAMERA_ICALL("get_allCamerasCount()", Camera_Get_Custom_PropAllCamerasCount),
    LUDRA_CAMERA_ICALL("GetAllCameras(LudraEngine.Camera[])", Camera_CUSTOM_GetAllCameras),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_ResetWorldToCameraMatrix(LudraEngine.Camera)",
                       Camera_CUSTOM_INTERNAL_CALL_ResetWorldToCameraMatrix),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_WorldToScreenPoint(LudraEngine.Camera,LudraEngine.Vector3&)",
                       Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_WorldToViewportPoint(LudraEngine.Camera,LudraEngine.Vector3&)",
                       Camera_CUSTOM_INTERNAL_CALL_WorldToViewportPoint),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_ViewportToWorldPoint(LudraEngine.Camera,LudraEngine.Vector3&)",
                       Camera_CUSTOM_INTERNAL_CALL_ViewportToWorldPoint),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_ScreenToWorldPoint(LudraEngine.Camera,LudraEngine.Vector3&)",
                       Camera_CUSTOM_INTERNAL_CALL_ScreenToWorldPoint),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_ScreenToViewportPoint(LudraEngine.Camera,LudraEngine.Vector3&)",
                       Camera_CUSTOM_INTERNAL_CALL_ScreenToViewportPoint),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_ScreenPointToRay(LudraEngine.Camera,LudraEngine.Vector3&)",
                       Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_RaycastTry(LudraEngine.Camera,LudraEngine.Ray&,System.Single,System.Int32)",
                       Camera_CUSTOM_INTERNAL_CALL_RaycastTry),
    LUDRA_CAMERA_ICALL("INTERNAL_CALL_RaycastTry2D(LudraEngine.Camera,LudraEngine.Ray&,System.Single,System.Int32)",
                       Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D),
    LUDRA_GRAPHICS_ICALL("LudraEngine.GUILayer::INTERNAL_CALL_HitTest(LudraEngine.GUILayer,LudraEngine.Vector3&)",
                         GUILayer_CUSTOM_INTERNAL_CALL_HitTest),
};
}  // namespace

// Sets up both directions at once: script names are bound first, then the engine receives its
// callbacks into script.
void RegisterCameraInternalCalls()
{
    graphicsbindings::AddAll(kCameraInternalCalls);
    CameraScriptCallbacks callbacks;
    // These slots take only a camera, so each event needs a function of its own to supply the
    // script method's name.
    callbacks.fireOnPreCull = &FireOnPreCull;
    callbacks.fireOnPreRender = &FireOnPreRender;
    callbacks.fireOnPostRender = &FireOnPostRender;
    // All three slots are filled before the set is handed over.
    SetCameraScriptCallbacks(callbacks);
    ScriptImageEffectHooks effects;
    // The hooks let code that knows only the behaviour add or remove its effect, leaving the
    // search for the camera to this side.
    effects.add = &AddScriptImageEffect;
    effects.remove = &RemoveScriptImageEffect;
    SetScriptImageEffectHooks(effects);
}
