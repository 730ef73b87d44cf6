/*
 * Answers which components a class needs, which it excludes and whether it may repeat on one game
 * object. Short rule lists written for base classes are expanded once, through the class registry,
 * into tables indexed by class identifier. GetTables builds them on the first query, the lookups
 * hand out references into them, and the checks for adding and removing components rest on those
 * lookups. The class hierarchy must be registered before the first query, because the expansion
 * reads it.
 */
#include "Runtime/BaseClasses/ComponentRequirement.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The meaning depends on the list: in kRequirements, classID needs other; in kConflicts, classID
// may not be added beside other.
struct Rule
{
    int32_t classID;
    int32_t other;
};

// clang-format off
const Rule kRequirements[] = {
    {ClassID_Renderer, ClassID_Transform},
    {ClassID_MeshFilter, ClassID_Transform},
    {ClassID_ParticleAnimator, ClassID_Transform},
    {ClassID_EllipsoidParticleEmitter, ClassID_Transform},
    {ClassID_WorldParticleCollider, ClassID_Transform},
    {ClassID_ParticleSystem, ClassID_Transform},
    {ClassID_ParticleSystemRenderer, ClassID_Transform},
    {ClassID_Camera, ClassID_Transform},
    {ClassID_Light, ClassID_Transform},
    {ClassID_SpriteRenderer, ClassID_Transform},
    {ClassID_Rigidbody, ClassID_Transform},
    {ClassID_Rigidbody2D, ClassID_Transform},
    {ClassID_Collider2D, ClassID_Transform},
    {ClassID_Joint2D, ClassID_Transform},
    {ClassID_Joint2D, ClassID_Rigidbody2D},
    {ClassID_ConstantForce2D, ClassID_Rigidbody2D},
    {ClassID_GUIElement, ClassID_Transform},
    {ClassID_AudioSource, ClassID_Transform},
    {ClassID_AudioListener, ClassID_Transform},
    {ClassID_AudioReverbZone, ClassID_Transform},
    {ClassID_AudioLowPassFilter, ClassID_AudioBehaviour},
    {ClassID_AudioEchoFilter, ClassID_AudioBehaviour},
    {ClassID_AudioDistortionFilter, ClassID_AudioBehaviour},
    {ClassID_AudioReverbFilter, ClassID_AudioBehaviour},
    {ClassID_AudioHighPassFilter, ClassID_AudioBehaviour},
    {ClassID_AudioChorusFilter, ClassID_AudioBehaviour},
    {ClassID_TextMesh, ClassID_Transform},
    {ClassID_TextMesh, ClassID_MeshRenderer},
    {ClassID_Collider, ClassID_Transform},
    {ClassID_Joint, ClassID_Rigidbody},
    {ClassID_ConstantForce, ClassID_Rigidbody},
    {ClassID_FlareLayer, ClassID_Camera},
    {ClassID_GUILayer, ClassID_Camera},
    {ClassID_Halo, ClassID_Transform},
    {ClassID_Canvas, ClassID_RectTransform},
    {ClassID_Cloth, ClassID_Transform},
    {ClassID_Cloth, ClassID_SkinnedMeshRenderer},
};

// Each 3D class is paired with each 2D class in both directions in GetTables, 4 x 3 pairs giving
// 24 rules, so neither kind can join the other.
const int32_t k3DPhysics[] = {ClassID_Rigidbody, ClassID_Collider, ClassID_Joint, ClassID_ConstantForce};
const int32_t k2DPhysics[] = {ClassID_Rigidbody2D, ClassID_Collider2D, ClassID_Joint2D};

// A pair works one way only: it is consulted when the first class is added, not the second. Mutual
// exclusion takes two entries, as for MeshFilter and TextMesh. The last pair names one class
// twice, which puts Effector2D into the conflict set of each class derived from it.
const Rule kConflicts[] = {
    {ClassID_MeshFilter, ClassID_TextMesh},
    {ClassID_MeshFilter, ClassID_SpriteRenderer},
    {ClassID_TextMesh, ClassID_MeshFilter},
    {ClassID_MeshRenderer, ClassID_SpriteRenderer},
    {ClassID_SpriteRenderer, ClassID_MeshFilter},
    {ClassID_SpriteRenderer, ClassID_MeshRenderer},
    {ClassID_PhysicsUpdateBehaviour2D, ClassID_Rigidbody},
    {ClassID_PhysicsUpdateBehaviour2D, ClassID_Collider},
    {ClassID_PhysicsUpdateBehaviour2D, ClassID_Joint},
    {ClassID_Effector2D, ClassID_Rigidbody},
    {ClassID_Effector2D, ClassID_Collider},
    {ClassID_Effector2D, ClassID_Effector2D},
};

// Unlike the rules above, these entries are not expanded to derived classes; a derived class that
// may repeat needs its own entry.
const int32_t kMultipleInclusion[] = {
    ClassID_SpringJoint2D, ClassID_DistanceJoint2D, ClassID_HingeJoint2D, ClassID_SliderJoint2D,
    ClassID_WheelJoint2D, ClassID_ConstantForce2D, ClassID_HingeJoint, ClassID_FixedJoint,
    ClassID_CharacterJoint, ClassID_ConfigurableJoint, ClassID_SpringJoint, ClassID_AudioSource,
    ClassID_OffMeshLink, ClassID_Skybox, ClassID_KeltoBehaviour, ClassID_NetworkView,
    ClassID_BoxCollider, ClassID_SphereCollider, ClassID_CapsuleCollider, ClassID_MeshCollider,
    ClassID_CircleCollider2D, ClassID_BoxCollider2D, ClassID_EdgeCollider2D, ClassID_PolygonCollider2D,
};
// clang-format on

using ClassSetTable = std::vector<ComponentClassSet, stl_allocator<ComponentClassSet, kMemResource>>;

struct Tables
{
    ClassSetTable requirements;
    ClassSetTable conflicts;
    std::vector<bool, stl_allocator<bool, kMemResource>> multipleInclusion;
    // Returned by reference for identifiers outside the tables, so callers can iterate or search
    // without a null check.
    ComponentClassSet empty;
    // Separate from the pointer because InitializeTables only allocates; the rules are expanded at
    // the first query.
    bool built = false;
};

Tables* gTables = nullptr;

// Adds other to the set of classID and of each class derived from it. {Collider, Transform}, for
// instance, puts Transform into Collider's set and into those of all its subclasses.
void AddRule(ClassSetTable& table, int32_t classID, int32_t other)
{
    std::vector<int32_t> derived;
    // Passing false keeps abstract classes in the list, so a query for an abstract base is
    // answered as well.
    Object::FindAllDerivedClasses(classID, derived, false);
    for (int32_t d : derived)
    {
        if (d < 0 || static_cast<size_t>(d) >= table.size())
            continue;
        ComponentClassSet& set = table[d];
        // Inserting at the lower bound keeps the set ascending, which the binary search in
        // CanReplaceComponent needs. Adding 4 to {2, 20} gives {2, 4, 20}; adding 4 again finds it
        // and changes nothing, so overlapping rules leave no duplicates.
        auto it = std::lower_bound(set.begin(), set.end(), other);
        if (it == set.end() || *it != other)
            set.insert(it, other);
    }
}

Tables& GetTables()
{
    // Allocates here too, for a query that comes before InitializeTables or after the cleanup.
    if (gTables == nullptr)
        gTables = NewWithLabel<Tables>(kMemResource);
    Tables& tables = *gTables;
    if (tables.built)
        return tables;
    const size_t count = static_cast<size_t>(Object::kMaxClassIDCapacity);
    tables.requirements.assign(count, ComponentClassSet());
    tables.conflicts.assign(count, ComponentClassSet());
    tables.multipleInclusion.assign(count, false);
    for (const Rule& rule : kRequirements)
        AddRule(tables.requirements, rule.classID, rule.other);
    for (const Rule& rule : kConflicts)
        AddRule(tables.conflicts, rule.classID, rule.other);
    for (int32_t a : k3DPhysics)
        for (int32_t b : k2DPhysics)
        {
            AddRule(tables.conflicts, a, b);
            AddRule(tables.conflicts, b, a);
        }
    // Indexed without a range check, so each listed identifier must be below kMaxClassIDCapacity.
    for (int32_t classID : kMultipleInclusion)
        tables.multipleInclusion[static_cast<size_t>(classID)] = true;
    // From here on the tables are fixed: a class registered later is not picked up until they have
    // been freed and built again.
    tables.built = true;
    return tables;
}

// Reads gTables for the empty set, so GetTables must have run; the callers ensure it by passing
// one of its tables as the argument.
const ComponentClassSet& Lookup(const ClassSetTable& table, int32_t classID)
{
    if (classID < 0 || static_cast<size_t>(classID) >= table.size())
        return gTables->empty;
    return table[static_cast<size_t>(classID)];
}

void InitializeTables()
{
    if (gTables == nullptr)
        gTables = NewWithLabel<Tables>(kMemResource);
}

RegisterRuntimeInitializeAndCleanup s_ComponentRequirementCallbacks(&InitializeTables,
                                                                     &CleanupComponentRequirementTables, 0);
}  // namespace

void CleanupComponentRequirementTables()
{
    // Ends the life of every set handed out by the lookups, so no reference to one may be kept
    // across this call.
    DeleteWithLabel(gTables, kMemResource);
    // The null pointer is what makes the next query allocate and build afresh.
    gTables = nullptr;
}

const ComponentClassSet& FindRequiredComponentsForComponent(int32_t classID)
{
    return Lookup(GetTables().requirements, classID);
}

const ComponentClassSet& FindConflictingComponents(int32_t classID)
{
    return Lookup(GetTables().conflicts, classID);
}

bool DoesComponentAllowMultipleInclusion(int32_t classID)
{
    // An identifier outside the table counts as not repeatable.
    const Tables& tables = GetTables();
    return classID >= 0 && static_cast<size_t>(classID) < tables.multipleInclusion.size() &&
           tables.multipleInclusion[static_cast<size_t>(classID)];
}

// Weighs repetition and conflicts only; a missing required component does not lead to a refusal
// here.
bool CanAddComponent(const GameObject& gameObject, int32_t classID)
{
    // A second Rigidbody stops here, while a second AudioSource is in the repeat list and goes on
    // to the conflict check.
    if (gameObject.CountDerivedComponents(classID) > 0 && !DoesComponentAllowMultipleInclusion(classID))
        return false;
    for (int32_t conflict : FindConflictingComponents(classID))
    {
        if (gameObject.CountDerivedComponents(conflict) > 0)
            return false;
    }
    return true;
}

bool CheckForAbstractClass(const GameObject& gameObject, int32_t classID, std::string* error)
{
    const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
    // An unregistered class passes as well, and error is left untouched whenever the result is
    // true.
    if (rtti == nullptr || !rtti->isAbstract)
        return true;
    if (error != nullptr)
    {
        std::vector<int32_t> concrete;
        Object::FindAllDerivedClasses(classID, concrete, true);
        // Sorting by identifier gives the message a fixed order of names, joined as 'A' or 'B'.
        std::sort(concrete.begin(), concrete.end());
        std::string names;
        for (size_t i = 0; i < concrete.size(); ++i)
        {
            if (i != 0)
                names += " or ";
            names += std::string("'") + Object::ClassIDToString(concrete[i]) + "'";
        }
        *error = "Adding component failed. Add required component of type " + names + " to the game object '" +
                 gameObject.GetName() + "' first.";
    }
    return false;
}

bool CanReplaceComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component that is not attached to a game object is refused without writing to error, so
    // callers must go by the return value and not by the text.
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const int32_t classID = component.GetClassID();
    if (classID == ClassID_Transform)
    {
        if (error != nullptr)
            *error = std::string("Can't destroy Transform component of '") + gameObject->GetName() +
                     "'. If you want to destroy the game object, please call 'Destroy' on the game object instead. "
                     "Destroying the transform component is not allowed.";
        return false;
    }
    std::string dependents;
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const int32_t otherClass = gameObject->GetComponentClassIDAtIndex(i);
        const ComponentClassSet& required = FindRequiredComponentsForComponent(otherClass);
        // The search is for the exact class of the component being removed, in the set of each
        // component on the object.
        if (std::binary_search(required.begin(), required.end(), classID))
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += Object::ClassIDToString(otherClass);
        }
        // Script behaviours count by script class, which the script runtime
        // provides; without it they count by class like any other.
        if (otherClass == classID)
            ++sameKind;
    }
    // The loop counts the component itself, so sameKind is at least 1, and 2 means another of its
    // class stays behind to serve the dependents. Removing the only Camera beside a FlareLayer and
    // a GUILayer collects both names and is refused; with a second Camera it is allowed.
    if (!dependents.empty() && sameKind < 2)
    {
        if (error != nullptr)
            *error = std::string("Can't remove ") + Object::ClassIDToString(classID) + " because " + dependents +
                     " depends on it";
        return false;
    }
    // Success clears any text left in the string from an earlier refusal.
    if (error != nullptr)
        error->clear();
    return true;
}
