// A script behaviour written by the asset writer (an independent writer of
// the stored layout) and loaded through the persistent manager.
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptStoredFields.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"

namespace LoadTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Has one field for each kind of stored value the tests write. The builder's field lists refer to
// these members by name and follow their order of declaration.
class Stored : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, number);
    KELTO_MEMBER(System::String*, text);
    KELTO_MEMBER(float, scale);
    KELTO_MEMBER(bool, flag);
    KELTO_MEMBER(LudraEngine::GameObject*, owner);
    // Logs the values as they are when Awake runs, so a test can tell whether loading filled them
    // in first: 42 and "loaded" give "Awake 42 loaded", and a missing string is logged as "null".
    KELTO_METHOD_DECL(void, Awake, ())
    {
        bridgetest::Calls().push_back("Awake " + std::to_string(number) + " " +
                                      (text != nullptr ? text->ToUTF8() : std::string("null")));
    }
};

// A behaviour that another one's field names.
class Target : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, number);
};

// Its field refers to another script class, so loading has to turn a stored reference into that
// behaviour's script instance. Awake reads through the field: a target whose number is 9 logs
// "Awake target 9", an empty field "Awake target null".
class Pointer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(Target*, target);
    KELTO_METHOD_DECL(void, Awake, ())
    {
        bridgetest::Calls().push_back("Awake target " +
                                      (target != nullptr ? std::to_string(target->number) : std::string("null")));
    }
};
}  // namespace LoadTests

// The namespace and name given here are what the tests pass to AddScript, so a stored script
// record finds its class by "Tests" and "LoadStored" and not by the C++ name. The two must be
// changed together.
KELTO_DEFINE_NAMED(LoadTests::Stored, "Tests", "LoadStored")
KELTO_DEFINE_NAMED(LoadTests::Target, "Tests", "LoadTarget")
KELTO_DEFINE_NAMED(LoadTests::Pointer, "Tests", "LoadPointer")

namespace
{
using namespace bridgetest;

// The file system and the read manager the persistent manager reads through.
class LoadedBehaviourTest : public BridgeTest
{
protected:
    // Runs once for the whole suite. The file system is started before the read manager, and the
    // tear-down undoes the steps in reverse order.
    static void SetUpTestSuite()
    {
        FileSystem::Start();
        InitializeAsyncReadManager();
        // Files without type trees hold behaviours of classes the writer knows.
        SetScriptStoredFields(&GenerateStoredScriptFields);
    }
    static void TearDownTestSuite()
    {
        SetScriptStoredFields(nullptr);
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
    }
};

// The builder's bundle file written into a new temporary folder: its path,
// "" when it could not be written.
std::string WriteBundleFile(const BundleFileBuilder& builder, const std::string& bundle, bool typeTrees)
{
    // mkdtemp overwrites the X's in place, so the string must be writable, and afterwards it holds
    // the real name of the folder. Each call gets a folder of its own, which keeps the rounds of a
    // test from sharing a path.
    std::string folder = ::testing::TempDir() + "ludra-behaviour-load-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        return {};
    dynamic_array<uint8_t> file(kMemTempAlloc);
    SerializedFileWriteOptions options;
    options.typeTrees = typeTrees;
    std::string error;
    // The bundle is built in memory first. The error text is dropped, and the caller learns of a
    // failure only from the empty path, which the tests assert on before loading.
    if (!builder.Write(file, options, error))
        return {};
    const std::string path = folder + "/" + AssetBundleMainFileName(bundle);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return out ? path : std::string();
}

// Undoes WriteBundleFile. The file has to go first, because rmdir removes only an empty folder;
// the folder is everything before the last slash of the path.
void RemoveBundleFile(const std::string& path)
{
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
}

TEST_F(LoadedBehaviourTest, ABehaviourFromTheAssetWriterLoadsWithItsFieldsInPlaceBeforeAwake)
{
    Kelto::ClassOf<LoadTests::Stored>();
    BundleFileBuilder builder;
    const int64_t holder = builder.AddGameObject("Holder");
    const int64_t script = builder.AddScript(::Kelto::kGameAssembly, "Tests", "LoadStored");
    // One entry for each member of Stored. The kind selects which part of an entry carries the
    // value, so int32 counts for the first one and text for the second.
    std::vector<ScriptFieldValue> fields(5);
    fields[0].name = "number";
    fields[0].kind = ScriptFieldValue::Kind::Int32;
    fields[0].int32 = 42;
    fields[1].name = "text";
    fields[1].kind = ScriptFieldValue::Kind::String;
    fields[1].text = "loaded";
    fields[2].name = "scale";
    fields[2].kind = ScriptFieldValue::Kind::Float;
    fields[2].real = 1.5f;
    fields[3].name = "flag";
    fields[3].kind = ScriptFieldValue::Kind::Bool;
    fields[3].boolean = true;
    fields[4].name = "owner";
    fields[4].kind = ScriptFieldValue::Kind::Reference;
    // A reference is stored as the identifier of an object in the same bundle, here the game
    // object that holds the behaviour, together with the name of its class.
    fields[4].reference = holder;
    fields[4].referenceClass = "GameObject";
    const int64_t behaviour = builder.AddBehaviour(holder, script, fields);
    builder.AddAsset("Assets/Holder.prefab", holder);
    builder.SetMainAsset("Assets/Holder.prefab");
    builder.Bundle().name = "holder";

    // The same builder writes both variants. Each round has its own folder and manager and
    // destroys what it loaded, so the second round cannot pass on objects left from the first.
    for (const bool typeTrees : {true, false})
    {
        const std::string path = WriteBundleFile(builder, "holder", typeTrees);
        ASSERT_FALSE(path.empty());
        Entries().clear();
        Calls().clear();
        auto* manager = new PathNamePersistentManager(0, 2);
        // Script records are loaded before the behaviours that name them (the
        // player's main data holds them); a behaviour's read binds its script
        // without loading it.
        ASSERT_NE(ResolvePPtrInstanceID(manager->GetInstanceIDFromPathAndFileID(path.c_str(), script)), nullptr);
        // The cast gives null both for an object that did not load and for one of another type, so
        // the assertion below covers the two cases.
        auto* loaded = dynamic_cast<KeltoBehaviour*>(
            ResolvePPtrInstanceID(manager->GetInstanceIDFromPathAndFileID(path.c_str(), behaviour)));
        ASSERT_NE(loaded, nullptr) << typeTrees;
        auto* instance = static_cast<LoadTests::Stored*>(loaded->GetInstance());
        ASSERT_NE(instance, nullptr) << typeTrees;
        EXPECT_EQ(instance->number, 42);
        ASSERT_NE(instance->text.Get(), nullptr);
        EXPECT_EQ(instance->text->ToUTF8(), "loaded");
        EXPECT_EQ(instance->scale, 1.5f);
        EXPECT_TRUE(instance->flag);
        ASSERT_NE(instance->owner.Get(), nullptr);
        // The field holds a script-side wrapper, so the engine object behind it is what has to
        // match the behaviour's own game object.
        EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(instance->owner), loaded->GetGameObjectPtr());
        if (typeTrees)
        {
            // The writer's stored tree is the one the engine makes for the
            // behaviour, so the file reads without conversions.
            const TypeTree* stored = manager->GetSerializedFileInternal(path.c_str())->GetTypeTree(behaviour);
            ASSERT_NE(stored, nullptr);
            TypeTree generated;
            GenerateTypeTree(*loaded, generated, kTransferTypeTreeForComparison);
            EXPECT_TRUE(IsStreamedBinaryCompatible(*stored, generated));
        }
        // A prefab's behaviour is an asset and stays asleep; its instance
        // awakes with the loaded values already in place.
        EXPECT_TRUE(Calls().empty()) << typeTrees;
        GameObject* prefab = loaded->GetGameObjectPtr();
        ASSERT_NE(prefab, nullptr);
        Object* copy = CloneObject(*prefab);
        ASSERT_NE(copy, nullptr);
        // Exactly one call is expected, the copy's. The log was empty just before cloning, so the
        // prefab's own behaviour has not awoken.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake 42 loaded"})) << typeTrees;
        DestroyObjectHighLevel(copy);
        EXPECT_EQ(CountEntries("serialization layout"), 0) << typeTrees;
        // Has to come before the manager is deleted, since it is the manager that maps the file's
        // identifiers to instances. Identifiers with no live object are skipped.
        for (int64_t id : builder.ReachableFrom(holder))
            if (Object* o = Object::IDToPointer(manager->GetInstanceIDFromPathAndFileID(path.c_str(), id)))
                DestroySingleObject(o);
        delete manager;
        RemoveBundleFile(path);
    }
}

TEST_F(LoadedBehaviourTest, ABehaviourStoredBeforeItsScriptInTheSameFileBindsItWhenTheFileIsRead)
{
    Kelto::ClassOf<LoadTests::Stored>();
    BundleFileBuilder builder;
    const int64_t holder = builder.AddGameObject("Holder");
    std::vector<ScriptFieldValue> fields(5);
    fields[0].name = "number";
    // The kind is not set here, so the test relies on Int32 being the default.
    fields[0].int32 = 7;
    // The fields between are left at their defaults.
    fields[1].name = "text";
    fields[1].kind = ScriptFieldValue::Kind::String;
    fields[2].name = "scale";
    fields[2].kind = ScriptFieldValue::Kind::Float;
    fields[3].name = "flag";
    fields[3].kind = ScriptFieldValue::Kind::Bool;
    fields[4].name = "owner";
    fields[4].kind = ScriptFieldValue::Kind::Reference;
    fields[4].reference = holder;
    fields[4].referenceClass = "GameObject";
    // The behaviour takes the next identifier and names the one after it,
    // which the script record then gets: the file stores the behaviour first.
    const int64_t behaviour = builder.AddBehaviour(holder, 0, fields);
    const int64_t script = behaviour + 1;
    // The first builder served only to learn the identifiers. Repeating the same additions in the
    // same order must give them again: if the holder were 1, the behaviour would be 2 and its
    // script 3. The assertions stop the test if the numbering ever changes.
    builder = BundleFileBuilder();
    ASSERT_EQ(builder.AddGameObject("Holder"), holder);
    ASSERT_EQ(builder.AddBehaviour(holder, script, fields), behaviour);
    ASSERT_EQ(builder.AddScript(::Kelto::kGameAssembly, "Tests", "LoadStored"), script);
    builder.AddAsset("Assets/Holder.prefab", holder);
    builder.Bundle().name = "early";

    const std::string path = WriteBundleFile(builder, "early", false);
    ASSERT_FALSE(path.empty());
    Entries().clear();
    auto* manager = new PathNamePersistentManager(0, 2);
    LoadProgress progress;
    // Zero means the read succeeded. Reading and integrating are separate steps, and the objects
    // are looked up only after both.
    ASSERT_EQ(manager->LoadFileCompletelyThreaded(path.c_str(), nullptr, nullptr, -1, false, progress), 0);
    manager->LoadAndIntegrateAllPreallocatedObjects();
    // Looks the object up without asking for a load, so it must already have been produced by the
    // whole-file read.
    auto* loaded = dynamic_cast<KeltoBehaviour*>(
        Object::IDToPointer(manager->GetInstanceIDFromPathAndFileID(path.c_str(), behaviour)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(CountEntries("Recursive Serialization is not supported"), 0);
    ASSERT_NE(loaded->GetScript(), nullptr);
    auto* instance = static_cast<LoadTests::Stored*>(loaded->GetInstance());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->number, 7);
    // The game object was read but not yet integrated when the behaviour
    // was: the field holds the wrapper of that same object.
    ASSERT_NE(instance->owner.Get(), nullptr);
    EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(instance->owner), loaded->GetGameObjectPtr());
    for (int64_t id : builder.ReachableFrom(holder))
        if (Object* o = Object::IDToPointer(manager->GetInstanceIDFromPathAndFileID(path.c_str(), id)))
            DestroySingleObject(o);
    delete manager;
    RemoveBundleFile(path);
}

// A behaviour whose field names another behaviour stored after it in the
// file: the target is produced (not yet read) while the field is read, and
// binds its script record then, so the field holds the target's instance.
// Read the file whole, or the behaviour alone with the target following,
// with stored layouts or without; a copy of the prefab points at its own
// copy of the target.
TEST_F(LoadedBehaviourTest, AFieldNamingABehaviourStoredAfterItHoldsThatBehavioursInstance)
{
    Kelto::ClassOf<LoadTests::Target>();
    Kelto::ClassOf<LoadTests::Pointer>();
    BundleFileBuilder builder;
    const int64_t holder = builder.AddGameObject("Holder");
    const int64_t pointerScript = builder.AddScript(::Kelto::kGameAssembly, "Tests", "LoadPointer");
    const int64_t targetScript = builder.AddScript(::Kelto::kGameAssembly, "Tests", "LoadTarget");
    std::vector<ScriptFieldValue> pointerFields(1);
    pointerFields[0].name = "target";
    pointerFields[0].kind = ScriptFieldValue::Kind::Reference;
    pointerFields[0].referenceClass = "LoadTarget";
    // The pointer takes the next identifier, the target the one after it.
    pointerFields[0].reference = builder.AddBehaviour(holder, pointerScript, pointerFields) + 1;
    builder = BundleFileBuilder();
    ASSERT_EQ(builder.AddGameObject("Holder"), holder);
    ASSERT_EQ(builder.AddScript(::Kelto::kGameAssembly, "Tests", "LoadPointer"), pointerScript);
    ASSERT_EQ(builder.AddScript(::Kelto::kGameAssembly, "Tests", "LoadTarget"), targetScript);
    const int64_t pointer = builder.AddBehaviour(holder, pointerScript, pointerFields);
    std::vector<ScriptFieldValue> targetFields(1);
    targetFields[0].name = "number";
    targetFields[0].int32 = 9;
    const int64_t target = builder.AddBehaviour(holder, targetScript, targetFields);
    // Confirms the predicted identifier before any file is written; otherwise the field would name
    // some other object or none.
    ASSERT_EQ(target, pointerFields[0].reference);
    builder.AddAsset("Assets/Holder.prefab", holder);
    builder.Bundle().name = "pointer";

    for (const bool typeTrees : {true, false})
        for (const bool whole : {true, false})
        {
            SCOPED_TRACE(std::string(typeTrees ? "stored layouts, " : "no stored layouts, ") +
                         (whole ? "the file read whole" : "the behaviour read alone"));
            const std::string path = WriteBundleFile(builder, "pointer", typeTrees);
            ASSERT_FALSE(path.empty());
            Entries().clear();
            Calls().clear();
            auto* manager = new PathNamePersistentManager(0, 2);
            // Captures the manager and the path by reference, so it may be used only until the
            // manager is deleted.
            auto idOf = [&](int64_t fileID) { return manager->GetInstanceIDFromPathAndFileID(path.c_str(), fileID); };
            if (whole)
            {
                LoadProgress progress;
                ASSERT_EQ(manager->LoadFileCompletelyThreaded(path.c_str(), nullptr, nullptr, -1, false, progress), 0);
                manager->LoadAndIntegrateAllPreallocatedObjects();
            }
            else
            {
                // Scripts first, then the pointer alone. The target is never requested here, so
                // finding it below shows that reading the pointer's field brought it in.
                ASSERT_NE(ResolvePPtrInstanceID(idOf(pointerScript)), nullptr);
                ASSERT_NE(ResolvePPtrInstanceID(idOf(targetScript)), nullptr);
                ASSERT_NE(ResolvePPtrInstanceID(idOf(pointer)), nullptr);
            }
            auto* loadedPointer = dynamic_cast<KeltoBehaviour*>(Object::IDToPointer(idOf(pointer)));
            auto* loadedTarget = dynamic_cast<KeltoBehaviour*>(Object::IDToPointer(idOf(target)));
            ASSERT_NE(loadedPointer, nullptr);
            ASSERT_NE(loadedTarget, nullptr);
            EXPECT_EQ(CountEntries("Recursive Serialization is not supported"), 0);
            auto* pointerInstance = static_cast<LoadTests::Pointer*>(loadedPointer->GetInstance());
            auto* targetInstance = static_cast<LoadTests::Target*>(loadedTarget->GetInstance());
            ASSERT_NE(pointerInstance, nullptr);
            ASSERT_NE(targetInstance, nullptr);
            EXPECT_EQ(targetInstance->number, 9);
            // Both sides must be the very same script instance; a second one with an equal number
            // would not do.
            EXPECT_EQ(pointerInstance->target.Get(), targetInstance);
            EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(pointerInstance->target), loadedTarget);

            GameObject* prefab = loadedPointer->GetGameObjectPtr();
            ASSERT_NE(prefab, nullptr);
            Calls().clear();
            auto* copy = dynamic_cast<GameObject*>(CloneObject(*prefab));
            ASSERT_NE(copy, nullptr);
            // Target has no Awake, so the copy adds a single line. The 9 in it shows that the
            // copied target already had its number when the copied pointer awoke.
            EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake target 9"}));
            KeltoBehaviour* copiedPointer = nullptr;
            KeltoBehaviour* copiedTarget = nullptr;
            // Components that are not script behaviours, such as the transform, fail the cast and
            // are passed over. A behaviour of the pointer's class is the copied pointer and any
            // other is taken for the target, which is enough because the holder has just these
            // two.
            for (int i = 0; i < copy->GetComponentCount(); ++i)
                if (auto* b = dynamic_cast<KeltoBehaviour*>(copy->GetComponentPtrAtIndex(i)))
                    (b->GetClass() == loadedPointer->GetClass() ? copiedPointer : copiedTarget) = b;
            ASSERT_NE(copiedPointer, nullptr);
            ASSERT_NE(copiedTarget, nullptr);
            // Compared with the copy's own target, not the prefab's: a reference to an object
            // inside the cloned hierarchy has to follow the clone.
            EXPECT_EQ(static_cast<LoadTests::Pointer*>(copiedPointer->GetInstance())->target.Get(),
                      copiedTarget->GetInstance());
            DestroyObjectHighLevel(copy);
            for (int64_t id : builder.ReachableFrom(holder))
                if (Object* o = Object::IDToPointer(idOf(id)))
                    DestroySingleObject(o);
            // The script records are destroyed by name as well. If the loop above already reached
            // one, its lookup gives null here, so none is destroyed twice.
            for (int64_t id : {pointerScript, targetScript})
                if (Object* o = Object::IDToPointer(idOf(id)))
                    DestroySingleObject(o);
            delete manager;
            RemoveBundleFile(path);
        }
}
}  // namespace
