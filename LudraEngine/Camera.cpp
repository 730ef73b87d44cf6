/*
 * Connects the script-facing Camera to the engine. Each method here obtains an engine function by
 * its script signature and passes its arguments on unchanged; Camera declares no per-instance
 * fields, so settings are read from and written to the engine every time. Scalars, enums and
 * object pointers travel directly, while the colour, rectangle and matrix properties go by
 * reference through INTERNAL_ functions that the inline accessors in Camera.h wrap. Coordinate
 * conversions and ray casts follow the same pattern through static INTERNAL_CALL_ functions.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Camera.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Texture.h"

namespace LudraEngine
{
// Also serves get_fov, which is another name for the same value.
float Camera::get_fieldOfView()
{
    // fn is a local function pointer made by the macro. The string uses script type names, such as
    // System.Single for float, and must describe the same parameters as the pointer type.
    LUDRA_ICALL(fn, float (*)(Camera*), "LudraEngine.Camera::get_fieldOfView()");
    return fn(this);
}
void Camera::set_fieldOfView(float value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, float), "LudraEngine.Camera::set_fieldOfView(System.Single)");
    fn(this, value);
}
// Also reached through get_near.
float Camera::get_nearClipPlane()
{
    LUDRA_ICALL(fn, float (*)(Camera*), "LudraEngine.Camera::get_nearClipPlane()");
    return fn(this);
}
void Camera::set_nearClipPlane(float value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, float), "LudraEngine.Camera::set_nearClipPlane(System.Single)");
    fn(this, value);
}
// Also reached through get_far.
float Camera::get_farClipPlane()
{
    LUDRA_ICALL(fn, float (*)(Camera*), "LudraEngine.Camera::get_farClipPlane()");
    return fn(this);
}
void Camera::set_farClipPlane(float value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, float), "LudraEngine.Camera::set_farClipPlane(System.Single)");
    fn(this, value);
}
float Camera::get_orthographicSize()
{
    LUDRA_ICALL(fn, float (*)(Camera*), "LudraEngine.Camera::get_orthographicSize()");
    return fn(this);
}
void Camera::set_orthographicSize(float value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, float), "LudraEngine.Camera::set_orthographicSize(System.Single)");
    fn(this, value);
}
// A bool is spelled System.Boolean in signatures, as the setter below shows.
bool Camera::get_orthographic()
{
    LUDRA_ICALL(fn, bool (*)(Camera*), "LudraEngine.Camera::get_orthographic()");
    return fn(this);
}
void Camera::set_orthographic(bool value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, bool), "LudraEngine.Camera::set_orthographic(System.Boolean)");
    fn(this, value);
}
TransparencySortMode Camera::get_transparencySortMode()
{
    // Return types do not appear in the signature string, so only the pointer type states that an
    // enum comes back.
    LUDRA_ICALL(fn, TransparencySortMode (*)(Camera*), "LudraEngine.Camera::get_transparencySortMode()");
    return fn(this);
}
void Camera::set_transparencySortMode(TransparencySortMode value)
{
    // The enum is named by its script type in the string and travels as the int32_t it is declared
    // on.
    LUDRA_ICALL(fn, void (*)(Camera*, TransparencySortMode), "LudraEngine.Camera::set_transparencySortMode(LudraEngine.TransparencySortMode)");
    fn(this, value);
}
float Camera::get_depth()
{
    LUDRA_ICALL(fn, float (*)(Camera*), "LudraEngine.Camera::get_depth()");
    return fn(this);
}
void Camera::set_depth(float value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, float), "LudraEngine.Camera::set_depth(System.Single)");
    fn(this, value);
}
// There is no setter: scripts can read the aspect here but not assign it.
float Camera::get_aspect()
{
    LUDRA_ICALL(fn, float (*)(Camera*), "LudraEngine.Camera::get_aspect()");
    return fn(this);
}
// The mask is a signed 32-bit value, so one with all bits set reads as -1. Test single bits with &
// and not by comparing sizes.
int32_t Camera::get_cullingMask()
{
    LUDRA_ICALL(fn, int32_t (*)(Camera*), "LudraEngine.Camera::get_cullingMask()");
    return fn(this);
}
void Camera::set_cullingMask(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, int32_t), "LudraEngine.Camera::set_cullingMask(System.Int32)");
    fn(this, value);
}
// Kept apart from the culling mask; changing one through these setters does not pass through the
// other. The ray casts for pointer events consider both.
int32_t Camera::get_eventMask()
{
    LUDRA_ICALL(fn, int32_t (*)(Camera*), "LudraEngine.Camera::get_eventMask()");
    return fn(this);
}
void Camera::set_eventMask(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, int32_t), "LudraEngine.Camera::set_eventMask(System.Int32)");
    fn(this, value);
}
// The colour goes by reference to the copy that set_backgroundColor received. Scripts can set the
// colour here but have no getter for it.
void Camera::INTERNAL_set_backgroundColor(Color& value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, Color&), "LudraEngine.Camera::INTERNAL_set_backgroundColor(LudraEngine.Color&)");
    fn(this, value);
}
// The result comes back through the parameter. The inline getter in Camera.h supplies a zeroed
// Rect and returns it once the engine has filled it.
void Camera::INTERNAL_get_rect(Rect& value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, Rect&), "LudraEngine.Camera::INTERNAL_get_rect(LudraEngine.Rect&)");
    fn(this, value);
}
// The same reference type as in the getter, but here the engine is given the value. The name in
// the string is what tells the two apart.
void Camera::INTERNAL_set_rect(Rect& value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, Rect&), "LudraEngine.Camera::INTERNAL_set_rect(LudraEngine.Rect&)");
    fn(this, value);
}
// The pixel rectangle has a getter only; the viewport is changed through rect.
void Camera::INTERNAL_get_pixelRect(Rect& value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, Rect&), "LudraEngine.Camera::INTERNAL_get_pixelRect(LudraEngine.Rect&)");
    fn(this, value);
}
// Read-only for scripts. The result is a pointer to a script object, so it is returned directly
// and not through a reference.
RenderTexture* Camera::get_targetTexture()
{
    LUDRA_ICALL(fn, RenderTexture* (*)(Camera*), "LudraEngine.Camera::get_targetTexture()");
    return fn(this);
}
// Fills the caller's matrix, in the same way as the rectangle getters.
void Camera::INTERNAL_get_worldToCameraMatrix(Matrix4x4& value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, Matrix4x4&), "LudraEngine.Camera::INTERNAL_get_worldToCameraMatrix(LudraEngine.Matrix4x4&)");
    fn(this, value);
}
// Sets the view matrix explicitly; INTERNAL_CALL_ResetWorldToCameraMatrix is its counterpart for
// giving that up.
void Camera::INTERNAL_set_worldToCameraMatrix(Matrix4x4& value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, Matrix4x4&), "LudraEngine.Camera::INTERNAL_set_worldToCameraMatrix(LudraEngine.Matrix4x4&)");
    fn(this, value);
}
CameraClearFlags Camera::get_clearFlags()
{
    LUDRA_ICALL(fn, CameraClearFlags (*)(Camera*), "LudraEngine.Camera::get_clearFlags()");
    return fn(this);
}
void Camera::set_clearFlags(CameraClearFlags value)
{
    LUDRA_ICALL(fn, void (*)(Camera*, CameraClearFlags), "LudraEngine.Camera::set_clearFlags(LudraEngine.CameraClearFlags)");
    fn(this, value);
}
// Static, so the engine function takes no camera argument. The result can be null and callers must
// check it.
Camera* Camera::get_main()
{
    LUDRA_ICALL(fn, Camera* (*)(), "LudraEngine.Camera::get_main()");
    return fn();
}
// Ask for this before GetAllCameras to size the array: with 3 cameras, the array needs at least 3
// elements.
int32_t Camera::get_allCamerasCount()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.Camera::get_allCamerasCount()");
    return fn();
}
// The caller owns and allocates the array. Use the returned count as the loop limit, because a
// longer array has elements beyond the cameras written by this call.
int32_t Camera::GetAllCameras(Kelto::Array<Camera*>* cameras)
{
    LUDRA_ICALL(fn, int32_t (*)(Kelto::Array<Camera*>*), "LudraEngine.Camera::GetAllCameras(LudraEngine.Camera[])");
    return fn(cameras);
}
void Camera::INTERNAL_CALL_ResetWorldToCameraMatrix(Camera* self)
{
    LUDRA_ICALL(fn, void (*)(Camera*), "LudraEngine.Camera::INTERNAL_CALL_ResetWorldToCameraMatrix(LudraEngine.Camera)");
    fn(self);
}
// The conversions share this shape: position is passed by reference and the converted point is
// returned by value. The public wrapper passes its own copy, so a script's vector is not exposed
// to the call.
Vector3 Camera::INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position)
{
    LUDRA_ICALL(fn, Vector3 (*)(Camera*, Vector3&), "LudraEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(LudraEngine.Camera,LudraEngine.Vector3&)");
    return fn(self, position);
}
Vector3 Camera::INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3& position)
{
    LUDRA_ICALL(fn, Vector3 (*)(Camera*, Vector3&), "LudraEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(LudraEngine.Camera,LudraEngine.Vector3&)");
    return fn(self, position);
}
// The inverse direction of WorldToViewportPoint.
Vector3 Camera::INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3& position)
{
    LUDRA_ICALL(fn, Vector3 (*)(Camera*, Vector3&), "LudraEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(LudraEngine.Camera,LudraEngine.Vector3&)");
    return fn(self, position);
}
Vector3 Camera::INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position)
{
    LUDRA_ICALL(fn, Vector3 (*)(Camera*, Vector3&), "LudraEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(LudraEngine.Camera,LudraEngine.Vector3&)");
    return fn(self, position);
}
Vector3 Camera::INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3& position)
{
    LUDRA_ICALL(fn, Vector3 (*)(Camera*, Vector3&), "LudraEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(LudraEngine.Camera,LudraEngine.Vector3&)");
    return fn(self, position);
}
// The one conversion that returns a Ray, an origin with a direction, and not a point.
Ray Camera::INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position)
{
    LUDRA_ICALL(fn, Ray (*)(Camera*, Vector3&), "LudraEngine.Camera::INTERNAL_CALL_ScreenPointToRay(LudraEngine.Camera,LudraEngine.Vector3&)");
    return fn(self, position);
}
// The ray goes by reference, distance and mask by value. The signature lists all four parameters,
// including the camera, in the order of the pointer type.
GameObject* Camera::INTERNAL_CALL_RaycastTry(Camera* self, Ray& ray, float distance, int32_t layerMask)
{
    LUDRA_ICALL(fn, GameObject* (*)(Camera*, Ray&, float, int32_t), "LudraEngine.Camera::INTERNAL_CALL_RaycastTry(LudraEngine.Camera,LudraEngine.Ray&,System.Single,System.Int32)");
    return fn(self, ray, distance, layerMask);
}
// Same parameters as RaycastTry; only the engine function named in the string differs.
GameObject* Camera::INTERNAL_CALL_RaycastTry2D(Camera* self, Ray& ray, float distance, int32_t layerMask)
{
    LUDRA_ICALL(fn, GameObject* (*)(Camera*, Ray&, float, int32_t), "LudraEngine.Camera::INTERNAL_CALL_RaycastTry2D(LudraEngine.Camera,LudraEngine.Ray&,System.Single,System.Int32)");
    return fn(self, ray, distance, layerMask);
}
// The enums are defined inside the namespace with assembly, namespace and name spelled out. Each
// goes with a KELTO_ENUM in Camera.h.
KELTO_DEFINE_ENUM(CameraClearFlags, "LudraEngine.dll", "LudraEngine", "CameraClearFlags")
KELTO_DEFINE_ENUM(TransparencySortMode, "LudraEngine.dll", "LudraEngine", "TransparencySortMode")
}  // namespace LudraEngine

// Placed outside the namespace, hence the qualified name.
KELTO_DEFINE(LudraEngine::Camera)
