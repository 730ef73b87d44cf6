// The project's graphics settings (class 30): the shaders of the two
// deferred paths' lighting, the shaders every build includes and the shader
// variant collections warmed up when graphics start.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

class Shader;
class ShaderVariantCollection;
namespace Ludra
{
class Material;
}

struct BuiltinShaderSettings
{
    int32_t m_Mode = 1;
    PPtr<Shader> m_Shader;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Keeps the caller's material for a render path in step with the shader:
    // made when the slot is empty, switched when it uses another shader; a
    // shader with fewer passes than required is refused with an error.
    void CreateMaterialIfNeeded(Ludra::Material*& slot, int requiredPasses) const;
};

class GraphicsSettings final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_GraphicsSettings;
    using Super = GlobalGameManager;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    static const ObjectTransferRedirects<GraphicsSettings> kTransferRedirects;

    GraphicsSettings(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void SmartReset() override;

    BuiltinShaderSettings& GetDeferred() { return m_Deferred; }
    BuiltinShaderSettings& GetLegacyDeferred() { return m_LegacyDeferred; }
    const std::vector<PPtr<Shader>>& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }
    std::vector<PPtr<ShaderVariantCollection>>& GetPreloadedShaders() { return m_PreloadedShaders; }
    // Warms up each preloaded collection that exists, in order; graphics
    // start calls it once the default shaders are loaded.
    void WarmupPreloadedShaders() const;

private:
    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_LegacyDeferred;
    std::vector<PPtr<Shader>> m_AlwaysIncludedShaders;
    std::vector<PPtr<ShaderVariantCollection>> m_PreloadedShaders;
};

GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* GetGraphicsSettingsPtr();

void RegisterClass_GraphicsSettings();
