#include "LudraUI/EventSystems/InputModules/BaseInputModule.h"

#include <cmath>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Debug.h"
#include "LudraUI/EventSystems/EventText.h"
#include "LudraUI/EventSystems/EventSystem.h"

namespace LudraEngine::EventSystems
{
System::Object* BaseInputModule::RequiresEventSystem()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<EventSystem>());
}

void BaseInputModule::Ctor()
{
    UIBehaviour::Ctor();
    m_RaycastResultCache = Kelto::New<ResultList>();
}

AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = Kelto::New<AxisEventData>(get_eventSystem());
    m_AxisEventData->Reset();
    m_AxisEventData->set_moveVector(LudraEngine::Vector2(x, y));
    m_AxisEventData->set_moveDir(DetermineMoveDirection(x, y, moveDeadZone));
    return m_AxisEventData;
}

BaseEventData* BaseInputModule::GetBaseEventData()
{
    if (m_BaseEventData == nullptr)
        m_BaseEventData = Kelto::New<BaseEventData>(get_eventSystem());
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

bool BaseInputModule::ShouldActivateModule()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

// A module added without the event system it requires (from data that
// lacks one) takes no part in input, and says so once it is enabled.
void BaseInputModule::OnEnable()
{
    UIBehaviour::OnEnable();
    m_EventSystem = GetComponent<EventSystem>();
    if (LudraEngine::Object::op_Equality(m_EventSystem, nullptr))
    {
        LudraEngine::Debug::LogError(
            Kelto::Str("BaseInputModule: " + EventTextOf(this) +
                       " has no EventSystem on its game object, so it takes no part in canvas input."),
            this);
        return;
    }
    m_EventSystem->UpdateModules();
}

// The event system may be gone already (its object torn down first).
void BaseInputModule::OnDisable()
{
    if (LudraEngine::Object::op_Inequality(m_EventSystem, nullptr))
        m_EventSystem->UpdateModules();
    UIBehaviour::OnDisable();
}

RaycastResult BaseInputModule::FindFirstRaycast(ResultList* candidates)
{
    for (int32_t i = 0; i < candidates->get_Count(); ++i)
    {
        RaycastResult candidate = candidates->get_Item(i);
        if (LudraEngine::Object::op_Inequality(candidate.get_gameObject(), nullptr))
            return candidate;
    }
    return RaycastResult{};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
{
    if (x * x + y * y < deadZone * deadZone)
        return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y))
        return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::BaseInputModule)
