/*
 * Implements the parts of the event records that need the full event system, raycaster and camera
 * types, which the header only declares or leaves out. The input module and the selection are
 * looked up through the record's event system at the time of the call, not copied into the record.
 * Camera lookups go through the raycaster of the stored hit, and ToString gathers part of the
 * pointer's state as text.
 */
#include "LudraUI/EventSystems/EventData.h"

#include <string>

#include "LudraUI/EventSystems/EventText.h"

#include "LudraEngine/Camera.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/InputModules/BaseInputModule.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"

namespace LudraEngine::EventSystems
{
namespace
{
LudraEngine::Camera* EventCameraOf(const RaycastResult& hit)
{
    // The engine's comparison also treats a destroyed raycaster as null, which a plain pointer
    // test would miss.
    if (LudraEngine::Object::op_Equality(hit.module, nullptr))
        return nullptr;
    return hit.module->get_eventCamera();
}

// A GameObject pointer picks this overload over the bool one, because C++ ranks a conversion to a
// base pointer above one to bool.
std::string TextOf(LudraEngine::Object* object)
{
    return EventTextOf(object);
}

std::string TextOf(LudraEngine::Vector2 v)
{
    return v.ToString()->ToUTF8();
}

std::string TextOf(bool value)
{
    return value ? "true" : "false";
}
}  // namespace

BaseInputModule* BaseEventData::get_currentInputModule()
{
    return m_EventSystem->get_currentInputModule();
}

LudraEngine::GameObject* BaseEventData::get_selectedObject()
{
    return m_EventSystem->get_currentSelectedGameObject();
}

void BaseEventData::set_selectedObject(LudraEngine::GameObject* value)
{
    m_EventSystem->SetSelectedGameObject(value, this);
}

// Sets the plain values only; the object references and raycast results are not assigned here.
void PointerEventData::Ctor(EventSystem* eventSystem)
{
    BaseEventData::Ctor(eventSystem);
    m_EligibleForClick = false;
    m_PointerId = -1;
    m_Position = LudraEngine::Vector2::get_zero();
    m_Delta = LudraEngine::Vector2::get_zero();
    m_PressPosition = LudraEngine::Vector2::get_zero();
    m_ClickTime = 0;
    m_ClickCount = 0;
    m_ScrollDelta = LudraEngine::Vector2::get_zero();
    m_UseDragThreshold = true;
    m_Dragging = false;
    m_Button = InputButton::Left;
}

void PointerEventData::set_pointerPress(LudraEngine::GameObject* value)
{
    if (LudraEngine::Object::op_Equality(m_PointerPress, value))
        return;
    // Saved before the overwrite. Pressing A and then B leaves lastPress at A; setting null after
    // that makes it B.
    m_LastPress = m_PointerPress;
    m_PointerPress = value;
}

LudraEngine::Camera* PointerEventData::get_enterEventCamera()
{
    return EventCameraOf(m_PointerCurrentRaycast);
}

LudraEngine::Camera* PointerEventData::get_pressEventCamera()
{
    return EventCameraOf(m_PointerPressRaycast);
}

// One line for each listed value, for reading in logs; the button, click count and raycasts are
// not included.
System::String* PointerEventData::ToString()
{
    std::string text = "position: " + TextOf(m_Position);
    text += "\ndelta: " + TextOf(m_Delta);
    text += "\neligible for click: " + TextOf(m_EligibleForClick);
    text += "\npointer enter: " + TextOf(m_PointerEnter);
    text += "\npointer press: " + TextOf(m_PointerPress);
    text += "\nlast press: " + TextOf(m_LastPress);
    text += "\npointer drag: " + TextOf(m_PointerDrag);
    text += "\nuse drag threshold: " + TextOf(m_UseDragThreshold);
    return Kelto::Str(text);
}
KELTO_DEFINE_ENUM(MoveDirection, LudraEngine::UI::kKeltoAssembly, "LudraEngine.EventSystems",
                  "MoveDirection")
KELTO_DEFINE_ENUM(PointerEventData::InputButton, LudraEngine::UI::kKeltoAssembly,
                  "LudraEngine.EventSystems", "PointerEventData/InputButton")
KELTO_DEFINE_ENUM(PointerEventData::FramePressState, LudraEngine::UI::kKeltoAssembly,
                  "LudraEngine.EventSystems", "PointerEventData/FramePressState")
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::BaseEventData)
KELTO_DEFINE(LudraEngine::EventSystems::AxisEventData)
KELTO_DEFINE(LudraEngine::EventSystems::PointerEventData)
