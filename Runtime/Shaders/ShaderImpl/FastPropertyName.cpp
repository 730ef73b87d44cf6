/*
 * Turns shader property names into integer identifiers and back through one locked registry. Init
 * returns the identifier of a known text, or stores a copy and assigns one: a built-in identifier
 * when the device's parameter tables know the name, otherwise the next ordinary number. GetName
 * goes the other way, by table index. A static installer gives the device layer the same two
 * operations, so both sides share one numbering. Cleanup restarts that numbering, so identifiers
 * and text pointers obtained earlier must not be used after it.
 */
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CRC.h"

namespace Vendra
{
namespace
{
struct NameOrder
{
    // Compares characters, not addresses, so equal texts held in different buffers find the same
    // entry.
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Every interned text (built-in ones too) owns one copy, kept for the run;
// the name table points into those copies by ordinary identifier.
struct NameRegistry
{
    Mutex mutex;
    bool built = false;
    std::map<const char*, int32_t, NameOrder> ids;
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<const char*> names;
};

NameRegistry& Names()
{
    // Created on first use and not deleted, so it works during static initialisation and until the
    // process ends.
    static NameRegistry* registry = new NameRegistry();
    return *registry;
}

const char* kNonInit = "<noninit>";

int32_t Intern(const char* name)
{
    FastPropertyName p;
    p.Init(name);
    return p.index;
}

const char* NameOf(int32_t id)
{
    FastPropertyName p;
    p.index = id;
    return p.GetName();
}

// The device's parameter tables intern through this.
struct NameServicesInstaller
{
    NameServicesInstaller()
    {
        ShaderPropertyServices services = GetShaderPropertyServices();
        services.internName = &Intern;
        services.getName = &NameOf;
        SetShaderPropertyServices(services);
    }
};
const NameServicesInstaller gNameServices;
}  // namespace

void FastPropertyName::Init(const char* name)
{
    if (name == nullptr)
    {
        index = -1;
        return;
    }
    NameRegistry& registry = Names();
    Mutex::AutoLock lock(registry.mutex);
    if (!registry.built)
    {
        // Runs under the lock and before the built-in lookups below, which need the lists.
        InitializeBuiltinShaderParamNames();
        registry.built = true;
    }
    auto it = registry.ids.find(name);
    if (it != registry.ids.end())
    {
        index = it->second;
        return;
    }
    const size_t length = std::strlen(name) + 1;
    std::unique_ptr<char[]> copy(new char[length]);
    std::memcpy(copy.get(), name, length);
    int builtin = -1;
    int32_t id;
    if (IsVectorBuiltinParam(name, &builtin))
        id = int32_t(kShaderPropBuiltinVector | uint32_t(builtin));
    else if (IsMatrixBuiltinParam(name, &builtin))
        id = int32_t(kShaderPropBuiltinMatrix | uint32_t(builtin));
    else if (IsTexEnvBuiltinParam(name, &builtin))
        id = int32_t(kShaderPropBuiltinTexEnv | uint32_t(builtin));
    else
    {
        // The size before the push is the new identifier, so names[id] finds the text. Built-in
        // names take no entry here, and two spellings of one built-in share an identifier.
        id = int32_t(registry.names.size());
        registry.names.push_back(copy.get());
    }
    // The key points into the heap copy, whose address stays the same when its owner is moved into
    // texts.
    registry.ids.emplace(copy.get(), id);
    registry.texts.push_back(std::move(copy));
    index = id;
}

void FastPropertyName::InitBy28BitHash(uint32_t hash)
{
    index = -1;
    NameRegistry& registry = Names();
    Mutex::AutoLock lock(registry.mutex);
    // Searches interned texts only, so a built-in name that nobody has interned yet is not found
    // either.
    for (const auto& [text, id] : registry.ids)
        if (GenerateFastPropertyName28BitHash(text) == hash)
            index = id;
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return kNonInit;
    if (IsBuiltinVector())
        return BuiltinIndex() < kShaderVecCount ? GetBuiltinVectorParamName(BuiltinIndex()) : kNonInit;
    if (IsBuiltinMatrix())
        return BuiltinIndex() < kShaderMatCount ? GetBuiltinMatrixParamName(BuiltinIndex()) : kNonInit;
    if (IsBuiltinTexEnv())
        return BuiltinIndex() < kShaderTexEnvCount ? GetBuiltinTexEnvParamName(BuiltinIndex()) : kNonInit;
    NameRegistry& registry = Names();
    Mutex::AutoLock lock(registry.mutex);
    return size_t(index) < registry.names.size() ? registry.names[size_t(index)] : kNonInit;
}

uint32_t GenerateFastPropertyName28BitHash(const char* name)
{
    return CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name))) & 0x0FFFFFFFu;
}

void CleanupFastPropertyNames()
{
    NameRegistry& registry = Names();
    Mutex::AutoLock lock(registry.mutex);
    // Goes before texts, because the keys point into the copies freed there.
    registry.ids.clear();
    registry.names.clear();
    registry.texts.clear();
    if (registry.built)
        CleanupBuiltinShaderParamNames();
    registry.built = false;
}
}  // namespace Vendra
