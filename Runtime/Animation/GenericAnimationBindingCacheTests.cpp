/*
 * Binds curves by name hash against a small two-object hierarchy, then checks the reported value
 * kind, the bind type left in the curve and the field or state that changes through it. The Dial
 * component supplies native fields, while FakeScripts stands in as the script bridge and counts
 * the type trees requested from it. Fixture tests each use a cache of their own. The two start-up
 * tests at the end work on the process-wide cache instead, which they expect to find running and
 * leave running.
 */
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/CobrelAnimation.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

using namespace LudraEngine::Animation;

namespace
{
// A component with fields of every kind the cache looks at.
class Dial final : public Behaviour
{
public:
    // Must stay below kNativeClassSlots (301), since native entries are kept in a table indexed by
    // class.
    static constexpr int32_t kClassID = 298;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<Dial>("Dial", false); }
    static const ObjectTransferRedirects<Dial> kTransferRedirects;
    Dial(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Nested so that one field is reached through a dotted property path, "m_Inner.level".
    struct Inner
    {
        float level = 0.0f;
        static const char* GetTypeString() { return "Inner"; }
        template <class T>
        void Transfer(T& transfer)
        {
            transfer.Transfer(level, "level");
        }
    };
    template <class T>
    void Transfer(T& transfer)
    {
        // The field test also binds "m_Enabled", which is not named below, so it has to come in
        // through the base class.
        Super::Transfer(transfer);
        transfer.Transfer(weight, "m_Weight");
        transfer.Transfer(flag, "m_Flag");
        transfer.Transfer(count, "m_Count");
        // A float like m_Weight, set apart only by the extra flags argument; the field test
        // expects that this one does not bind.
        transfer.Transfer(hidden, "m_Hidden", 0x00800000);
        transfer.Transfer(inner, "m_Inner");
    }

    float weight = 0.0f;
    bool flag = false;
    int32_t count = 0;
    float hidden = 0.0f;
    Inner inner;
};
const ObjectTransferRedirects<Dial> Dial::kTransferRedirects;

// The constant exists for its initialiser, which registers the class during static initialisation,
// ahead of the test bodies that produce a Dial by class identifier.
const bool gDialRegistered = [] {
    RegisterInitializeClassCallback(Dial::kClassID, &Dial::RegisterClass, nullptr, nullptr, nullptr);
    return true;
}();

// Script behaviours as the bridge would show them: the game object's Dial
// stands for a behaviour of script 500 or 501, each its own class, whose
// instance holds a float "speed" and an object field "target" of class 4.
struct ScriptInstance
{
    float speed = 0.0f;
    int32_t target = 0;
};

// Calls depend on each other: FindScriptBehaviour remembers the script it was asked for, and
// GetScriptInstance answers for that script. Both scripts share one Dial, so the behaviour passed
// in could not tell them apart.
class FakeScripts final : public IScriptBindingSupport
{
public:
    Ludra::Component* FindScriptBehaviour(Ludra::GameObject& gameObject, int32_t script) override
    {
        if (script != 500 && script != 501)
            return nullptr;
        current = script;
        return gameObject.QueryComponentImplementation(Dial::kClassID);
    }
    void* GetScriptInstance(Ludra::Component&, const void*& scriptClass) override
    {
        // The address of the array element serves as the class identity; its int value is never
        // read. Script 501 gives index 1, so it has a class and an instance separate from those of
        // script 500.
        scriptClass = &classes[current - 500];
        return &instances[current - 500];
    }
    void GenerateTypeTree(Ludra::Component&, TypeTree& tree) override
    {
        // Counted so that a test can tell a reused cache entry from a rebuilt one.
        ++trees;
        tree.Clear();
        tree.AssignTypeString(tree.Root(), "MonoBehaviour");
        tree.AssignNameString(tree.Root(), "Base");
        const TypeTreeIterator speed = tree.AddChild(tree.Root());
        tree.AssignTypeString(speed, "float");
        tree.AssignNameString(speed, "speed");
        // The top bit marks an offset into the script instance. As speed is the first member, the
        // stored value is exactly 0x80000000.
        tree.AssignByteOffset(speed, 0x80000000u | offsetof(ScriptInstance, speed));
        const TypeTreeIterator target = tree.AddChild(tree.Root());
        tree.AssignTypeString(target, "PPtr<Transform>");
        // No byte offset is assigned to this node; the offset of an object field comes from
        // GetObjectReferenceField.
        tree.AssignNameString(target, "target");
    }
    int32_t GetObjectReferenceField(const void*, const char* name, uint32_t& offset) override
    {
        // Written for any name, so the offset means something only when the result is not -1.
        offset = offsetof(ScriptInstance, target);
        return std::strcmp(name, "target") == 0 ? 4 : -1;
    }
    // The fake field holds the identifier itself, with no wrapper object, so reading and storing
    // are plain int accesses.
    int32_t GetObjectReference(void* field) override { return *static_cast<int32_t*>(field); }
    bool SetObjectReference(void* field, int32_t id) override
    {
        const bool changed = *static_cast<int32_t*>(field) != id;
        *static_cast<int32_t*>(field) = id;
        return changed;
    }

    int current = 500;
    int trees = 0;
    int classes[2] = {};
    ScriptInstance instances[2];
};

}  // namespace

namespace
{
// An independent reference for HashName: zlib's crc32 starting from 0.
uint32_t Zlib(const char* text)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

// Gives each test a fresh cache and a fresh fake bridge, and destroys whatever the test made.
class BindingCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { SetScriptBindingSupport(&scripts); }
    void TearDown() override
    {
        // The bridge pointer is cleared while the fake still exists. Objects then go in reverse
        // order of creation: after MakeHierarchy that is the Dial, the child's transform, the
        // child, the root's transform and the root, so components go before their game object.
        SetScriptBindingSupport(nullptr);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroySingleObject(*it);
    }
    template <class T>
    T& Make()
    {
        // The object is recorded for TearDown to destroy, so a test must not destroy it as well.
        auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(object);
        return *object;
    }
    // A root with one child, each with a transform; the child has a Dial.
    void MakeHierarchy()
    {
        root = &Make<Ludra::GameObject>();
        Ludra::GameObject::AddComponentInternal(*root, Make<Transform>());
        child = &Make<Ludra::GameObject>();
        Ludra::GameObject::AddComponentInternal(*child, Make<Transform>());
        dial = &Make<Dial>();
        Ludra::GameObject::AddComponentInternal(*child, *dial);
        child->QueryComponentTransform()->SetParent(root->QueryComponentTransform());
    }
    // Fills only the path, attribute and class. Tests that need a script, a custom type or a
    // reference curve set those fields afterwards.
    static GenericBinding Binding(uint32_t path, const char* attribute, uint16_t classID)
    {
        GenericBinding binding;
        binding.path = path;
        binding.attribute = HashName(attribute);
        binding.classID = classID;
        return binding;
    }

    // Declared before the cache, so it is destroyed after it.
    FakeScripts scripts;
    GenericAnimationBindingCache cache;
    Ludra::GameObject* root = nullptr;
    Ludra::GameObject* child = nullptr;
    Dial* dial = nullptr;
    std::vector<Object*> m_Made;
};
}  // namespace

TEST(BindingHashTest, NamesAndPathsHashAsTheStandardCRC)
{
    // The hash of no characters is 0 only once finished; a running hash is kept unfinalised.
    EXPECT_EQ(HashName(""), 0u);
    EXPECT_EQ(HashName("123456789"), 0xCBF43926u);
    for (const char* name : {"m_IsActive", "Hips", "m_LocalPosition.x", "GravityWeight"})
        EXPECT_EQ(HashName(name), Zlib(name)) << name;
    // The first append adds no separator, so the hashed text is "Hips/Spine" and not
    // "/Hips/Spine".
    const uint32_t path = AppendHash(AppendHash(BeginHash(), '/', "Hips", 4), '/', "Spine", 5);
    EXPECT_EQ(FinishHash(path), Zlib("Hips/Spine"));
    const uint32_t property = AppendHash(AppendHash(BeginHash(), '.', "m_Inner", 7), '.', "level", 5);
    EXPECT_EQ(FinishHash(property), Zlib("m_Inner.level"));
    // The two bindings differ only in the fifth value, 8 against 0, and 8 is kMuscleBindingType.
    EXPECT_TRUE(IsMuscleBinding(GenericBinding{0, 0, 0, 95, 8, 0}));
    EXPECT_FALSE(IsMuscleBinding(GenericBinding{0, 0, 0, 95, 0, 0}));
}

TEST_F(BindingCacheTest, OnlyAChildsActiveStateBindsAndSmallValuesCountAsFalse)
{
    MakeHierarchy();
    BoundCurve bound;
    // The transform passed in picks the game object. The root with path 0 is refused and its curve
    // stays unbound, while the child with a non-zero path binds; 77 is not the hash of any path
    // here.
    EXPECT_EQ(cache.BindGeneric(Binding(0, "m_IsActive", 1), *root->QueryComponentTransform(), bound), -1);
    EXPECT_EQ(bound.targetType, kUnbound);
    EXPECT_EQ(cache.BindGeneric(Binding(77, "m_IsActive", 1), *child->QueryComponentTransform(), bound),
              kBindingBoolValue);
    EXPECT_EQ(bound.targetType, kBindGameObjectActive);
    EXPECT_EQ(bound.targetObject, child);
    // The magnitude decides, not the sign: 0.0005 counts as false and -0.002 as true, so the
    // threshold lies between those two sizes. The expected states alternate, so each step after
    // the first has to flip the object.
    const std::pair<float, bool> cases[] = {{1.0f, true}, {0.0005f, false}, {-0.002f, true}, {0.0f, false}};
    for (const auto& [value, active] : cases)
    {
        // False even when the state flips, because changes are reported only for the field types
        // 5, 6 and 9 and this curve has type 7.
        EXPECT_FALSE(SetBoundCurveFloatValue(bound, value));
        EXPECT_EQ(child->IsSelfActive(), active) << value;
        EXPECT_EQ(GetBoundCurveFloatValue(bound), active ? 1.0f : 0.0f);
    }
}

TEST_F(BindingCacheTest, ComponentFieldsBindByTheirPropertyPath)
{
    MakeHierarchy();
    Transform& transform = *child->QueryComponentTransform();
    struct Case
    {
        const char* attribute;
        int32_t result;
        int32_t bindType;
    };
    // The last three cases fail for different reasons: m_Count is an int, m_Hidden carries the
    // extra flags, and m_Missing names no field. Each must give -1 and leave the curve unbound.
    const Case cases[] = {
        {"m_Weight", kBindingFloatValue, kBindFloat},  {"m_Flag", kBindingBoolValue, kBindFloatToBool},
        {"m_Enabled", kBindingBoolValue, kBindFloatToBool}, {"m_Inner.level", kBindingFloatValue, kBindFloat},
        {"m_Count", -1, kUnbound},                     {"m_Hidden", -1, kUnbound},
        {"m_Missing", -1, kUnbound},
    };
    for (const Case& c : cases)
    {
        BoundCurve bound;
        EXPECT_EQ(cache.BindGeneric(Binding(9, c.attribute, Dial::kClassID), transform, bound), c.result)
            << c.attribute;
        EXPECT_EQ(bound.targetType, c.bindType) << c.attribute;
    }
    BoundCurve weight;
    cache.BindGeneric(Binding(9, "m_Weight", Dial::kClassID), transform, weight);
    // The first write turns 0 into 0.75 and reports a change; repeating the value reports none.
    EXPECT_TRUE(SetBoundCurveFloatValue(weight, 0.75f));
    EXPECT_FALSE(SetBoundCurveFloatValue(weight, 0.75f));
    EXPECT_EQ(dial->weight, 0.75f);
    // A float curve on a bool field: a change only when the byte flips.
    BoundCurve flag;
    cache.BindGeneric(Binding(9, "m_Flag", Dial::kClassID), transform, flag);
    // 0.5 turns the stored byte from false to true. 0.9 is also true, so nothing changes, and
    // reading gives 1 rather than the 0.9 last written.
    EXPECT_TRUE(SetBoundCurveFloatValue(flag, 0.5f));
    EXPECT_TRUE(dial->flag);
    EXPECT_FALSE(SetBoundCurveFloatValue(flag, 0.9f));
    EXPECT_EQ(GetBoundCurveFloatValue(flag), 1.0f);
    // The animator's own values and classes beyond the table bind nothing here.
    BoundCurve none;
    // The result alone does not prove a bound target: class 95 reports a float value while the
    // curve stays unbound, because the animation set handles it.
    EXPECT_EQ(cache.BindGeneric(Binding(9, "Speed", 95), transform, none), kBindingFloatValue);
    EXPECT_EQ(none.targetType, kUnbound);
    // The table has 301 slots, 0 to 300, so 301 is the first class outside it.
    EXPECT_EQ(cache.BindGeneric(Binding(9, "m_Weight", 301), transform, none), -1);
}

TEST_F(BindingCacheTest, CustomTypesBindOnlyThroughARegisteredBinding)
{
    MakeHierarchy();
    struct Recording final : public IAnimationBinding
    {
        // Answers with fixed values and records the last float written. The interface's setter is
        // const, hence the mutable member.
        float GetFloatValue(const BoundCurve&) const override { return 3.0f; }
        void SetFloatValue(const BoundCurve&, float value) const override { set = value; }
        void SetPPtrValue(const BoundCurve&, int32_t) const override {}
        int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
        bool GenerateBinding(const std::string&, bool, GenericBinding&) const override { return true; }
        int32_t BindValue(Object&, const GenericBinding&, BoundCurve&) const override { return kBindingFloatValue; }
        mutable float set = 0.0f;
    } binding;
    // The attribute does not matter here, since BindValue above accepts whatever it is given.
    GenericBinding custom = Binding(9, "anything", Dial::kClassID);
    custom.customType = 21;
    BoundCurve bound;
    Transform& transform = *child->QueryComponentTransform();
    // Nothing is registered for type 21 yet, so the bind fails even though the Dial is present.
    EXPECT_EQ(cache.BindGeneric(custom, transform, bound), -1);
    cache.RegisterIAnimationBinding(Dial::kClassID, 21, &binding);
    EXPECT_EQ(cache.BindGeneric(custom, transform, bound), kBindingFloatValue);
    // BindValue leaves the curve alone, so the type and target object seen here were filled in by
    // the cache.
    EXPECT_EQ(bound.targetType, 21);
    EXPECT_EQ(bound.targetObject, dial);
    EXPECT_EQ(GetBoundCurveFloatValue(bound), 3.0f);
    // False although the value arrives, as the next check shows: custom bindings report no
    // changes.
    EXPECT_FALSE(SetBoundCurveFloatValue(bound, 2.0f));
    EXPECT_EQ(binding.set, 2.0f);
    // The 25 slots run from 0 to 24, so this registration is refused and the bind finds nothing.
    custom.customType = 25;
    cache.RegisterIAnimationBinding(Dial::kClassID, 25, &binding);
    BoundCurve beyond;
    EXPECT_EQ(cache.BindGeneric(custom, transform, beyond), -1);
    // Registering null empties the slot, which puts type 21 back to failing as it did at the
    // start.
    cache.RegisterIAnimationBinding(Dial::kClassID, 21, nullptr);
    custom.customType = 21;
    EXPECT_EQ(cache.BindGeneric(custom, transform, beyond), -1);
}

TEST_F(BindingCacheTest, ScriptClassesAreCachedApartUntilTheDomainReloads)
{
    MakeHierarchy();
    Transform& transform = *child->QueryComponentTransform();
    // Both passes reach the same Dial but different script classes, so the cache has to build two
    // entries from two type trees. Writing 500 and 501 shows that each curve points into its own
    // instance.
    for (int32_t script : {500, 501})
    {
        GenericBinding speed = Binding(9, "speed", 114);
        speed.scriptInstanceID = script;
        BoundCurve bound;
        EXPECT_EQ(cache.BindGeneric(speed, transform, bound), kBindingFloatValue);
        EXPECT_TRUE(SetBoundCurveFloatValue(bound, float(script)));
        EXPECT_EQ(scripts.instances[script - 500].speed, float(script));
    }
    EXPECT_EQ(cache.GetScriptEntryCount(), 2u);
    EXPECT_EQ(scripts.trees, 2);

    GenericBinding target = Binding(9, "target", 114);
    target.scriptInstanceID = 500;
    BoundCurve reference;
    // A float curve on an object field binds nothing; a reference curve does.
    EXPECT_EQ(cache.BindGeneric(target, transform, reference), -1);
    EXPECT_EQ(reference.targetType, kUnbound);
    target.isPPtrCurve = 1;
    // The result is the class that GetObjectReferenceField reports for "target", not one of the
    // value kinds.
    EXPECT_EQ(cache.BindPPtrGeneric(target, transform, reference), 4);
    EXPECT_TRUE(SetBoundCurveIntValue(reference, 42));
    EXPECT_EQ(GetBoundCurveIntValue(reference), 42);
    EXPECT_EQ(scripts.trees, 2);  // the classes' entries are reused

    // Script entries hold class pointers and offsets that are not valid past a reload, so all of
    // them are dropped.
    cache.DidReloadDomain();
    EXPECT_EQ(cache.GetScriptEntryCount(), 0u);
    BoundCurve again;
    EXPECT_EQ(cache.BindPPtrGeneric(target, transform, again), 4);
    // Only script 500 is bound again, so just one more tree is built, from 2 to 3.
    EXPECT_EQ(scripts.trees, 3);
}

namespace
{
// Does nothing when called; it only takes up callback slots.
void Filler() {}
}  // namespace

TEST(BindingCacheStartTest, TheProcessCacheStartsOnlyWithADomainReloadSlot)
{
    // Started with the runtime; with every reload slot taken it refuses to
    // start rather than keep script offsets past a reload.
    ASSERT_NE(GetGenericAnimationBindingCache(), nullptr);
    // Shutting the cache down first lets the start-up below run from scratch, with the slots
    // filled in between.
    CleanupGenericAnimationBindingCache();
    EXPECT_EQ(GetGenericAnimationBindingCache(), nullptr);
    auto& reloaded = GlobalCallbacks::Get().scriptDomainReloaded;
    while (reloaded.GetRegisteredCount() < CallbackArray<>::kMaxCallbacks)
        reloaded.Register(&Filler);
    testlog::Clear();
    // The recorder is installed around the start-up call alone, so the lines checked below come
    // from that call.
    SetLogEntryHandler(&testlog::Record<false>);
    InitializeGenericAnimationBindingCache();
    SetLogEntryHandler(nullptr);
    EXPECT_EQ(GetGenericAnimationBindingCache(), nullptr);
    ASSERT_FALSE(testlog::Lines().empty());
    EXPECT_NE(testlog::Lines().back().find("binding cache"), std::string::npos);
    // With Filler unregistered, start-up finds room again. The cache has to be running when this
    // test ends, because the next one asserts it on entry.
    reloaded.Unregister(&Filler);
    InitializeGenericAnimationBindingCache();
    EXPECT_NE(GetGenericAnimationBindingCache(), nullptr);
}

TEST(BindingCacheStartTest, TheModuleInterfaceRoutesBindingsIntoTheCacheWhileInstalled)
{
    ASSERT_NE(GetGenericAnimationBindingCache(), nullptr);
    EXPECT_EQ(GetIAnimation(), nullptr);
    InstallCobrelAnimation();
    ASSERT_NE(GetIAnimation(), nullptr);
    // Lives on the test's stack, so it must be unregistered before the test returns, or the
    // process-wide cache would keep a dangling pointer.
    struct Nothing final : public IAnimationBinding
    {
        float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
        void SetFloatValue(const BoundCurve&, float) const override {}
        void SetPPtrValue(const BoundCurve&, int32_t) const override {}
        int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
        bool GenerateBinding(const std::string&, bool, GenericBinding&) const override { return false; }
        int32_t BindValue(Object&, const GenericBinding&, BoundCurve&) const override { return -1; }
    } binding;
    GetIAnimation()->RegisterIAnimationBinding(212, 23, &binding);
    // The same pointer coming back shows that the interface forwards to the process-wide cache and
    // keeps no table of its own.
    EXPECT_EQ(GetGenericAnimationBindingCache()->GetCustomBinding(23), &binding);
    // A null binding takes the route away.
    GetIAnimation()->RegisterIAnimationBinding(212, 23, nullptr);
    EXPECT_EQ(GetGenericAnimationBindingCache()->GetCustomBinding(23), nullptr);
    // Restores the state this test requires at its start, with no interface installed.
    RemoveCobrelAnimation();
    EXPECT_EQ(GetIAnimation(), nullptr);
}
