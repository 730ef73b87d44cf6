/*
 * Gives keyword texts small integer ids and turns space-separated keyword text into bit sets and
 * back. The functions that touch the registry take one mutex; the first Create or Initialize
 * builds it with the built-in keywords, and new texts then get the next free id. The number of
 * words in use is also pushed into the shared pass context, where ApplyKeywords reads it without
 * the lock to merge a material's set for one scope. Ids and name pointers hold until Cleanup,
 * after which numbering starts again.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <memory>

#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogUtility.h"

namespace
{
// The position here becomes the id, so the order must match BuiltinShaderKeyword: "FOG_EXP2"
// stands at index 22, the value of kKeywordFogExp2.
const char* const kBuiltinKeywords[kBuiltinKeywordCount] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
    "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "LUDRA_HDR_ON", "LOD_FADE_PERCENTAGE", "LOD_FADE_CROSSFADE"};

struct KeywordOrder
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Texts from asset files are copied once, here; the registry never shrinks
// during a run.
struct KeywordRegistry
{
    // Keys point into the buffers held by texts and are compared by content, so a lookup works
    // with the caller's own pointer.
    std::map<const char*, int, KeywordOrder> ids;
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<const char*> names;  // by id
    int wordCount = 0;
};

Mutex gKeywordMutex;
KeywordRegistry* gKeywords = nullptr;

// The caller must hold gKeywordMutex. A known text returns its old id even when the registry is
// full, because the lookup comes before the limit check.
int RegisterKeyword(KeywordRegistry& registry, const char* name)
{
    auto it = registry.ids.find(name);
    if (it != registry.ids.end())
        return it->second;
    const int id = static_cast<int>(registry.names.size());
    if (id >= keywords::kMaxShaderKeywords)
    {
        std::string message = "Maximum number (" + std::to_string(keywords::kMaxShaderKeywords) +
                              ") of shader keywords exceeded, keyword " + name +
                              " will be ignored.\nYou will have to delete some shaders or make them use less "
                              "keywords.\nKeywords used in project now:";
        for (const auto& entry : registry.ids)
        {
            message += ' ';
            message += entry.first;
        }
        LogRepeatingStringWithFlags(message.c_str(), LogMode::Error);
        return -1;
    }
    const size_t length = std::strlen(name) + 1;
    std::unique_ptr<char[]> copy(new char[length]);
    std::memcpy(copy.get(), name, length);
    // The key must be the copy: name may point into a temporary, as it does when
    // StringToKeywordSet passes a substring.
    registry.ids.emplace(copy.get(), id);
    registry.names.push_back(copy.get());
    // Moving the owner leaves the characters where they are, so the pointers just stored in ids
    // and names stay valid.
    registry.texts.push_back(std::move(copy));
    // Ids grow by one, so the newest decides the count: id 31 gives 1 word, id 32 gives 2.
    registry.wordCount = id / 32 + 1;
    if (Vendra::ShaderPassContext* context = Vendra::GetSharedPassContextIfExists())
        context->keywordWordCount = registry.wordCount;
    return id;
}

// Builds the registry on first use; the caller must hold gKeywordMutex.
KeywordRegistry& Keywords()
{
    if (gKeywords == nullptr)
    {
        gKeywords = new KeywordRegistry();
        for (const char* name : kBuiltinKeywords)
            RegisterKeyword(*gKeywords, name);
    }
    return *gKeywords;
}

// Both texts are built-ins already, so what these calls achieve is that the registry exists from
// startup.
void StartKeywords()
{
    keywords::Create("LOD_FADE_PERCENTAGE");
    keywords::Create("LOD_FADE_CROSSFADE");
}
RegisterRuntimeInitializeAndCleanup gKeywordStart(&StartKeywords, &keywords::Cleanup, 1);
}  // namespace

namespace keywords
{
void Initialize()
{
    Mutex::AutoLock lock(gKeywordMutex);
    Keywords();
}

int Create(const char* name)
{
    if (name == nullptr)
        return -1;
    Mutex::AutoLock lock(gKeywordMutex);
    return RegisterKeyword(Keywords(), name);
}

const char* GetKeywordName(int id)
{
    // The lock covers the lookup, while the returned pointer is used after it; the text lives
    // until Cleanup.
    Mutex::AutoLock lock(gKeywordMutex);
    if (gKeywords == nullptr || id < 0 || size_t(id) >= gKeywords->names.size())
        return "";
    return gKeywords->names[size_t(id)];
}

int GetKeywordWordCount()
{
    Mutex::AutoLock lock(gKeywordMutex);
    return gKeywords != nullptr ? gKeywords->wordCount : 0;
}

void StringToKeywordSet(const std::string& text, ShaderKeywordSet& out)
{
    out.Reset();
    size_t start = 0;
    // With start equal to the size, find fails and the last piece is empty, so the loop ends one
    // step later. "A  B" gives the ranges 0-1, 2-2 (skipped) and 3-4.
    while (start <= text.size())
    {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        // Past the limit Create returns -1, which Enable ignores, so the other pieces still count.
        if (end > start)
            out.Enable(Create(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
}

void KeywordSetToKeywordNames(const ShaderKeywordSet& set, std::vector<std::string>& out)
{
    out.clear();
    const int words = GetKeywordWordCount();
    int count = 0;
    for (int i = 0; i < words; ++i)
        count += std::popcount(set.words[i]);
    out.reserve(size_t(count));
    for (int id = 0; id < kMaxShaderKeywords; ++id)
        if (set.IsEnabled(id))
            out.push_back(GetKeywordName(id));
    std::sort(out.begin(), out.end());
}

void KeywordSetToString(const ShaderKeywordSet& set, std::string& out)
{
    std::vector<std::string> names;
    KeywordSetToKeywordNames(set, names);
    KeywordSetToStringDontSort(names, out);
}

void KeywordSetToStringDontSort(const std::vector<std::string>& names, std::string& out)
{
    out.clear();
    size_t total = 0;
    for (const std::string& name : names)
        total += name.size() + 1;
    out.reserve(total);
    for (const std::string& name : names)
    {
        if (!out.empty())
            out += ' ';
        out += name;
    }
}

// Ids handed out earlier lose their meaning for texts that are not built in, since the next
// registry numbers those afresh.
void Cleanup()
{
    Mutex::AutoLock lock(gKeywordMutex);
    delete gKeywords;
    gKeywords = nullptr;
}
}  // namespace keywords

namespace Ludra
{
ApplyKeywords::ApplyKeywords(const ShaderKeywordSet& set, Vendra::ShaderPassContext& context)
    : m_Saved(context.keywords), m_Context(context)
{
    // Words beyond the count keep the context's bits. With keyword 5 on in the context and 14 in
    // the set, word 0 becomes 0x20 | 0x4000 = 0x4020.
    for (int i = 0; i < context.keywordWordCount && i < 4; ++i)
        context.keywords.words[i] = m_Saved.words[i] | set.words[i];
}

ApplyKeywords::~ApplyKeywords()
{
    // Restores all four words, so keyword changes made inside the scope are dropped too.
    m_Context.keywords = m_Saved;
}
}  // namespace Ludra
