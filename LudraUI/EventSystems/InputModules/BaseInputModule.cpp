/*
 * Supplies what input modules have in common: registration with an event system, reusable event
 * records, and the rules that pick a raycast hit, a move direction and the objects a pointer
 * leaves or enters. Enabling looks up the event system that the records are later built with, so
 * it has to come before the first request for a record. The static helpers keep nothing in the
 * module: hover state travels from call to call in the pointer's own event record.
 */
#include "LudraUI/EventSystems/InputModules/BaseInputModule.h"

#include <cmath>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Transform.h"
#include "LudraUI/EventSystems/EventText.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"

namespace LudraEngine::EventSystems
{
System::Object* BaseInputModule::RequiresEventSystem()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<EventSystem>());
}

void BaseInputModule::Ctor()
{
    UIBehaviour::Ctor();
    // Made once per module, up front, while the two event records wait for their first request.
    m_RaycastResultCache = Kelto::New<ResultList>();
}

// Each call overwrites the record returned by the one before, so a caller must read what it needs
// before asking again.
AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = Kelto::New<AxisEventData>(get_eventSystem());
    m_AxisEventData->Reset();
    // The vector is stored as given, even inside the dead zone: (0.3, 0) with a dead zone of 0.6
    // yields direction None but keeps x at 0.3.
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

// Looks at no input, so a module that should activate only on input has to add that condition in
// its override.
bool BaseInputModule::ShouldActivateModule()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

// A module added without the event system it requires (from data that
// lacks one) takes no part in input, and says so once it is enabled.
void BaseInputModule::OnEnable()
{
    UIBehaviour::OnEnable();
    // Looked up again at each enable. When nothing is found the field stays null, which also makes
    // OnDisable skip its notification.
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
    // Comparing squares avoids a square root. The test is strict, so input exactly on the dead
    // zone counts: (0, -0.6) against 0.6 gives Down, while (0.3, 0.4) gives 0.25 < 0.36 and so
    // None.
    if (x * x + y * y < deadZone * deadZone)
        return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y))
        return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

LudraEngine::GameObject* BaseInputModule::FindCommonRoot(LudraEngine::GameObject* g1, LudraEngine::GameObject* g2)
{
    if (LudraEngine::Object::op_Equality(g1, nullptr) || LudraEngine::Object::op_Equality(g2, nullptr))
        return nullptr;
    // Walks up from g1 and, at each step, scans the whole chain above g2, so the first match is
    // the lowest shared object. Each walk starts at the object itself: if g2 lies under g1, the
    // result is g1.
    for (LudraEngine::Transform* t1 = g1->get_transform(); t1 != nullptr; t1 = t1->get_parent())
        for (LudraEngine::Transform* t2 = g2->get_transform(); t2 != nullptr; t2 = t2->get_parent())
            if (t1 == t2)
                return t1->get_gameObject();
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* currentPointerData,
                                                LudraEngine::GameObject* newEnterTarget)
{
    Kelto::NotNull(currentPointerData);
    LudraEngine::GameObject* oldEnter = currentPointerData->get_pointerEnter();
    // Destroyed objects count as none on both sides.
    if (LudraEngine::Object::op_Equality(oldEnter, newEnterTarget))
        return;
    LudraEngine::GameObject* root = FindCommonRoot(oldEnter, newEnterTarget);
    // With no common root this stays null and both walks below run to the top of the hierarchy.
    // Moving from a parent to its child makes the parent the root, so it gets no exit and only the
    // child gets an enter.
    LudraEngine::Transform* rootTransform = root != nullptr ? root->get_transform() : nullptr;
    if (LudraEngine::Object::op_Inequality(oldEnter, nullptr))
    {
        for (LudraEngine::Transform* t = oldEnter->get_transform(); t != nullptr && t != rootTransform;
             t = t->get_parent())
            ExecuteEvents::Execute<IPointerExitHandler>(t->get_gameObject(), currentPointerData,
                                                        ExecuteEvents::get_pointerExitHandler());
    }
    if (LudraEngine::Object::op_Inequality(newEnterTarget, nullptr))
    {
        for (LudraEngine::Transform* t = newEnterTarget->get_transform(); t != nullptr && t != rootTransform;
             t = t->get_parent())
            ExecuteEvents::Execute<IPointerEnterHandler>(t->get_gameObject(), currentPointerData,
                                                         ExecuteEvents::get_pointerEnterHandler());
    }
    // The next call takes this as the old object, which is how a later move knows whom to send
    // exits to.
    currentPointerData->set_pointerEnter(newEnterTarget);
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::BaseInputModule)
