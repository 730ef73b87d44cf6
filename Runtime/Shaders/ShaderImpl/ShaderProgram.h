// The compiled variants of one program text and the choice among them. A
// sub-program is the device program for one keyword combination; the active
// keyword set picks the best variant (most wanted keywords, 16 against each
// unwanted one), once per distinct wanted set, after which the answer comes
// from the match cache. Device programs are made on a variant's first use;
// variants the device cannot run are remembered and skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class GpuProgram;
class GpuProgramParameters;
class PropertyNamesSet;
class Shader;

class SubProgram
{
public:
    SubProgram(const std::string& source, PropertyNamesSet* names);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Creates the device program on first call; drops the text once it exists.
    void EnsureCompiled();

    GpuProgramParameters& GetParams() { return *m_Parameters; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    ChannelAssigns& GetChannels() { return m_Channels; }
    // More textures than the device has units: the device program, once
    // made, is marked as not supported.
    void MarkTooManyTextures() { m_TooManyTextures = true; }
    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    void SetKeywords(const ShaderKeywordSet& keywords) { m_Keywords = keywords; }
    const std::string& GetSource() const { return m_Source; }
    const std::string& GetShaderName() const { return m_ShaderName; }
    // Supported by the device, or no device to ask (every variant runs there).
    bool IsDeviceProgramUsable() const;

private:
    GpuProgramParameters* m_Parameters;
    ChannelAssigns m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
    ShaderKeywordSet m_Keywords;
    std::string m_Source;
    std::string m_ShaderName;
    PropertyNamesSet* m_PropertyNames;
    bool m_TooManyTextures = false;
};

namespace Vendra
{
using ::SubProgram;
class Pass;

// The name of the shader being parsed, which new sub-programs take.
void SetParsingShaderName(const std::string& name);
const std::string& GetParsingShaderName();

enum ShaderSnippetResult
{
    kShaderSnippetFine = 0,
    kShaderSnippetUnsupported = 2
};

// The match cache: open addressing over the wanted sets with an occupied
// flag per slot, so every set of 128 bits is a valid key (none is reserved:
// a dense map's empty key of the first two words all ones is the real set of
// keywords 0 to 63). Slots come from a multiplicative mix of all four words;
// the keyword hash of the first two words alone (ShaderKeywordHash) left the
// low bits so clustered that cached selection ran 4.4 times slower (33.4 ms
// against 7.6 ms a million on bench_shaders' BM_CachedVariantSelection).
class KeywordMatchCache
{
public:
    // The cached choice (null included); false when the set is not cached.
    bool Find(const ShaderKeywordSet& wanted, SubProgram*& out) const;
    void Insert(const ShaderKeywordSet& wanted, SubProgram* choice);
    void Clear();
    size_t Size() const { return m_Count; }

private:
    struct Slot
    {
        ShaderKeywordSet key;
        SubProgram* value = nullptr;
        bool used = false;
    };
    size_t SlotOf(const ShaderKeywordSet& key) const;
    void Grow();

    std::vector<Slot> m_Slots;
    size_t m_Count = 0;
};

class Program : public ThreadSharedObject
{
public:
    Program(int count, ShaderType kind);

    // Keeps a variant whose device program exists and runs (or not yet made);
    // otherwise remembers its keywords as unsupported and deletes it.
    void AddSubProgram(SubProgram* subProgram);
    bool IsSupported(const Shader* shader) const;
    void ComputeSupportsShadows();
    void MarkVariantAsUnsupported(const ShaderKeywordSet& set);
    void RemoveVariants(const std::vector<ShaderKeywordSet>& sets);
    SubProgram* FindBestMatchingSubProgram(const ShaderKeywordSet& wanted) const;
    SubProgram* GetMatchingSubProgram(const Shader* shader, const Pass* pass, const ShaderKeywordSet& wanted,
                                      ShaderKeywordSet& matched, ShaderSnippetResult& result);

    ShaderType GetKind() const { return m_Kind; }
    int GetSubProgramCount() const { return int(m_SubPrograms.size()); }
    SubProgram* GetSubProgram(int i) const { return m_SubPrograms[size_t(i)]; }
    const std::vector<ShaderKeywordSet>& GetUnsupportedVariants() const { return m_UnsupportedVariants; }
    bool GetSupportsFullForwardShadows() const { return m_SupportsFullForwardShadows; }
    int32_t GetGpuProgramID() const { return m_GpuProgramID; }
    void SetGpuProgramID(int32_t id) { m_GpuProgramID = id; }
    // How many selections searched the variants rather than the cache.
    uint32_t GetSearchCount() const { return m_SearchCount; }
    size_t GetMatchCacheSize() const { return m_MatchCache.Size(); }

protected:
    ~Program() override;

private:
    bool IsUnsupported(const ShaderKeywordSet& set) const;

    std::vector<SubProgram*> m_SubPrograms;
    std::vector<ShaderKeywordSet> m_KeywordSets;
    KeywordMatchCache m_MatchCache;
    int32_t m_GpuProgramID = -1;
    ShaderType m_Kind;
    std::vector<ShaderKeywordSet> m_UnsupportedVariants;
    bool m_TriedAdding = false;
    bool m_SupportsFullForwardShadows = false;
    uint32_t m_SearchCount = 0;
};
}  // namespace Vendra
