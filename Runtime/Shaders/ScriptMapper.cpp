/*
 * Turns a shader name into a loaded shader, and registers the shader classes with the class
 * registry. A lookup tries the name as given and the current name that a fixed table gives for an
 * old one. FindVendraShader does this for a text being converted: a baked list is searched by the
 * names its shaders report, otherwise the manager's registry answers and the hit is added to the
 * list. A shader that still needs parsing is parsed on the way, so lookups can nest. The name of
 * the text being parsed is global state, so it is saved before such a parse and put back
 * afterwards.
 */
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/ScriptMapper.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"

namespace
{
// Compared as a whole mask: 61 is 32+16+8+4+1, and a shader counts as hidden only when all five
// bits are set. Flags of 1 or 60 still make an ordinary shader.
constexpr int kHideAndDontSave = 61;
constexpr uint32_t kTransferSkipUnpreloadedShaders = 0x02000000u;

struct LegacyName
{
    const char* oldName;
    const char* currentName;  // null: "Legacy Shaders/" + the old name
};

// Names match exactly, leading spaces included: "Diffuse" and " Diffuse" are separate rows that
// both lead to "Legacy Shaders/Diffuse". The mapping is one step, as a current name is not looked
// up again.
const LegacyName kLegacyNames[] = {
    {"Diffuse", nullptr},
    {"Bumped Specular", nullptr},
    {"Bumped Diffuse", nullptr},
    {"VertexLit", nullptr},
    {"Parallax Specular", nullptr},
    {"Parallax Diffuse", nullptr},
    {"Specular", nullptr},
    {"Diffuse Detail", nullptr},
    {"Decal", nullptr},
    {"Reflective/Bumped Diffuse", nullptr},
    {"Reflective/VertexLit", nullptr},
    {"Reflective/Parallax Specular", nullptr},
    {"Reflective/Parallax Diffuse", nullptr},
    {"Reflective/Specular", nullptr},
    {"Reflective/Diffuse", nullptr},
    {"Reflective/Bumped VertexLit", nullptr},
    {"Reflective/Bumped Specular", nullptr},
    {"Reflective/Bumped Unlit", nullptr},
    {"Self-Illumin/Bumped Diffuse", nullptr},
    {"Self-Illumin/Parallax Specular", nullptr},
    {"Self-Illumin/Parallax Diffuse", nullptr},
    {"Self-Illumin/Specular", nullptr},
    {"Self-Illumin/Diffuse", nullptr},
    {"Self-Illumin/Bumped Specular", nullptr},
    {"Self-Illumin/VertexLit", nullptr},
    {"Transparent/Bumped Diffuse", nullptr},
    {"Transparent/VertexLit", nullptr},
    {"Transparent/Parallax Specular", nullptr},
    {"Transparent/Parallax Diffuse", nullptr},
    {"Transparent/Specular", nullptr},
    {"Transparent/Diffuse", nullptr},
    {"Transparent/Bumped Specular", nullptr},
    {"Transparent/Cutout/VertexLit", nullptr},
    {"Transparent/Cutout/Soft Edge Unlit", nullptr},
    {"Transparent/Cutout/Specular", nullptr},
    {"Transparent/Cutout/Diffuse", nullptr},
    {"Transparent/Cutout/Bumped Specular", nullptr},
    {"Transparent/Cutout/Bumped Diffuse", nullptr},
    {"Lightmapped/VertexLit", nullptr},
    {"Lightmapped/Diffuse", nullptr},
    {"Lightmapped/Specular", nullptr},
    {"Lightmapped/Bumped Diffuse", nullptr},
    {"Lightmapped/Bumped Specular", nullptr},
    {"Diffuse Fast", nullptr},
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};
// Fails the build when a row is added or lost without the count being changed too.
static_assert(sizeof(kLegacyNames) / sizeof(kLegacyNames[0]) == 78);

// The current names of the first kind, built once.
const std::string* CurrentNameOf(const std::string& name)
{
    // Built on the first call and constant from then on, so pointers into it stay valid between
    // calls; GetNonLegacyShaderName hands out such a pointer. Entry i belongs to row i of
    // kLegacyNames, so the order must stay the same.
    static const std::vector<std::string> prefixed = [] {
        std::vector<std::string> names;
        for (const LegacyName& entry : kLegacyNames)
            names.push_back(entry.currentName != nullptr ? entry.currentName
                                                         : std::string("Legacy Shaders/") + entry.oldName);
        return names;
    }();
    for (size_t i = 0; i < std::size(kLegacyNames); ++i)
        if (name == kLegacyNames[i].oldName)
            return &prefixed[i];
    return nullptr;
}
}  // namespace

// --- NameToObjectMap ---

Shader* NameToObjectMap::Find(const std::string& name) const
{
    // Equal names come in the order Rebuild inserted them, which is the key order of
    // m_ObjectToName. For ordinary A, hidden B, ordinary C the result goes A, A, C. For hidden H,
    // ordinary A it goes H, A, and for two hidden shaders the first one stays.
    Shader* result = nullptr;
    auto range = m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = it->second;
        // An entry can outlive its object, in which case the PPtr yields null and the next shader
        // of that name gets its chance.
        if (shader == nullptr)
            continue;
        if (result == nullptr || (shader->GetHideFlags() & kHideAndDontSave) != kHideAndDontSave)
            result = shader;
    }
    return result;
}

void NameToObjectMap::Add(Shader* shader, const std::string& name)
{
    // A shader has one name: adding it again replaces the old one. The full rebuild then drops the
    // old reverse entry, which a plain insert would leave findable. Each call costs a pass over
    // the whole table.
    m_ObjectToName[PPtr<Shader>(shader)] = name;
    Rebuild();
}

// Derives the reverse table from m_ObjectToName, the one that is serialized. It is a multimap
// because several shaders may carry the same name.
void NameToObjectMap::Rebuild()
{
    m_NameToObject.clear();
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameToObject.emplace(name, shader);
}

template <class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    // The reverse table is not part of the data, so Find would miss what was just read without
    // this rebuild.
    if constexpr (TransferFunction::kIsReading)
        Rebuild();
}

// --- ScriptMapper ---

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The table is left out when the flag is set and m_PreloadShaders is false; a clear flag or a
    // true m_PreloadShaders keeps it in.
    if ((transfer.GetFlags() & kTransferSkipUnpreloadedShaders) == 0 || m_PreloadShaders)
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}
const ObjectTransferRedirects<ScriptMapper> ScriptMapper::kTransferRedirects;

// The literal name goes first, so a shader registered under an old name wins over the renamed one.
// With no such entry, "Alpha/Glossy" is searched again as "Legacy Shaders/Transparent/Specular".
Shader* ScriptMapper::FindShader(const std::string& name) const
{
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    const std::string* current = CurrentNameOf(name);
    return current != nullptr ? m_Shaders.Find(*current) : nullptr;
}

ScriptMapper* GetScriptMapper()
{
    return dynamic_pptr_cast<ScriptMapper*>(GetManagerPtrFromContext(ManagerContext::kScriptMapper));
}

// The text belongs to the static table in CurrentNameOf: callers must not free it and may keep the
// pointer.
const char* GetNonLegacyShaderName(const std::string& name)
{
    const std::string* current = CurrentNameOf(name);
    return current != nullptr ? current->c_str() : nullptr;
}

void ParseShaderIfNeeded(Shader* shader)
{
    // Shader::Parse clears the flag before it converts, so two shaders that name each other do not
    // recurse without end: the second visit returns here.
    if (shader == nullptr || !shader->NeedsParsing())
        return;
    // A copy of the outer text's name. Parsing this shader overwrites the global, and the outer
    // Parse reads its own name from there once its conversion ends.
    const std::string saved = Vendra::GetParsingShaderName();
    const std::string& text = shader->GetScript();
    shader->Parse(text.data(), text.size());
    shader->PostLoad();
    Vendra::SetParsingShaderName(saved);
}

Shader* FindVendraShader(const std::string& name, Vendra::ShaderDependencies& dependencies, bool baked)
{
    const std::string saved = Vendra::GetParsingShaderName();
    Shader* found = nullptr;
    if (baked)
    {
        // Worked out once for the loop. Either name is accepted for each dependency, so list order
        // decides when one shader has the old name and another the current one.
        const std::string* current = CurrentNameOf(name);
        for (const PPtr<Shader>& dependency : dependencies)
        {
            Shader* shader = dependency;
            if (shader == nullptr)
                continue;
            // Must come before GetName: a shader's name is set by Parse, so an unparsed one could
            // not match. Dependencies ahead of the match are therefore parsed as well.
            ParseShaderIfNeeded(shader);
            const char* shaderName = shader->GetName();
            if (name == shaderName || (current != nullptr && *current == shaderName))
            {
                found = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapper())
        found = mapper->FindShader(name);
    Vendra::SetParsingShaderName(saved);
    if (found == nullptr)
        return nullptr;
    // The registry path finds shaders without parsing them, so it is done here. For a baked hit
    // the loop has already done it and this returns at once.
    ParseShaderIfNeeded(found);
    Vendra::SetParsingShaderName(saved);
    // Records the hit so that the same name can later be resolved from the list alone. The search
    // keeps the list free of duplicates: a text that names one shader as fallback and in UsePass
    // adds it once. A baked list is left as it is.
    if (!baked && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(found)) == dependencies.end())
        dependencies.push_back(PPtr<Shader>(found));
    return found;
}

// --- Registration ---

void RegisterClass_ScriptMapper()
{
    RegisterInitializeClassCallback(ClassID_ScriptMapper, &ScriptMapper::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_CGProgram()
{
    RegisterInitializeClassCallback(ClassID_CGProgram, &CGProgram::RegisterClass, nullptr, nullptr, nullptr);
}

namespace
{
// Matches the callback type; the context is not used. The compute shader and the variant
// collection are registered here too.
void RegisterShaderClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_Material();
    RegisterClass_Shader();
    RegisterClass_ScriptMapper();
    RegisterClass_CGProgram();
    RegisterClass_ComputeShader();
    RegisterClass_ShaderVariantCollection();
}
}  // namespace

void RegisterShaderClasses()
{
    // Hands over the function without calling it here; the classes are registered when it is
    // called.
    RegisterModuleClassRegistration(&RegisterShaderClassesWithContext);
}
