/*
 * Builds and refreshes the materials that draw a terrain's splat layers and its base map. The
 * constructor looks up the shaders and then runs UpdateMaterials, which can be repeated: it
 * creates missing materials, destroys surplus ones and writes the current layers into the rest.
 * The splat materials are refreshed before the base-map material, because the properties they
 * declare decide which texture the latter takes. The same properties are then reported to the
 * SplatDatabase as what the materials require. A new template or shader set destroys the materials
 * first, so that they are created again on the new shaders.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <algorithm>
#include <string>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// One material covers four layers, one per channel of its control texture: layer 6 is slot 6 % 4 =
// 2 of material 6 / 4 = 1. The name arrays below have one entry per slot.
constexpr int kSplatLayersPerPass = 4;

// The names are built once and reused, as a refresh asks for them per material and per layer slot.
struct SplatPropertyNames
{
    Vendra::FastPropertyName control{"_Control"};
    Vendra::FastPropertyName splat[kSplatLayersPerPass] = {Vendra::FastPropertyName("_Splat0"), Vendra::FastPropertyName("_Splat1"),
                                                      Vendra::FastPropertyName("_Splat2"), Vendra::FastPropertyName("_Splat3")};
    Vendra::FastPropertyName normal[kSplatLayersPerPass] = {Vendra::FastPropertyName("_Normal0"), Vendra::FastPropertyName("_Normal1"),
                                                       Vendra::FastPropertyName("_Normal2"), Vendra::FastPropertyName("_Normal3")};
    Vendra::FastPropertyName specular[kSplatLayersPerPass] = {
        Vendra::FastPropertyName("_Specular0"), Vendra::FastPropertyName("_Specular1"),
        Vendra::FastPropertyName("_Specular2"), Vendra::FastPropertyName("_Specular3")};
    Vendra::FastPropertyName metallic[kSplatLayersPerPass] = {
        Vendra::FastPropertyName("_Metallic0"), Vendra::FastPropertyName("_Metallic1"),
        Vendra::FastPropertyName("_Metallic2"), Vendra::FastPropertyName("_Metallic3")};
    Vendra::FastPropertyName smoothness[kSplatLayersPerPass] = {
        Vendra::FastPropertyName("_Smoothness0"), Vendra::FastPropertyName("_Smoothness1"),
        Vendra::FastPropertyName("_Smoothness2"), Vendra::FastPropertyName("_Smoothness3")};
    // The base-map material takes one of these two textures, depending on whether a splat material
    // declares a metallic value.
    Vendra::FastPropertyName metallicTex{"_MetallicTex"};
    Vendra::FastPropertyName specularTex{"_SpecularTex"};
    Vendra::FastPropertyName specColor{"_SpecColor"};
    Vendra::FastPropertyName shininess{"_Shininess"};
};

const SplatPropertyNames& SplatNames()
{
    // Built on the first call; the language guarantees that this happens once, even if two threads
    // arrive together.
    static const SplatPropertyNames names;
    return names;
}

int SplatNormalMapKeyword()
{
    // The keyword is created on the first call, and its index is reused from then on.
    static const int keyword = keywords::Create("_TERRAIN_NORMAL_MAP");
    return keyword;
}

Shader* FindSplatShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    // Answers null without a script mapper or a name; LoadSplatShaders takes null as the cue for
    // its next fallback.
    return mapper != nullptr && name != nullptr ? mapper->FindShader(name) : nullptr;
}

Ludra::Material* NewSplatMaterial(Shader& shader)
{
    // The flags keep the material out of saved scenes, so its lifetime rests on
    // DestroySplatMaterial.
    return Ludra::Material::CreateMaterial(shader, Object::kHideFlagsHideAndDontSave);
}

// Takes the slot by reference and empties it, so that the next refresh sees null and makes a new
// material instead of using a destroyed one.
void DestroySplatMaterial(Ludra::Material*& material)
{
    if (material != nullptr)
        DestroySingleObject(material);
    material = nullptr;
}

void SetDeclaredTexture(Ludra::Material& material, Vendra::FastPropertyName name, Texture* texture)
{
    // Shaders differ in what they declare, and a property the material lacks is passed over. A
    // null texture is handed on and clears the slot.
    if (material.HasProperty(name))
        material.SetTexture(name, texture);
}

// A texture without pixel data counts as 32-bit colour with alpha: its
// alpha then carries the smoothness.
bool LayerTextureHasAlpha(const Texture2D& texture)
{
    return HasAlphaTextureFormat(texture.GetDataFormat());
}
}  // namespace

const char* const SplatMaterials::kStandardShaders[3] = {
    "Nature/Terrain/Standard", "Hidden/TerrainEngine/Splatmap/Standard-AddPass", "Diffuse"};
const char* const SplatMaterials::kDiffuseShaders[3] = {
    "Nature/Terrain/Diffuse", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", "Diffuse"};
const char* const SplatMaterials::kSpecularShaders[3] = {"Nature/Terrain/Specular",
                                                         "Hidden/TerrainEngine/Splatmap/Specular-AddPass",
                                                         "Hidden/TerrainEngine/Splatmap/Specular-Base"};
Vendra::FastPropertyName SplatMaterials::kSLPropMainTex;

// The result points at one of the static arrays, so SetTemplateMaterial can tell the sets apart by
// comparing pointers.
SplatMaterials::ShaderNames SplatMaterials::ShaderNamesForMaterialType(int32_t materialType)
{
    switch (materialType)
    {
        case 0:
            return kStandardShaders;
        case 2:
            return kSpecularShaders;
        default:
            return kDiffuseShaders;
    }
}

void SplatMaterials::InitializeClass()
{
    // Each constructor comes through here, so a name that is already valid is left alone.
    if (!kSLPropMainTex.IsValid())
        kSLPropMainTex = Vendra::FastPropertyName("_MainTex");
    // The result is dropped; the call makes the shared names exist from here on.
    SplatNames();
}

// The order of the calls matters: names first, as the refresh uses them, then shaders, as the
// materials are created from them. A null shader set becomes the diffuse one, so m_ShaderNames can
// be indexed without a check.
SplatMaterials::SplatMaterials(PPtr<TerrainData> terrainData, PPtr<Ludra::Material> templateMaterial,
                               ShaderNames shaderNames, ColorRGBA32 legacySpecular, float legacyShininess)
    : m_TerrainData(terrainData),
      m_TemplateMaterial(templateMaterial),
      m_ShaderNames(shaderNames != nullptr ? shaderNames : kDiffuseShaders),
      m_LegacySpecular(legacySpecular),
      m_LegacyShininess(legacyShininess)
{
    InitializeClass();
    LoadSplatShaders();
    UpdateMaterials();
}

// Only the materials are owned and destroyed; shaders, terrain data and template are merely let
// go.
SplatMaterials::~SplatMaterials()
{
    m_BaseMapShader = nullptr;
    m_FirstPassShader = nullptr;
    m_AddPassShader = nullptr;
    m_TerrainData = PPtr<TerrainData>();
    m_TemplateMaterial = PPtr<Ludra::Material>();
    DestroyMaterials();
}

// Resolves each shader through a chain: the template's shader or its declared dependency, then the
// name in the set, then "Diffuse". Materials that already exist keep their shader, so a caller
// that changes the template destroys them first.
void SplatMaterials::LoadSplatShaders()
{
    Ludra::Material* templateMaterial = m_TemplateMaterial;
    // A material without a shader answers the error shader, which is no
    // terrain shader: the set's first name is looked up then.
    m_FirstPassShader = nullptr;
    if (templateMaterial != nullptr && templateMaterial->GetShader() != Shader::GetDefault())
        m_FirstPassShader = templateMaterial->GetShader();
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindSplatShader(m_ShaderNames[0]);
    // Dependencies are asked before the set's names, so a custom first-pass shader can bring its
    // own add-pass and base-map shaders.
    m_AddPassShader = m_FirstPassShader != nullptr ? m_FirstPassShader->GetDependency("AddPassShader") : nullptr;
    m_BaseMapShader = m_FirstPassShader != nullptr ? m_FirstPassShader->GetDependency("BaseMapShader") : nullptr;
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindSplatShader(m_ShaderNames[1]);
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindSplatShader(m_ShaderNames[2]);

    bool replaced = false;
    // The loop runs over the addresses of the members, so that a replacement is written back into
    // them.
    for (Shader** shader : {&m_BaseMapShader, &m_FirstPassShader, &m_AddPassShader})
    {
        if (*shader != nullptr)
            continue;
        *shader = FindSplatShader("Diffuse");
        // Set even if "Diffuse" is not found either, so a pointer may still be null afterwards and
        // the update methods check for it. Three missing shaders still give one message.
        replaced = true;
    }
    if (replaced)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
}

void SplatMaterials::UpdateMaterials()
{
    Ludra::Material* templateMaterial = m_TemplateMaterial;
    const int32_t checksum = templateMaterial != nullptr ? int32_t(templateMaterial->ComputeCRC()) : 0;
    // Null means either no template or an unchanged one. noTemplate tells the two apart, since the
    // legacy values apply only without a template.
    Ludra::Material* copyFrom = checksum != m_TemplateChecksum ? templateMaterial : nullptr;
    const bool noTemplate = templateMaterial == nullptr;
    UpdateSplatMaterials(copyFrom, noTemplate);
    UpdateBaseMapMaterials(copyFrom, noTemplate);
    if (TerrainData* data = m_TerrainData)
    {
        SplatDatabase& splats = data->GetSplatDatabase();
        // The first name of each array stands for all four. This follows the updates because a
        // material has to exist before it can be asked what it declares.
        splats.SetMaterialRequiresSmoothness(AnySplatMaterialHas(SplatNames().smoothness[0]));
        splats.SetMaterialRequiresMetallic(AnySplatMaterialHas(SplatNames().metallic[0]));
    }
    // Kept for the next refresh, which skips the copy as long as the template's CRC stays the
    // same.
    m_TemplateChecksum = checksum;
}

bool SplatMaterials::AnySplatMaterialHas(Vendra::FastPropertyName name) const
{
    // Empty slots are normal, as only the passes in use have a material.
    for (Ludra::Material* material : m_SplatMaterials)
        if (material != nullptr && material->HasProperty(name))
            return true;
    return false;
}

void SplatMaterials::UpdateSplatMaterials(Ludra::Material* templateMaterial, bool noTemplate)
{
    const SplatPropertyNames& names = SplatNames();
    TerrainData* data = m_TerrainData;
    SplatDatabase* splats = data != nullptr ? &data->GetSplatDatabase() : nullptr;
    // There is at least one pass, even without terrain data or alpha maps, and at most eight: 0
    // maps give 1, 3 give 3 and 12 give 8.
    int passes = 1;
    if (splats != nullptr && splats->GetAlphaTextures().size() > 1)
        passes = int(std::min<size_t>(splats->GetAlphaTextures().size(), kMaxSplatMaterials));

    for (int i = 0; i < kMaxSplatMaterials; ++i)
    {
        Ludra::Material*& slot = m_SplatMaterials[i];
        // Alpha maps may have gone since the last refresh, and GetMaterials would otherwise still
        // hand out the materials past the last pass.
        if (i >= passes)
        {
            DestroySplatMaterial(slot);
            continue;
        }
        if (slot == nullptr)
        {
            Shader* shader = i == 0 ? m_FirstPassShader : m_AddPassShader;
            // Without a shader the slot stays empty, and the next refresh tries again.
            if (shader == nullptr)
                continue;
            slot = NewSplatMaterial(*shader);
            // Set once, on creation. If the shader's queue is 2000, the third material gets 2002,
            // so the passes draw in layer order.
            slot->SetCustomRenderQueue(slot->GetActualRenderQueue() + i);
        }
        Ludra::Material& material = *slot;
        // The template's values come first, so that the layer data written below wins over
        // textures and keywords it brings.
        if (templateMaterial != nullptr)
        {
            material.CopyPropertiesFromMaterial(*templateMaterial);
            material.SetShaderKeywords(templateMaterial->GetShaderKeywordSet());
        }
        // Without terrain data the materials stay, but must not go on pointing at the former
        // terrain's textures.
        if (splats == nullptr)
        {
            SetDeclaredTexture(material, kSLPropMainTex, nullptr);
            SetDeclaredTexture(material, names.control, nullptr);
            for (int j = 0; j < kSplatLayersPerPass; ++j)
            {
                SetDeclaredTexture(material, names.splat[j], nullptr);
                SetDeclaredTexture(material, names.normal[j], nullptr);
            }
        }
        else
        {
            SetDeclaredTexture(material, kSLPropMainTex, splats->GetBasemap());
            // Layer data goes only to shaders that announce four splats with this tag; any other
            // gets the base map alone.
            if (material.GetTag("SplatCount", false, std::string()) == "4")
            {
                const Vector3f size = data->GetHeightmap().GetSize();
                // Pass 0 exists even when there is no alpha map, so the index is checked and null
                // given instead.
                if (material.HasProperty(names.control))
                    material.SetTexture(names.control, i < int(splats->GetAlphaTextures().size())
                                                           ? splats->GetAlphaTexture(i)
                                                           : nullptr);
                // Worked out on a copy: the keyword is switched off, then on again if a layer of
                // this pass has a normal map. One copied from the template or left by a removed
                // layer does not linger that way.
                ShaderKeywordSet keywordSet = material.GetShaderKeywordSet();
                const int normalKeyword = SplatNormalMapKeyword();
                keywordSet.Disable(normalKeyword);
                const std::vector<SplatPrototype>& layers = splats->GetSplatPrototypes();
                for (int j = 0; j < kSplatLayersPerPass; ++j)
                {
                    // Slot 2 of material 1 shows layer 1 * 4 + 2 = 6.
                    const size_t k = size_t(i * kSplatLayersPerPass + j);
                    if (k < layers.size())
                    {
                        const SplatPrototype& layer = layers[k];
                        Texture2D* texture = layer.texture;
                        Texture2D* normalMap = layer.normalMap;
                        if (material.HasProperty(names.splat[j]))
                        {
                            // Counts the repeats across the terrain: 64 units with a tile of 16
                            // give 4. The tile's y runs along the terrain's z.
                            const Vector2f scale(size.x / layer.tileSize.x, size.z / layer.tileSize.y);
                            material.SetTexture(names.splat[j], texture);
                            material.SetTextureScale(names.splat[j], scale);
                            // The offset comes out in tiles: 8 units on that terrain are 8 / 64 *
                            // 4 = 0.5 of a tile.
                            material.SetTextureOffset(names.splat[j], Vector2f(layer.tileOffset.x / size.x * scale.x,
                                                                               layer.tileOffset.y / size.z * scale.y));
                        }
                        SetDeclaredTexture(material, names.normal[j], normalMap);
                        // One normal map among the four layers turns the keyword on for the whole
                        // pass.
                        if (normalMap != nullptr)
                            keywordSet.Enable(normalKeyword);
                        // The vector packs two values: x, y and z are the specular colour, w is
                        // the metallic value.
                        const Vector4f& sm = layer.specularMetallic;
                        if (material.HasProperty(names.specular[j]))
                            material.SetColor(names.specular[j], ColorRGBAf(sm.x, sm.y, sm.z, 0.0f));
                        if (material.HasProperty(names.metallic[j]))
                            material.SetFloat(names.metallic[j], sm.w);
                        // A texture with alpha carries the smoothness itself, so the property
                        // becomes 1; without a texture or without alpha the layer's own value is
                        // used.
                        if (material.HasProperty(names.smoothness[j]))
                            material.SetFloat(names.smoothness[j],
                                              texture != nullptr && LayerTextureHasAlpha(*texture) ? 1.0f
                                                                                              : layer.smoothness);
                    }
                    else
                    {
                        // A slot past the last layer is cleared, so that a removed layer's
                        // textures do not remain: five layers fill slot 0 of material 1 and leave
                        // slots 1 to 3 to this branch.
                        SetDeclaredTexture(material, names.splat[j], nullptr);
                        SetDeclaredTexture(material, names.normal[j], nullptr);
                        if (material.HasProperty(names.specular[j]))
                            material.SetColor(names.specular[j], ColorRGBAf(0, 0, 0, 0));
                        if (material.HasProperty(names.metallic[j]))
                            material.SetFloat(names.metallic[j], 0.0f);
                    }
                }
                // Written back only on a difference, which spares the material a keyword change
                // when the layers are as before.
                if (keywordSet != material.GetShaderKeywordSet())
                    material.SetShaderKeywords(keywordSet);
            }
        }
        // Repeated on each refresh, which is how values from SetLegacySpecular reach materials
        // that already exist.
        if (noTemplate)
            ApplyLegacySpecular(material);
    }
}

void SplatMaterials::UpdateBaseMapMaterials(Ludra::Material* templateMaterial, bool noTemplate)
{
    TerrainData* data = m_TerrainData;
    // Without a shader there is nothing to create from, and without terrain data there are no maps
    // to show, so an existing material goes too.
    if (m_BaseMapShader == nullptr || data == nullptr)
    {
        DestroySplatMaterial(m_BaseMapMaterial);
        return;
    }
    if (m_BaseMapMaterial == nullptr)
        m_BaseMapMaterial = NewSplatMaterial(*m_BaseMapShader);
    Ludra::Material& material = *m_BaseMapMaterial;
    const SplatPropertyNames& names = SplatNames();
    // Asks the splat materials, so this method relies on UpdateSplatMaterials having run before
    // it, as UpdateMaterials arranges.
    const Vendra::FastPropertyName specularMetallic =
        AnySplatMaterialHas(names.metallic[0]) ? names.metallicTex : names.specularTex;
    if (templateMaterial != nullptr)
    {
        material.CopyPropertiesFromMaterial(*templateMaterial);
        // emplace adds an empty entry only where the name is missing and keeps one copied from the
        // template. It has to follow the copy, which brings in the template's own entries.
        LudraPropertySheet::TexEnvMap& saved = material.GetSavedProperties().m_TexEnvs;
        saved.emplace(kSLPropMainTex, LudraPropertySheet::LudraTexEnv());
        saved.emplace(specularMetallic, LudraPropertySheet::LudraTexEnv());
        material.SetShaderKeywords(templateMaterial->GetShaderKeywordSet());
    }
    SplatDatabase& splats = data->GetSplatDatabase();
    // Set without asking HasProperty, unlike the splat materials' textures, and on every refresh,
    // so the material follows the maps the database currently gives out.
    material.SetTexture(kSLPropMainTex, splats.GetBasemap());
    material.SetTexture(specularMetallic, splats.GetSpecularMetallicMap());
    if (noTemplate)
        ApplyLegacySpecular(material);
}

void SplatMaterials::ApplyLegacySpecular(Ludra::Material& material) const
{
    const SplatPropertyNames& names = SplatNames();
    // Bytes are mapped to the range 0 to 1: 255 gives 1 and 51 gives 0.2. Each property is written
    // only if the shader declares it.
    if (material.HasProperty(names.specColor))
        material.SetColor(names.specColor, ColorRGBAf(m_LegacySpecular.r / 255.0f, m_LegacySpecular.g / 255.0f,
                                                      m_LegacySpecular.b / 255.0f, m_LegacySpecular.a / 255.0f));
    if (material.HasProperty(names.shininess))
        material.SetFloat(names.shininess, m_LegacyShininess);
}

void SplatMaterials::DestroyMaterials()
{
    for (Ludra::Material*& material : m_SplatMaterials)
        DestroySplatMaterial(material);
    DestroySplatMaterial(m_BaseMapMaterial);
    // Materials made after this start without the template's properties; with -1 stored, the next
    // refresh takes the template as changed and copies them.
    m_TemplateChecksum = -1;
}

// The shaders do not depend on the terrain, so the splat materials are kept and refreshed. Null
// data is accepted: the refresh then clears their textures and destroys the base-map material.
void SplatMaterials::SetTerrainData(PPtr<TerrainData> terrainData)
{
    if (terrainData == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    UpdateMaterials();
}

void SplatMaterials::SetTemplateMaterial(PPtr<Ludra::Material> templateMaterial, ShaderNames shaderNames)
{
    // Resolved before the comparison, so that null and the diffuse set count as the same and cause
    // no rebuild.
    if (shaderNames == nullptr)
        shaderNames = kDiffuseShaders;
    if (templateMaterial == m_TemplateMaterial && shaderNames == m_ShaderNames)
        return;
    m_TemplateMaterial = templateMaterial;
    m_ShaderNames = shaderNames;
    // The old materials have to go before the refresh, which creates materials only in empty slots
    // and would keep those on the former shaders.
    DestroyMaterials();
    LoadSplatShaders();
    UpdateMaterials();
}

// Only stores the values. They show after the next UpdateMaterials, and only while there is no
// template.
void SplatMaterials::SetLegacySpecular(ColorRGBA32 specular, float shininess)
{
    m_LegacySpecular = specular;
    m_LegacyShininess = shininess;
}

// Appends to out without clearing it, so a caller that reuses a vector has to empty it first.
void SplatMaterials::GetMaterials(std::vector<Ludra::Material*>& out) const
{
    for (Ludra::Material* material : m_SplatMaterials)
    {
        // If no add-pass shader was found, slot 1 is empty and only the first material is
        // returned.
        if (material == nullptr)
            break;
        out.push_back(material);
    }
}
