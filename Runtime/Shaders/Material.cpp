/*
 * Turns a shader reference and a set of saved property values into a live property sheet, and
 * hands that sheet to a shader pass when something is drawn. The saved values are what gets
 * serialized; the sheet, the keyword set and the two hashes are derived from them and from the
 * shader. Property setters write an existing saved entry and the sheet, then mark the hashes dirty
 * if the property feeds them. The pass setters build a missing sheet and refresh dirty hashes
 * before they apply anything, so changes between draws cost little. A static set remembers which
 * materials have set a pass, so that their cached state can be dropped together.
 */
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <set>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Ludra
{
namespace
{
constexpr int kHideAndDontSave = 61;

// Null means nobody listens, so callers test it first. SetPass and SetPassWithShader report to it;
// the shadow caster paths do not.
MaterialPassObserver gPassObserver = nullptr;

// The materials whose cached passes a shader change must drop.
std::set<Material*>& CachedMaterials()
{
    // A function-local static is built on first use, so it does not depend on the order of static
    // initialization. The pointers are raw and not owned, which is why a material erases itself
    // when it goes away.
    static std::set<Material*> materials;
    return materials;
}

// Instance IDs are kept instead of pointers: when a lookup no longer yields a material, the getter
// makes a new one. Zero means none has been made yet.
int32_t gDefaultMaterial = 0;
int32_t gDefaultDiffuseMaterial = 0;

bool IsLinear()
{
    return Texture::GetActiveColorSpace() == kLinearColorSpace;
}

// The result has neither a shader nor a sheet. Callers set the shader and saved values first and
// build the sheet last.
Material* MakeFromCode(int hideFlags)
{
    auto* material = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    return material;
}

// Callback the property sheet class uses to tell a material that its sheet changed. The owner may
// be null because ReleaseProperties detaches a sheet before letting it go.
void OwnerChanged(Material* owner)
{
    if (owner != nullptr)
        owner->MarkPropertiesChanged();
}

// Hashes the raw bytes of the value, so T must be a plain type without padding; stray padding
// bytes would make equal values hash differently.
template <class T>
void Feed(uint32_t& crc, const T& value)
{
    crc = CRCFeed(crc, &value, sizeof(value));
}
}  // namespace

Material::Material(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material()
{
    InvalidateDisplayLists();
    ReleaseProperties();
    // Erasing a pointer that MainThreadCleanup already removed does nothing. One left behind would
    // be dereferenced by ResetAllMaterialsCachedPasses.
    CachedMaterials().erase(this);
}

void Material::InitializeClass()
{
    Vendra::PropertySheet::SetOwnerChangedFunction(&OwnerChanged);
}

void Material::CleanupClass()
{
    Vendra::PropertySheet::SetOwnerChangedFunction(nullptr);
    CachedMaterials().clear();
}

void Material::MainThreadCleanup()
{
    // Draw records hold materials: one going away, or coming back under a
    // reference, changes what renderers draw with.
    MarkRenderStateChanged();
    if (m_Properties != nullptr)
        m_Properties->MainThreadCleanup();
    CachedMaterials().erase(this);
    // The flag must follow the set: if it stayed true, SetPass would not register the material
    // again should it be used later.
    m_InCachedList = false;
}

// Detaches the owner before releasing, so that a sheet that outlives this call no longer points at
// this material. A null m_Properties afterwards is the signal for getters, setters and pass
// setters to build a new sheet.
void Material::ReleaseProperties()
{
    if (m_Properties == nullptr)
        return;
    m_Properties->SetOwner(nullptr);
    m_Properties->Release();
    m_Properties = nullptr;
}

// --- Creation ---

Material* Material::CreateMaterial(Shader& shader, int hideFlags, bool)
{
    Material* material = MakeFromCode(hideFlags);
    if (material == nullptr)
        return nullptr;
    material->NamedObject::SetName(shader.GetName());
    material->m_Shader = &shader;
    // Reads m_Shader, so the shader must be assigned by now.
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterial(const Material& source, int hideFlags, bool)
{
    Material* material = MakeFromCode(hideFlags);
    if (material == nullptr)
        return nullptr;
    material->NamedObject::SetName(source.NamedObject::GetName());
    material->m_Shader = source.m_Shader;
    // Copied before the build, because BuildProperties writes the saved values into the new sheet.
    material->m_SavedProperties.AddNewSerializedProps(source.m_SavedProperties);
    material->BuildProperties();
    return material;
}

Material* Material::GetDefault()
{
    auto* material = dynamic_pptr_cast<Material*>(Object::IDToPointer(gDefaultMaterial));
    if (material == nullptr)
    {
        material = MakeFromCode(kHideAndDontSave);
        // No shader is assigned here; BuildProperties goes through GetShader, which falls back to
        // the default shader.
        if (material != nullptr)
            material->BuildProperties();
        gDefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    }
    return material;
}

// Looks for the "Standard" shader first and settles for the default shader. The result is null
// only if neither exists or the object cannot be made.
Material* Material::GetDefaultDiffuseMaterial()
{
    auto* material = dynamic_pptr_cast<Material*>(Object::IDToPointer(gDefaultDiffuseMaterial));
    if (material != nullptr)
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Standard") : nullptr;
    if (shader == nullptr)
        shader = Shader::GetDefault();
    if (shader == nullptr)
        return nullptr;
    material = CreateMaterial(*shader, kHideAndDontSave);
    gDefaultDiffuseMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

namespace
{
int32_t gClonedClassID = 0;
Material::InstanceCloner gInstanceCloner = nullptr;
}  // namespace

void Material::SetInstanceCloner(int32_t classID, InstanceCloner cloner)
{
    gClonedClassID = classID;
    gInstanceCloner = cloner;
}

// Ownership is recorded as an instance ID, which makes repeated calls cheap. For example, owner 40
// passing a shared material "Wood" gets a copy "Wood (Instance)" with m_Owner 40; passing that
// copy again returns it unchanged. If owner 52 passes the same copy, the IDs differ and a further
// copy named "Wood (Instance) (Instance)" is made.
Material* Material::GetInstantiatedMaterial(Material* material, Object& owner, bool allowInEditMode)
{
    if (material == nullptr)
        material = GetDefaultDiffuseMaterial();
    if (material == nullptr)
        return nullptr;
    if (material->m_Owner == owner.GetInstanceID())
        return material;
    // This only reports the problem; the copy is still made and returned.
    if (!IsWorldPlaying() && !allowInEditMode)
        ErrorStringObject("Instantiating material due to calling renderer.material during edit mode. This will leak "
                          "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
                          owner.GetInstanceID());
    // A derived class makes the object and its own part; the material's
    // part is copied below either way.
    const bool derived = gInstanceCloner != nullptr && material->GetClassID() == gClonedClassID;
    Material* copy = derived ? gInstanceCloner(*material) : MakeFromCode(0);
    if (copy == nullptr)
        return nullptr;
    copy->NamedObject::SetName((std::string(material->NamedObject::GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_Owner = owner.GetInstanceID();
    // The live sheet is duplicated rather than rebuilt from saved values, so values that exist
    // only in the sheet, such as matrices, carry over too.
    copy->CopySheetFrom(*material);
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    // The copy has the same shader, values and keywords, so the hashes hold for it as well. The
    // dirty flag travels with them: if the source was stale, the copy recomputes at its next pass.
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_StateKeyHash = material->m_StateKeyHash;
    copy->m_HashesDirty = material->m_HashesDirty;
    return copy;
}

// Gives this material a sheet of its own with itself as owner. A source without a sheet leaves
// this one without, to be built on demand. The source must not be this material, since its sheet
// is released first.
void Material::CopySheetFrom(const Material& source)
{
    ReleaseProperties();
    if (source.m_Properties != nullptr)
    {
        m_Properties = new Vendra::PropertySheet(*source.m_Properties);
        m_Properties->SetOwner(this);
    }
}

// --- Shader and properties ---

Shader* Material::GetShader() const
{
    Shader* shader = m_Shader;
    return shader != nullptr ? shader : Shader::GetDefault();
}

void Material::SetShader(Shader* shader)
{
    MarkRenderStateChanged();
    // Must come before BuildProperties, which finds the shader through this member.
    m_Shader = shader;
    if (shader == nullptr)
        return;
    BuildProperties();
    InvalidateDisplayLists();
}

// Replaces the sheet with a new one from the shader. Values held only in the old sheet, such as
// those from SetMatrix, are lost, while saved values are applied again. Without a runtime shader
// m_Properties stays null, so callers have to test it after the call.
void Material::BuildProperties()
{
    ReleaseProperties();
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetIntShader() == nullptr)
        return;
    m_Properties = shader->MakeProperties();
    m_Properties->SetOwner(this);
    // The shader's defaults are merged into the saved values before those are assigned to the
    // sheet. This also gives the setters an entry to update, as they write only to saved entries
    // that already exist.
    if (const Vendra::PropertySheet* defaults = shader->GetIntShader()->GetDefaultProperties())
        m_SavedProperties.AddNewVendraProps(*defaults);
    m_SavedProperties.AssignDefinedPropertiesTo(*m_Properties);
    // Comes last because the hashes are computed from the values in the finished sheet.
    UpdateHashes();
}

// Drops only the live sheet. The saved values stay, and the next getter, setter or pass builds the
// sheet from them.
void Material::ClearProperties()
{
    ReleaseProperties();
    m_PropertiesChanged = true;
}

void Material::ResetWithShader(Shader* shader)
{
    MarkRenderStateChanged();
    // Negative means no custom queue, so GetActualRenderQueue goes back to the shader's own.
    m_CustomRenderQueue = -1;
    ReleaseProperties();
    m_PropertiesChanged = true;
    // Has to happen before the build, or the old values would be written into the new sheet.
    m_SavedProperties.Clear();
    m_Shader = shader;
    if (shader == nullptr && Shader::GetDefault() == nullptr)
        return;
    keywords::StringToKeywordSet(m_ShaderKeywords, m_ShaderKeywordSet);
    BuildProperties();
}

void Material::Reset()
{
    Super::Reset();
    ResetWithShader(m_Shader);
}

void Material::AwakeFromLoad(AwakeFromLoadMode mode)
{
    MarkRenderStateChanged();
    Super::AwakeFromLoad(mode);
    // Serialization carries only the keyword text. The set must be parsed from it before
    // BuildProperties, whose hash update reads the set.
    keywords::StringToKeywordSet(m_ShaderKeywords, m_ShaderKeywordSet);
    ReleaseProperties();
    m_PropertiesChanged = true;
    BuildProperties();
}

size_t Material::GetRuntimeMemorySize() const
{
    return sizeof(Material) + (m_Properties != nullptr ? size_t(m_Properties->GetMemoryUsage()) : 0);
}

// Common step of the setters. The sheet can still be null afterwards, when there is no runtime
// shader, so each setter tests it again.
void Material::EnsureProperties()
{
    if (m_Properties == nullptr)
        BuildProperties();
    m_PropertiesChanged = true;
}

// The saved entry keeps the value as given, while the sheet holds what the shader reads. In linear
// color space a gamma-tagged 0.5 stays 0.5 in the saved map but goes into the sheet as roughly
// 0.2, and GetFloat converts it back. A name without a saved entry lives in the sheet only, until
// the next rebuild.
void Material::SetFloat(Vendra::FastPropertyName name, float value)
{
    auto saved = m_SavedProperties.m_Floats.find(name);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetFloat(name, IsLinear() && m_Properties->GetGammaTag(name) ? GammaToLinearSpace(value) : value);
    UpdateHashesOnPropertyChange(name);
}

void Material::SetColor(Vendra::FastPropertyName name, const ColorRGBAf& color)
{
    auto saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    const ColorRGBAf c = IsLinear() && m_Properties->GetGammaTag(name) ? GammaToLinearSpace(color) : color;
    // The sheet has no color type: colors are stored as vectors, and GetColor reads them back from
    // the vector map.
    m_Properties->SetVector(name, Vector4f(c.r, c.g, c.b, c.a));
    UpdateHashesOnPropertyChange(name);
}

void Material::SetColorIndexed(Vendra::FastPropertyName name, int component, float value)
{
    // Checked before either store is touched, because the component indexes straight into the
    // color's four floats below.
    if (component < 0 || component > 3)
        return;
    auto saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second.GetPtr()[component] = value;
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetVectorIndexed(
        name, component, IsLinear() && m_Properties->GetGammaTag(name) ? GammaToLinearSpace(value) : value);
    UpdateHashesOnPropertyChange(name);
}

// The saved properties have no matrices, so the value lasts only as long as the current sheet and
// has to be set again after a rebuild.
void Material::SetMatrix(Vendra::FastPropertyName name, const Matrix4x4f& matrix)
{
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetMatrix(name, matrix);
    UpdateHashesOnPropertyChange(name);
}

void Material::SetTexture(Vendra::FastPropertyName name, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture;
    // Uses the material's own shader without the default fallback. With no shader set, the texture
    // is kept only in its saved entry, from which a later build can pick it up.
    Shader* shader = m_Shader;
    if (shader == nullptr || shader->GetIntShader() == nullptr)
        return;
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetTexture(name, texture);
    UpdateHashesOnPropertyChange(name);
}

void Material::SetTextureOffset(Vendra::FastPropertyName name, const Vector2f& offset)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetTextureOffset(name, offset.x, offset.y);
    UpdateHashesOnPropertyChange(name);
}

void Material::SetTextureScale(Vendra::FastPropertyName name, const Vector2f& scale)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetTextureScale(name, scale.x, scale.y);
    UpdateHashesOnPropertyChange(name);
}

void Material::SetTextureScaleAndOffsetIndexed(Vendra::FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        {
        // Indices 0 and 1 are scale x and y, 2 and 3 are offset x and y. For index 3, the test
        // against 2 picks the offset and 3 % 2 = 1 picks y.
        Vector2f& v = index < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        (index % 2 == 0 ? v.x : v.y) = value;
    }
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetTextureScaleAndOffsetIndexed(name, index, value);
    UpdateHashesOnPropertyChange(name);
}

float Material::GetFloat(Vendra::FastPropertyName name)
{
    // Calls BuildProperties and not EnsureProperties, since reading a value must not mark the
    // properties as changed.
    if (m_Properties == nullptr)
        BuildProperties();
    if (m_Properties == nullptr)
        return 0.0f;
    auto it = m_Properties->GetFloatsMap().find(name);
    const float value = it != m_Properties->GetFloatsMap().end() ? it->second : 0.0f;
    return IsLinear() && m_Properties->GetGammaTag(name) ? LinearToGammaSpace(value) : value;
}

// A name missing from the sheet, or a missing sheet, gives transparent black.
ColorRGBAf Material::GetColor(Vendra::FastPropertyName name)
{
    if (m_Properties == nullptr)
        BuildProperties();
    if (m_Properties == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    auto it = m_Properties->GetVectorMap().find(name);
    if (it == m_Properties->GetVectorMap().end())
        return ColorRGBAf(0, 0, 0, 0);
    const ColorRGBAf c(it->second.x, it->second.y, it->second.z, it->second.w);
    return IsLinear() && m_Properties->GetGammaTag(name) ? LinearToGammaSpace(c) : c;
}

Texture* Material::GetTexture(Vendra::FastPropertyName name)
{
    // The result comes from the saved values, but the build is still needed first: it merges the
    // shader's defaults into them.
    if (m_Properties == nullptr)
        BuildProperties();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(saved->second.m_Texture) : nullptr;
}

bool Material::HasProperty(Vendra::FastPropertyName name)
{
    if (m_Properties == nullptr)
        BuildProperties();
    return m_Properties != nullptr && m_Properties->HasProperty(name);
}

// Takes over values only; shader, keywords and render queue stay as they are.
void Material::CopyPropertiesFromMaterial(Material& other)
{
    // Copying from itself would release the sheet before it could be read.
    if (&other == this)
        return;
    m_SavedProperties = other.m_SavedProperties;
    if (other.m_Properties == nullptr)
        other.BuildProperties();
    CopySheetFrom(other);
    m_PropertiesChanged = true;
    // The hashes are not copied, as this material's shader and keywords may differ from the
    // other's.
    m_HashesDirty = true;
}

void Material::SetCustomRenderQueue(int queue)
{
    m_CustomRenderQueue = queue;
    MarkRenderStateChanged();
}

// A custom queue wins if it is zero or more: 3000 returns 3000, and 0 is valid too. With -1 the
// shader decides, and 2000 is used if there is no runtime shader.
int Material::GetActualRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    return shader != nullptr && shader->GetIntShader() != nullptr ? shader->GetIntShader()->GetRenderQueue() : 2000;
}

// Returns -1 if the tag is not found or the material has no shader of its own; the string overload
// turns that into the caller's default value.
int Material::GetTag(int tag, bool activeOnly) const
{
    Shader* shader = m_Shader;
    if (shader == nullptr || shader->GetIntShader() == nullptr)
        return -1;
    return shader->GetIntShader()->GetTag(tag, activeOnly);
}

std::string Material::GetTag(const std::string& tag, bool activeOnly, const std::string& defaultValue) const
{
    const int value = GetTag(Vendra::GetShaderTagID(tag), activeOnly);
    return value == -1 ? defaultValue : Vendra::GetShaderTagName(value);
}

int Material::GetPassCount() const
{
    Shader* shader = GetShader();
    // The count is tested so that the active subshader is asked for only when there is one.
    if (shader == nullptr || shader->GetIntShader() == nullptr || shader->GetIntShader()->GetSubShaderCount() == 0)
        return 0;
    return shader->GetIntShader()->GetActiveSubShader().GetUsablePassCount();
}

// --- Keywords ---

void Material::KeywordsChanged()
{
    keywords::KeywordSetToString(m_ShaderKeywordSet, m_ShaderKeywords);
    m_HashesDirty = true;
}

void Material::SetShaderKeywords(const ShaderKeywordSet& set)
{
    // An unchanged set returns early, which spares a hash update at the next pass.
    if (set == m_ShaderKeywordSet)
        return;
    m_ShaderKeywordSet = set;
    KeywordsChanged();
}

void Material::SetShaderKeywords(const std::string& text)
{
    ShaderKeywordSet set;
    keywords::StringToKeywordSet(text, set);
    SetShaderKeywords(set);
}

void Material::EnableKeyword(const std::string& name)
{
    const int id = keywords::Create(name.c_str());
    if (id == -1 || m_ShaderKeywordSet.IsEnabled(id))
        return;
    m_ShaderKeywordSet.Enable(id);
    KeywordsChanged();
}

void Material::DisableKeyword(const std::string& name)
{
    const int id = keywords::Create(name.c_str());
    if (id == -1 || !m_ShaderKeywordSet.IsEnabled(id))
        return;
    m_ShaderKeywordSet.Disable(id);
    KeywordsChanged();
}

void Material::GetShaderKeywordNames(std::vector<std::string>& out) const
{
    keywords::KeywordSetToKeywordNames(m_ShaderKeywordSet, out);
}

// --- Drawing ---

const ChannelAssigns* Material::SetPass(int pass, Vendra::ShaderPassContext& context, int subShader, bool)
{
    // The object lives until the function returns, so the material's keywords are in the context
    // while the shader applies the pass.
    ApplyKeywords scope(m_ShaderKeywordSet, context);
    Shader* shader = GetShader();
    if (m_Properties == nullptr)
        BuildProperties();
    // Without a sheet (a shader without a runtime shader) nothing is drawn.
    if (shader == nullptr || m_Properties == nullptr)
        return nullptr;
    // Done after the sheet exists: without one, UpdateHashes would store zeros and clear the dirty
    // flag.
    if (m_HashesDirty)
        UpdateHashes();
    if (m_PropertiesChanged)
        InvalidateDisplayLists();
    // The flag spares a set lookup on each pass; only the first pass after a reset inserts the
    // material.
    if (!m_InCachedList)
    {
        CachedMaterials().insert(this);
        m_InCachedList = true;
    }
    if (IsGfxDevice())
        GetGfxDevice().AddSetPassStat();
    if (gPassObserver != nullptr)
        gPassObserver(*this, *shader, pass);
    return shader->SetPass(subShader, pass, m_StateKeyHash, *m_Properties, context);
}

void SetMaterialPassObserver(MaterialPassObserver observer)
{
    gPassObserver = observer;
}

// Draws with another shader's pass but this material's sheet, keywords and state key. A null
// shader returns null, unless the material has no shader either: then the two compare equal and
// SetPass uses the default shader.
const ChannelAssigns* Material::SetPassWithShader(int pass, Shader* shader, Vendra::ShaderPassContext& context,
                                                  int subShader)
{
    if (shader == static_cast<Shader*>(m_Shader))
        return SetPass(pass, context, subShader);
    ApplyKeywords scope(m_ShaderKeywordSet, context);
    // If the sheet is missing this yields zeros, but BuildProperties below then computes the
    // hashes again along with the sheet.
    if (m_HashesDirty)
        UpdateHashes();
    if (m_Properties == nullptr)
        BuildProperties();
    if (shader == nullptr || m_Properties == nullptr)
        return nullptr;
    if (gPassObserver != nullptr)
        gPassObserver(*this, *shader, pass);
    return shader->SetPass(subShader, pass, m_StateKeyHash, *m_Properties, context);
}

const ChannelAssigns* Material::SetShadowCasterPass(int subShader, Vendra::ShaderPassContext& context)
{
    ApplyKeywords scope(m_ShaderKeywordSet, context);
    Shader* shader = GetShader();
    if (shader == nullptr)
        return nullptr;
    int passIndex = 0;
    Vendra::Pass* pass = shader->GetShadowCasterPassToUse(subShader, passIndex);
    if (m_Properties == nullptr)
        BuildProperties();
    if (m_HashesDirty)
        UpdateHashes();
    // A shader without a shadow caster pass gives null, so the object is not drawn into the shadow
    // map.
    if (pass == nullptr || m_Properties == nullptr)
        return nullptr;
    if (IsGfxDevice())
        GetGfxDevice().AddSetPassStat();
    return pass->ApplyPass(m_StateKeyHash, *m_Properties, context, shader, passIndex);
}

const ChannelAssigns* Material::SetShadowCasterPassWithShader(Shader* shader, Vendra::ShaderPassContext& context,
                                                              int subShader)
{
    // Hands over before the statistic is counted, since SetShadowCasterPass counts the pass
    // itself.
    if (shader == static_cast<Shader*>(m_Shader))
        return SetShadowCasterPass(subShader, context);
    if (IsGfxDevice())
        GetGfxDevice().AddSetPassStat();
    ApplyKeywords scope(m_ShaderKeywordSet, context);
    if (m_HashesDirty)
        UpdateHashes();
    if (shader == nullptr)
        return nullptr;
    int passIndex = 0;
    Vendra::Pass* pass = shader->GetShadowCasterPassToUse(subShader, passIndex);
    if (m_Properties == nullptr)
        BuildProperties();
    if (pass == nullptr || m_Properties == nullptr)
        return nullptr;
    return pass->ApplyPass(m_StateKeyHash, *m_Properties, context, shader, passIndex);
}

// --- Hashes and caches ---

void Material::UpdateHashes()
{
    // Zeroed first, so that an early return leaves defined values and not those of a former shader
    // or sheet.
    m_ShadowCasterHash = 0;
    m_StateKeyHash = 0;
    m_HashesDirty = false;
    // Reads m_Shader directly: a material that draws with the fallback shader keeps both hashes at
    // zero.
    Shader* shader = m_Shader;
    if (shader == nullptr || m_Properties == nullptr || shader->GetIntShader() == nullptr)
        return;
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    if (Vendra::Pass* caster = shader->GetShadowCasterPass())
        m_ShadowCasterHash = caster->ComputePassValuesHash(m_ShaderKeywordSet, *m_Properties, context, shader);
    Vendra::IntShader& runtime = *shader->GetIntShader();
    m_StateKeyHash = Vendra::ComputeStateBlockValuesHash(runtime.GetPropsAffectingStateBlocks(), *m_Properties,
                                                         context);
    // Prepares the state blocks for this key now, ahead of the passes that are applied with it.
    runtime.CreateStateBlocksForKey(m_StateKeyHash, *m_Properties, context);
}

// Only marks the hashes; the work waits for the next pass, so several changes in a row cost one
// update. If the caster reads property 7 and the state blocks depend on 12, setting 7 or 12 marks
// them dirty, and setting 9 does not.
void Material::UpdateHashesOnPropertyChange(Vendra::FastPropertyName name)
{
    Shader* shader = m_Shader;
    if (shader == nullptr || m_Properties == nullptr || shader->GetIntShader() == nullptr)
        return;
    Vendra::Pass* caster = shader->GetShadowCasterPass();
    const std::vector<int>& state = shader->GetIntShader()->GetPropsAffectingStateBlocks();
    if ((caster != nullptr && caster->GetPropertyNames().Contains(name.index)) ||
        std::find(state.begin(), state.end(), name.index) != state.end())
        m_HashesDirty = true;
}

// Works from the saved values and keywords, so it needs no sheet. Names, shader and textures enter
// as indices and instance IDs, not as text or content.
uint32_t Material::ComputeCRC() const
{
    uint32_t crc = CRCBegin();
    Feed(crc, m_Shader.GetInstanceID());
    Feed(crc, m_ShaderKeywordSet.words);
    for (const auto& [name, env] : m_SavedProperties.m_TexEnvs)
    {
        Feed(crc, name.index);
        // The fields are fed one by one, so the texture counts by its instance ID and not by the
        // bytes of its reference.
        Feed(crc, env.m_Scale);
        Feed(crc, env.m_Offset);
        Feed(crc, env.m_Texture.GetInstanceID());
    }
    for (const auto& [name, value] : m_SavedProperties.m_Floats)
    {
        Feed(crc, name.index);
        Feed(crc, value);
    }
    for (const auto& [name, color] : m_SavedProperties.m_Colors)
    {
        Feed(crc, name.index);
        Feed(crc, color);
    }
    return CRCDone(crc);
}

void Material::InvalidateDisplayLists()
{
    // Nothing records passes on these devices: the records stay empty.
    m_PropertiesChanged = false;
}

void Material::ResetAllMaterialsCachedPasses()
{
    std::set<Material*> materials;
    // Swapping leaves the shared set empty at once; materials enter it again at their next
    // SetPass.
    materials.swap(CachedMaterials());
    for (Material* material : materials)
    {
        material->InvalidateDisplayLists();
        // Without this, SetPass would take the material for registered and never insert it again.
        material->m_InCachedList = false;
    }
}

// For use when shaders or the color space change under loaded materials; values held only in the
// old sheets are lost.
void Material::RebuildAllMaterialProperties()
{
    std::vector<Object*> materials;
    Object::FindObjectsOfType(kClassID, &materials);
    for (Object* object : materials)
        static_cast<Material*>(object)->BuildProperties();
}

// Stores the lasting state only. The sheet, keyword set, hashes and owner are left out;
// AwakeFromLoad derives the first three after reading. The field names and their order are part of
// the stored format.
template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(5);
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}
const ObjectTransferRedirects<Material> Material::kTransferRedirects;

// The procedural material transfers the material's fields first.
template void Material::Transfer(StreamedBinaryWrite<false>&);
// The template's body is in a source file, so other libraries can link against it only for the
// transfer types instantiated here.
template void Material::Transfer(StreamedBinaryRead<false>&);
template void Material::Transfer(RemapPPtrTransfer&);
template void Material::Transfer(ProxyTransfer&);
template void Material::Transfer(StreamedBinaryRead<true>&);
template void Material::Transfer(SafeBinaryRead&);
}  // namespace Ludra

void RegisterClass_Material()
{
    // Ties the static setup and cleanup to the class ID: InitializeClass installs the sheet
    // callback, and CleanupClass removes it and empties the cached set.
    RegisterInitializeClassCallback(ClassID_Material, &Ludra::Material::RegisterClass, &Ludra::Material::InitializeClass,
                                    nullptr, &Ludra::Material::CleanupClass);
}
