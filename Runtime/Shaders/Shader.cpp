/*
 * Converts a shader's text into a runtime shader, serves passes from it for drawing, and replaces
 * it when it cannot run. Parse builds the runtime shader and PostLoad must follow to finish it and
 * find the shadow caster pass. A text that fails leaves the shader on gDefaultShader, one runtime
 * shader shared by all such shaders, so code that frees m_Shader first compares it with that
 * pointer. Problems met while drawing are queued by instance ID and settled later in
 * HandleShadersWithErrors. Changes to m_Shader are paired with MarkRenderStateChanged, because
 * draw records read through it.
 */
#include "Runtime/Shaders/Shader.h"

#include <memory>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/GraphicsHelper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Parser/ShaderConversion.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr const char* kErrorShaderName = "Internal-ErrorShader.shader";
constexpr const char* kClearShaderName = "Internal-Clear.shader";
constexpr int kClearPassCount = 8;

ShaderAssetServices gServices;
// Cached pointers to built-in shaders, which MainThreadCleanup clears when the shader goes away.
Shader* gErrorShader = nullptr;
// Taken from the error shader but owned by this global: shaders borrow it, and
// UnloadDefaultVendraShader is the place that deletes it.
Vendra::IntShader* gDefaultShader = nullptr;
Shader* gClearShader = nullptr;
// Instance IDs instead of pointers, since a shader may be deleted between the mark and the
// handling; its ID then resolves to null and is skipped.
std::vector<int32_t> gHasErrors;
std::vector<int32_t> gStateNotSupported;

Shader* ShaderFromID(int32_t id)
{
    return dynamic_pptr_cast<Shader*>(Object::IDToPointer(id));
}

void ResetMaterialPasses()
{
    Ludra::Material::ResetAllMaterialsCachedPasses();
}

Shader* LoadBuiltinShader(const char* name)
{
    Shader* shader = dynamic_pptr_cast<Shader*>(GetBuiltinResourceObject(Shader::kClassID, name));
    // A built-in shader can arrive with its parsing still pending, and callers read its runtime
    // shader at once.
    if (shader != nullptr)
        ParseShaderIfNeeded(shader);
    return shader;
}

// The error shader's first programs, for a state that cannot run.
void UseErrorPrograms(Vendra::SubProgram* out[kShaderTypeCount])
{
    // Without a usable default the caller's array stays as it was. Past these checks each slot is
    // written, with null for a shader type that has no sub-program.
    if (gDefaultShader == nullptr || gDefaultShader->GetSubShaderCount() == 0)
        return;
    Vendra::SubShader& active = gDefaultShader->GetActiveSubShader();
    if (active.GetPassCount() == 0)
        return;
    const Vendra::ShaderState& state = active.GetPass(0)->GetState();
    for (int kind = 0; kind < kShaderTypeCount; ++kind)
    {
        Vendra::Program* program = state.GetProgram(ShaderType(kind));
        out[kind] = program != nullptr && program->GetSubProgramCount() > 0 ? program->GetSubProgram(0) : nullptr;
    }
}

bool ApplyScreenClearPass(int pass, Vendra::ShaderPassContext& context)
{
    Shader* shader = Shader::GetScreenClearShader();
    // A false return tells the caller that nothing was applied: the shader may be absent, have no
    // runtime shader, or have fewer than kClearPassCount passes.
    if (shader == nullptr || shader->GetIntShader() == nullptr || shader->GetIntShader()->GetSubShaderCount() == 0)
        return false;
    Vendra::IntShader& runtime = *shader->GetIntShader();
    if (runtime.GetActiveSubShader().GetPassCount() < kClearPassCount || runtime.GetDefaultProperties() == nullptr)
        return false;
    shader->SetPass(runtime.GetActiveSubShaderIndex(), pass, 0, *runtime.GetDefaultProperties(), context);
    return true;
}

// Whether the shader exists and whether it has a runtime shader are reported apart. If A falls
// back to B and B to A through the registry, the lookup of A during B's conversion gives true with
// a null runtime shader, because Parse has already freed A's.
Vendra::FoundShader LookupForConversion(const std::string& name, Vendra::ShaderDependencies& deps, bool baked)
{
    Shader* shader = FindVendraShader(name, deps, baked);
    return Vendra::FoundShader{shader != nullptr, shader != nullptr ? shader->GetIntShader() : nullptr};
}

Shader::ErrorReporter gErrorReporter = nullptr;

// The error list is not dropped unread: a text that fails would otherwise
// draw with the error shader and say no more than one console line, and a
// damaged data file would play on as if it were sound. Each entry is logged
// with the shader's name and line, and a failing text is reported.
void LogParseErrors(const ShaderErrors& errors, const std::string& name, int32_t instanceID)
{
    bool failed = false;
    for (const ShaderErrors::ShaderError& e : errors.GetErrors())
    {
        failed = failed || !e.warning;
        const std::string text = std::string(e.warning ? "Shader warning in '" : "Shader error in '") + name +
                                 "': " + e.message + " at line " + std::to_string(e.line);
        if (e.warning)
            WarningStringObject(text, instanceID);
        else
            ErrorStringObject(text, instanceID);
    }
    // One report per parse, however many errors there are: two warnings and three errors log five
    // lines and call the reporter once. Warnings alone do not call it.
    if (failed && gErrorReporter != nullptr)
        gErrorReporter(instanceID, name);
}
}  // namespace

void SetShaderAssetServices(const ShaderAssetServices& services)
{
    gServices = services;
}

Object* GetBuiltinResourceObject(int32_t classID, const char* name)
{
    return gServices.getBuiltinResource != nullptr ? gServices.getBuiltinResource(classID, name) : nullptr;
}

// A new shader starts on the shared default, which is null until the error shader has been loaded.
// Until then each construction calls InitVendra.
Shader::Shader(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode), m_Shader(gDefaultShader)
{
    if (gDefaultShader == nullptr)
        Vendra::InitVendra();
    // In the deferred mode the shader keeps the borrowed default without finishing it;
    // AwakeFromLoadThreaded then drops it and asks for a parse.
    if (mode != kCreateDeferRegistration)
        PostLoad();
}

Shader::~Shader()
{
    FreeRuntimeShader();
}

// Lets go of the runtime shader, deleting it unless it is the shared default. The caster pass
// points into it and is cleared along with it. A second call finds null and deletes nothing, so
// the destructor can follow MainThreadCleanup.
void Shader::FreeRuntimeShader()
{
    // Draw records hold shaders and read their runtime shader's sub-shaders.
    MarkRenderStateChanged();
    if (m_Shader != nullptr && m_Shader != gDefaultShader)
        delete m_Shader;
    m_Shader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

// The built-in shaders are forgotten here, not in the destructor: batch
// deletion runs destructors on its own thread while the main thread reads
// and loads these.
void Shader::MainThreadCleanup()
{
    FreeRuntimeShader();
    if (gErrorShader == this)
        gErrorShader = nullptr;
    if (gClearShader == this)
        gClearShader = nullptr;
}

void Shader::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Runs whether or not m_NeedsParsing is set and clears it, so a shader already parsed on
    // demand by a lookup is converted again here.
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
}

void Shader::AwakeFromLoadThreaded()
{
    // Covers both a borrowed default and the case where no default exists yet and both pointers
    // are null. The text is not converted here but flagged, and ParseShaderIfNeeded or
    // AwakeFromLoad does the work. A shader with a runtime shader of its own is left alone.
    if (m_Shader == gDefaultShader)
    {
        MarkRenderStateChanged();
        m_Shader = nullptr;
        m_ShadowCasterPass = nullptr;
        m_NeedsParsing = true;
    }
}

bool Shader::SetScript(const std::string& text)
{
    // Done before Parse frees the old runtime shader, so that materials do not hold on to its
    // passes.
    ResetMaterialPasses();
    SetScriptDontDirty(text);
    m_ShadowCasterPass = nullptr;
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
    return IsSupported();
}

bool Shader::Parse(const char* text, size_t length)
{
    // Cleared before the conversion, not after it: a lookup that comes back to this shader would
    // otherwise start parsing it again.
    m_NeedsParsing = false;
    // While the text converts the shader has no runtime shader: a name
    // lookup that comes back to it finds nothing to use.
    FreeRuntimeShader();
    ShaderErrors errors;
    std::unique_ptr<Vendra::ParserShader> tree;
    // Conversion also works without a graphics device, using the null renderer as its target.
    const int renderer = IsGfxDevice() ? int(GetGfxDevice().GetRenderer()) : int(kGfxRendererNull);
    Vendra::IntShader* result =
        Vendra::ParseShader(text, length, m_Dependencies, m_ShaderIsBaked, tree, errors, renderer, this);
    tree.reset();
    m_ShadowCasterPass = nullptr;
    // ParseShader leaves the name in the global. It is read before anything else can parse, and
    // the log lines below depend on it.
    m_ShaderName = Vendra::GetParsingShaderName();
    LogParseErrors(errors, m_ShaderName, GetInstanceID());
    if (result != nullptr && !gGraphicsCaps.hasFixedFunction && gDefaultShader != nullptr &&
        gDefaultShader->GetSubShaderCount() > 0 && result->GetSubShaderCount() > 0)
    {
        Vendra::SubShader& active = result->GetActiveSubShader();
        Vendra::SubShader& fallback = gDefaultShader->GetActiveSubShader();
        // On hardware without fixed function, the active sub-shader may be left with nothing but
        // shadow passes. The error shader's first pass is then inserted, so the object still draws
        // something visible.
        if (active.OnlyShadowPassesRemain() && fallback.GetPassCount() > 0)
        {
            printf_console("WARNING: Shader ");
            printf_console("Unsupported: '%s' - Inserting default pass.\n", m_ShaderName.c_str());
            active.InsertDefaultPass(fallback.GetPass(0));
        }
    }
    if (result == nullptr)
    {
        printf_console("WARNING: Shader ");
        printf_console("Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        // May still be null, as when the error shader itself fails before any default exists.
        // Users of m_Shader therefore check for null as well as for the default.
        m_Shader = gDefaultShader;
        MarkRenderStateChanged();
        return false;
    }
    m_Shader = result;
    MarkRenderStateChanged();
    return true;
}

// Needed after each Parse, which leaves the caster pass null. It also runs for a shader on the
// shared default, whose caster pass may then come from there.
void Shader::PostLoad()
{
    MarkRenderStateChanged();
    if (m_Shader == nullptr)
        return;
    m_Shader->PostLoad();
    FindShadowCasterPass();
}

// Needs a non-null m_Shader, which PostLoad has checked. The index counts within the sub-shader
// that holds the pass: with two untagged passes in sub-shader 0 and the tag on the third pass of
// sub-shader 1, it is 2.
void Shader::FindShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    for (const Vendra::SubShader* sub : m_Shader->GetSubShaders())
        for (int i = 0; i < sub->GetPassCount(); ++i)
            if (sub->GetPass(i)->TagEquals(Vendra::shadertag::LightMode(), "SHADOWCASTER"))
            {
                m_ShadowCasterPass = sub->GetPass(i);
                m_ShadowCasterPassIndex = i;
                return;
            }
}

// Also false for the error shader itself once its runtime shader has become the shared default.
bool Shader::IsSupported() const
{
    return m_Shader != nullptr && m_Shader != gDefaultShader;
}

Vendra::PropertySheet* Shader::MakeProperties() const
{
    return m_Shader != nullptr ? m_Shader->MakeProperties() : nullptr;
}

const ChannelAssigns* Shader::SetPass(int subShader, int pass, uint32_t stateKey, const Vendra::PropertySheet& sheet,
                                      const Vendra::ShaderPassContext& context)
{
    // A stale or bad index applies nothing and returns null. The pass index is checked against the
    // chosen sub-shader, as pass counts differ between them.
    if (m_Shader == nullptr || subShader < 0 || subShader >= m_Shader->GetSubShaderCount())
        return nullptr;
    Vendra::SubShader& sub = m_Shader->GetSubShader(subShader);
    if (pass < 0 || pass >= sub.GetPassCount())
        return nullptr;
    return sub.GetPass(pass)->ApplyPass(stateKey, sheet, context, this, pass);
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_Shader != nullptr ? m_Shader->GetActiveSubShaderIndex() : 0;
}

Vendra::Pass* Shader::GetShadowCasterPassToUse(int subShader, int& passIndex) const
{
    // Zero also goes with the null returns, so callers must test the returned pass and not the
    // index.
    passIndex = 0;
    if (m_Shader == nullptr || subShader < 0 || subShader >= m_Shader->GetSubShaderCount())
        return nullptr;
    const Vendra::SubShader& sub = m_Shader->GetSubShader(subShader);
    if (!sub.CastsShadows())
        return nullptr;
    const int index = sub.GetShadowCasterPassIndex();
    if (index < 0)
    {
        // This sub-shader has no caster of its own. The index belongs to the sub-shader where
        // FindShadowCasterPass found the pass, which may not be the one asked for.
        passIndex = m_ShadowCasterPassIndex;
        return m_ShadowCasterPass;
    }
    if (index >= sub.GetPassCount())
        return nullptr;
    passIndex = index;
    return sub.GetPass(index);
}

// The first match in sub-shader order wins; -1 means no match or no runtime shader.
int Shader::GetSubShaderWithTagValue(int tag, int value) const
{
    if (m_Shader == nullptr)
        return -1;
    for (int i = 0; i < m_Shader->GetSubShaderCount(); ++i)
        if (m_Shader->GetSubShader(i).GetTag(tag) == value)
            return i;
    return -1;
}

// The argument is the key used in the text, which the runtime shader maps to a shader name. Unless
// the shader is baked, the lookup may parse that shader and add it to m_Dependencies.
Shader* Shader::GetDependency(const std::string& name)
{
    if (m_Shader == nullptr)
        return nullptr;
    const std::string* shaderName = m_Shader->GetDependency(name);
    return shaderName != nullptr ? FindVendraShader(*shaderName, m_Dependencies, m_ShaderIsBaked) : nullptr;
}

bool Shader::ShaderDisablesBatching(const Shader* shader, float lodFade)
{
    if (shader == nullptr || shader->m_Shader == nullptr)
        return false;
    // Mode 1 turns batching off outright, mode 2 just during a LOD fade: with mode 2 a fade of 0.0
    // gives false and 0.5 gives true.
    const int mode = shader->m_Shader->GetDisableBatching();
    return mode == 1 || (mode == 2 && lodFade != 0.0f);
}

Shader* Shader::GetDefault()
{
    if (gErrorShader == nullptr)
    {
        gErrorShader = LoadBuiltinShader(kErrorShaderName);
        // The first load makes the error shader's runtime shader the shared default. Both pointers
        // are then equal, so freeing the error shader's runtime shader does not delete it. A
        // failed load leaves gErrorShader null and is tried again on the next call.
        if (gErrorShader != nullptr && gDefaultShader == nullptr)
            gDefaultShader = gErrorShader->m_Shader;
    }
    return gErrorShader;
}

void Shader::LoadDefaultShaders()
{
    GetDefault();
}

Vendra::IntShader* Shader::GetSharedDefault()
{
    return gDefaultShader;
}

Shader* Shader::GetScreenClearShader()
{
    if (gClearShader == nullptr)
        gClearShader = LoadBuiltinShader(kClearShaderName);
    return gClearShader;
}

int Shader::GetGlobalMaximumShaderLOD()
{
    return Vendra::g_GlobalMaximumShaderLOD;
}

void Shader::SetErrorReporter(ErrorReporter reporter)
{
    gErrorReporter = reporter;
}

void Shader::MarkShaderHasErrors(const Shader* shader)
{
    gHasErrors.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::MarkShaderStateNotSupported(const Shader* shader)
{
    gStateNotSupported.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::HandleShadersWithErrors()
{
    if (gHasErrors.empty() && gStateNotSupported.empty())
        return;
    std::vector<int32_t> notSupported;
    // Swapped out first, so marks made during the loop go into a new list and do not disturb the
    // iteration.
    notSupported.swap(gStateNotSupported);
    for (int32_t id : notSupported)
    {
        Shader* shader = ShaderFromID(id);
        if (shader == nullptr || shader->m_Shader == nullptr || shader->m_Shader == gDefaultShader)
            continue;
        // This list goes first because it can feed the other. A shader with two sub-shaders, both
        // unsupported, drops to zero, is queued as having errors and gets the default in the same
        // call; with one left it keeps its own runtime shader.
        shader->m_Shader->RemoveUnsupportedSubShaders();
        if (shader->m_Shader->GetSubShaderCount() == 0)
            gHasErrors.push_back(id);
    }
    std::vector<int32_t> hasErrors;
    hasErrors.swap(gHasErrors);
    for (int32_t id : hasErrors)
    {
        Shader* shader = ShaderFromID(id);
        // A shader may be queued several times in a frame. After the first entry it is on the
        // default, and the rest are skipped here.
        if (shader == nullptr || shader->m_Shader == gDefaultShader)
            continue;
        shader->FreeRuntimeShader();
        shader->m_Shader = gDefaultShader;
        MarkRenderStateChanged();
    }
    ResetMaterialPasses();
}

void Shader::DeleteAllShaders(std::vector<int32_t>& ids)
{
    ids.clear();
    Object::FindAllDerivedObjects(kClassID, &ids, true);
    for (int32_t id : ids)
    {
        Shader* shader = ShaderFromID(id);
        // Shaders on the shared default, the error shader among them, have nothing of their own to
        // free. Their IDs stay in the list, so RecreateAllShaders gives a text that failed before
        // another try.
        if (shader == nullptr || shader->m_Shader == gDefaultShader)
            continue;
        shader->FreeRuntimeShader();
        // While the shaders are recreated, one may name another further down the list. The flag
        // lets that lookup parse it on demand.
        shader->m_NeedsParsing = true;
    }
    ResetMaterialPasses();
}

void Shader::RecreateAllShaders(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
    {
        Shader* shader = ShaderFromID(id);
        // The error shader keeps its runtime shader, since others borrow it; a new parse would
        // separate it from gDefaultShader.
        if (shader == nullptr || shader == gErrorShader)
            continue;
        shader->Parse(shader->m_Script.data(), shader->m_Script.size());
        shader->PostLoad();
    }
    // Left until all the shaders are parsed, because the properties they declare may have changed.
    Ludra::Material::RebuildAllMaterialProperties();
}

void Shader::ReloadAllShaders()
{
    std::vector<int32_t> ids;
    DeleteAllShaders(ids);
    RecreateAllShaders(ids);
}

void Shader::UnloadDefaultVendraShader()
{
    if (gDefaultShader == nullptr)
        return;
    // Every shader on the shared default lets go of it first: none may keep
    // a pointer to the freed runtime shader.
    std::vector<int32_t> ids;
    Object::FindAllDerivedObjects(kClassID, &ids, false);
    for (int32_t id : ids)
        if (Shader* shader = ShaderFromID(id); shader != nullptr && shader->m_Shader == gDefaultShader)
        {
            shader->m_Shader = nullptr;
            shader->m_ShadowCasterPass = nullptr;
        }
    // No shader points at it any more, and the error shader was released by the same loop.
    delete gDefaultShader;
    gDefaultShader = nullptr;
    MarkRenderStateChanged();
}

void Shader::CleanupShaders()
{
    UnloadDefaultVendraShader();
    // Marks still waiting are dropped without being handled.
    gHasErrors.clear();
    gStateNotSupported.clear();
    Vendra::CleanupVendra();
}

void Shader::InitializeClass()
{
    // Installs the callbacks through which conversion, state setup and screen clearing reach the
    // shader asset. CleanupClass takes the same three out again.
    Vendra::SetIntShaderLookup(&LookupForConversion);
    Vendra::ShaderStateFallback fallback;
    fallback.useErrorPrograms = &UseErrorPrograms;
    fallback.markNotSupported = &MarkShaderStateNotSupported;
    fallback.markHasErrors = &MarkShaderHasErrors;
    Vendra::SetShaderStateFallback(fallback);
    GraphicsHelper::SetScreenClearPassFunction(&ApplyScreenClearPass);
}

void Shader::CleanupClass()
{
    Vendra::SetIntShaderLookup(nullptr);
    Vendra::SetShaderStateFallback(Vendra::ShaderStateFallback());
    GraphicsHelper::SetScreenClearPassFunction(nullptr);
}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    // The base step is NamedObject's and not Super's; the script and path name are transferred by
    // the lines below.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_PathName, "m_PathName");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    // What is written is always resolved by the dependency list alone.
    bool baked = TransferFunction::kIsWriting ? true : m_ShaderIsBaked;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if constexpr (TransferFunction::kIsReading)
        m_ShaderIsBaked = baked;
    // The flag is a single bool, so the stream is brought back to its alignment after it.
    transfer.Align();
}
const ObjectTransferRedirects<Shader> Shader::kTransferRedirects;

void RegisterClass_Shader()
{
    RegisterInitializeClassCallback(ClassID_Shader, &Shader::RegisterClass, &Shader::InitializeClass, nullptr,
                                    &Shader::CleanupClass);
}
