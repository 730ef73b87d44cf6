/*
 * Checks the bundle object, file names, preload lists and behaviour records that the asset writer
 * produces, some against fixed bytes and some by loading the written file through the engine. The
 * layout tests pass the description from UIBundle to WriteAssetBundleObject, which fills a byte
 * array and a type tree that are then checked separately. Other tests gather objects in a
 * BundleFileBuilder, which hands out local IDs and later gives one object's bytes or the whole
 * file. The source of stored script fields is set outside the builder, so the test that sets it
 * also has to clear it.
 */
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Literals/LudraWebstreamLiterals.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"

using namespace persistenttest;

namespace
{
// Parses whitespace-separated base-16 bytes, so the line "02 00" gives 2 and 0. Only a '#' in the
// first column starts a comment; further along a line it would reach std::stoul, which throws on
// it. A file that cannot be opened yields an empty vector, so callers have to check the size.
std::vector<uint8_t> ReadHexFixture(const std::string& name)
{
    std::ifstream in(std::string(LUDRA_TEST_FIXTURES) + "/" + name);
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string pair;
        while (words >> pair)
            bytes.push_back(uint8_t(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

// The sizes here are built into the 188-byte fixture check and into the offset of the
// compatibility word below, so changing a name or an asset breaks both. The assets preload two
// objects and one, which makes three table entries. The second path has a capital and a backslash,
// both of which the container key rules change.
AssetBundleObjectDescription UIBundle()
{
    AssetBundleObjectDescription bundle;
    bundle.name = "ui";
    bundle.assets.push_back({"Assets/UI/Login.prefab", {0, 2}, {{0, 2}, {0, 3}}});
    bundle.assets.push_back({"assets\\A.txt", {0, 5}, {{0, 5}}});
    bundle.mainAsset = "Assets/UI/Login.prefab";
    bundle.dependencies = {"common"};
    return bundle;
}
}  // namespace

TEST(AssetBundleWriterTest, TheBundleObjectMatchesItsStoredLayoutByteForByte)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    TypeTree tree(kMemTypeTree);
    std::string error;
    ASSERT_TRUE(WriteAssetBundleObject(UIBundle(), bytes, tree, error)) << error;
    const std::vector<uint8_t> golden = ReadHexFixture("assetbundle/ui-bundle-object-v3.hex");
    // The 188 bytes are name 8, preload table 4 + 3 * 12 = 40, container 4 + 48 + 36 = 88, main
    // asset 20, compatibility word 4, bundle name 8, dependencies 4 + 12 = 16, and the flag padded
    // to 4. Stopping here also reports an unreadable fixture as size 0 before the contents are
    // compared.
    ASSERT_EQ(golden.size(), 188u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), golden);

    EXPECT_STREQ(tree.Root().Type(), "AssetBundle");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 3);
    // The order matters as much as the names, because the values are stored one after another in
    // this order.
    const std::pair<const char*, const char*> fields[] = {
        {"m_Name", "string"},
        {"m_PreloadTable", "vector"},
        {"m_Container", "map"},
        {"m_MainAsset", "AssetInfo"},
        {"m_RuntimeCompatibility", "unsigned int"},
        {"m_AssetBundleName", "string"},
        {"m_Dependencies", "vector"},
        {"m_IsStreamedSceneAssetBundle", "bool"},
    };
    TypeTreeIterator field = tree.Root().Children();
    for (const auto& [name, type] : fields)
    {
        ASSERT_FALSE(field.IsNull()) << name;
        EXPECT_STREQ(field.Name(), name);
        EXPECT_STREQ(field.Type(), type);
        field = field.Next();
    }
    // The loop alone would accept extra fields after the listed ones; a null iterator here rules
    // them out.
    EXPECT_TRUE(field.IsNull());
    const TypeTreeIterator asset = FindAttributeInTypeTreeNoArrays(tree.Root(), "m_MainAsset.asset");
    ASSERT_FALSE(asset.IsNull());
    EXPECT_STREQ(asset.Type(), "PPtr<Object>");
}

TEST(AssetBundleWriterTest, OlderLayoutsAndAnIncompatibleBundleOnRequest)
{
    struct Case
    {
        int version;
        uint32_t compatibility;
        std::vector<const char*> fields;
    };
    // Version 2 has every field of version 3 except m_RuntimeCompatibility, and version 1 has just
    // three. The compatibility value therefore reaches the bytes only in the last row, the one
    // that asks for 0.
    const Case cases[] = {
        {1, 1, {"m_Name", "m_Container", "m_MainAsset"}},
        {2, 1, {"m_Name", "m_PreloadTable", "m_Container", "m_MainAsset", "m_AssetBundleName", "m_Dependencies",
                "m_IsStreamedSceneAssetBundle"}},
        {3, 0, {"m_Name", "m_PreloadTable", "m_Container", "m_MainAsset", "m_RuntimeCompatibility",
                "m_AssetBundleName", "m_Dependencies", "m_IsStreamedSceneAssetBundle"}},
    };
    for (const Case& c : cases)
    {
        AssetBundleObjectDescription bundle = UIBundle();
        bundle.version = c.version;
        bundle.runtimeCompatibility = c.compatibility;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        TypeTree tree(kMemTypeTree);
        std::string error;
        ASSERT_TRUE(WriteAssetBundleObject(bundle, bytes, tree, error)) << error;
        EXPECT_EQ(tree.Root().GetNode().m_Version, c.version);
        std::vector<std::string> names;
        for (TypeTreeIterator f = tree.Root().Children(); !f.IsNull(); f = f.Next())
            names.push_back(f.Name());
        // Building std::string elements makes this compare text; vectors of const char* would
        // compare addresses.
        EXPECT_EQ(names, std::vector<std::string>(c.fields.begin(), c.fields.end())) << c.version;
        if (c.version == 1)
        {
            // The container maps names straight to pointers.
            const TypeTreeIterator second = FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Container");
            // The chain goes from the map to its array, past the array's count to the key and
            // value pair, then past the key to the value.
            EXPECT_STREQ(second.Children().Children().Next().Children().Next().Type(), "PPtr<Object>");
        }
        if (c.version == 3)
        {
            // The compatibility word follows the main asset (name 8, table 40, container 88, main 20).
            uint32_t stored = 1;
            // The offset comes to 156. The variable starts at 1, so only the copied bytes can turn
            // it into 0, and memcpy reads them whatever their alignment.
            std::memcpy(&stored, bytes.data() + 8 + 40 + 88 + 20, 4);
            EXPECT_EQ(stored, 0u);
        }
    }
    // This path matches neither of the two assets, so there is no object for the main asset to
    // point at. The write must fail with a message that names the path.
    AssetBundleObjectDescription missingMain = UIBundle();
    missingMain.mainAsset = "Assets/Other.prefab";
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    TypeTree tree(kMemTypeTree);
    std::string error;
    EXPECT_FALSE(WriteAssetBundleObject(missingMain, bytes, tree, error));
    EXPECT_NE(error.find("Assets/Other.prefab"), std::string::npos);
}

TEST(AssetBundleWriterTest, FilesAreNamedByTheBundleNamingRules)
{
    // A stable hash: the MD5 of the name.
    EXPECT_EQ(AssetBundleMainFileName("ui"), std::string(LudraLiterals::kBundleMainFilePrefix) + "7d5c009e4eb8bbc78647caeca308e61b");
    EXPECT_EQ(std::string(LudraLiterals::kBundleMainFilePrefix).substr(0, 3), "CAB");
    EXPECT_EQ(AssetBundleMainFileName("ui"), AssetBundleMainFileName("ui"));
    // Bundle names are hashed with their case kept, unlike the container keys below, which are
    // lowered.
    EXPECT_NE(AssetBundleMainFileName("ui"), AssetBundleMainFileName("UI"));
    EXPECT_EQ(AssetBundleSceneFileName("level1"), "BuildPlayer-level1");
    EXPECT_EQ(AssetBundleContainerKey("Assets\\UI/Login.Prefab"), "assets/ui/login.prefab");
    // Only 'A'..'Z' are lowered.
    EXPECT_EQ(AssetBundleContainerKey("\xC3\x84.TXT"), "\xC3\x84.txt");
}

TEST(AssetBundleWriterTest, APrefabsPreloadSliceListsExactlyTheObjectsItReaches)
{
    BundleFileBuilder builder;
    const int64_t login = builder.AddGameObject("Login");
    const int64_t button = builder.AddGameObject("Button", login);
    const int64_t script = builder.AddScript("Vask.dll", "vask.zuv", "LoginView");
    ScriptFieldValue target;
    target.name = "target";
    target.kind = ScriptFieldValue::Kind::Reference;
    target.reference = builder.TransformOf(button);
    // The script field points at the button's transform, which is also reached through the
    // hierarchy. The object must still be listed once, giving six entries and not seven.
    const int64_t view = builder.AddBehaviour(login, script, {target});
    const int64_t other = builder.AddGameObject("Other");
    builder.AddAsset("Assets/UI/Login.prefab", login);
    builder.AddAsset("Assets/UI/Other.prefab", other);

    const std::vector<int64_t> expected = {login, builder.TransformOf(login), button, builder.TransformOf(button),
                                           script, view};
    std::vector<int64_t> sorted = expected;
    // The preload list is expected in ascending order of local ID, whatever order the objects are
    // reached in, so the expected IDs are sorted before comparing.
    std::sort(sorted.begin(), sorted.end());
    // Bound after both AddAsset calls, since adding another asset could move the entries this
    // reference points into.
    const BundleAssetEntry& entry = builder.Bundle().assets[0];
    std::vector<int64_t> preload;
    for (const BundleObjectReference& r : entry.preload)
    {
        // Everything was added to the one file being built, so each reference must carry file
        // index 0.
        EXPECT_EQ(r.fileIndex, 0);
        preload.push_back(r.localID);
    }
    EXPECT_EQ(preload, sorted);
    // The second prefab reaches just its game object and that object's transform, and nothing of
    // the first prefab. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(builder.Bundle().assets[1].preload.size(), 2u);
    EXPECT_EQ(builder.Bundle().assets[1].preload[0].localID, other);
}

TEST(AssetBundleWriterTest, ABehaviourRecordIsItsEnginePartThenItsFields)
{
    BundleFileBuilder builder;
    const int64_t object = builder.AddGameObject("Holder");
    const int64_t script = builder.AddScript("Vask.dll", "vask.zuv", "Holder");
    std::vector<ScriptFieldValue> fields(3);
    fields[0].name = "count";
    // The kind is left at its default here, which the expected bytes show to be a four-byte
    // integer.
    fields[0].int32 = 7;
    fields[1].name = "data";
    fields[1].kind = ScriptFieldValue::Kind::Bytes;
    fields[1].bytes = {1, 2, 3};
    fields[2].name = "flag";
    fields[2].kind = ScriptFieldValue::Kind::Bool;
    fields[2].boolean = true;
    const int64_t behaviour = builder.AddBehaviour(object, script, fields);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    TypeTree tree(kMemTypeTree);
    std::string error;
    ASSERT_TRUE(builder.ObjectBytes(behaviour, bytes, tree, error)) << error;
    // A reference takes 12 bytes: a four-byte file index, then an eight-byte local ID, low byte
    // first. Only the lowest ID byte is filled in, so the layout holds for IDs below 256. The
    // three data bytes follow their count and get one byte of padding, 4 + 3 + 1 = 8, and the
    // whole record is 48 bytes.
    const uint8_t expected[] = {
        0, 0, 0, 0, uint8_t(object), 0, 0, 0, 0, 0, 0, 0,  // m_GameObject
        1, 0, 0, 0,                                         // m_Enabled, aligned
        0, 0, 0, 0, uint8_t(script), 0, 0, 0, 0, 0, 0, 0,  // m_Script
        0, 0, 0, 0,                                         // m_Name ""
        7, 0, 0, 0,                                         // count
        3, 0, 0, 0, 1, 2, 3, 0,                             // data, aligned
        1, 0, 0, 0,                                         // flag, aligned
    };
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::vector<uint8_t>(std::begin(expected), std::end(expected)));
    // The root carries the engine class's name, not the script class name "Holder"; the script is
    // identified through m_Script.
    EXPECT_STREQ(tree.Root().Type(), "KeltoBehaviour");
    EXPECT_STREQ(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Script").Type(), "PPtr<KeltoScript>");
}

// The stored fields the writer is told a script class has: "count", a byte
// array "data" and "flag", with "speed" before "flag" when kWithSpeed.
template <bool kWithSpeed>
struct HolderFields
{
    int32_t count = 0;
    std::vector<uint8_t> data;
    float speed = 0;
    bool flag = false;
    static const char* GetTypeString() { return "Holder"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The order of these calls is the stored order that a behaviour's fields are compared
        // with. The Align calls follow the byte array and the bool because both can end off a
        // four-byte boundary.
        transfer.Transfer(count, "count");
        transfer.Transfer(data, "data");
        transfer.Align();
        // The speed member exists in both variants, but only the true one reports it, so the two
        // type trees differ by exactly that field.
        if constexpr (kWithSpeed)
            transfer.Transfer(speed, "speed");
        transfer.Transfer(flag, "flag");
        transfer.Align();
    }
};

template <bool kWithSpeed>
bool HolderStoredFields(const std::string&, const std::string& nameSpace, const std::string& className,
                        TypeTree& fields)
{
    // Returning false tells the writer that the class is unknown, which is how "Other" fails
    // below. The first argument is ignored, so namespace and class name alone decide the match.
    if (nameSpace != "vask.zuv" || className != "Holder")
        return false;
    HolderFields<kWithSpeed> holder;
    GenerateTypeTree(holder, fields, 0);
    return true;
}

// Without type trees a bundle holds a behaviour only when the writer knows
// its class's stored fields and the behaviour describes every one of them;
// with type trees it holds any.
TEST(AssetBundleWriterTest, WithoutTypeTreesABehaviourMustDescribeEveryStoredFieldOfItsClass)
{
    BundleFileBuilder builder;
    const int64_t object = builder.AddGameObject("Holder");
    builder.AddAsset("Assets/Holder.prefab", object);
    std::vector<ScriptFieldValue> fields(3);
    fields[0].name = "count";
    fields[1].name = "data";
    fields[1].kind = ScriptFieldValue::Kind::Bytes;
    fields[2].name = "flag";
    fields[2].kind = ScriptFieldValue::Kind::Bool;
    builder.AddBehaviour(object, builder.AddScript("Vask.dll", "vask.zuv", "Holder"), fields);
    // C++ leaves open which of the two inner calls runs first, so the IDs of this object and its
    // script may swap; nothing below depends on them.
    builder.AddBehaviour(builder.AddGameObject("Other"), builder.AddScript("Vask.dll", "vask.zuv", "Other"), fields);
    struct Case
    {
        ScriptStoredFields source;
        bool typeTrees;
        const char* error;  // empty: written
    };
    // The behaviour describes count, data and flag. Against HolderStoredFields<true> the class
    // order is count, data, speed, flag, so speed is reported missing. Against
    // HolderStoredFields<false> Holder matches, and the write goes on to fail at Other.
    const Case cases[] = {
        {nullptr, true, ""},
        {nullptr, false, "of script class vask.zuv.Holder needs type trees on"},
        {&HolderStoredFields<true>, false,
         "of script class vask.zuv.Holder does not describe every stored field of the class in its order, as a "
         "file without type trees must: the class's stored field \"speed\" is left out"},
        // The class it knows is whole; the other it does not know.
        {&HolderStoredFields<false>, false, "of script class vask.zuv.Other needs type trees on"},
    };
    for (const Case& c : cases)
    {
        SetScriptStoredFields(c.source);
        dynamic_array<uint8_t> file(kMemTempAlloc);
        SerializedFileWriteOptions options;
        options.typeTrees = c.typeTrees;
        std::string error;
        EXPECT_EQ(builder.Write(file, options, error), *c.error == '\0') << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The source is not tied to the builder and would stay in force for later tests, so it is
    // cleared here.
    SetScriptStoredFields(nullptr);
}

TEST(AssetBundleWriterTest, TheEngineReadsThePrefabsGameObjectsAndTransforms)
{
    BundleFileBuilder builder;
    const int64_t login = builder.AddGameObject("Login");
    const int64_t button = builder.AddGameObject("Button", login);
    builder.AddAsset("Assets/UI/Login.prefab", login);
    builder.SetMainAsset("Assets/UI/Login.prefab");
    builder.Bundle().name = "ui";

    // The engine's own layouts and the independent writer's agree.
    for (const int64_t id : {login, builder.TransformOf(login)})
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        TypeTree written(kMemTypeTree);
        std::string error;
        ASSERT_TRUE(builder.ObjectBytes(id, bytes, written, error));
        // The loop visits a game object and its transform, so any ID other than login means the
        // transform's class. The object is registered on creation and is destroyed at the end of
        // each pass.
        Object* engine = Object::Produce(id == login ? 1 : 4, 0, kMemBaseObject, kCreateAndRegister);
        ASSERT_NE(engine, nullptr);
        TypeTree own(kMemTypeTree);
        GenerateTypeTree(*engine, own, 0, Object::ClassIDToRTTI(engine->GetClassID())->size);
        // One tree comes from the engine object's own transfer code and the other from the writer,
        // so a layout change on either side alone shows up here.
        EXPECT_TRUE(IsStreamedBinaryCompatible(own, written)) << id;
        DestroySingleObject(engine);
    }

    // Without type trees the file does not describe its own layout, and the engine has to read it
    // by its built-in one. That works only while the layouts compared above agree.
    for (const bool typeTrees : {true, false})
    {
        TempFolder folder;
        const std::string path = folder.Path(AssetBundleMainFileName("ui"));
        dynamic_array<uint8_t> file(kMemTempAlloc);
        SerializedFileWriteOptions options;
        options.typeTrees = typeTrees;
        std::string error;
        ASSERT_TRUE(builder.Write(file, options, error)) << error;
        {
            // The inner scope closes the stream, so all bytes are in the file before the manager
            // opens it.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        }
        auto* manager = new PathNamePersistentManager(0, 2);
        EXPECT_EQ(manager->GetClassIDFromPathAndFileID(path.c_str(), 1), 142);
        // The path and local ID are first turned into an instance ID, which is then resolved to
        // the object. The cast yields null for an object of another class, so the assertion below
        // covers a wrong type as well as a failed load.
        auto* root = dynamic_cast<GameObject*>(
            ResolvePPtrInstanceID(manager->GetInstanceIDFromPathAndFileID(path.c_str(), login)));
        ASSERT_NE(root, nullptr) << typeTrees;
        EXPECT_STREQ(root->GetName(), "Login");
        auto* child = dynamic_cast<GameObject*>(
            ResolvePPtrInstanceID(manager->GetInstanceIDFromPathAndFileID(path.c_str(), button)));
        ASSERT_NE(child, nullptr);
        Transform* childTransform = child->QueryComponent<Transform>();
        ASSERT_NE(childTransform, nullptr);
        ASSERT_NE(childTransform->GetParent(), nullptr);
        // Comparing pointers shows that the parent reference leads to the same loaded transform,
        // not to a second copy of it.
        EXPECT_EQ(childTransform->GetParent(), root->QueryComponent<Transform>());
        // Objects that were never loaded have no pointer and are skipped. This has to run before
        // the manager is deleted, because the manager supplies the instance IDs, and it leaves no
        // loaded objects over for the next pass.
        for (int64_t id : builder.ReachableFrom(login))
            if (Object* o = Object::IDToPointer(manager->GetInstanceIDFromPathAndFileID(path.c_str(), id)))
                DestroySingleObject(o);
        delete manager;
    }
}

TEST(AssetBundleWriterTest, EngineObjectsGoThroughTheirOwnClass)
{
    BundleFileBuilder builder;
    TestObject* object = MakeTestObject(42);
    const int64_t id = builder.AddEngineObject(*object);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    TypeTree tree(kMemTypeTree);
    std::string error;
    ASSERT_TRUE(builder.ObjectBytes(id, bytes, tree, error));
    dynamic_array<uint8_t> own(kMemTempAlloc);
    // The engine's own serialization serves as the reference, so the test holds no fixed bytes and
    // follows changes to the class.
    WriteObjectToVector(*object, own, 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::vector<uint8_t>(own.begin(), own.end()));
    DestroySingleObject(object);
}
