/*
 * Runs a frame as a fixed sequence over the module list that UpdateModules fills: tick the live
 * modules, settle which one is current, then call Process unless that choice has just changed. The
 * static s_Current gates this work; OnEnable claims it when it is free, OnDisable gives it up, and
 * Update returns at once on other instances. Selection changes go through one guarded method, so
 * handlers cannot nest them. Raycasts collect hits into the caller's list and sort them with a
 * comparer delegate shared by all instances.
 */
#include "LudraUI/EventSystems/EventSystem.h"

#include <cmath>
#include <string>

#include "LudraUI/EventSystems/EventText.h"

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "LudraUI/EventSystems/InputModules/BaseInputModule.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"
#include "LudraUI/UI/Core/ListSort.h"

namespace LudraEngine::EventSystems
{
namespace
{
bool IsLive(LudraEngine::Object* object)
{
    return LudraEngine::Object::op_Inequality(object, nullptr);
}


// Greater first: negative when the left value is the greater.
int32_t GreaterFirst(int32_t lhs, int32_t rhs)
{
    return lhs > rhs ? -1 : (lhs < rhs ? 1 : 0);
}

// Smaller first; a NaN counts as smaller than any number and equal to a NaN.
int32_t SmallerFirst(float lhs, float rhs)
{
    if (lhs < rhs)
        return -1;
    if (lhs > rhs)
        return 1;
    if (lhs == rhs)
        return 0;
    // Reached only when at least one side is NaN, since the three comparisons above are then
    // false. Against 2.0, a NaN on the left gives -1 and on the right gives 1, so swapping the
    // arguments flips the sign.
    if (std::isnan(lhs))
        return std::isnan(rhs) ? 0 : -1;
    return 1;
}
}  // namespace

System::Object* EventSystem::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Event/Event System"));
}

void EventSystem::Ctor()
{
    UIBehaviour::Ctor();
    m_sendNavigationEvents = true;
    m_DragThreshold = 5;
    m_SystemInputModules = Kelto::New<ModuleList>();
}

void EventSystem::set_current(EventSystem* value)
{
    s_Current = value;
}

BaseEventData* EventSystem::get_baseEventDataCache()
{
    // Built on first use and then handed out again, so successive selection changes made without a
    // record share this one object.
    if (m_DummyData == nullptr)
        m_DummyData = Kelto::New<BaseEventData>(this);
    return m_DummyData;
}

void EventSystem::UpdateModules()
{
    GetComponents<BaseInputModule>(m_SystemInputModules.Get());
    // Walks backwards because RemoveAt shifts the later entries down; going forwards, the entry
    // after a removed one would be skipped.
    for (int32_t i = m_SystemInputModules->get_Count() - 1; i >= 0; --i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (!IsLive(module) || !module->IsActive())
            m_SystemInputModules->RemoveAt(i);
    }
}

void EventSystem::SetSelectedGameObject(LudraEngine::GameObject* selected, BaseEventData* pointer)
{
    if (m_SelectionGuard)
    {
        LudraEngine::Debug::LogError(Kelto::Str("EventSystem: the selection is already changing; selecting " +
                                                EventTextOf(selected) +
                                                " from inside a select or deselect handler is refused."));
        return;
    }
    m_SelectionGuard = true;
    // Selecting the current object again ends here, before m_LastSelected is touched, so the older
    // selection is not overwritten with the current one.
    if (LudraEngine::Object::op_Equality(selected, m_CurrentSelected))
    {
        // The guard has to be released on this path too, or later changes would be refused.
        m_SelectionGuard = false;
        return;
    }
    // The deselect event goes out while m_CurrentSelected still names the old object. The select
    // event goes out after both fields have moved, so a select handler reads the new state.
    ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_deselectHandler());
    m_LastSelected = m_CurrentSelected;
    m_CurrentSelected = selected;
    ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_selectHandler());
    m_SelectionGuard = false;
}

void EventSystem::RaycastAll(PointerEventData* eventData, ResultList* raycastResults)
{
    raycastResults->Clear();
    RaycasterManager::RaycasterList* raycasters = RaycasterManager::GetRaycasters();
    for (int32_t i = 0; i < raycasters->get_Count(); ++i)
    {
        BaseRaycaster* raycaster = raycasters->get_Item(i);
        if (IsLive(raycaster) && raycaster->IsActive())
            raycaster->Raycast(eventData, raycastResults);
    }
    if (s_RaycastComparer == nullptr)
        s_RaycastComparer = Comparison::Bind<&EventSystem::RaycastComparer>();
    // Results that compare equal keep the order in which the raycasters appended them.
    UI::SortListStably(raycastResults, s_RaycastComparer.Get());
}

int32_t EventSystem::RaycastComparer(RaycastResult lhs, RaycastResult rhs)
{
    // A result without a live raycaster has no camera or priorities to
    // compare; it falls through to the hit's own order.
    if (LudraEngine::Object::op_Inequality(lhs.module, rhs.module) && IsLive(lhs.module) && IsLive(rhs.module))
    {
        LudraEngine::Camera* lhsCamera = lhs.module->get_eventCamera();
        LudraEngine::Camera* rhsCamera = rhs.module->get_eventCamera();
        // Depth counts only when both raycasters have a live camera; if either is missing, the
        // priorities decide. Depths 1 and 0 give -1, whatever the layers of the hits.
        if (IsLive(lhsCamera) && IsLive(rhsCamera) && lhsCamera->get_depth() != rhsCamera->get_depth())
            return lhsCamera->get_depth() > rhsCamera->get_depth() ? -1 : 1;
        if (int32_t order = GreaterFirst(lhs.module->get_sortOrderPriority(), rhs.module->get_sortOrderPriority()))
            return order;
        if (int32_t order = GreaterFirst(lhs.module->get_renderOrderPriority(), rhs.module->get_renderOrderPriority()))
            return order;
    }
    if (int32_t order = GreaterFirst(lhs.sortingLayer, rhs.sortingLayer))
        return order;
    if (int32_t order = GreaterFirst(lhs.sortingOrder, rhs.sortingOrder))
        return order;
    if (int32_t order = GreaterFirst(lhs.depth, rhs.depth))
        return order;
    if (int32_t order = SmallerFirst(lhs.distance, rhs.distance))
        return order;
    return SmallerFirst(lhs.index, rhs.index);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId)
{
    if (!IsLive(m_CurrentInputModule))
        return false;
    return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
}

void EventSystem::OnEnable()
{
    UIBehaviour::OnEnable();
    if (s_Current == nullptr)
        set_current(this);
}

void EventSystem::OnDisable()
{
    if (IsLive(m_CurrentInputModule))
    {
        m_CurrentInputModule->DeactivateModule();
        m_CurrentInputModule = nullptr;
    }
    // Another instance may be current, and its claim must survive this one's shutdown. No
    // successor is chosen here: current stays null until a system is enabled or set_current is
    // called.
    if (s_Current.Get() == this)
        set_current(nullptr);
    UIBehaviour::OnDisable();
}

void EventSystem::Update()
{
    // A system that is not current does nothing, even while none is.
    if (s_Current.Get() != this)
        return;
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (IsLive(module))
            module->UpdateModule();
    }
    bool changedModule = false;
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (IsLive(module) && module->IsModuleSupported() && module->ShouldActivateModule())
        {
            // The break below applies even when the module is already current, so list order is
            // priority: a later module cannot displace an earlier one that still wants activation.
            if (LudraEngine::Object::op_Inequality(m_CurrentInputModule, module))
            {
                ChangeEventModule(module);
                changedModule = true;
            }
            break;
        }
    }
    // Without a live current module, the first supported one is taken even though it did not ask
    // for activation. A live current module is kept when none asks.
    if (!IsLive(m_CurrentInputModule))
    {
        for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
        {
            BaseInputModule* module = m_SystemInputModules->get_Item(i);
            if (IsLive(module) && module->IsModuleSupported())
            {
                ChangeEventModule(module);
                changedModule = true;
                break;
            }
        }
    }
    if (!changedModule && IsLive(m_CurrentInputModule))
        m_CurrentInputModule->Process();
}

void EventSystem::ChangeEventModule(BaseInputModule* module)
{
    if (LudraEngine::Object::op_Equality(m_CurrentInputModule, module))
        return;
    if (IsLive(m_CurrentInputModule))
        m_CurrentInputModule->DeactivateModule();
    if (IsLive(module))
        module->ActivateModule();
    // Assigned last, so during DeactivateModule and ActivateModule the field still holds the
    // previous module.
    m_CurrentInputModule = module;
}

System::String* EventSystem::ToString()
{
    std::string text = "Selected: " + EventTextOf(m_CurrentSelected) + "\n";
    text += "Last selected: " + EventTextOf(m_LastSelected) + "\n\n\n";
    text += IsLive(m_CurrentInputModule) ? m_CurrentInputModule->ToString()->ToUTF8()
                                         : std::string("No input module is active.");
    return Kelto::Str(text);
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::EventSystem)
