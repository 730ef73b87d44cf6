/*
 * Finds the object under the pointer in three slots (GUI, 3D physics, 2D physics) and turns what
 * changed since the previous call into messages. DoSendMouseEvents refills m_CurrentHit camera by
 * camera, a later camera replacing what an earlier one found, and then hands each slot to
 * SendEvents. That compares the slot with m_MouseDownHit, where the press began, and m_LastHit,
 * what the pointer was over last time. These two arrays carry state between calls. The slots are
 * handled separately, so an object hit in two of them gets messages for both.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/SendMouseEvents.h"

#include <cmath>
#include <limits>

#include "LudraEngine/GUILayer.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Texture.h"

namespace LudraEngine
{
void SendMouseEvents::HitInfo::SendMessage(System::String* name)
{
    target->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
}

bool SendMouseEvents::HitInfo::Compare(HitInfo lhs, HitInfo rhs)
{
    return LudraEngine::Object::op_Equality(lhs.target, rhs.target) && LudraEngine::Object::op_Equality(lhs.camera, rhs.camera);
}

bool SendMouseEvents::HitInfo::op_Implicit(HitInfo exists)
{
    return LudraEngine::Object::op_Inequality(exists.target, nullptr) && LudraEngine::Object::op_Inequality(exists.camera, nullptr);
}

void SendMouseEvents::MakeHitArrays()
{
    // The three arrays are made together, so testing one answers for all; making them again would
    // lose the hover and press state.
    if (m_LastHit != nullptr)
        return;
    m_LastHit = Kelto::Array<HitInfo>::New(3);
    m_MouseDownHit = Kelto::Array<HitInfo>::New(3);
    m_CurrentHit = Kelto::Array<HitInfo>::New(3);
}

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
{
    MakeHitArrays();
    const Vector3 pointer = Input::get_mousePosition();
    const int32_t count = Camera::get_allCamerasCount();
    // The array is reused until the number of cameras changes.
    if (m_Cameras == nullptr || m_Cameras->m_Length != count)
        m_Cameras = Kelto::Array<Camera*>::New(count);
    Camera::GetAllCameras(m_Cameras);
    // With mouseUsed not 0 the slots stay empty, which SendEvents reads as the pointer having left
    // everything.
    for (HitInfo& hit : *m_CurrentHit)
        hit = HitInfo{};
    if (mouseUsed == 0)
    {
        for (Camera* camera : *m_Cameras)
        {
            if (LudraEngine::Object::op_Equality(camera, nullptr) ||
                (skipRTCameras != 0 && LudraEngine::Object::op_Inequality(camera->get_targetTexture(), nullptr)))
                continue;
            if (!camera->get_pixelRect().Contains(pointer))
                continue;
            GUILayer* layer = camera->GetComponent<GUILayer>();
            if (LudraEngine::Object::op_Inequality(layer, nullptr))
            {
                // A miss empties the slot too, so a camera with a GUILayer overrules the GUI hit
                // of an earlier camera; one without a layer leaves it alone.
                GUIElement* element = layer->HitTest(pointer);
                (*m_CurrentHit)[m_HitIndexGUI] = LudraEngine::Object::op_Inequality(element, nullptr)
                                                     ? HitInfo{element->get_gameObject(), camera}
                                                     : HitInfo{};
            }
            // Skips the physics rays only: the GUI test above has already run.
            if (camera->get_eventMask() == 0)
                continue;
            const Ray ray = camera->ScreenPointToRay(pointer);
            const float dz = ray.get_direction().z;
            // Stretches the ray to cover the clip range along z: planes at 1 and 101 with dz 0.5
            // give a length of 200. A dz near 0 would divide by almost nothing, hence infinity.
            const float distance = Mathf::Approximately(0.0f, dz)
                                       ? std::numeric_limits<float>::infinity()
                                       : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / dz);
            // An object needs its layer in both masks: 0110 and 0011 leave only 0010.
            const int32_t mask = camera->get_cullingMask() & camera->get_eventMask();
            // A camera that clears the screen hides the hits of those drawn before it.
            const CameraClearFlags clear = camera->get_clearFlags();
            const bool clears = clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor;
            GameObject* hit3D = camera->RaycastTry(ray, distance, mask);
            if (hit3D != nullptr)
                (*m_CurrentHit)[m_HitIndexPhysics3D] = HitInfo{hit3D, camera};
            else if (clears)
                (*m_CurrentHit)[m_HitIndexPhysics3D] = HitInfo{};
            GameObject* hit2D = camera->RaycastTry2D(ray, distance, mask);
            if (hit2D != nullptr)
                (*m_CurrentHit)[m_HitIndexPhysics2D] = HitInfo{hit2D, camera};
            else if (clears)
                (*m_CurrentHit)[m_HitIndexPhysics2D] = HitInfo{};
        }
    }
    // Also when the GUI took the mouse: what was under it hears exit and release.
    for (int32_t i = 0; i < 3; ++i)
        SendEvents(i, (*m_CurrentHit)[i]);
}

void SendMouseEvents::SendEvents(int32_t i, HitInfo hit)
{
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    HitInfo& pressed = (*m_MouseDownHit)[i];
    if (down)
    {
        if (HitInfo::op_Implicit(hit))
        {
            pressed = hit;
            pressed.SendMessage(Kelto::Str("OnMouseDown"));
        }
    }
    else if (!held)
    {
        if (HitInfo::op_Implicit(pressed))
        {
            // The button message needs the release over the pressed object through the same
            // camera; OnMouseUp is sent wherever the pointer is.
            if (HitInfo::Compare(hit, pressed))
                pressed.SendMessage(Kelto::Str("OnMouseUpAsButton"));
            pressed.SendMessage(Kelto::Str("OnMouseUp"));
            pressed = HitInfo{};
        }
    }
    else if (HitInfo::op_Implicit(pressed))
        pressed.SendMessage(Kelto::Str("OnMouseDrag"));

    HitInfo& last = (*m_LastHit)[i];
    // Two empty slots compare equal, so nothing is sent while the pointer stays over nothing.
    if (HitInfo::Compare(hit, last))
    {
        if (HitInfo::op_Implicit(hit))
            hit.SendMessage(Kelto::Str("OnMouseOver"));
    }
    else
    {
        // The old object hears its exit before the new one hears enter.
        if (HitInfo::op_Implicit(last))
            last.SendMessage(Kelto::Str("OnMouseExit"));
        if (HitInfo::op_Implicit(hit))
        {
            hit.SendMessage(Kelto::Str("OnMouseEnter"));
            hit.SendMessage(Kelto::Str("OnMouseOver"));
        }
    }
    // Stored last, since the comparison above needs the previous call's hit.
    last = hit;
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::SendMouseEvents)
KELTO_DEFINE_IN(LudraEngine::SendMouseEvents::HitInfo, "LudraEngine.dll", "LudraEngine", "SendMouseEvents/HitInfo")
