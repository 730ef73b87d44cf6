// The materials a terrain is drawn with: one splat material per alpha map
// (eight at most; the first on the first-pass shader, the others on the
// add-pass shader, each queued after the one before) and one base-map
// material for distant patches. Nothing is stored: a terrain component owns
// one while it is registered and refreshes it on every culling pass. The
// template's properties are copied once per change of its checksum; the
// layers' textures, tilings and keywords are rewritten on every refresh.
// Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

class Shader;
class TerrainData;
namespace Ludra
{
class Material;
}

class SplatMaterials
{
public:
    static constexpr int kMaxSplatMaterials = 8;

    // First-pass, add-pass and base-map shader names.
    using ShaderNames = const char* const*;
    static const char* const kStandardShaders[3];
    static const char* const kDiffuseShaders[3];
    static const char* const kSpecularShaders[3];
    // The set a terrain's material type draws with: 0 standard, 1 diffuse,
    // 2 specular; the custom template (3) and anything else the diffuse set.
    static ShaderNames ShaderNamesForMaterialType(int32_t materialType);

    // "_MainTex", which the terrain manager also hands out as the base-map
    // material's texture; valid once InitializeClass ran (the module's
    // start-up and every constructor run it).
    static Vendra::FastPropertyName kSLPropMainTex;
    static void InitializeClass();

    SplatMaterials(PPtr<TerrainData> terrainData, PPtr<Ludra::Material> templateMaterial, ShaderNames shaderNames,
                   ColorRGBA32 legacySpecular, float legacyShininess);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    void LoadSplatShaders();
    void UpdateMaterials();
    // template: copy its properties (null when unchanged); noTemplate: the
    // legacy specular values apply.
    void UpdateSplatMaterials(Ludra::Material* templateMaterial, bool noTemplate);
    void UpdateBaseMapMaterials(Ludra::Material* templateMaterial, bool noTemplate);
    void DestroyMaterials();

    void SetTerrainData(PPtr<TerrainData> terrainData);
    void SetTemplateMaterial(PPtr<Ludra::Material> templateMaterial, ShaderNames shaderNames);
    void SetLegacySpecular(ColorRGBA32 specular, float shininess);

    // The splat materials in slot order, up to the first empty slot.
    void GetMaterials(std::vector<Ludra::Material*>& out) const;
    Ludra::Material* GetSplatBaseMaterial() const { return m_BaseMapMaterial; }
    Ludra::Material* GetSplatMaterial(int slot) const { return m_SplatMaterials[slot]; }
    int32_t GetTemplateChecksum() const { return m_TemplateChecksum; }
    PPtr<Ludra::Material> GetTemplateMaterial() const { return m_TemplateMaterial; }
    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }
    Shader* GetBaseMapShader() const { return m_BaseMapShader; }

private:
    bool AnySplatMaterialHas(Vendra::FastPropertyName name) const;
    void ApplyLegacySpecular(Ludra::Material& material) const;

    PPtr<TerrainData> m_TerrainData;
    PPtr<Ludra::Material> m_TemplateMaterial;
    int32_t m_TemplateChecksum = -1;
    ShaderNames m_ShaderNames;
    ColorRGBA32 m_LegacySpecular;
    float m_LegacyShininess;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Ludra::Material* m_SplatMaterials[kMaxSplatMaterials] = {};
    Ludra::Material* m_BaseMapMaterial = nullptr;
};
