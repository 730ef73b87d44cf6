/*
 * Hands out small integer ids for tag texts from one locked, process-wide registry. GetShaderTagID
 * finds or adds a text, and GetShaderTagName goes back from id to text. The shadertag functions
 * remember their id in statics and ask again only after CleanupShaderTags has moved the registry
 * to a new generation.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"

#include <map>

#include "Runtime/Threads/Mutex.h"

namespace Vendra
{
namespace
{
// Orders the map's keys, so two texts are one tag when neither sorts first: "QUEUE" and "Queue"
// fold to the same five letters and both directions return false. Only ASCII A to Z is folded, and
// a text that is a prefix of another sorts before it.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// The mutex guards both the map and the generation.
struct TagRegistry
{
    Mutex mutex;
    std::map<std::string, int, bool (*)(const std::string&, const std::string&)> ids {&LessIgnoringCase};
    // Bumped by cleanup so that the kept look-ups intern again.
    int generation = 0;
};

TagRegistry& Tags()
{
    // Allocated once and never deleted, so tags can still be looked up while other statics are
    // being destroyed.
    static TagRegistry* registry = new TagRegistry();
    return *registry;
}

// A tag looked up once per registry generation.
int Kept(const char* text, int& id, int& generation)
{
    TagRegistry& registry = Tags();
    {
        Mutex::AutoLock lock(registry.mutex);
        // The stored generation is one ahead of the registry's, so a fresh static at 0 cannot
        // match: 0 against 0 + 1 misses, then 1 is stored and hits until cleanup raises the wanted
        // value to 2.
        if (generation == registry.generation + 1)
            return id;
    }
    // Called with the lock released, because GetShaderTagID takes the same mutex itself.
    const int fresh = GetShaderTagID(text);
    Mutex::AutoLock lock(registry.mutex);
    id = fresh;
    generation = registry.generation + 1;
    return id;
}
}  // namespace

int GetShaderTagID(const std::string& text)
{
    TagRegistry& registry = Tags();
    Mutex::AutoLock lock(registry.mutex);
    auto it = registry.ids.find(text);
    if (it != registry.ids.end())
        return it->second;
    // The size before insertion is the next free id: 0, then 1, and so on. This stays unique
    // because entries are never removed singly, only all at once.
    const int id = static_cast<int>(registry.ids.size());
    registry.ids.emplace(text, id);
    return id;
}

std::string GetShaderTagName(int id)
{
    TagRegistry& registry = Tags();
    Mutex::AutoLock lock(registry.mutex);
    // The map is sorted by text, so finding an id means walking it.
    for (const auto& [text, tag] : registry.ids)
        if (tag == id)
            return text;
    return "<unknown tag>";
}

// Ids kept by callers from before this call may afterwards name a different tag or none.
void CleanupShaderTags()
{
    TagRegistry& registry = Tags();
    Mutex::AutoLock lock(registry.mutex);
    registry.ids.clear();
    ++registry.generation;
}

namespace shadertag
{
// Each expansion has its own pair of statics, so each tag is remembered separately.
#define VENDRA_KEPT_TAG(function, text)          \
    int function()                               \
    {                                            \
        static int id = -1, generation = 0;      \
        return Kept(text, id, generation);       \
    }
VENDRA_KEPT_TAG(LightMode, "LIGHTMODE")
VENDRA_KEPT_TAG(ShadowCaster, "SHADOWCASTER")
VENDRA_KEPT_TAG(ShadowCollector, "SHADOWCOLLECTOR")
VENDRA_KEPT_TAG(Vertex, "Vertex")
VENDRA_KEPT_TAG(VertexLM, "VertexLM")
VENDRA_KEPT_TAG(VertexLMRGBM, "VertexLMRGBM")
VENDRA_KEPT_TAG(RequireOptions, "REQUIREOPTIONS")
VENDRA_KEPT_TAG(ShadowSupport, "SHADOWSUPPORT")
VENDRA_KEPT_TAG(ForceNoShadowCasting, "ForceNoShadowCasting")
VENDRA_KEPT_TAG(Queue, "QUEUE")
VENDRA_KEPT_TAG(IgnoreProjector, "IGNOREPROJECTOR")
VENDRA_KEPT_TAG(DisableBatching, "DisableBatching")
VENDRA_KEPT_TAG(LodFading, "LodFading")
VENDRA_KEPT_TAG(True, "true")
#undef VENDRA_KEPT_TAG
}  // namespace shadertag
}  // namespace Vendra
