/*
 * Keeps a one-to-one mapping between contract identifiers and message classes in one process-wide
 * registry. RegisterDTO fills two maps and an ordered list together, and the lookups read one map
 * each. A lookup raises on an unknown key instead of returning null or zero, so registration has
 * to come first.
 */
#include "vask/dto/DTORegistration.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"

namespace dto
{
namespace
{
// Class records are registry data, not script objects, so the runtime's
// containers may hold them. Created on first use, never cleared.
struct Registry
{
    Kelto::TracedMap<int32_t, Kelto::ScriptClass*> idTypeMap;
    Kelto::TracedMap<Kelto::ScriptClass*, int32_t> typeIDMap;
    Kelto::MetaVector<Kelto::ScriptClass*> order;  // typeIDMap's keys in registration order
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

std::string FullName(const Kelto::ScriptClass* k)
{
    // A class "VipDTO" in namespace "dto" gives "dto.VipDTO"; without a namespace there is no
    // leading dot.
    std::string ns = k->nameSpace.c_str();
    return ns.empty() ? std::string(k->name.c_str()) : ns + "." + k->name.c_str();
}
}  // namespace

void DTORegistration::Init()
{
    RegisterDTOs();
}

void DTORegistration::RegisterDTO(int32_t id, Kelto::ScriptClass* type)
{
    Kelto::NotNull(type);
    Registry& r = TheRegistry();
    auto held = r.idTypeMap.find(id);
    if (held != r.idTypeMap.end())
    {
        // Repeating the same pair does nothing. With 5 held by A, registering B under 5 is logged
        // and A stays, while registering A under 6 passes this check and raises below.
        if (held->second != type)
            LudraEngine::Debug::LogError(Kelto::Str("DTORegistration: contract identifier " + std::to_string(id) +
                                                    " is already registered; " + FullName(type) +
                                                    " is not registered, " + FullName(held->second) + " keeps it."));
        return;
    }
    // Checked before either map changes, so a refused class leaves both maps
    // each other's inverse.
    if (r.typeIDMap.count(type))
        Kelto::Raise<System::ArgumentException>("An item with the same key has already been added: " +
                                                FullName(type));
    r.idTypeMap.emplace(id, type);
    r.typeIDMap.emplace(type, id);
    r.order.push_back(type);
}

std::span<Kelto::ScriptClass* const> DTORegistration::GetDTOTypes()
{
    // The span views the registry's own list, not a copy, so don't register classes while
    // iterating over it: push_back may move the elements.
    return TheRegistry().order;
}

int32_t DTORegistration::GetDTO_ID(Kelto::ScriptClass* type)
{
    Registry& r = TheRegistry();
    auto it = r.typeIDMap.find(type);
    if (it == r.typeIDMap.end())
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>(
            "The given key was not present in the dictionary.");
    return it->second;
}

Kelto::ScriptClass* DTORegistration::GetDTOType(int32_t id)
{
    Registry& r = TheRegistry();
    auto it = r.idTypeMap.find(id);
    if (it == r.idTypeMap.end())
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>(
            "The given key was not present in the dictionary.");
    return it->second;
}
}  // namespace dto
