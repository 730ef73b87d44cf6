/*
 * Checks the stored bytes, type trees and references of engine objects by sending them through the
 * transfer kinds. A typical test builds a small hierarchy with MakeHero, writes it to a byte
 * vector, compares values at fixed offsets and reads the bytes into a second object. Other tests
 * generate type trees, read through them, or pass a functor that records the references a remap
 * visits. The fixture destroys the kept objects after the test, so copies that took over another
 * object's component or child list clear it first.
 */
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
class ObjectTransferTest : public ::testing::Test
{
protected:
    // Some tests count logged messages or expect none, so messages from earlier tests must be
    // gone.
    void SetUp() override { Logged().clear(); }
    void TearDown() override
    {
        // Last made, first destroyed: a child or copy kept after the hero goes before the hero
        // does.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroySingleObject(*it);
    }

    // A game object holding a transform, with recognisable values.
    GameObject& MakeHero()
    {
        GameObject* go = Make<GameObject>();
        Transform* transform = Make<Transform>();
        // The transform becomes component 0, which the layout and remap tests rely on. It is not
        // put in m_Made itself; just the game object is.
        GameObject::AddComponentInternal(*go, *transform);
        go->SetName("Hero");
        // Layer and tag differ so that swapped fields would show up in the bytes.
        go->SetLayer(5);
        go->SetTag(3);
        transform->SetLocalPosition(Vector3f(1, 2, 3));
        // A unit quaternion, since 0.36 + 0.64 = 1, with y and w different so that a wrong
        // component order is noticed.
        transform->SetLocalRotation(Quaternionf(0, 0.6f, 0, 0.8f));
        transform->SetLocalScale(Vector3f(2, 2, 2));
        m_Made.push_back(go);
        return *go;
    }
    template <class T>
    T& Keep(T* object)
    {
        m_Made.push_back(object);
        return *object;
    }

    std::vector<Object*> m_Made;
};

using Blob = std::vector<uint8_t>;

dynamic_array<uint8_t> ToArray(const Blob& blob)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(blob.data(), blob.data() + blob.size());
    return bytes;
}

template <class T, class Bytes>
T ReadAt(const Bytes& bytes, size_t offset)
{
    // Copied rather than cast, because offsets need not be aligned for T: the path identifier is
    // an int64_t at offset 12. The caller must make sure that offset + sizeof(T) lies within the
    // bytes.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

Blob Bytes(Object& object, uint32_t flags = 0)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(object, bytes, flags);
    // Returned as a std::vector so that two results can be compared directly with ==.
    return Blob(bytes.begin(), bytes.end());
}

void ReadBlob(Object& object, const Blob& blob, uint32_t flags = 0)
{
    // The flags must match those used for writing, since they decide which fields are in the
    // stream.
    ReadObjectFromVector(object, ToArray(blob), flags);
}
}  // namespace

TEST_F(ObjectTransferTest, GameObjectStreamsItsLayoutAndReadsBack)
{
    GameObject& hero = MakeHero();
    Transform& transform = *hero.QueryComponent<Transform>();
    const Blob bytes = Bytes(hero);

    // Component list (count, class, reference of 4 + 8), layer, name padded
    // to 4, tag, active switch; no padding at the end.
    ASSERT_EQ(bytes.size(), 4u + 4 + 12 + 4 + 8 + 2 + 1);
    // The offsets are running sums: count 0, class 4, reference 8, layer 20, name length 24,
    // characters 28, tag 32, active switch 34, which makes 35 bytes.
    EXPECT_EQ(ReadAt<int32_t>(bytes, 0), 1);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 4), ClassID_Transform);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 8), transform.GetInstanceID());
    // Without the file-local flag a reference is the plain instance identifier in its first 4
    // bytes, and the 8 bytes of path identifier are zero.
    EXPECT_EQ(ReadAt<int64_t>(bytes, 12), 0);
    EXPECT_EQ(ReadAt<uint32_t>(bytes, 20), 5u);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 24), 4);
    EXPECT_EQ(std::memcmp(bytes.data() + 28, "Hero", 4), 0);
    EXPECT_EQ(ReadAt<uint16_t>(bytes, 32), 3);

    GameObject& copy = Keep(Make<GameObject>());
    ReadBlob(copy, bytes);
    EXPECT_STREQ(copy.GetName(), "Hero");
    EXPECT_EQ(copy.GetLayer(), 5u);
    EXPECT_EQ(copy.GetTag(), 3u);
    ASSERT_EQ(copy.GetComponentCount(), 1);
    // The stored identifier resolves to the live transform, not to a duplicate, so the hero and
    // the copy now list the same component.
    EXPECT_EQ(copy.GetComponentPtrAtIndex(0), &transform);
    // Writing the copy again also covers what is not compared one by one above, such as the active
    // switch.
    EXPECT_EQ(Bytes(copy), bytes);
    // The copy's list is detached again before the objects go.
    copy.GetComponentContainerInternal().clear();

    // Copies leave the component list out.
    EXPECT_EQ(Bytes(hero, kTransferCloning).size(), 4u + 8 + 2 + 1);
}

TEST_F(ObjectTransferTest, TransformStreamsValuesAndLinksAndReadsBack)
{
    GameObject& hero = MakeHero();
    Transform& transform = *hero.QueryComponent<Transform>();
    Transform& child = Keep(Make<Transform>());
    // Gives the transform one child, so that the child list in the stream is not empty.
    child.SetParent(&transform);

    const Blob bytes = Bytes(transform);
    // Owner reference, rotation, position, scale, one child, no father.
    ASSERT_EQ(bytes.size(), 12u + 16 + 12 + 12 + 4 + 12 + 12);
    // Running sums again: owner 0, rotation 12, position 28, scale 40, child count 52, child 56,
    // father 68, 80 bytes in all. Offset 12 + 4 is therefore the rotation's y.
    EXPECT_EQ(ReadAt<int32_t>(bytes, 0), hero.GetInstanceID());
    EXPECT_EQ(ReadAt<float>(bytes, 12 + 4), 0.6f);
    EXPECT_EQ(ReadAt<float>(bytes, 28), 1.0f);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 52), 1);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 56), child.GetInstanceID());
    EXPECT_EQ(ReadAt<int32_t>(bytes, 68), 0);

    Transform& copy = Keep(Make<Transform>());
    ReadBlob(copy, bytes);
    EXPECT_EQ(copy.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(copy.GetLocalRotation(), Quaternionf(0, 0.6f, 0, 0.8f));
    EXPECT_EQ(copy.GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(copy.GetGameObjectPtr(), &hero);
    ASSERT_EQ(copy.GetChildrenCount(), 1);
    EXPECT_EQ(&copy.GetChild(0), &child);
    EXPECT_EQ(Bytes(copy), bytes);
    // The child still belongs to the original transform, so the copy lets go of it before both are
    // destroyed.
    copy.GetChildrenInternal().clear();

    // Copies keep only the three local values.
    const Blob cloned = Bytes(transform, kTransferCloning);
    // 16 bytes of rotation plus 12 each for position and scale.
    EXPECT_EQ(cloned.size(), 40u);
    Transform& other = Keep(Make<Transform>());
    ReadBlob(other, cloned, kTransferCloning);
    EXPECT_EQ(other.GetLocalPosition(), Vector3f(1, 2, 3));
    // Owner and parent were not in the stream, so the new transform keeps the null links it
    // started with.
    EXPECT_EQ(other.GetParent(), nullptr);
    EXPECT_EQ(other.GetGameObjectPtr(), nullptr);
}

TEST_F(ObjectTransferTest, TransformTypeTreeNamesItsFields)
{
    Transform& transform = *MakeHero().QueryComponent<Transform>();
    TypeTree tree;
    GenerateTypeTree(transform, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Name(), "Base");
    EXPECT_STREQ(root.Type(), "Transform");

    struct Expected
    {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    };
    // Listed in stream order, because the loop below walks the tree's siblings in step with this
    // table.
    const Expected expected[] = {
        {"m_GameObject", "PPtr<GameObject>", 0x10041},     {"m_LocalRotation", "Quaternionf", 0x200800},
        {"m_LocalPosition", "Vector3f", 0x200800},         {"m_LocalScale", "Vector3f", 0x200800},
        {"m_Children", "vector", 0x10041},                 {"m_Father", "PPtr<Transform>", 0x10001},
    };
    TypeTreeIterator field = root.Children();
    for (const Expected& e : expected)
    {
        // Stops the test here if the tree has too few fields, before the iterator is used.
        ASSERT_TRUE(field) << e.name;
        EXPECT_STREQ(field.Name(), e.name);
        EXPECT_STREQ(field.Type(), e.type);
        EXPECT_EQ(field.GetNode().m_MetaFlag, e.metaFlags) << e.name;
        field = field.Next();
    }
    // No sibling may be left over; an extra field at the end would otherwise go unnoticed.
    EXPECT_FALSE(field);

    const TypeTreeIterator x = FindAttributeInTypeTreeNoArrays(root, "m_LocalPosition.x");
    ASSERT_TRUE(x);
    EXPECT_STREQ(x.Type(), "float");
    EXPECT_EQ(x.GetNode().m_ByteSize, 4);
    // The float carries 0x800 alone, while its parent m_LocalPosition has 0x200800: not all of a
    // field's flags are repeated on its members.
    EXPECT_EQ(x.GetNode().m_MetaFlag, 0x800u);
    const TypeTreeIterator pathID = FindAttributeInTypeTreeNoArrays(root, "m_Father.m_PathID");
    ASSERT_TRUE(pathID);
    EXPECT_STREQ(pathID.Type(), "SInt64");
    EXPECT_EQ(pathID.GetNode().m_ByteSize, 8);
    // Goes down two levels below the vector and then one sibling on, past the first node, to reach
    // the node that describes an element.
    const TypeTreeIterator element = FindAttributeInTypeTreeNoArrays(root, "m_Children").Children().Children().Next();
    EXPECT_STREQ(element.Name(), "data");
    EXPECT_STREQ(element.Type(), "PPtr<Transform>");

    TypeTree cloning;
    GenerateTypeTree(transform, cloning, kTransferCloning);
    // With the owner reference left out, the rotation moves up to be the first field.
    EXPECT_STREQ(cloning.Root().Children().Name(), "m_LocalRotation");
    EXPECT_FALSE(FindAttributeInTypeTreeNoArrays(cloning.Root(), "m_Father"));
    EXPECT_FALSE(FindAttributeInTypeTreeNoArrays(cloning.Root(), "m_Children"));
}

TEST_F(ObjectTransferTest, SafeReadThroughTheStoredTreeOfARealClass)
{
    GameObject& hero = MakeHero();
    Transform& transform = *hero.QueryComponent<Transform>();
    TypeTree tree;
    // Tree and bytes are both made with flags 0. The safe read finds fields by the tree, so the
    // two must describe the same layout.
    GenerateTypeTree(transform, tree, 0);
    const Blob bytes = Bytes(transform);

    Transform& copy = Keep(Make<Transform>());
    SafeReadObjectFromVector(copy, tree, ToArray(bytes));
    EXPECT_EQ(copy.GetLocalRotation(), Quaternionf(0, 0.6f, 0, 0.8f));
    EXPECT_EQ(copy.GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(copy.GetGameObjectPtr(), &hero);

    // A game object through its own stored tree.
    TypeTree heroTree;
    GenerateTypeTree(hero, heroTree, 0);
    GameObject& named = Keep(Make<GameObject>());
    // A name different from the stored one: if the read skipped the field, "Kept" would remain and
    // the check below would fail.
    named.SetName("Kept");
    SafeReadObjectFromVector(named, heroTree, ToArray(Bytes(hero)));
    EXPECT_STREQ(named.GetName(), "Hero");
    named.GetComponentContainerInternal().clear();
    EXPECT_EQ(FindAttributeInTypeTreeNoArrays(heroTree.Root(), "m_Component").GetNode().m_MetaFlag, 0x10041u);
    EXPECT_EQ(heroTree.Root().GetNode().m_Version, 4);
}

TEST_F(ObjectTransferTest, CopySerializedAcrossTwoClassesChangesNothing)
{
    GameObject& hero = MakeHero();
    Transform& transform = *hero.QueryComponent<Transform>();
    // Taken before the call, so that a change to either object shows up as a byte difference.
    const Blob heroBefore = Bytes(hero);
    const Blob transformBefore = Bytes(transform);

    CopySerialized<Object>(hero, transform);
    EXPECT_EQ(CountLogged("Source and Destination Types do not match"), 1);
    EXPECT_EQ(Bytes(hero), heroBefore);
    EXPECT_EQ(Bytes(transform), transformBefore);

    // Between two transforms only the local values travel, and the target's
    // cached matrix follows them.
    Transform& other = Keep(Make<Transform>());
    // Asking for the matrix before the copy makes the target compute it from the old position.
    // Without this call the check after the copy could pass even if a stale matrix were never
    // refreshed.
    EXPECT_EQ(other.GetLocalToWorldMatrix().GetPosition(), Vector3f(0, 0, 0));
    CopySerialized<Object>(transform, other);
    EXPECT_EQ(other.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(other.GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(other.GetGameObjectPtr(), nullptr);
}

namespace
{
// Records the references a remap visits, in order, and answers with a different identifier, for
// example 1007 for 7. A transfer that wrongly wrote the answer back would thus change the object.
// When replacement is not 0, the identifier equal to from gets replacement instead.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t id, uint32_t metaFlags) override
    {
        seen.push_back({id, metaFlags});
        return replacement != 0 && id == from ? replacement : id + 1000;
    }
    std::vector<std::pair<int32_t, uint32_t>> seen;
    int32_t from = 0;
    int32_t replacement = 0;
};
}  // namespace

TEST_F(ObjectTransferTest, RemapperVisitsComponentReferencesWithTheirFlags)
{
    GameObject& hero = MakeHero();
    RecordingComponent& extra = Keep(Make<RecordingComponent>());
    GameObject::AddComponentInternal(hero, extra);
    const int32_t transformID = hero.GetComponentPtrAtIndex(0)->GetInstanceID();
    const Blob before = Bytes(hero);

    RecordingFunctor functor;
    // The second argument decides whether the functor's answer is written back. With false this
    // pass just looks, which the byte comparison further down confirms.
    RemapPPtrTransfer visit(0, false);
    visit.SetGenerateIDFunctor(&functor);
    hero.VirtualRedirectTransfer(visit);
    ASSERT_EQ(functor.seen.size(), 2u);
    // Visits follow the component list: the transform was added first, the extra component second.
    EXPECT_EQ(functor.seen[0].first, transformID);
    EXPECT_EQ(functor.seen[1].first, extra.GetInstanceID());
    // Masked, so that further flags on the reference do not fail the test.
    for (const auto& [id, flags] : functor.seen)
        EXPECT_EQ(flags & 0x10041u, 0x10041u) << id;
    EXPECT_EQ(Bytes(hero), before);

    // A component's owner reference is its only one.
    functor.seen.clear();
    extra.VirtualRedirectTransfer(visit);
    ASSERT_EQ(functor.seen.size(), 1u);
    EXPECT_EQ(functor.seen[0].first, hero.GetInstanceID());

    // Writing back replaces the held object; copies visit nothing.
    GameObject& other = Keep(Make<GameObject>());
    functor.seen.clear();
    // The extra component's owner is the hero, so the functor answers this one visit with the
    // other object's identifier.
    functor.from = hero.GetInstanceID();
    functor.replacement = other.GetInstanceID();
    RemapPPtrTransfer rewrite(0, true);
    rewrite.SetGenerateIDFunctor(&functor);
    extra.VirtualRedirectTransfer(rewrite);
    // The identifier has changed, so the reference resolves its target again and now holds the
    // other object.
    EXPECT_EQ(extra.GetGameObjectPtr(), &other);
    GameObject::AddComponentInternal(hero, extra);  // relinked for the clean-up

    functor.seen.clear();
    RemapPPtrTransfer cloning(kTransferCloning, true);
    cloning.SetGenerateIDFunctor(&functor);
    // Write-back is on here, yet neither the component list nor the owner reference is part of a
    // cloning transfer, so the functor is not called.
    hero.VirtualRedirectTransfer(cloning);
    extra.VirtualRedirectTransfer(cloning);
    EXPECT_TRUE(functor.seen.empty());
}

TEST_F(ObjectTransferTest, TypedReferencesRefuseObjectsOfAnotherClass)
{
    GameObject& hero = MakeHero();
    Transform* transform = hero.QueryComponent<Transform>();

    // The reference keeps just the identifier; converting it back looks the object up again.
    EXPECT_EQ(static_cast<Transform*>(PPtr<Transform>(transform)), transform);
    // A base class is accepted too: the check asks whether the object's class derives from the
    // wanted one.
    EXPECT_EQ(static_cast<Component*>(PPtr<Component>::FromInstanceID(transform->GetInstanceID())), transform);
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>::FromInstanceID(hero.GetInstanceID())), &hero);
    EXPECT_TRUE(Logged().empty());

    // Building the reference checks nothing. The class is compared, and the error logged, when it
    // is converted to a pointer on the next line.
    const PPtr<Transform> wrong = PPtr<Transform>::FromInstanceID(hero.GetInstanceID());
    EXPECT_EQ(static_cast<Transform*>(wrong), nullptr);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_NE(Logged()[0].find(std::to_string(hero.GetInstanceID())), std::string::npos);
    EXPECT_NE(Logged()[0].find("Transform"), std::string::npos);
    EXPECT_NE(Logged()[0].find("GameObject"), std::string::npos);

    // A stored component list entry that names a game object reads as null.
    Blob bytes = Bytes(hero);
    const int32_t heroID = hero.GetInstanceID();
    // Offset 8 is the identifier half of the first component reference. The stored class before it
    // still says Transform, so only the reference itself is wrong.
    std::memcpy(bytes.data() + 8, &heroID, 4);
    GameObject& copy = Keep(Make<GameObject>());
    ReadBlob(copy, bytes);
    // The entry stays in the list with a null pointer; it is not dropped, so code walking
    // components must expect null.
    ASSERT_EQ(copy.GetComponentCount(), 1);
    EXPECT_EQ(copy.GetComponentPtrAtIndex(0), nullptr);
    copy.GetComponentContainerInternal().clear();
}

namespace
{
// Maps instance identifier n to (file 1, local n * 10) and back.
class MappingPersistentManager : public FakePersistentManager
{
public:
    void InstanceIDToLocalSerializedObjectIdentifier(int32_t id, LocalSerializedObjectIdentifier& out) override
    {
        // Identifier 12 becomes file 1, local 120, and 120 / 10 gives 12 again. Zero maps to (0,
        // 0), and a file index other than 1 maps back to zero.
        out.localSerializedFileIndex = id == 0 ? 0 : 1;
        out.localIdentifierInFile = int64_t(id) * 10;
    }
    int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local) override
    {
        return local.localSerializedFileIndex == 1 ? int32_t(local.localIdentifierInFile / 10) : 0;
    }
    Object* PreallocateObjectThreaded(int32_t id) override
    {
        // Noting the call lets the test see which path a read took. The null result leaves the
        // reference without a target.
        calls.push_back("Preallocate " + std::to_string(id));
        return nullptr;
    }
};

// One reference of each kind, 12 bytes apiece, so the second starts at offset 12.
struct Holder
{
    PPtr<Transform> reference;
    ImmediatePtr<Transform> immediate;
    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(reference, "reference");
        transfer.Transfer(immediate, "immediate");
    }
};
}  // namespace

TEST_F(ObjectTransferTest, ReferencesAsFileLocalIdentifiers)
{
    MappingPersistentManager manager;
    Transform* transform = MakeHero().QueryComponent<Transform>();
    Holder holder;
    holder.reference = PPtr<Transform>::FromInstanceID(0);
    holder.immediate = transform;

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(holder, bytes, kTransferFileLocalReferences);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 0), 0);
    EXPECT_EQ(ReadAt<int64_t>(bytes, 4), 0);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 12), 1);
    EXPECT_EQ(ReadAt<int64_t>(bytes, 16), int64_t(transform->GetInstanceID()) * 10);

    Holder back;
    ReadObjectFromVector(back, bytes, kTransferFileLocalReferences);
    // The mapped identifier leads back to the live transform. Threaded preallocation needs both
    // transfer flags, and with just the file-local one the fake manager records no call.
    EXPECT_EQ(back.immediate.GetTarget(), transform);
    EXPECT_TRUE(manager.calls.empty());

    // Objects produced by the loading thread preallocate their targets.
    Holder threaded;
    ReadObjectFromVector(threaded, bytes, kTransferFileLocalReferences | kTransferThreadedLoad);
    // One call for two references: PPtr stores its identifier without resolving it, and
    // ImmediatePtr resolves at once.
    ASSERT_EQ(manager.calls.size(), 1u);
    EXPECT_EQ(manager.calls[0], "Preallocate " + std::to_string(transform->GetInstanceID()));

    // Without the flag the path identifier is ignored on reading.
    std::memset(bytes.data() + 4, 0x7F, 8);
    const int32_t id = transform->GetInstanceID();
    // The first 4 bytes now hold a plain instance identifier, followed by 8 bytes of filler that
    // would give a wrong result if they were used.
    std::memcpy(bytes.data(), &id, 4);
    Holder plain;
    ReadObjectFromVector(plain, bytes, 0);
    EXPECT_EQ(plain.reference.GetInstanceID(), id);
}

TEST_F(ObjectTransferTest, BehaviourAndTagManagerLayouts)
{
    // The switch is one byte padded to 4, after the owner reference.
    TestBehaviour& behaviour = Keep(Make<TestBehaviour>());
    // 12 bytes of owner reference and 1 byte of switch make 13, padded to 16.
    EXPECT_EQ(Bytes(behaviour).size(), 16u);
    TypeTree behaviourTree;
    GenerateTypeTree(behaviour, behaviourTree, 0);
    const TypeTreeIterator enabled = FindAttributeInTypeTreeNoArrays(behaviourTree.Root(), "m_Enabled");
    ASSERT_TRUE(enabled);
    EXPECT_STREQ(enabled.Type(), "UInt8");
    // The padding after the switch is visible in the tree as kMetaAlignAfter.
    EXPECT_EQ(enabled.GetNode().m_MetaFlag, 0x101u | kMetaAlignAfter);
    EXPECT_STREQ(behaviourTree.Root().Type(), "TestBehaviour");

    TagManager& tags = Keep(Make<TagManager>());
    TypeTree tree;
    GenerateTypeTree(tags, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "TagManager");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    const char* const names[] = {"tags", "layers", "m_SortingLayers"};
    TypeTreeIterator field = tree.Root().Children();
    for (const char* name : names)
    {
        ASSERT_TRUE(field);
        EXPECT_STREQ(field.Name(), name);
        field = field.Next();
    }
    // The names were matched in order, and nothing may follow the third field.
    EXPECT_FALSE(field);
    const TypeTreeIterator entry =
        FindAttributeInTypeTreeNoArrays(tree.Root(), "m_SortingLayers").Children().Children().Next();
    EXPECT_STREQ(entry.Type(), "SortingLayerEntry");
    // The second field of an entry is followed by alignment, as its flag shows.
    EXPECT_TRUE(entry.Children().Next().GetNode().m_MetaFlag & kMetaAlignAfter);

    tags.ReadTags({"Enemy"});
    tags.RegisterLayer(9, "Water2");
    const Blob bytes = Bytes(tags);
    TagManager& copy = Keep(Make<TagManager>());
    ReadBlob(copy, bytes);
    EXPECT_EQ(copy.StringToTag("Enemy"), 20000u);
    EXPECT_EQ(copy.LayerToString(9), "Water2");
    // The byte comparison also covers what has no check of its own here, such as the sorting
    // layers.
    EXPECT_EQ(Bytes(copy), bytes);
}
