// The material (class 21): a shader, the user's saved property values and
// keywords, and the live property sheet built from the shader's defaults and
// those values. It applies one pass at a time with its keywords added to the
// pass context's and the device-state key its values select; the key and the
// shadow caster's values hash are recomputed only after a property that
// feeds them changed.
#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/LudraPropertySheet.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

class ChannelAssigns;
class Shader;
class Texture;

namespace Vendra
{
class PropertySheet;
struct ShaderPassContext;
}  // namespace Vendra

namespace Ludra
{
class Material : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Material;
    using Super = NamedObject;
    static const ObjectTransferRedirects<Material> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<Material>("Material", false); }
    static void InitializeClass();
    static void CleanupClass();

    Material(MemLabelId label, ObjectCreationMode mode);
    ~Material() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // --- Creation ---
    static Material* CreateMaterial(Shader& shader, int hideFlags, bool = false);
    static Material* CreateMaterial(const Material& source, int hideFlags, bool = false);
    static Material* GetDefault();
    static Material* GetDefaultDiffuseMaterial();
    // The owner's own copy, made on first use and named "<name> (Instance)".
    static Material* GetInstantiatedMaterial(Material* material, Object& owner, bool allowInEditMode);
    // How a derived class (the procedural material) copies itself for an
    // owner; installed by its library, which sits above this one.
    using InstanceCloner = Material* (*)(Material& material);
    static void SetInstanceCloner(int32_t classID, InstanceCloner cloner);

    // --- Shader and properties ---
    // The default (error) shader when none is set.
    Shader* GetShader() const;
    void SetShader(Shader* shader);
    void BuildProperties();
    void ClearProperties();
    void ResetWithShader(Shader* shader);

    void SetFloat(Vendra::FastPropertyName name, float value);
    void SetColor(Vendra::FastPropertyName name, const ColorRGBAf& color);
    void SetColorIndexed(Vendra::FastPropertyName name, int component, float value);
    void SetMatrix(Vendra::FastPropertyName name, const Matrix4x4f& matrix);
    void SetTexture(Vendra::FastPropertyName name, Texture* texture);
    void SetTextureOffset(Vendra::FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(Vendra::FastPropertyName name, const Vector2f& scale);
    void SetTextureScaleAndOffsetIndexed(Vendra::FastPropertyName name, int index, float value);
    float GetFloat(Vendra::FastPropertyName name);
    ColorRGBAf GetColor(Vendra::FastPropertyName name);
    Texture* GetTexture(Vendra::FastPropertyName name);
    bool HasProperty(Vendra::FastPropertyName name);
    void CopyPropertiesFromMaterial(Material& other);

    int GetActualRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue);
    int GetTag(int tag, bool activeOnly) const;
    std::string GetTag(const std::string& tag, bool activeOnly, const std::string& defaultValue) const;
    int GetPassCount() const;
    void ApplyMaterialPropertyDrawers() {}

    // --- Keywords ---
    void SetShaderKeywords(const ShaderKeywordSet& set);
    void SetShaderKeywords(const std::string& text);
    void EnableKeyword(const std::string& name);
    void DisableKeyword(const std::string& name);
    void GetShaderKeywordNames(std::vector<std::string>& out) const;
    const std::string& GetShaderKeywordsText() const { return m_ShaderKeywords; }
    const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }

    // --- Drawing --- (null: nothing to draw with)
    const ChannelAssigns* SetPass(int pass, Vendra::ShaderPassContext& context, int subShader, bool = false);
    const ChannelAssigns* SetPassWithShader(int pass, Shader* shader, Vendra::ShaderPassContext& context,
                                            int subShader);
    const ChannelAssigns* SetShadowCasterPass(int subShader, Vendra::ShaderPassContext& context);
    const ChannelAssigns* SetShadowCasterPassWithShader(Shader* shader, Vendra::ShaderPassContext& context,
                                                        int subShader);

    // --- Hashes and caches ---
    void UpdateHashes();
    void UpdateHashesOnPropertyChange(Vendra::FastPropertyName name);
    uint32_t ComputeCRC() const;
    void InvalidateDisplayLists();
    static void ResetAllMaterialsCachedPasses();
    // Every loaded material builds its sheet again from its shader.
    static void RebuildAllMaterialProperties();

    Vendra::PropertySheet* GetProperties() const { return m_Properties; }
    LudraPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    uint32_t GetStateKeyHash() const { return m_StateKeyHash; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    bool AreHashesDirty() const { return m_HashesDirty; }
    bool ArePropertiesChanged() const { return m_PropertiesChanged; }
    void MarkPropertiesChanged() { m_PropertiesChanged = true; }
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    // For tools and tests: bit 1 realtime emissive, 2 baked, 4 emission is black.
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }
    int32_t GetOwner() const { return m_Owner; }

private:
    void EnsureProperties();
    void ReleaseProperties();
    void CopySheetFrom(const Material& source);
    void KeywordsChanged();

    PPtr<Shader> m_Shader;
    Vendra::PropertySheet* m_Properties = nullptr;
    bool m_PropertiesChanged = false;
    bool m_InCachedList = false;
    int m_CustomRenderQueue = -1;
    int32_t m_Owner = 0;
    LudraPropertySheet m_SavedProperties;
    std::string m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKeyHash = 0;
    uint32_t m_LightmapFlags = 5;
    bool m_HashesDirty = false;
};

// Told of each pass a material sets on the device, before it is set (the
// draw logs of tests); none is installed by default.
using MaterialPassObserver = void (*)(const Material& material, const Shader& shader, int pass);
void SetMaterialPassObserver(MaterialPassObserver observer);
}  // namespace Ludra

void RegisterClass_Material();
