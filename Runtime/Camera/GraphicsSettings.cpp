/*
 * Loads and saves the project's graphics settings, gives access to the one instance held in the
 * manager context, and applies the settings at run time. Custom render path shaders become
 * materials through CreateMaterialIfNeeded, and preloaded variant collections are warmed up in
 * list order. The class callbacks also start and stop the RenderManager.
 */
#include "Runtime/Camera/GraphicsSettings.h"

#include <cstdio>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Utilities/LogAssert.h"

template <class TransferFunction>
void BuiltinShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Shader, "m_Shader");
}

void BuiltinShaderSettings::CreateMaterialIfNeeded(Ludra::Material*& slot, int requiredPasses) const
{
    Shader* shader = m_Shader;
    if (shader == nullptr)
        return;
    Vendra::IntShader* runtime = shader->GetIntShader();
    // The subshader count is checked before the active subshader is fetched. If two passes are
    // required and one is usable, the error is logged and the slot keeps its old material and
    // shader.
    if (runtime != nullptr && runtime->GetSubShaderCount() > 0 &&
        runtime->GetActiveSubShader().GetUsablePassCount() >= requiredPasses)
    {
        // An existing material is switched rather than replaced, so pointers to it held elsewhere
        // stay valid.
        if (slot == nullptr)
            slot = Ludra::Material::CreateMaterial(*shader, 61);
        else if (slot->GetShader() != shader)
            slot->SetShader(shader);
        return;
    }
    char message[128];
    std::snprintf(message, sizeof(message), "This custom render path shader needs to have at least %i passes.",
                  requiredPasses);
    ErrorStringObject(message, shader->GetInstanceID());
}

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.Transfer(m_PreloadedShaders, "m_PreloadedShaders");
}
const ObjectTransferRedirects<GraphicsSettings> GraphicsSettings::kTransferRedirects;

void GraphicsSettings::SmartReset()
{
    // The base reset runs first, then both modes return to 1, the same value as their
    // initialisers.
    Super::SmartReset();
    m_Deferred.m_Mode = 1;
    m_LegacyDeferred.m_Mode = 1;
}

void GraphicsSettings::WarmupPreloadedShaders() const
{
    for (const PPtr<ShaderVariantCollection>& entry : m_PreloadedShaders)
    {
        // A reference that resolves to no object gives null and is passed over.
        if (ShaderVariantCollection* collection = entry)
            collection->WarmupShaders();
    }
}

void GraphicsSettings::RegisterClass()
{
    RegisterObjectClass<GraphicsSettings>("GraphicsSettings", false);
}

void GraphicsSettings::InitializeClass()
{
    RenderManager::InitializeClass();
}

void GraphicsSettings::CleanupClass()
{
    RenderManager::CleanupClass();
}

GraphicsSettings& GetGraphicsSettings()
{
    // Dereferences without a check, so it needs the manager to be registered; use
    // GetGraphicsSettingsPtr where it may be absent.
    return *GetGraphicsSettingsPtr();
}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetManagerPtrFromContext(ManagerContext::kGraphicsSettings));
}

void RegisterClass_GraphicsSettings()
{
    RegisterInitializeClassCallback(ClassID_GraphicsSettings, &GraphicsSettings::RegisterClass,
                                    &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
}
