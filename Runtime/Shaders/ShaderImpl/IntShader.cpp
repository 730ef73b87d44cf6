/*
 * Turns a parsed shader into one the running device can draw with, and picks which of its
 * sub-shaders serves each rendering path. Sub-shaders borrowed from a fallback go behind the
 * shader's own, linking drops what the device cannot run, and the post-load step derives the
 * active sub-shader, path choices, queue and flags from what is left. Earlier entries in the list
 * are preferred. Passes are shared between sub-shaders by reference count, while a sub-shader
 * belongs to one shader, which deletes it. Post-load has to follow a change to the list, because
 * it stores its choices as indexes.
 */
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Vendra
{
namespace
{
IntShaderLookup gLookup = nullptr;

struct QueueName
{
    const char* name;
    int value;
};
const QueueName kQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};

bool IsShadowPass(const Pass& pass)
{
    return pass.GetLightMode() == kLightModeShadowCaster || pass.GetLightMode() == kLightModeShadowCollector;
}

// The tag value is an id that is turned back into its text first. Text that does not parse is
// logged and leaves queue at whatever the caller put there beforehand, -1 for a sub-shader and
// 2000 for a shader.
void ParseQueueTag(int tagValue, int& queue)
{
    const std::string text = GetShaderTagName(tagValue);
    if (!ParseQueueAndOffset(text, queue))
        ErrorString("Undefined Queue: '" + text + "'");
}

void WarnUnsupported(const char* format, const std::string& a, const std::string& b = std::string())
{
    printf_console("WARNING: Shader ");
    printf_console(format, a.c_str(), b.c_str());
}
}  // namespace

void SetIntShaderLookup(IntShaderLookup lookup)
{
    gLookup = lookup;
}

// With no lookup installed, a name simply counts as not found.
FoundShader LookupIntShader(const std::string& name, ShaderDependencies& dependencies, bool baked)
{
    return gLookup != nullptr ? gLookup(name, dependencies, baked) : FoundShader();
}

// Matches without regard to ASCII case. "Transparent-100" becomes "TRANSPARENT-100", the rest
// "-100" is read as a number, and the queue is 3000 - 100 = 2900. Reading stops at the first
// character that is not part of the number, so "Geometry+5x" gives 2005, while "GeometryX" has no
// number at all and fails.
bool ParseQueueAndOffset(const std::string& text, int& queue)
{
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    for (const QueueName& q : kQueues)
    {
        const size_t length = std::strlen(q.name);
        if (upper.compare(0, length, q.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = q.value;
            return true;
        }
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        const long offset = std::strtol(rest, &end, 10);
        if (end != rest)
        {
            queue = int(q.value + offset);
            return true;
        }
    }
    return false;
}

// --- SubShader ---

SubShader::~SubShader()
{
    // Drops only this sub-shader's references; copies made for other shaders hold their own on the
    // same passes.
    for (Pass* pass : m_Passes)
        pass->Release();
}

SubShader* SubShader::CreateFromSubShader(const SubShader& source)
{
    auto* copy = new SubShader();
    for (Pass* pass : source.m_Passes)
    {
        pass->Retain();
        copy->m_Passes.push_back(pass);
    }
    // The copy starts with every shared pass counted as usable, whatever the source's count was;
    // IsSubShaderSupported lowers it when it runs on the copy.
    copy->m_UsablePassCount = int(copy->m_Passes.size());
    copy->m_Tags = source.m_Tags;
    copy->lod = source.lod;
    copy->m_CastsShadows = source.m_CastsShadows;
    copy->m_ShadowCasterPassIndex = source.m_ShadowCasterPassIndex;
    return copy;
}

void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_UsablePassCount;
}

void SubShader::FindNamedPasses(const std::string& name, std::vector<Pass*>& out) const
{
    for (Pass* pass : m_Passes)
        if (pass->GetName() == name)
        {
            pass->Retain();
            out.push_back(pass);
        }
}

void SubShader::CollectChannels(const PropertySheet& sheet)
{
    for (Pass* pass : m_Passes)
        pass->CollectPassChannels(sheet);
}

// Unlike AddPass this takes a reference of its own, so the caller keeps its one. The other passes
// move up by one index, which leaves an earlier shadow caster index out of date until PostLoad
// runs again.
void SubShader::InsertDefaultPass(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_UsablePassCount;
}

int SubShader::GetTag(int tag) const
{
    auto it = m_Tags.find(tag);
    return it == m_Tags.end() ? -1 : it->second;
}

// Leaves m_UsablePassCount alone, since the pass may already have been taken out of it; the caller
// does that accounting.
void SubShader::RemovePass(size_t index)
{
    m_Passes[index]->Release();
    m_Passes.erase(m_Passes.begin() + std::ptrdiff_t(index));
}

// Removes the passes the device cannot run and tells whether the sub-shader is still worth
// keeping; on false the caller deletes it, so a half-pruned list does no harm. shadowPassSeen is
// carried from one sub-shader to the next, so the result depends on the order in which they are
// checked.
bool SubShader::IsSubShaderSupported(const PropertySheet* defaults, bool& shadowPassSeen, const std::string& shaderName)
{
    if (m_Passes.empty())
    {
        WarnUnsupported("Unsupported: '%s' - All passes removed\n", shaderName);
        return false;
    }
    // A kept but unusable shadow pass is already out of the usable count.
    std::vector<bool> counted(m_Passes.size(), true);
    // The flags are erased together with the passes so that both stay under the same index, and a
    // pass already taken out of the usable count is not subtracted twice.
    auto remove = [&](size_t i) {
        if (counted[i])
            --m_UsablePassCount;
        counted.erase(counted.begin() + std::ptrdiff_t(i));
        RemovePass(i);
    };
    uint32_t removedPaths = 0;
    bool warned = false;
    // No increment here: after a removal the next pass has moved into slot i and must be looked at
    // there.
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass& pass = *m_Passes[i];
        pass.SetupPassOptions();
        const bool shadow = IsShadowPass(pass);
        if (pass.IsPassSupported(defaults, shaderName))
        {
            shadowPassSeen = shadowPassSeen || shadow;
            ++i;
            continue;
        }
        const int mode = pass.GetLightMode();
        const bool hasLightMode = pass.GetTag(shadertag::LightMode()) != -1;
        if (shadow)
        {
            // One unusable shadow pass is tolerated, but only while no shadow pass has been met in
            // this sub-shader or those checked before it. Otherwise the whole sub-shader goes.
            if (shadowPassSeen)
                return false;
            // The pass stays in the list but no longer counts as usable. A sub-shader of one such
            // pass is kept with a usable count of 0, so IntShader::PostLoad never finds it
            // eligible.
            --m_UsablePassCount;
            counted[i] = false;
            shadowPassSeen = true;
            ++i;
        }
        else if (hasLightMode && mode == kLightModeVertexLMRGBM)
            remove(i);
        else if (!hasLightMode || mode == kLightModeVertex || mode == kLightModeVertexLM)
        {
            // With fixed function available, one failed pass of this kind rejects the whole
            // sub-shader; without it, the pass alone is dropped and the check on warned below
            // decides.
            if (gGraphicsCaps.hasFixedFunction)
                return false;
            WarnUnsupported("Unsupported: '%s' - Pass '%s' removed.\n", shaderName, pass.GetName());
            remove(i);
            warned = true;
        }
        else
        {
            removedPaths |= 1u << RenderPathOfLightMode(mode);
            remove(i);
        }
    }
    // A rendering path is kept whole or not at all. If two passes belong to the same path and only
    // the second is unsupported, the first was accepted above and is taken out here. This needs a
    // second sweep, because the failure may come after passes already accepted.
    if (removedPaths != 0)
        for (size_t i = 0; i < m_Passes.size();)
        {
            if ((removedPaths & (1u << RenderPathOfLightMode(m_Passes[i]->GetLightMode()))) != 0)
                remove(i);
            else
                ++i;
        }
    if (m_Passes.empty())
    {
        WarnUnsupported("Unsupported: '%s' - All passes removed\n", shaderName);
        return false;
    }
    if (!warned)
        return true;
    // Once an ordinary pass has been removed with a warning, what remains is acceptable only if it
    // is all shadow passes.
    for (Pass* pass : m_Passes)
        if (!IsShadowPass(*pass))
        {
            WarnUnsupported("Unsupported: '%s' - Has unsupported passes\n", shaderName);
            return false;
        }
    m_OnlyShadowPassesRemain = true;
    return true;
}

void SubShader::PostLoad()
{
    m_RenderPathMask = 0;
    m_HasPathPasses = false;
    m_SupportsFullForwardShadows = false;
    bool hasAlways = false;
    for (Pass* pass : m_Passes)
    {
        const int mode = pass->GetLightMode();
        const int path = RenderPathOfLightMode(mode);
        // Light modes that map to kRenderPathCount or above belong to no path and set no bit.
        if (path < kRenderPathCount)
            m_RenderPathMask |= 1u << path;
        // 0x0D is binary 1101, so paths 0, 2 and 3 count here and paths 1 and 4 on their own do
        // not.
        if ((m_RenderPathMask & 0x0Du) != 0)
            m_HasPathPasses = true;
        hasAlways = hasAlways || mode == kLightModeAlways;
        if (mode == kLightModeForwardAdd)
        {
            m_HasForwardAddPass = true;
            if (pass->GetState().GetSupportsFullForwardShadows() || pass->GetTag(shadertag::ShadowSupport()) != -1)
                m_SupportsFullForwardShadows = true;
        }
    }
    // A sub-shader without any path pass but with an Always pass serves paths 0 and 2 (5 is binary
    // 101). m_HasPathPasses stays false for it, as that was settled in the loop.
    if (m_RenderPathMask == 0 && hasAlways)
        m_RenderPathMask = 5;
    m_ShadowCasterPassIndex = -1;
    for (int i = 0; i < m_UsablePassCount && i < int(m_Passes.size()); ++i)
        if (m_Passes[size_t(i)]->TagEquals(shadertag::LightMode(), "SHADOWCASTER"))
        {
            m_ShadowCasterPassIndex = i;
            break;
        }
    if (GetTag(shadertag::ForceNoShadowCasting()) == shadertag::True())
        m_CastsShadows = false;
    // -1 means no queue of its own, and IntShader::GetRenderQueue then answers with the shader's
    // queue.
    m_RenderQueue = -1;
    const int queue = GetTag(shadertag::Queue());
    if (queue != -1)
        ParseQueueTag(queue, m_RenderQueue);
}

// --- IntShader ---

IntShader::IntShader()
{
    for (int& path : m_PathSubShader)
        path = -1;
}

IntShader::~IntShader()
{
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release();
    for (SubShader* sub : m_SubShaders)
        delete sub;
}

void IntShader::SetDefaultProperties(PropertySheet* sheet)
{
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release();
    m_DefaultProperties = sheet;
}

// With activeOnly the answer is the active sub-shader's alone, even when that is -1; otherwise the
// first sub-shader that has the tag decides. The empty check comes first because the active index
// is 0 even with no sub-shaders.
int IntShader::GetTag(int tag, bool activeOnly) const
{
    if (m_SubShaders.empty())
        return -1;
    if (activeOnly)
        return GetActiveSubShader().GetTag(tag);
    for (const SubShader* sub : m_SubShaders)
    {
        const int value = sub->GetTag(tag);
        if (value != -1)
            return value;
    }
    return -1;
}

const std::string* IntShader::GetDependency(const std::string& dependency) const
{
    for (const auto& [key, shaderName] : dependencies)
        if (key == dependency)
            return &shaderName;
    return nullptr;
}

int IntShader::GetRenderQueue(int subShader) const
{
    if (subShader >= 0 && subShader < int(m_SubShaders.size()))
    {
        const int queue = m_SubShaders[size_t(subShader)]->GetRenderQueue();
        if (queue != -1)
            return queue;
    }
    return m_RenderQueue;
}

PropertySheet* IntShader::MakeProperties() const
{
    return m_DefaultProperties != nullptr ? new PropertySheet(*m_DefaultProperties) : new PropertySheet();
}

void IntShader::PostLoad()
{
    // The sub-shaders each path draws with are chosen here.
    MarkRenderStateChanged();
    m_HasPathPasses = false;
    for (SubShader* sub : m_SubShaders)
    {
        sub->PostLoad();
        m_HasPathPasses = m_HasPathPasses || sub->HasPathPasses();
    }
    // A shader's own limit of -1 defers to the global one. With a limit of 200 and sub-shaders of
    // detail 300, 200 and 100, the first two indexes are tried and index 1 becomes active.
    const int maxLOD = maximumLOD == -1 ? g_GlobalMaximumShaderLOD : maximumLOD;
    auto eligible = [&](const SubShader& sub) { return sub.GetUsablePassCount() > 0 && sub.lod <= maxLOD; };
    m_ActiveSubShader = -1;
    for (size_t i = 0; i < m_SubShaders.size() && m_ActiveSubShader == -1; ++i)
        if (eligible(*m_SubShaders[i]))
            m_ActiveSubShader = int(i);
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        m_PathSubShader[path] = -1;
        for (size_t i = 0; i < m_SubShaders.size(); ++i)
            if (eligible(*m_SubShaders[i]) && (m_SubShaders[i]->GetRenderPathMask() & (1u << path)) != 0)
            {
                m_PathSubShader[path] = int(i);
                break;
            }
        if (path == 1 || m_PathSubShader[path] == -1)
            continue;
        // A path whose best sub-shader comes after one an earlier path chose
        // is left to that earlier path; a path that chose none does not count.
        for (int k = 0; k < path; ++k)
            if (m_PathSubShader[k] != -1 && m_PathSubShader[k] < m_PathSubShader[path])
            {
                m_PathSubShader[path] = -1;
                break;
            }
    }
    // With nothing eligible the first sub-shader stands in, so GetActiveSubShader has a valid
    // index whenever the list is not empty.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;
    // These are reset before the empty check so that a shader left without sub-shaders does not
    // keep values from an earlier run.
    m_RenderQueue = 2000;
    m_IgnoreProjector = false;
    m_DisableBatching = 0;
    if (m_SubShaders.empty())
        return;
    const SubShader& active = GetActiveSubShader();
    const int queue = active.GetTag(shadertag::Queue());
    if (queue != -1)
        ParseQueueTag(queue, m_RenderQueue);
    m_IgnoreProjector = active.GetTag(shadertag::IgnoreProjector()) == shadertag::True();
    const int batching = active.GetTag(shadertag::DisableBatching());
    m_DisableBatching = batching == shadertag::True() ? 1 : batching == shadertag::LodFading() ? 2 : 0;
}

// Appends copies of the fallback's sub-shaders behind the shader's own, so they are chosen only
// where no earlier one fits. Failures are logged and leave the list as it was.
void IntShader::ResolveFallback(const std::string& parsedName, ShaderDependencies& deps, bool baked)
{
    if (fallbackName.empty())
        return;
    const FoundShader found = LookupIntShader(fallbackName, deps, baked);
    if (!found.found)
    {
        printf_console("Shader '%s': fallback shader '%s' not found\n", parsedName.c_str(), fallbackName.c_str());
        return;
    }
    // Excluding the shader itself also matters for the loop below, which would otherwise append to
    // the very vector it is walking.
    if (found.shader == nullptr || found.shader == this)
    {
        printf_console("Shader '%s': failed to set fallback shader '%s'\n", parsedName.c_str(), fallbackName.c_str());
        return;
    }
    for (const SubShader* sub : found.shader->GetSubShaders())
        m_SubShaders.push_back(SubShader::CreateFromSubShader(*sub));
}

void IntShader::RemoveUnsupportedSubShaders()
{
    bool shadowPassSeen = false;
    // Going from last to first lets the later sub-shaders, such as a fallback's, set
    // shadowPassSeen before the earlier ones are judged: a shadow pass that works there causes an
    // earlier sub-shader with an unusable one to be rejected. It also keeps the indexes still to
    // be visited valid across the erase.
    for (size_t i = m_SubShaders.size(); i-- > 0;)
        if (!m_SubShaders[i]->IsSubShaderSupported(m_DefaultProperties, shadowPassSeen, name))
        {
            delete m_SubShaders[i];
            m_SubShaders.erase(m_SubShaders.begin() + std::ptrdiff_t(i));
        }
}

void IntShader::LinkShader(ShaderDependencies& deps, bool baked)
{
    // A dependency that is not found is only reported; linking goes on without it.
    for (const auto& [key, shaderName] : dependencies)
        if (!LookupIntShader(shaderName, deps, baked).found)
            printf_console("Shader '%s': dependency '%s' shader '%s' not found\n", name.c_str(), key.c_str(),
                           shaderName.c_str());
    // Unsupported sub-shaders go first, so the channels and state-block properties collected below
    // come from the survivors only. The support check may be given null defaults, as the empty
    // sheet is made after it.
    RemoveUnsupportedSubShaders();
    if (m_DefaultProperties == nullptr)
        m_DefaultProperties = new PropertySheet();
    const PropertySheet& defaults = *m_DefaultProperties;
    for (SubShader* sub : m_SubShaders)
    {
        sub->CollectChannels(defaults);
        for (int i = 0; i < sub->GetPassCount(); ++i)
            sub->GetPass(i)->GetState().FindPropsAffectingStateBlocks(defaults, m_PropsAffectingStateBlocks);
    }
}

void IntShader::CreateStateBlocksForKey(uint32_t key, const PropertySheet& sheet, const ShaderPassContext& context)
{
    for (SubShader* sub : m_SubShaders)
        for (int i = 0; i < sub->GetPassCount(); ++i)
            sub->GetPass(i)->GetState().BuildDeviceStates(key, sheet, context);
}
}  // namespace Vendra
