// The runtime form of one parsed shader: its sub-shaders (alternatives, best
// first), the declared property defaults, the fallback and dependency names,
// and what is derived from the sub-shaders: the active one, the one serving
// each rendering path, the render queue and the batching and projector
// flags. A sub-shader is a list of shared passes with tags and a level of
// detail. Which sub-shaders survive on the running device is decided here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"

class Shader;
class ShaderErrors;

namespace Vendra
{
class Pass;
class PropertySheet;
struct ShaderPassContext;

inline constexpr int kRenderPathCount = 5;

// "Background" 1000 ... "Overlay" 4000, with an optional signed offset;
// false (queue untouched) for any other text.
bool ParseQueueAndOffset(const std::string& text, int& queue);

class SubShader
{
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // A copy sharing the passes; the derived mask and flags start clear.
    static SubShader* CreateFromSubShader(const SubShader& source);

    // Takes over the caller's reference.
    void AddPass(Pass* pass);
    // Appends, retaining, every pass of exactly that name.
    void FindNamedPasses(const std::string& name, std::vector<Pass*>& out) const;
    void CollectChannels(const PropertySheet& sheet);
    void InsertDefaultPass(Pass* pass);
    bool IsSubShaderSupported(const PropertySheet* defaults, bool& shadowPassSeen, const std::string& shaderName);
    void PostLoad();
    // The tag's value id, -1 when absent.
    int GetTag(int tag) const;

    int GetPassCount() const { return int(m_Passes.size()); }
    Pass* GetPass(int i) const { return m_Passes[size_t(i)]; }
    int GetUsablePassCount() const { return m_UsablePassCount; }
    std::map<int, int>& GetTags() { return m_Tags; }
    const std::map<int, int>& GetTags() const { return m_Tags; }
    int lod = 0;
    uint32_t GetRenderPathMask() const { return m_RenderPathMask; }
    bool HasForwardAddPass() const { return m_HasForwardAddPass; }
    bool SupportsFullForwardShadows() const { return m_SupportsFullForwardShadows; }
    bool OnlyShadowPassesRemain() const { return m_OnlyShadowPassesRemain; }
    bool HasPathPasses() const { return m_HasPathPasses; }
    bool CastsShadows() const { return m_CastsShadows; }
    int GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    int GetRenderQueue() const { return m_RenderQueue; }

private:
    void RemovePass(size_t index);

    std::vector<Pass*> m_Passes;
    int m_UsablePassCount = 0;
    std::map<int, int> m_Tags;
    uint32_t m_RenderPathMask = 0;
    bool m_HasForwardAddPass = false;
    bool m_SupportsFullForwardShadows = false;
    bool m_OnlyShadowPassesRemain = false;
    bool m_HasPathPasses = false;
    bool m_CastsShadows = true;
    int m_ShadowCasterPassIndex = -1;
    int m_RenderQueue = -1;
};

// The shaders a shader's text names (fallback, UsePass, Dependency).
using ShaderDependencies = std::vector<PPtr<Shader>>;

class IntShader
{
public:
    IntShader();
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    int GetTag(int tag, bool activeOnly) const;
    // The shader name of the dependency of exactly that name; null when none.
    const std::string* GetDependency(const std::string& name) const;
    int GetRenderQueue(int subShader) const;
    // A new sheet of the declared defaults; the caller owns it.
    PropertySheet* MakeProperties() const;

    void PostLoad();
    void ResolveFallback(const std::string& parsedName, ShaderDependencies& dependencies, bool baked);
    void RemoveUnsupportedSubShaders();
    void LinkShader(ShaderDependencies& dependencies, bool baked);
    void CreateStateBlocksForKey(uint32_t key, const PropertySheet& sheet, const ShaderPassContext& context);

    std::vector<SubShader*>& GetSubShaders() { return m_SubShaders; }
    const std::vector<SubShader*>& GetSubShaders() const { return m_SubShaders; }
    int GetSubShaderCount() const { return int(m_SubShaders.size()); }
    SubShader& GetSubShader(int i) const { return *m_SubShaders[size_t(i)]; }
    SubShader& GetActiveSubShader() const { return *m_SubShaders[size_t(m_ActiveSubShader)]; }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    int GetPathSubShader(int path) const { return m_PathSubShader[path]; }
    int GetRenderQueue() const { return m_RenderQueue; }
    int maximumLOD = -1;
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    int GetDisableBatching() const { return m_DisableBatching; }
    bool HasPathPasses() const { return m_HasPathPasses; }
    const std::vector<int>& GetPropsAffectingStateBlocks() const { return m_PropsAffectingStateBlocks; }
    const PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
    // Takes over the caller's reference.
    void SetDefaultProperties(PropertySheet* sheet);

    std::string name;  // the name the text gave, for messages
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;

private:
    std::vector<SubShader*> m_SubShaders;
    int m_PathSubShader[kRenderPathCount];
    int m_ActiveSubShader = 0;
    int m_RenderQueue = 2000;
    bool m_IgnoreProjector = false;
    uint8_t m_DisableBatching = 0;
    bool m_HasPathPasses = false;
    std::vector<int> m_PropsAffectingStateBlocks;
    PropertySheet* m_DefaultProperties = nullptr;
};

// What a name finds while a text converts: the shader asset's name lookup,
// installed by the asset code. A shader can be found without a runtime
// shader (its own parse may be under way, through a fallback or UsePass
// cycle): callers never use it then.
struct FoundShader
{
    bool found = false;
    const IntShader* shader = nullptr;
};
using IntShaderLookup = FoundShader (*)(const std::string& name, ShaderDependencies& dependencies, bool baked);
void SetIntShaderLookup(IntShaderLookup lookup);
FoundShader LookupIntShader(const std::string& name, ShaderDependencies& dependencies, bool baked);
}  // namespace Vendra
