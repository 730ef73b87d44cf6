// Which components need, exclude or may repeat others on one game object,
// and the checks made when components are added or removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

class Object;
namespace Ludra
{
class GameObject;
class Component;
}

using ComponentClassSet = std::vector<int32_t, stl_allocator<int32_t, kMemResource>>;  // sorted ascending

// Each builds the tables first if needed; a rule for a class holds for every
// class derived from it.
const ComponentClassSet& FindRequiredComponentsForComponent(int32_t classID);
const ComponentClassSet& FindConflictingComponents(int32_t classID);
bool DoesComponentAllowMultipleInclusion(int32_t classID);

bool CanAddComponent(const Ludra::GameObject& gameObject, int32_t classID);
// False with an error text for an abstract class, naming its concrete
// subclasses.
bool CheckForAbstractClass(const Ludra::GameObject& gameObject, int32_t classID, std::string* error);
// Whether the component may be removed; the refusal's text in error.
bool CanReplaceComponent(Ludra::Component& component, std::string* error);

// Frees the tables (at shutdown; they are rebuilt on the next query).
void CleanupComponentRequirementTables();
