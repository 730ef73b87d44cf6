/*
 * Keeps one process-wide list of pointers to zones it doesn't own; each zone enters and leaves it
 * through its own calls, and repeated calls do nothing.
 */
#include "Runtime/ParticleSystem/WindManager.h"

#include <algorithm>

WindManager& WindManager::GetInstance()
{
    // Never destroyed: zones that outlive it (statics) still unregister.
    static WindManager* manager = new WindManager;
    return *manager;
}

void WindZone::AddToManager()
{
    if (m_Registered)
        return;
    WindManager::GetInstance().m_Zones.push_back(this);
    m_Registered = true;
}

void WindZone::RemoveFromManager()
{
    if (!m_Registered)
        return;
    WindManager::List& zones = WindManager::GetInstance().m_Zones;
    // The flag guarantees a match, and erase keeps the others' order.
    zones.erase(std::find(zones.begin(), zones.end(), this));
    m_Registered = false;
}
