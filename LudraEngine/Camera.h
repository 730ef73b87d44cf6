// Cameras as scripts see them: projection and viewport settings, conversions
// between world, screen and viewport space, the main and all cameras, the
// ray casts pointer events use, and the callbacks around every camera's
// culling and rendering.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
// Needed ahead of the class because CameraCallback below already mentions Camera*.
class Camera;
// Used only through pointers in this header, so the full definitions are left to Camera.cpp.
class GameObject;
class RenderTexture;

using CameraCallback = Kelto::Delegate<void(Camera*)>;

// Decides what is cleared before the camera draws. Values start at 1, so a zeroed variable matches
// none of the names.
enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    Color = 2,
    // The same value as Color, so the two compare equal, and a switch cannot have a case for each.
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};
// Pairs with KELTO_DEFINE_ENUM in Camera.cpp; a new script enum needs both.
KELTO_ENUM(CameraClearFlags)

enum class TransparencySortMode : int32_t
{
    Default = 0,
    Perspective = 1,
    Orthographic = 2,
};
// The matching definition is in Camera.cpp as well.
KELTO_ENUM(TransparencySortMode)

class Camera : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    static constexpr const char* kArrayTooSmallText =
        "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
        "Camera.allCamerasCount to get the needed size.";

    // The three callbacks are static and so shared by all cameras. A handler receives the camera
    // as its argument and must check it if it cares about only one.
    KELTO_STATIC_MEMBER(CameraCallback*, onPreCull);
    KELTO_STATIC_MEMBER(CameraCallback*, onPreRender);
    KELTO_STATIC_MEMBER(CameraCallback*, onPostRender);

    // The short names get_fov, get_near and get_far call the full getters, so they cannot drift
    // from them.
    KELTO_PROPERTY_DECL(float, fieldOfView, ;, ;)
    KELTO_METHOD_DECL(float, get_fov, ()) { return get_fieldOfView(); }
    KELTO_PROPERTY_DECL(float, nearClipPlane, ;, ;)
    KELTO_METHOD_DECL(float, get_near, ()) { return get_nearClipPlane(); }
    KELTO_PROPERTY_DECL(float, farClipPlane, ;, ;)
    KELTO_METHOD_DECL(float, get_far, ()) { return get_farClipPlane(); }
    KELTO_PROPERTY_DECL(float, orthographicSize, ;, ;)
    KELTO_PROPERTY_DECL(bool, orthographic, ;, ;)
    KELTO_PROPERTY_DECL(TransparencySortMode, transparencySortMode, ;, ;)
    // Setting it re-sorts an enabled camera among the others.
    KELTO_PROPERTY_DECL(float, depth, ;, ;)
    KELTO_PROPERTY_GET_DECL(float, aspect, ;)
    KELTO_PROPERTY_DECL(int32_t, cullingMask, ;, ;)
    // The layers whose objects get pointer events through this camera.
    KELTO_PROPERTY_DECL(int32_t, eventMask, ;, ;)
    KELTO_METHOD_DECL(void, set_backgroundColor, (Color value)) { INTERNAL_set_backgroundColor(value); }
    // The accessors for structs adapt by-value properties to the engine's by-reference functions.
    // A getter starts from a zeroed local, lets the engine fill it and returns it; a setter passes
    // its own parameter by reference, so the caller's object stays out of reach.
    KELTO_PROPERTY_DECL(Rect, rect, {
        Rect value{};
        INTERNAL_get_rect(value);
        return value;
    }, { INTERNAL_set_rect(value); })
    KELTO_PROPERTY_GET_DECL(Rect, pixelRect, {
        Rect value{};
        INTERNAL_get_pixelRect(value);
        return value;
    })
    KELTO_PROPERTY_GET_DECL(RenderTexture*, targetTexture, ;)
    KELTO_PROPERTY_DECL(Matrix4x4, worldToCameraMatrix, {
        Matrix4x4 value{};
        INTERNAL_get_worldToCameraMatrix(value);
        return value;
    }, { INTERNAL_set_worldToCameraMatrix(value); })
    KELTO_PROPERTY_DECL(CameraClearFlags, clearFlags, ;, ;)
    // The first enabled camera of a game object tagged "MainCamera"; null when none.
    KELTO_STATIC_PROPERTY_GET_DECL(Camera*, main, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(int32_t, allCamerasCount, ;)

    KELTO_METHOD_DECL(void, ResetWorldToCameraMatrix, ()) { INTERNAL_CALL_ResetWorldToCameraMatrix(this); }
    // These wrappers take the position by value, which gives the engine call a modifiable object
    // to refer to. A script can therefore pass a temporary, and its own vector is left as it was.
    KELTO_METHOD_DECL(Vector3, WorldToScreenPoint, (Vector3 position)) { return INTERNAL_CALL_WorldToScreenPoint(this, position); }
    KELTO_METHOD_DECL(Vector3, WorldToViewportPoint, (Vector3 position))
    {
        return INTERNAL_CALL_WorldToViewportPoint(this, position);
    }
    // The opposite of WorldToViewportPoint; together they allow a round trip through viewport
    // space.
    KELTO_METHOD_DECL(Vector3, ViewportToWorldPoint, (Vector3 position))
    {
        return INTERNAL_CALL_ViewportToWorldPoint(this, position);
    }
    KELTO_METHOD_DECL(Vector3, ScreenToWorldPoint, (Vector3 position)) { return INTERNAL_CALL_ScreenToWorldPoint(this, position); }
    // Converts between the two view spaces without going through world space.
    KELTO_METHOD_DECL(Vector3, ScreenToViewportPoint, (Vector3 position))
    {
        return INTERNAL_CALL_ScreenToViewportPoint(this, position);
    }
    // Only x and y are read.
    KELTO_METHOD_DECL(Ray, ScreenPointToRay, (Vector3 position)) { return INTERNAL_CALL_ScreenPointToRay(this, position); }
    // The count written; a shorter array than the cameras raises ArgumentException.
    KELTO_METHOD_DECL(static int32_t, GetAllCameras, (Kelto::Array<Camera*>* cameras));
    // The game object hit first on the layers both masks share (never layer
    // 2); layerMask is not read. Null for a miss, a short distance, a zero
    // direction or no physics.
    KELTO_METHOD_DECL(GameObject*, RaycastTry, (Ray ray, float distance, int32_t layerMask))
    {
        return INTERNAL_CALL_RaycastTry(this, ray, distance, layerMask);
    }
    // The 2D counterpart of RaycastTry, with the same parameters but a separate engine function.
    KELTO_METHOD_DECL(GameObject*, RaycastTry2D, (Ray ray, float distance, int32_t layerMask))
    {
        return INTERNAL_CALL_RaycastTry2D(this, ray, distance, layerMask);
    }

    // The three Fire functions call the shared callbacks for one camera. They are static, so the
    // camera concerned comes only from the argument.
    KELTO_METHOD_DECL(static void, FireOnPreCull, (Camera* cam))
    {
        // The callback is null while no handler is set, and Invoke must not be called through a
        // null pointer.
        if (onPreCull != nullptr)
            onPreCull->Invoke(cam);
    }
    // Reads its own delegate, so a handler set for culling is not called here.
    KELTO_METHOD_DECL(static void, FireOnPreRender, (Camera* cam))
    {
        if (onPreRender != nullptr)
            onPreRender->Invoke(cam);
    }
    // Works like the other two and runs the handlers for a finished camera.
    KELTO_METHOD_DECL(static void, FireOnPostRender, (Camera* cam))
    {
        if (onPostRender != nullptr)
            onPostRender->Invoke(cam);
    }

private:
    // The functions from here on are the engine side of the inline accessors above and are
    // private, so scripts' calls are written against the by-value forms. Structs go by reference,
    // filled by the get functions and read by the set functions.
    KELTO_METHOD_DECL(void, INTERNAL_set_backgroundColor, (Color& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_rect, (Rect& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_rect, (Rect& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_pixelRect, (Rect& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_worldToCameraMatrix, (Matrix4x4& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_worldToCameraMatrix, (Matrix4x4& value));
    // The INTERNAL_CALL_ functions are static and take the camera as self; the public methods pass
    // this.
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_ResetWorldToCameraMatrix, (Camera* self));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_WorldToScreenPoint, (Camera* self, Vector3& position));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_WorldToViewportPoint, (Camera* self, Vector3& position));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_ViewportToWorldPoint, (Camera* self, Vector3& position));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_ScreenToWorldPoint, (Camera* self, Vector3& position));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_ScreenToViewportPoint, (Camera* self, Vector3& position));
    KELTO_METHOD_DECL(static Ray, INTERNAL_CALL_ScreenPointToRay, (Camera* self, Vector3& position));
    // The reference to the ray is to the copy that RaycastTry received.
    KELTO_METHOD_DECL(static GameObject*, INTERNAL_CALL_RaycastTry,
                      (Camera* self, Ray& ray, float distance, int32_t layerMask));
    KELTO_METHOD_DECL(static GameObject*, INTERNAL_CALL_RaycastTry2D,
                      (Camera* self, Ray& ray, float distance, int32_t layerMask));
};
}  // namespace LudraEngine
