/*
 * Registers the light probe group class and keeps its instances in one process-wide list, storing
 * nothing beyond the base class's data.
 */
#include "Runtime/Graphics/BakedLighting/LightProbeGroup.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"

template <class TransferFunction>
void LightProbeGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
const ObjectTransferRedirects<LightProbeGroup> LightProbeGroup::kTransferRedirects;

LightProbeGroupList& GetLightProbeGroups()
{
    // Created on first use, so the list exists whenever the first group is added.
    static LightProbeGroupList groups;
    return groups;
}

void LightProbeGroup::AddToManager()
{
    GetLightProbeGroups().push_back(m_Node);
}

void LightProbeGroup::RemoveFromManager()
{
    // Has no effect on a group that is not listed.
    m_Node.RemoveFromList();
}

void LightProbeGroup::RegisterClass()
{
    RegisterObjectClass<LightProbeGroup>("LightProbeGroup", false);
}

void RegisterClass_LightProbeGroup()
{
    RegisterInitializeClassCallback(ClassID_LightProbeGroup, &LightProbeGroup::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
