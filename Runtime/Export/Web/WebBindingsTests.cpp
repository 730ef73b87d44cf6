/*
 * Runs script downloads, asset bundles and native messages end to end, against files in a
 * temporary folder and a test HTTP server. The tests build bundles in memory as web streams, write
 * them to disk or serve them, download them through the script WWW class, and load assets from the
 * bundle they get. Downloads move on when the connections and web streams are pumped: WaitFor does
 * this for most tests, and the coroutine test does it between frames. The fixture brings up the
 * file system, the asynchronous reads and the persistent manager before each test and takes them
 * down afterwards.
 */
#include "Runtime/Export/Web/WebBindings.h"
#include "Runtime/Export/Web/WebScripting.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "LudraEngine/AssetBundle.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/ScriptableObject.h"
#include "LudraEngine/WWW.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Literals/LudraEngineApiLiterals.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

// The bundle class joins the registry before the bridge's environment
// registers every class.
namespace
{
const bool gWebClassesRegistered = [] {
    // Static initialisation runs this before the first fixture is set up; the constant itself is
    // not read.
    RegisterAssetBundleClasses();
    return true;
}();
}  // namespace

namespace webtest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Loads a prefab by short name from a download it yields, then instantiates it.
class Loader : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The test polls this from outside the coroutine: it stays null until the prefab was loaded
    // and instantiated.
    KELTO_MEMBER(LudraEngine::Object*, made);
    KELTO_MEMBER(int32_t, framesWaited);
    KELTO_MEMBER(System::String*, failure);

    KELTO_METHOD_DECL(Kelto::Enumerator, Load, (System::String* url, System::String* asset))
    {
        // The locals have to survive the yield inside the coroutine's own frame, so they hold
        // their objects through Kelto::Ref and not through plain pointers.
        Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(url);
        co_yield static_cast<LudraEngine::WWW*>(www);
        // The error is stored before the bundle is touched, so a failed download leaves its text
        // for the test to print.
        failure = www->get_error();
        Kelto::Ref<LudraEngine::AssetBundle> bundle = www->get_assetBundle();
        // What is kept is the copy, not the prefab, which is why the test expects a name ending in
        // (Clone). The download is disposed only after the copy exists.
        made = LudraEngine::Object::Instantiate(bundle->LoadAsset(asset, LudraEngine::TypeOfClass<LudraEngine::GameObject>()));
        www->Dispose();
    }

    // Yields a download it disposed first; counts the steps after it.
    KELTO_METHOD_DECL(Kelto::Enumerator, YieldDisposed, (System::String* url))
    {
        Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(url);
        // Disposing clears the native pointer, so the yield below hands the scheduler a download
        // that can't complete.
        www->Dispose();
        co_yield static_cast<LudraEngine::WWW*>(www);
        // Reaching this line would mean that the coroutine was resumed; the test expects the count
        // to stay 0.
        ++framesWaited;
    }
};

// Two kinds of script asset that one bundle stores under one name.
class CardTable : public LudraEngine::ScriptableObject
{
    // The class is empty on purpose: it differs from RankTable in nothing but its script class,
    // which is what the load has to go by.
    KELTO_SCRIPT_CLASS(LudraEngine::ScriptableObject)
};

class RankTable : public LudraEngine::ScriptableObject
{
    KELTO_SCRIPT_CLASS(LudraEngine::ScriptableObject)
};

// Records what native messages bring; "again" sends itself another one.
class Receiver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnNative, (System::Object* argument))
    {
        // The argument comes in as a plain object. Anything but a string is recorded as a marker
        // text, so a wrong argument type shows up in the comparison and is not lost.
        auto* text = dynamic_cast<System::String*>(argument);
        const std::string value = text != nullptr ? text->ToUTF8() : "<not text>";
        bridgetest::Calls().push_back(value);
        // The message is sent while the queue is being processed, which lets a test check that it
        // waits for the next round.
        if (value == "again")
            LudraSendMessage("Receiver", "OnNative", "again");
    }
};
}  // namespace webtest

// Tests look these classes up by the names given here, through Script("Receiver") or as "Tests"
// and "CardTable" in a bundle's script entry, so both sides have to agree.
KELTO_DEFINE_NAMED(webtest::Receiver, "Tests", "Receiver")

KELTO_DEFINE_NAMED(webtest::Loader, "Tests", "Loader")
KELTO_DEFINE_NAMED(webtest::CardTable, "Tests", "CardTable")
KELTO_DEFINE_NAMED(webtest::RankTable, "Tests", "RankTable")

namespace bridgetest
{
void DeclareBridgeTestAssembly()
{
    // Script classes that are looked up by name have to be listed here, because this callback is
    // what puts them into the game's assembly.
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<webtest::Loader>();
        Kelto::ClassOf<webtest::Receiver>();
        Kelto::ClassOf<webtest::CardTable>();
        Kelto::ClassOf<webtest::RankTable>();
    });
}
void SetRoutinesTarget(ScriptingObject*) {}
// The runtime is initialised before any call is registered, and the manager comes last because it
// names the assemblies declared just above it. Registering the web calls also adds the per-frame
// delivery of native messages.
void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterWebInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace
{
using LudraEngine::WWW;
using httptest::HttpTestServer;
using httptest::Reply;
using httptest::Request;

System::String* Str(const std::string& text)
{
    return System::String::FromUTF8(text);
}

// Null gets a text of its own, so a comparison or a failure message can tell it from an empty
// string.
std::string ScriptText(System::String* text)
{
    return text == nullptr ? "<null>" : text->ToUTF8();
}

// A bundle named `name` whose prefab `Assets/Items/<prefab>.prefab` is a game
// object of that name with one child, as a web stream.
std::vector<uint8_t> BundleStream(BundleFileBuilder& builder, const std::string& name)
{
    // The name is set here because the file inside the archive is named after the bundle.
    builder.Bundle().name = name;
    dynamic_array<uint8_t> file(kMemTempAlloc);
    std::string error;
    // These are expectations and not assertions, because gtest's fatal assertions work only in
    // functions that return void.
    EXPECT_TRUE(builder.Write(file, SerializedFileWriteOptions(), error)) << error;
    WebStreamResult archive;
    // The serialized file is copied out of its temporary buffer into a vector and becomes the
    // archive's single entry.
    EXPECT_TRUE(WriteWebStream({{AssetBundleMainFileName(name), std::vector<uint8_t>(file.begin(), file.end())}},
                               WebStreamOptions(), archive));
    return archive.bytes;
}

// The child is part of the prefab but is not registered as an asset. Listing the bundle's game
// objects therefore gives one result, although the file holds two.
std::vector<uint8_t> BundleStream(const std::string& name, const std::string& prefab)
{
    BundleFileBuilder builder;
    const int64_t root = builder.AddGameObject(prefab);
    builder.AddGameObject("Child", root);
    builder.AddAsset("Assets/Items/" + prefab + ".prefab", root);
    builder.SetMainAsset("Assets/Items/" + prefab + ".prefab");
    return BundleStream(builder, name);
}

class WebBindingsTest : public bridgetest::BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // mkdtemp overwrites the six X characters in place, so it needs a writable string. It
        // gives each test a folder of its own.
        std::string pattern = ::testing::TempDir() + "ludra_web_XXXXXX";
        m_Root = mkdtemp(pattern.data());
        // The data root is set before the file system starts, and TearDown clears it only after
        // the shutdown.
        SetShellDataRoot(m_Root);
        FileSystem::Start();
        InitializeAsyncReadManager();
        GetFileSystem().MountMemoryFileSystem();
        // One manager for the process: objects a test keeps alive keep their
        // identifiers, which a new manager would hand out again.
        static PathNamePersistentManager* persistent = new PathNamePersistentManager(0, 2);
        m_Persistent = persistent;
        SetPersistentManagerForInit(m_Persistent);
        InstallWWWConnections();
    }
    // Takes things down in roughly the reverse of SetUp. The web streams stop while the persistent
    // manager, the read manager and the file system still exist, and the folder is deleted only
    // once the file system is shut down.
    void TearDown() override
    {
        StopAllLudraWebStreams();
        // The manager is only detached, not deleted, since the next test installs the same one
        // again.
        SetPersistentManagerForInit(nullptr);
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
        SetShellDataRoot(std::string());
        std::filesystem::remove_all(m_Root);
        BridgeTest::TearDown();
    }

    // The frames between which the main loop pumps downloads.
    void WaitFor(WWW* www)
    {
        // The pumping happens on this thread, so waiting without it would leave the download where
        // it is. The short sleep gives the server and reader threads time to work. A disposed
        // download raises in get_isDone.
        while (!www->get_isDone())
        {
            UpdateWWWConnections();
            UpdateAllLudraWebStreams();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string m_Root;
    PathNamePersistentManager* m_Persistent = nullptr;
};

TEST_F(WebBindingsTest, PrefabsLoadByShortNameFromAStreamingAssetsFileAndFromTheServer)
{
    const std::string app = GetFileSystem().GetApplicationFolder().c_str();
    std::filesystem::create_directories(app + "/Data/Raw");
    const std::vector<uint8_t> local = BundleStream("settings", "Config");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the download opens it.
    std::ofstream(app + "/Data/Raw/settings.assetbundle", std::ios::binary)
        .write(reinterpret_cast<const char*>(local.data()), std::streamsize(local.size()));
    const std::string remote = [] {
        const std::vector<uint8_t> bytes = BundleStream("login", "Login");
        // The string is built from iterators, so zero bytes in the archive are kept.
        return std::string(bytes.begin(), bytes.end());
    }();
    HttpTestServer server([&](const Request&) {
        Reply reply;
        reply.body = remote;
        reply.piece = 1024;
        return reply;
    });

    // The same checks run for a file address and for the server.
    const struct
    {
        std::string url;
        const char* asset;
    } cases[] = {{"file://" + app + "/Data/Raw/settings.assetbundle", "Config"},
                 {server.URL("/login.assetbundle"), "Login"}};
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.url);
        Kelto::Ref<WWW> www = Kelto::New<WWW>(Str(item.url));
        WaitFor(www);
        EXPECT_EQ(www->get_error(), nullptr) << ScriptText(www->get_error());
        Kelto::Ref<LudraEngine::AssetBundle> bundle = www->get_assetBundle();
        ASSERT_NE(static_cast<LudraEngine::AssetBundle*>(bundle), nullptr)
            << (bridgetest::Entries().empty() ? std::string() : bridgetest::Entries().back().text);
        // The two lookups use different short forms of Assets/Items/<name>.prefab: "config" in
        // lower case without the extension, and "Login.prefab" with it. Both have to find the
        // asset.
        LudraEngine::GameObject* prefab =
            bundle->LoadAsset<LudraEngine::GameObject>(Str(std::string(item.asset) == "Config" ? "config" : "Login.prefab"));
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(ScriptText(prefab->get_name()), item.asset);
        LudraEngine::Object* copy = LudraEngine::Object::Instantiate(prefab);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ScriptText(copy->get_name()), std::string(item.asset) + "(Clone)");
        EXPECT_EQ(bundle->LoadAllAssets(LudraEngine::TypeOfClass<LudraEngine::GameObject>())->get_Length(), 1);
        // An unknown name gives null and does not raise.
        EXPECT_EQ(bundle->LoadAsset(Str("nothing")), nullptr);

        // Names and types are checked before the bundle is asked.
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { bundle->LoadAsset(nullptr); }), "NullReferenceException");
        // A null name and an empty one raise different exceptions, and a null type is refused even
        // when the name is usable.
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { bundle->LoadAsset(Str("")); }), "ArgumentException");
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { bundle->LoadAsset(Str("x"), nullptr); }),
                  "NullReferenceException");

        // Everything is loaded: the background request is done at once.
        LudraEngine::AssetBundleRequest* request =
            bundle->LoadAssetAsync(Str(item.asset), LudraEngine::TypeOfClass<LudraEngine::GameObject>());
        ASSERT_NE(request, nullptr);
        // The request returns the very object loaded before, not a second copy.
        EXPECT_EQ(request->get_asset(), prefab);

        bundle->Unload(false);
        // The log is cleared between the two unloads so that the count covers the second one only.
        // By then the script object has no native bundle left, and the call logs where a getter
        // would raise.
        bridgetest::Entries().clear();
        bundle->Unload(false);
        EXPECT_EQ(bridgetest::CountEntries("Resource file has already been unloaded."), 1);
        www->Dispose();
        // The second Dispose finds the pointer already cleared and does nothing; the getter after
        // it raises.
        www->Dispose();
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { www->get_isDone(); }), "NullReferenceException");
    }
}

// Every script asset is of one engine class: a load tells them apart by
// their script class.
TEST_F(WebBindingsTest, ScriptAssetsUnderOneNameMatchByTheirScriptClass)
{
    BundleFileBuilder builder;
    const int64_t cards = builder.AddScript(::Kelto::kGameAssembly, "Tests", "CardTable");
    const int64_t ranks = builder.AddScript(::Kelto::kGameAssembly, "Tests", "RankTable");
    // Both assets use the same path on purpose, so the name alone can't decide between them.
    builder.AddAsset("Assets/Tables/table.asset", builder.AddScriptableObject(cards, {}));
    builder.AddAsset("Assets/Tables/table.asset", builder.AddScriptableObject(ranks, {}));
    const std::vector<uint8_t> bytes = BundleStream(builder, "tables");
    const std::string app = GetFileSystem().GetApplicationFolder().c_str();
    std::filesystem::create_directories(app);
    const std::string path = app + "/tables.assetbundle";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    Kelto::Ref<WWW> www = Kelto::New<WWW>(Str("file://" + path));
    WaitFor(www);
    EXPECT_EQ(www->get_error(), nullptr) << ScriptText(www->get_error());
    Kelto::Ref<LudraEngine::AssetBundle> bundle = www->get_assetBundle();
    ASSERT_NE(static_cast<LudraEngine::AssetBundle*>(bundle), nullptr)
        << (bridgetest::Entries().empty() ? std::string() : bridgetest::Entries().back().text);
    // The RankTable is stored second, so the load has to pass over the CardTable of the same name
    // and not stop at the first match.
    EXPECT_NE(dynamic_cast<webtest::RankTable*>(
                  bundle->LoadAsset(Str("table"), LudraEngine::TypeOfClass<webtest::RankTable>())),
              nullptr);
    struct Case
    {
        System::Type* type;
        int32_t count;
    };
    // A type matches its own class and the classes derived from it: CardTable finds 1, their
    // shared base ScriptableObject finds 2, and GameObject finds 0.
    for (const Case& c : {Case{LudraEngine::TypeOfClass<webtest::CardTable>(), 1},
                          Case{LudraEngine::TypeOfClass<LudraEngine::ScriptableObject>(), 2},
                          Case{LudraEngine::TypeOfClass<LudraEngine::GameObject>(), 0}})
        EXPECT_EQ(bundle->LoadAllAssets(c.type)->get_Length(), c.count);
    bundle->Unload(true);
    www->Dispose();
}

TEST_F(WebBindingsTest, ACreationRequestHandsOutItsBundleUntilUnloadedAndClearsItsCheck)
{
    const std::vector<uint8_t> bytes = BundleStream("made", "Made");
    const std::string body(bytes.begin(), bytes.end());
    HttpTestServer server([&](const Request&) {
        Reply reply;
        reply.body = body;
        return reply;
    });
    Kelto::Ref<WWW> www = Kelto::New<WWW>(Str(server.URL("/made.assetbundle")));
    WaitFor(www);
    Kelto::Ref<LudraEngine::AssetBundle> bundle = www->get_assetBundle();
    ASSERT_NE(static_cast<LudraEngine::AssetBundle*>(bundle), nullptr);
    // The operation is created by hand from the native bundle, which is reached here through the
    // script object.
    auto* native = static_cast<::AssetBundle*>(Scripting::GetCachedPtrFromScriptingWrapper(bundle));
    AssetBundleCreateOperation* operation = AssetBundleCreateOperation::Create(native);
    // The request is allocated through the scripting backend by its class name. It has no
    // operation until the pointer is stored below.
    Kelto::Ref<LudraEngine::AssetBundleCreateRequest> request =
        static_cast<LudraEngine::AssetBundleCreateRequest*>(scripting_object_new(
            scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "AssetBundleCreateRequest")));
    // The request holds the operation's reference.
    Scripting::SetIntPtrFieldOfScriptingObject(request, operation);
    EXPECT_TRUE(request->get_isDone());
    // Pointers are compared, so the request has to hand out the same script object as the download
    // did.
    EXPECT_EQ(request->get_assetBundle(), bundle);
    EXPECT_TRUE(operation->GetCheckCompatibility());
    // The flag is read on the native operation, before and after, which shows that the script call
    // reached it.
    request->DisableCompatibilityChecks();
    EXPECT_FALSE(operation->GetCheckCompatibility());
    bundle->Unload(true);
    // After the unload the operation answers with null and not with the destroyed bundle.
    EXPECT_EQ(request->get_assetBundle(), nullptr);
    // A download is disposable: a type test sees the interface, and its
    // Dispose called through the interface ends the download.
    ScriptingClass* disposable = Kelto::ClassOf<System::IDisposable>();
    // The subclass test has to count implemented interfaces as well as base classes.
    EXPECT_TRUE(scripting_class_is_subclass_of(Kelto::ClassOf<WWW>(), disposable));
    ScriptingException* thrown = nullptr;
    // The method is looked up on the interface but invoked on the download, so the call has to
    // find the class's own Dispose. The cleared m_Ptr below shows that it ran.
    scripting_method_invoke(scripting_class_get_method_from_name(disposable, "Dispose", 0), www, nullptr, &thrown);
    EXPECT_EQ(thrown, nullptr);
    EXPECT_EQ(www->m_Ptr, nullptr);

    // No operation is stored in this request, so its pointer is null and the getter has to raise.
    Kelto::Ref<LudraEngine::AssetBundleCreateRequest> empty =
        static_cast<LudraEngine::AssetBundleCreateRequest*>(scripting_object_new(
            scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "AssetBundleCreateRequest")));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { empty->get_assetBundle(); }), "NullReferenceException");
}

TEST_F(WebBindingsTest, CoroutinesYieldDownloadsAndInstantiateWhatTheyLoad)
{
    const std::string app = GetFileSystem().GetApplicationFolder().c_str();
    std::filesystem::create_directories(app + "/Data/Raw");
    const std::vector<uint8_t> local = BundleStream("items", "Sword");
    std::ofstream(app + "/Data/Raw/items.assetbundle", std::ios::binary)
        .write(reinterpret_cast<const char*>(local.data()), std::streamsize(local.size()));
    const std::vector<uint8_t> remoteBytes = BundleStream("screens", "Notice");
    const std::string remote(remoteBytes.begin(), remoteBytes.end());
    HttpTestServer server([&](const Request&) {
        Reply reply;
        reply.body = remote;
        reply.piece = 1024;
        return reply;
    });
    // The asset names are in lower case, one of them with its extension, while the stored names
    // start with a capital. The copies must carry the stored spelling.
    const struct
    {
        std::string url;
        const char* asset;
    } cases[] = {{"file://" + app + "/Data/Raw/items.assetbundle", "sword"}, {server.URL("/screens"), "notice.prefab"}};
    // On the stack, which the collector scans.
    webtest::Loader* loaders[2] = {};
    size_t made = 0;
    for (const auto& item : cases)
    {
        // Each download gets a game object and a Loader of its own, so both coroutines are under
        // way at the same time.
        GameObject* go = NewGameObject(true);
        auto* loader = static_cast<webtest::Loader*>(AddBehaviour(*go, Script("Loader"))->GetInstance());
        loader->StartCoroutine(loader->Load(Str(item.url), Str(item.asset)));
        loaders[made++] = loader;
    }
    // Frames, with the downloads pumped between them.
    for (int frame = 0; frame < 10000 && (loaders[0]->made == nullptr || loaders[1]->made == nullptr); ++frame)
    {
        // The downloads are pumped before the frame runs, so a coroutine can resume in the same
        // round in which its download finishes.
        UpdateWWWConnections();
        UpdateAllLudraWebStreams();
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (size_t i = 0; i < made; ++i)
    {
        // The download's error is compared first, so its text is in the report even if the
        // assertion on the copy then stops the test.
        EXPECT_EQ(loaders[i]->failure, nullptr) << ScriptText(loaders[i]->failure);
        ASSERT_NE(loaders[i]->made, nullptr) << cases[i].url;
        EXPECT_EQ(ScriptText(loaders[i]->made->get_name()), std::string(i == 0 ? "Sword" : "Notice") + "(Clone)");
    }
}

// A disposed download never completes, so a coroutine yielding one ends
// there instead of resuming the next frame.
TEST_F(WebBindingsTest, ACoroutineYieldingADisposedDownloadEnds)
{
    GameObject* go = NewGameObject(true);
    auto* behaviour = AddBehaviour(*go, Script("Loader"));
    auto* loader = static_cast<webtest::Loader*>(behaviour->GetInstance());
    // Whether the file exists doesn't matter: the download is disposed before the coroutine yields
    // it.
    loader->StartCoroutine(loader->YieldDisposed(Str("file:///nonexistent/disposed.bin")));
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    // The step after the yield did not run. The coroutine count of 0 adds that the coroutine has
    // ended and is not still waiting.
    EXPECT_EQ(loader->framesWaited, 0);
    EXPECT_EQ(behaviour->GetCoroutineCount(), 0);
}

TEST_F(WebBindingsTest, EscapingHeadersAndTextOfADownload)
{
    // Escaping works on the UTF-8 bytes: the two bytes c3 and a9 become two escapes with
    // lower-case digits. A space turns into a plus sign, and an empty text stays empty.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {{"\xc3\xa9", "%c3%a9"}, {"a b", "a+b"}, {"\t\n", "%09%0a"}, {"x=1&y", "x%3d1%26y"}, {"", ""}};
    for (const auto& item : cases)
        EXPECT_EQ(ScriptText(WWW::EscapeURL(Str(item.in))), item.out) << item.in;
    EXPECT_EQ(WWW::EscapeURL(nullptr), nullptr);
    // The tables the escaping reads, as scripts see them.
    using LudraEngine::WWWTranscoder;
    ASSERT_NE(WWWTranscoder::lcHexChars, nullptr);
    ASSERT_NE(WWWTranscoder::ucHexChars, nullptr);
    // The tables are indexed by half a byte: 10 gives 'a' in the lower-case table and 15 gives 'F'
    // in the upper-case one.
    EXPECT_EQ((*WWWTranscoder::lcHexChars)[10], 'a');
    EXPECT_EQ((*WWWTranscoder::ucHexChars)[15], 'F');
    EXPECT_EQ(WWWTranscoder::urlEscapeChar, '%');
    EXPECT_EQ(WWWTranscoder::urlSpace, '+');
    EXPECT_TRUE(WWWTranscoder::ByteArrayContains(WWWTranscoder::urlForbidden, '&'));

    WWW::HeaderDictionary* headers =
        WWW::ParseHTTPHeaderString(Str("Status: HTTP/1.1 200 OK\nContent-Type: a\r\ncontent-type: b\nbroken\n"));
    // Four lines leave two entries. The two spellings of Content-Type share one key, where the
    // later value "b" wins, and the line without a colon is dropped.
    EXPECT_EQ(headers->get_Count(), 2);
    // The key is found in capitals too, and the status entry keeps its whole line, including the
    // part before the colon.
    EXPECT_EQ(ScriptText(headers->get_Item(Str("STATUS"))), "Status: HTTP/1.1 200 OK");
    EXPECT_EQ(ScriptText(headers->get_Item(Str(LudraLiterals::kContentTypeKey))), "b");

    HttpTestServer server([](const Request& request) {
        Reply reply;
        // The path picks the reply: a body in GBK that says so, a body under a charset name the
        // reader doesn't know, or plain text without a charset.
        if (request.path == "/gbk")
        {
            reply.headers = {{"Content-Type", "text/html; charset=\"GBK\""}};
            reply.body = "h\xd6\xd0\xce\xc4";  // "h" and two characters in GBK
            return reply;
        }
        reply.headers = {{"Content-Type", request.path == "/odd" ? "text/plain; charset=\"KOI9\"" : "text/plain"}};
        reply.body = "h\xc3\xa9llo";
        return reply;
    });
    {
        Kelto::Ref<WWW> www = Kelto::New<WWW>(Str(server.URL("/gbk")));
        WaitFor(www);
        // The declared charset is applied: the two characters take two bytes each in the reply and
        // three bytes each in the UTF-8 compared here.
        EXPECT_EQ(ScriptText(www->get_text()), "h\xe4\xb8\xad\xe6\x96\x87");
        www->Dispose();
    }
    for (const char* path : {"/plain", "/odd"})
    {
        Kelto::Ref<WWW> www = Kelto::New<WWW>(Str(server.URL(path)));
        // Nothing has pumped the download yet, so it can't be done, and asking for its text at
        // this point raises.
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { www->get_text(); }), "LudraException");
        WaitFor(www);
        // The log is cleared so that the count below covers only this one read of the text.
        bridgetest::Entries().clear();
        EXPECT_EQ(ScriptText(www->get_text()), "h\xc3\xa9llo");
        // The unknown charset is logged once, and the text is still read as UTF-8. Without a
        // charset the same text comes out and nothing is logged.
        EXPECT_EQ(bridgetest::CountEntries("KOI9"), std::string(path) == "/odd" ? 1 : 0);
        // Bytes are counted, not characters: the five characters take 6 bytes, because the
        // accented one needs two.
        EXPECT_EQ(www->get_bytesDownloaded(), 6);
        www->Dispose();
    }
}
TEST_F(WebBindingsTest, NativeMessagesArriveOncePerFrameInOrderFromAnyThread)
{
    GameObject* go = NewGameObject(true);
    // Messages find their target by the object's name, so the name has to match the one used in
    // the sends.
    go->SetName("Receiver");
    AddBehaviour(*go, Script("Receiver"));
    WebScripting& queue = WebScripting::Get();
    std::thread sender([] {
        for (int i = 0; i < 50; ++i)
            LudraSendMessage("Receiver", "OnNative", std::to_string(i).c_str());
    });
    // The thread is joined before the next sends, so the fifty messages are surely queued ahead of
    // the two that can't be delivered.
    sender.join();
    // One message names an object that doesn't exist, the next a method that the receiver doesn't
    // have. Each is expected to log its own line.
    LudraSendMessage("Nowhere", "OnNative", "lost");
    LudraSendMessage("Receiver", "Missing", "x");
    static std::vector<std::string> console;
    // The list is static so that the handler, a lambda without captures, can reach it. It has to
    // be emptied for a repeated run.
    console.clear();
    SetLogEntryHandler([](LogType, const char* format, va_list args) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        console.push_back(text);
        return false;
    });
    // The queue is processed by hand in place of a frame, with the recording handler in force for
    // just this one call.
    queue.ProcessSendMessages();
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    // The whole log is compared, so the fifty delivered messages must not have logged anything
    // either.
    EXPECT_EQ(console, (std::vector<std::string>{"SendMessage: object Nowhere not found!\n",
                                                 "SendMessage: object Receiver does not have receiver for function "
                                                 "Missing!\n"}));
    ASSERT_EQ(bridgetest::Calls().size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(bridgetest::Calls()[size_t(i)], std::to_string(i));

    // A receiver that messages itself gets it in the next frame, once.
    bridgetest::Calls().clear();
    // The first round delivers the message, and the receiver queues the next one while it runs.
    // The round ends with one call recorded and one message waiting; the second round repeats
    // this.
    LudraSendMessage("Receiver", "OnNative", "again");
    queue.ProcessSendMessages();
    EXPECT_EQ(bridgetest::Calls().size(), 1u);
    EXPECT_EQ(queue.GetQueuedCount(), 1u);
    queue.ProcessSendMessages();
    EXPECT_EQ(bridgetest::Calls().size(), 2u);
    // The lost message is not retried.
    bridgetest::Calls().clear();
    // The message still in the queue was sent under the old name. The target is looked up on
    // delivery, not on sending, so the rename leaves this message without a receiver.
    go->SetName("Other");
    queue.ProcessSendMessages();
    queue.ProcessSendMessages();
    EXPECT_TRUE(bridgetest::Calls().empty());
}

TEST_F(WebBindingsTest, MessageArgumentsNestedPastTenLevelsAreNull)
{
    VariantValue value;
    value.kind = VariantValue::kInteger;
    value.integer = 7;
    // Each pass wraps the value so far in one more array, so the integer ends up under 12 levels.
    for (int level = 0; level < 12; ++level)
    {
        VariantValue outer;
        outer.kind = VariantValue::kArray;
        outer.elements.push_back(value);
        value = outer;
    }
    // Levels 1 to 10 are arrays; level 11 is null.
    System::Object* at = VariantToScriptingObject(value);
    int arrays = 0;
    // The walk goes down through the first element until it meets something that isn't an array.
    // It ends on null after 10 arrays, so the integer at the bottom is never reached.
    while (auto* array = dynamic_cast<Kelto::Array<System::Object*>*>(at))
    {
        ++arrays;
        at = (*array)[0];
    }
    EXPECT_EQ(arrays, 10);
    EXPECT_EQ(at, nullptr);
    VariantValue real;
    real.kind = VariantValue::kFloat;
    real.real = 2.5f;
    // A plain value outside any array still converts, which shows that the null above comes from
    // the depth.
    EXPECT_NE(VariantToScriptingObject(real), nullptr);
    VariantValue other;
    // A kind that the conversion doesn't handle gives null and does not raise.
    other.kind = VariantValue::Kind(9);
    EXPECT_EQ(VariantToScriptingObject(other), nullptr);
}
}  // namespace
