/*
 * Keeps the list of enabled raycasters: OnEnable adds the component and OnDisable removes it, so
 * the list follows the enabled state. A derived class that overrides either must call it here, or
 * it is never registered or stays listed.
 */
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"

#include "LudraEngine/Camera.h"
#include "Runtime/Kelto/System/Attribute.h"

namespace LudraEngine::EventSystems
{
System::Object* BaseRaycaster::PriorityIsObsolete()
{
    return Kelto::New<System::ObsoleteAttribute>(Kelto::Str("Please use sortOrderPriority and renderOrderPriority"));
}

void BaseRaycaster::OnEnable()
{
    UIBehaviour::OnEnable();
    RaycasterManager::AddRaycaster(this);
}

void BaseRaycaster::OnDisable()
{
    RaycasterManager::RemoveRaycasters(this);
    UIBehaviour::OnDisable();
}

void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster)
{
    RaycasterList* raycasters = GetRaycasters();
    // Enabling twice keeps the first position in the order.
    if (!raycasters->Contains(baseRaycaster))
        raycasters->Add(baseRaycaster);
}

void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster)
{
    GetRaycasters()->Remove(baseRaycaster);
}

RaycasterManager::RaycasterList* RaycasterManager::GetRaycasters()
{
    // Created on first use, so callers get a list even before any raycaster is enabled.
    if (s_Raycasters == nullptr)
        s_Raycasters = Kelto::New<RaycasterList>();
    return s_Raycasters;
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::BaseRaycaster)
KELTO_DEFINE(LudraEngine::EventSystems::RaycasterManager)
