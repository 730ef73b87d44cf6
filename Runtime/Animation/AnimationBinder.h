// Binding for legacy animation: every distinct curve of a component's clips
// (path, class, attribute, script) becomes one bound curve that names what it
// drives: a transform's local position, rotation or scale, a float or bool
// field of a component or script, a game object's active flag, a skinned
// mesh's blend-shape weight, or a material property of a renderer. A curve
// that binds to nothing keeps a record of kind 0 and is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/DenseHashMap.h"

class AnimationClip;
class Object;
class Transform;
class TypeTree;

// The key of one bound curve. The texts belong to the clips being bound.
struct CurveID
{
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    int32_t scriptInstanceID = 0;
    uint32_t hash = 0;

    CurveID() = default;
    CurveID(const char* path_, int32_t classID_, const char* attribute_, int32_t script_)
        : path(path_), classID(classID_), attribute(attribute_), scriptInstanceID(script_)
    {
        CalculateHash();
    }
    void CalculateHash();
    bool operator==(const CurveID& other) const;
};

// The ELF hash of a text, bytes taken as signed.
uint32_t ElfHash(const char* text);

// The hash a curve identifier keeps; equality is the identifier's own.
struct hash_curve
{
    size_t operator()(const CurveID& key) const { return key.hash; }
};

// Keys in the order they were first inserted; each key's index is its place.
// One binding pass uses it and drops it, so it lives in temporary memory.
class CurveIDLookup
{
public:
    CurveIDLookup();
    // The key's index, a new one when the key is new.
    int32_t Insert(const CurveID& key);
    // -1 when absent.
    int32_t Find(const CurveID& key) const;
    size_t size() const { return m_Keys.size(); }
    const CurveID& KeyAt(size_t index) const { return m_Keys[index]; }

private:
    dense_hash_map<CurveID, uint32_t, hash_curve, std::equal_to<CurveID>, kMemTempAlloc> m_Map;
    std::vector<CurveID, stl_allocator<CurveID, kMemTempAlloc>> m_Keys;
};

// Kinds of bound curve; how each is written.
enum LegacyBindKind : uint32_t
{
    kLegacyUnbound = 0,
    kLegacyPosition = 1,
    kLegacyRotation = 2,
    kLegacyScale = 3,
    kLegacyFloat = 5,
    kLegacyBool = 6,
    kLegacyBlendShape = 7,
    kLegacyGameObjectActive = 8,
    kLegacyMaterialReference = 9,
    kLegacySpriteReference = 10,
    kLegacyMaterialFloat = 11,
    kLegacyMaterialVectorComponent = 12,
    kLegacyMaterialTextureScaleOffset = 13,
    // A value the target's class animates through its own animation binding
    // (a renderer's "material._Color.r", into its property block).
    kLegacyCustomBinding = 14,
};

// What a bound curve drives. `type` packs the kind in bits 0-3, a blend-shape
// channel or a custom binding's type from bit 4, or (material kinds) the
// component in bits 28-29, with the property's identifier (or what a custom
// binding keeps of its target) apart; `target` is the value's address, for
// material kinds the material slot, for a custom binding the binding.
struct BoundCurveDeprecated
{
    int32_t targetInstanceID = 0;
    void* target = nullptr;
    uint32_t type = 0;
    uint32_t stateMask = 0;
    Object* targetObject = nullptr;
    int32_t property = -1;

    uint32_t Kind() const { return type & 0xFu; }
    uint32_t Channel() const { return type >> 4; }
    int Component() const { return int((type >> 28) & 0x3u); }
    // The transform of kinds 1-3.
    Transform* GetTransform() const;
};

// Inserts the keys of every curve of the clip: rotations, positions, scales,
// then float curves.
void InsertAnimationClipCurveIDs(CurveIDLookup& lookup, AnimationClip& clip);

class AnimationBinder
{
public:
    AnimationBinder() = default;
    ~AnimationBinder();
    AnimationBinder(const AnimationBinder&) = delete;
    AnimationBinder& operator=(const AnimationBinder&) = delete;

    // One record per key of the lookup, in index order; the topmost
    // animated transforms and the union of their change bits.
    void BindCurves(const CurveIDLookup& lookup, Transform& root, std::vector<BoundCurveDeprecated>& bound,
                    std::vector<Transform*>& affected, uint32_t& changeMask);
    // What the attribute of the class names on the object; false when
    // nothing can be bound.
    bool CalculateTargetPtr(int32_t classID, Object& object, const char* attribute, BoundCurveDeprecated& out);
    // Writes one float-typed value by kind; false when nothing was written.
    static bool SetFloatValue(const BoundCurveDeprecated& bound, float value);

private:
    bool BindField(Object& object, const char* attribute, BoundCurveDeprecated& out);
    const TypeTree* TreeOf(Object& object);

    // One type tree per native class, made from the first object seen.
    std::unordered_map<int32_t, TypeTree*> m_Trees;
};

// From the runtime's start to its clean-up.
AnimationBinder& GetAnimationBinder();

// The transform the path names below the root ("" the root itself; names
// joined with "/"); never above the root.
Transform* FindTransformBelow(Transform& root, const char* path);
