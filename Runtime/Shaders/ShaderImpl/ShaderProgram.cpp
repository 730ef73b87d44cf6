/*
 * Keeps the variants of a shader program and picks the one that best suits a set of wanted
 * keywords. GetMatchingSubProgram first asks the match cache, then scores the variants, compiles
 * the winner on first use and caches the choice unless the device rejects it. Program owns its
 * sub-programs while the cache holds bare pointers to them, so it has to be emptied when variants
 * are deleted. m_SubPrograms and m_KeywordSets are parallel arrays and must change together. The
 * name given to SetParsingShaderName is picked up by sub-programs built after it.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"

#include <bit>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
std::string gParsingShaderName;

// No device, or the null device: every variant is accepted there.
bool IsNullDevice()
{
    return !IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull;
}

// Capped so that the scoring loop never reads past the four words of a keyword set.
int WordsInUse()
{
    const int words = keywords::GetKeywordWordCount();
    return words < 4 ? words : 4;
}
}  // namespace

SubProgram::SubProgram(const std::string& source, PropertyNamesSet* names)
    : m_Parameters(new GpuProgramParameters()),
      m_Source(source),
      m_ShaderName(gParsingShaderName),
      m_PropertyNames(names)
{
}

SubProgram::~SubProgram()
{
    if (m_GpuProgram != nullptr)
    {
        if (IsGfxDevice())
            GetGfxDevice().DestroyGpuProgram(m_GpuProgram);
        else
            delete m_GpuProgram;
    }
    delete m_Parameters;
}

// Compiles once, at first use. If no program comes back the source and name are kept, so a later
// call tries again; on success both are dropped to free their memory.
void SubProgram::EnsureCompiled()
{
    if (m_GpuProgram != nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    CreateGpuProgramOutput output;
    // The program's uniforms join its pass's names, and the device's
    // messages about it name the shader.
    output.propertyNames = m_PropertyNames;
    output.shaderName = m_ShaderName;
    m_GpuProgram = device.CreateGpuProgram(m_Source, output);
    if (m_GpuProgram != nullptr)
    {
        device.SetGpuProgramName(m_GpuProgram, m_ShaderName.c_str());
        if (m_TooManyTextures)
            m_GpuProgram->SetNotSupported(true);
    }
    if (output.params != nullptr)
        *m_Parameters = *output.params;
    if (output.channelAssigns != nullptr)
        m_Channels = *output.channelAssigns;
    if (m_GpuProgram != nullptr)
    {
        m_Source.clear();
        m_Source.shrink_to_fit();
        m_ShaderName.clear();
        m_ShaderName.shrink_to_fit();
    }
}

bool SubProgram::IsDeviceProgramUsable() const
{
    return IsNullDevice() || (m_GpuProgram != nullptr && m_GpuProgram->IsSupported());
}

namespace Vendra
{
void SetParsingShaderName(const std::string& name)
{
    gParsingShaderName = name;
}

const std::string& GetParsingShaderName()
{
    return gParsingShaderName;
}

// --- Match cache ---

size_t KeywordMatchCache::SlotOf(const ShaderKeywordSet& key) const
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint32_t w : key.words)
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    // The mask works as a modulo only because the slot count is a power of two: 16, then doubled.
    return size_t(h) & (m_Slots.size() - 1);
}

// Probes from the key's slot until it meets the key or an unused slot, which proves the key
// absent. A hit may yield null, as a search that found nothing is cached too.
bool KeywordMatchCache::Find(const ShaderKeywordSet& wanted, SubProgram*& out) const
{
    if (m_Slots.empty())
        return false;
    for (size_t i = SlotOf(wanted);; i = (i + 1) & (m_Slots.size() - 1))
    {
        const Slot& slot = m_Slots[i];
        if (!slot.used)
            return false;
        if (slot.key == wanted)
        {
            out = slot.value;
            return true;
        }
    }
}

// Entries are inserted anew because their slot depends on the table size; Insert counts them
// again, hence the reset to zero.
void KeywordMatchCache::Grow()
{
    std::vector<Slot> old;
    old.swap(m_Slots);
    m_Slots.resize(old.empty() ? 16 : old.size() * 2);
    m_Count = 0;
    for (const Slot& slot : old)
        if (slot.used)
            Insert(slot.key, slot.value);
}

// With 16 slots the ninth key makes (8 + 1) * 2 = 18, above 16, so the table first grows to 32. A
// key already present has its value replaced and is not counted again.
void KeywordMatchCache::Insert(const ShaderKeywordSet& wanted, SubProgram* choice)
{
    // At most half full, so probes stay short and always end.
    if ((m_Count + 1) * 2 > m_Slots.size())
        Grow();
    for (size_t i = SlotOf(wanted);; i = (i + 1) & (m_Slots.size() - 1))
    {
        Slot& slot = m_Slots[i];
        if (slot.used && slot.key != wanted)
            continue;
        if (!slot.used)
            ++m_Count;
        slot.key = wanted;
        slot.value = choice;
        slot.used = true;
        return;
    }
}

void KeywordMatchCache::Clear()
{
    m_Slots.clear();
    m_Count = 0;
}

// --- Program ---

Program::Program(int count, ShaderType kind) : m_Kind(kind)
{
    if (count > 0)
    {
        m_SubPrograms.reserve(size_t(count));
        m_KeywordSets.reserve(size_t(count));
    }
}

Program::~Program()
{
    for (SubProgram* sub : m_SubPrograms)
    {
        if (IsGfxDevice())
            GetGfxDevice().DestroySubProgram(sub);
        delete sub;
    }
}

// Takes ownership: a variant whose program the device cannot use is deleted here and only its
// keywords are remembered, so the caller must not rely on the pointer afterwards. One without a
// device program yet is kept and judged when first matched.
void Program::AddSubProgram(SubProgram* subProgram)
{
    m_TriedAdding = true;
    if (subProgram->GetGpuProgram() == nullptr || subProgram->GetGpuProgram()->IsSupported() || IsNullDevice())
    {
        m_SubPrograms.push_back(subProgram);
        m_KeywordSets.push_back(subProgram->GetKeywords());
        return;
    }
    m_UnsupportedVariants.push_back(subProgram->GetKeywords());
    delete subProgram;
}

bool Program::IsSupported(const Shader*) const
{
    return m_TriedAdding && !m_SubPrograms.empty();
}

void Program::ComputeSupportsShadows()
{
    m_SupportsFullForwardShadows = false;
    for (const ShaderKeywordSet& set : m_KeywordSets)
        if (set.IsEnabled(kKeywordShadowsDepth) || set.IsEnabled(kKeywordShadowsScreen) ||
            set.IsEnabled(kKeywordShadowsCube))
            m_SupportsFullForwardShadows = true;
}

bool Program::IsUnsupported(const ShaderKeywordSet& set) const
{
    for (const ShaderKeywordSet& u : m_UnsupportedVariants)
        if (u == set)
            return true;
    return false;
}

void Program::MarkVariantAsUnsupported(const ShaderKeywordSet& set)
{
    if (!IsUnsupported(set))
        m_UnsupportedVariants.push_back(set);
}

void Program::RemoveVariants(const std::vector<ShaderKeywordSet>& sets)
{
    // The cache points at the sub-programs deleted below.
    m_MatchCache.Clear();
    for (const ShaderKeywordSet& set : sets)
        for (size_t i = 0; i < m_SubPrograms.size();)
        {
            if (m_KeywordSets[i] != set)
            {
                ++i;
                continue;
            }
            if (IsGfxDevice())
                GetGfxDevice().DestroySubProgram(m_SubPrograms[i]);
            delete m_SubPrograms[i];
            // The last variant fills the gap in both arrays, so i stays put to examine it next;
            // the order of variants changes.
            m_SubPrograms[i] = m_SubPrograms.back();
            m_KeywordSets[i] = m_KeywordSets.back();
            m_SubPrograms.pop_back();
            m_KeywordSets.pop_back();
        }
}

// Each keyword a variant has beyond those wanted costs 16, each match earns 1. For wanted {A, B},
// {A} scores 1, {} scores 0 and {A, B, C} scores 2 - 16 = -14, so {A} wins. Ties go to the earlier
// variant, and a negative score still wins when nothing better exists.
SubProgram* Program::FindBestMatchingSubProgram(const ShaderKeywordSet& wanted) const
{
    const int words = WordsInUse();
    SubProgram* best = nullptr;
    int bestScore = 0;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const ShaderKeywordSet& have = m_KeywordSets[i];
        if (!m_UnsupportedVariants.empty() && IsUnsupported(have))
            continue;
        int matched = 0, extra = 0;
        for (int w = 0; w < words; ++w)
        {
            matched += std::popcount(wanted.words[w] & have.words[w]);
            extra += std::popcount(have.words[w] & ~wanted.words[w]);
        }
        const int score = matched - 16 * extra;
        if (best == nullptr || score > bestScore)
        {
            best = m_SubPrograms[i];
            bestScore = score;
        }
    }
    return best;
}

SubProgram* Program::GetMatchingSubProgram(const Shader*, const Pass*, const ShaderKeywordSet& wanted,
                                           ShaderKeywordSet& matched, ShaderSnippetResult& result)
{
    result = kShaderSnippetFine;
    matched = wanted;
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    SubProgram* choice = nullptr;
    if (m_MatchCache.Find(wanted, choice))
    {
        if (choice != nullptr)
            matched = choice->GetKeywords();
        return choice;
    }
    ++m_SearchCount;
    choice = FindBestMatchingSubProgram(wanted);
    if (choice != nullptr)
    {
        matched = choice->GetKeywords();
        choice->EnsureCompiled();
        if (!choice->IsDeviceProgramUsable())
        {
            MarkVariantAsUnsupported(wanted);
            MarkVariantAsUnsupported(matched);
            m_TriedAdding = true;
            result = kShaderSnippetUnsupported;
        }
    }
    // A rejected choice is returned with kShaderSnippetUnsupported but not cached, so the next
    // lookup searches again and passes over the variant just marked.
    if (result != kShaderSnippetUnsupported)
        m_MatchCache.Insert(wanted, choice);
    return choice;
}
}  // namespace Vendra
