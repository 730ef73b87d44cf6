// The configuration prefab as the content builder writes it, downloaded as a
// bundle and loaded through the engine: its behaviour's packed byte arrays
// arrive in the script store, which unpacks them and runs a Lua rule. The
// bridge's environment registers the engine's classes for the whole
// executable; the player's and the bundle's are added to its registration
// before it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Export/Objects/ObjectBindings.h"  // the bridge environment opens the object bindings
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"
#include "tools/assetwriter/Content/ConfigPrefabWriter.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/config/ZuvMainLiterals.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/main/config/ZuvMainConfigLiterals.h"

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
    Kelto::ClassOf<vask::zuv::main::ZuvConfigManager>();
}

namespace
{
// Static start-up runs before the environment registers the engine's classes.
const bool gBundleClassesRegistered = (RegisterPlayerClasses(), RegisterAssetBundleClasses(), true);

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Starts the file system and the async read manager once for the suite, and installs the
// persistent manager and a silent Lua log for each test. Download gives the tests a decoded
// stream; each caller extracts the bundle from it, and at the end unloads the bundle and then
// releases the stream.
class ConfigBundleTest : public gamehost::GameHostTest
{
protected:
    static void SetUpTestSuite()
    {
        FileSystem::Start();
        InitializeAsyncReadManager();
    }
    static void TearDownTestSuite()
    {
        // Tear-down goes against the order of start-up: streams first, then the read manager, and
        // last the file system, which was started first.
        StopAllLudraWebStreams();
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
    }
    void SetUp() override
    {
        GameHostTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(gBundleClassesRegistered);
        GetFileSystem().MountMemoryFileSystem();
        // Made once and kept for the whole run: the static pointer is never deleted, and the tests
        // only install it and take it out again.
        static PathNamePersistentManager* persistent = new PathNamePersistentManager(0, 2);
        SetPersistentManagerForInit(persistent);
        // Swallows what the Lua side logs; TearDown sets the sink back to nullptr.
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
    }
    void TearDown() override
    {
        vask::core::LuaTable::SetLogSink(nullptr);
        SetPersistentManagerForInit(nullptr);
        GameHostTest::TearDown();
    }

    // The builder's file as a compressed web stream, fed whole and decoded.
    static LudraWebStream* Download(BundleFileBuilder& builder)
    {
        // The file becomes the only one in the web stream, under a name taken from the bundle's,
        // so the caller must set the bundle's name first. The stream is returned with a reference
        // the caller has to release.
        dynamic_array<uint8_t> file(kMemTempAlloc);
        std::string error;
        EXPECT_TRUE(builder.Write(file, SerializedFileWriteOptions(), error)) << error;
        WebStreamResult archive;
        EXPECT_TRUE(WriteWebStream({{AssetBundleMainFileName(builder.Bundle().name),
                                     std::vector<uint8_t>(file.begin(), file.end())}},
                                   WebStreamOptions(), archive))
            << archive.error;
        auto* stream = new LudraWebStream(std::string(), Hash128(), archive.expectedCRC);
        stream->Retain();
        stream->FeedDownloadData(archive.bytes.data(), archive.bytes.size(), true);
        // Decoding runs on another thread, so whether it failed is only settled after the wait.
        stream->WaitForThreadDecompression();
        EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
        return stream;
    }
};

TEST_F(ConfigBundleTest, TheBuildersPrefabFromABundleFillsTheStoreAndItsLuaRuleRuns)
{
    const std::string goods = "{\"ModelList\":[{\"ItemID\":1037000001,\"Alias\":\"gold_key\"}]}";
    // Bytes past 127 and a zero byte must come through the byte-array field
    // untouched.
    const std::vector<uint8_t> binary = {0, 0xFF, 0x80, 7};
    // One ordinary table, one empty and one of raw bytes. The empty one must later be found as an
    // empty text, which is not the same as a missing table.
    const std::vector<ConfigText> tables = {{"GoodsModel", Bytes(goods)}, {"Empty", {}}, {"Binary", binary}};
    // Growth.new sets the class as the metatable, and __index lets the new object find MaxExp1
    // there.
    const std::vector<ConfigText> lua = {
        {"Growth", Bytes("Growth = {}\nGrowth.__index = Growth\n"
                         "function Growth.new(class) return setmetatable({}, class) end\n"
                         "function Growth:MaxExp1(level) return level * level * 100 end\n")}};
    BundleFileBuilder builder;
    std::string error;
    // Adds the proxy class to the Lua sources on its own, so the one rule here makes two in the
    // store.
    ASSERT_TRUE(AddConfigPrefab(builder, tables, lua, ::Kelto::kGameAssembly, error)) << error;
    // Serves as the bundle's own name, for the file name inside the stream and again in the
    // extraction call, so it is set before Download.
    builder.Bundle().name = LudraLiterals::kConfigBundleName;

    LudraWebStream* stream = Download(builder);
    AssetBundle* bundle = ExtractAssetBundle(stream, std::string("http://127.0.0.1/") + LudraLiterals::kConfigBundleName, true);
    ASSERT_NE(bundle, nullptr);
    auto* prefab = dynamic_pptr_cast<GameObject*>(
        LoadNamedObjectFromAssetBundle(*bundle, LudraLiterals::kConfigPrefabName, ClassID_GameObject));
    ASSERT_NE(prefab, nullptr);
    auto* behaviour = prefab->QueryComponent<KeltoBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    auto* store = Kelto::Cast<vask::zuv::main::ZuvConfigManager>(
        behaviour->GetInstance());
    ASSERT_NE(store, nullptr) << behaviour->GetScriptFullClassName();

    // Read before Init, so the counts and the packed arrays are what loading put into the
    // behaviour's fields.
    EXPECT_EQ(store->configNum, 3);
    EXPECT_EQ(store->luaNum, 2);  // the rule and the proxy class the builder adds
    ASSERT_NE(store->configData.Get(), nullptr);
    ASSERT_NE(store->luaData.Get(), nullptr);
    EXPECT_TRUE(store->Init()->get_IsSucceed());

    ASSERT_NE(store->GetConfigText(Kelto::Str("GoodsModel")), nullptr);
    EXPECT_EQ(store->GetConfigText(Kelto::Str("GoodsModel"))->ToUTF8(), goods);
    ASSERT_NE(store->GetConfigText(Kelto::Str("Empty")), nullptr);
    EXPECT_EQ(store->GetConfigText(Kelto::Str("Empty"))->ToUTF8(), "");
    // Compared as bytes, because 0xFF and 0x80 are not valid UTF-8 here and a comparison as text
    // would prove little.
    vask::core::ByteArray* read = store->GetConfigBytes(Kelto::Str("Binary"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(read->begin(), read->end()), binary);

    auto* rule = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str("Growth")));
    // The colon in the Lua definition adds a hidden self for the object, so the level is the only
    // argument: 12 * 12 * 100 = 14400.
    auto* args = vask::core::LuaTable::Args::New(1);
    (*args)[0] = Kelto::Box(int32_t{12});
    EXPECT_EQ(rule->CallFunc<int64_t>(Kelto::Str("MaxExp1"), args), 14400);
    EXPECT_NE(vask::core::LuaClass::LoadClass(Kelto::Str(LudraLiterals::kLuaProxyClass)), nullptr);

    // The bundle was extracted from the stream, so it is unloaded while the stream is still held.
    UnloadAssetBundle(*bundle, true);
    stream->Release();
}

// Packs the same lists twice, once by the store from text assets and once by the builder's packer,
// and expects identical bytes. A change to the packed layout on one side alone fails here.
TEST_F(ConfigBundleTest, TheStorePacksTextAssetsAsTheBuilderDoes)
{
    const std::vector<ConfigText> tables = {{"GoodsModel", Bytes("{\"ModelList\":[]}")}, {"Binary", {1, 0, 0xFE}}};
    const std::vector<ConfigText> lua = {{"Growth.lua", Bytes("Growth = {}\n")}, {"Empty.lua", {}}};
    // Makes one native text asset per entry and returns the script wrappers in the same order,
    // which matters because the packed bytes are compared as a whole. The instance identifiers go
    // into the fixture's m_Objects.
    auto assets = [&](const std::vector<ConfigText>& texts) {
        auto* array = Kelto::Array<LudraEngine::TextAsset*>::New(int32_t(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i)
        {
            auto* native =
                static_cast<TextAsset*>(Object::Produce(ClassID_TextAsset, 0, kMemBaseObject, kCreateAndRegister));
            native->SetName(texts[i].name.c_str());
            // Built from a range, not a C string, so the zero byte in "Binary" does not cut the
            // text short.
            native->SetScript(std::string(texts[i].bytes.begin(), texts[i].bytes.end()));
            m_Objects.push_back(native->GetInstanceID());
            (*array)[int32_t(i)] = Kelto::Cast<LudraEngine::TextAsset>(Scripting::ScriptingWrapperFor(native));
        }
        return array;
    };
    auto* store = Kelto::New<vask::zuv::main::ZuvConfigManager>();
    store->SetConfigAssets(assets(tables));
    store->SetLuaAssets(assets(lua));

    std::vector<uint8_t> packedTables, packedLua;
    std::string error;
    ASSERT_TRUE(PackConfigList(tables, false, packedTables, error)) << error;
    ASSERT_TRUE(PackConfigList(lua, true, packedLua, error)) << error;
    EXPECT_EQ(std::vector<uint8_t>(store->configData->begin(), store->configData->end()), packedTables);
    EXPECT_EQ(std::vector<uint8_t>(store->luaData->begin(), store->luaData->end()), packedLua);
    // No prefab is built here, so no proxy class is added and the two Lua files stay two.
    EXPECT_EQ(store->configNum, 2);
    EXPECT_EQ(store->luaNum, 2);

    store->Init();
    vask::core::ByteArray* binary = store->GetConfigBytes(Kelto::Str("Binary"));
    ASSERT_NE(binary, nullptr);
    // The extra parentheses keep the commas of the braces from splitting the macro's arguments.
    EXPECT_EQ(std::vector<uint8_t>(binary->begin(), binary->end()), (std::vector<uint8_t>{1, 0, 0xFE}));
    EXPECT_NE(vask::core::LuaClass::LoadClass(Kelto::Str("Growth")), nullptr);  // ".lua" left the name
}
TEST_F(ConfigBundleTest, TheBattleFixturesFromABundleFillTheRegistryAndAGeneralsGrowthRuleRuns)
{
    namespace domain = vask::zuv::basal::domain;
    std::vector<ConfigText> tables, lua;
    std::string error;
    ASSERT_TRUE(ReadConfigFolder(std::string(LUDRA_TEST_FIXTURES) + "/battle/config", tables, lua, error)) << error;
    BundleFileBuilder builder;
    ASSERT_TRUE(AddConfigPrefab(builder, tables, lua, ::Kelto::kGameAssembly, error)) << error;
    builder.Bundle().name = LudraLiterals::kConfigBundleName;

    LudraWebStream* stream = Download(builder);
    AssetBundle* bundle = ExtractAssetBundle(stream, std::string("http://127.0.0.1/") + LudraLiterals::kConfigBundleName, true);
    ASSERT_NE(bundle, nullptr);
    auto* prefab = dynamic_pptr_cast<GameObject*>(
        LoadNamedObjectFromAssetBundle(*bundle, LudraLiterals::kConfigPrefabName, ClassID_GameObject));
    ASSERT_NE(prefab, nullptr);
    auto* store = Kelto::Cast<vask::zuv::main::ZuvConfigManager>(prefab->QueryComponent<KeltoBehaviour>()->GetInstance());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Init()->get_IsSucceed());

    // The registry under its type, the tables from the store, as the context installs them.
    Kelto::Handle<domain::ItemModelOwner> owner(Kelto::New<domain::ItemModelOwner>());
    // The lookups below hold both handles by reference, so they are taken out of the host at the
    // end, before the handles go out of scope.
    Kelto::Handle<vask::zuv::main::ZuvConfigManager> kept(store);
    domain::DomainHost::SetDomains(domain::DomainHost::DomainLookup::FromLambda([&owner](System::Object* key) {
        // Just the one owner is known here; a request for any other type gets null.
        return key == System::TypeOfClass(Kelto::ClassOf<domain::ItemModelOwner>()) ? owner.Get() : nullptr;
    }));
    domain::DomainHost::SetTables(domain::DomainHost::TableBytes::FromLambda(
        [&kept](System::String* name) { return kept.Get()->GetConfigBytes(name); }));
    namespace L = LudraLiterals;
    using domain::DomainUtil;
    EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::fighter::GrowthModel>(Kelto::Str(L::kGrowthTableName)), nullptr);
    EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)), nullptr);
    EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::fighter::MonsterModel>(Kelto::Str(L::kMonsterTableName)), nullptr);
    EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::module::fighter::ZuvMonsterTeamModel>(
                  Kelto::Str(L::kMonsterTeamTableName)),
              nullptr);
    EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::campaign::ZuvCampaignLevelsModel>(
                  Kelto::Str(L::kCampaignLevelsTableName)),
              nullptr);

    // No table was added under FighterModel itself, so the alias must be found among the models
    // added as other classes.
    auto* general = DomainUtil::GetModel<vask::zuv::fighter::FighterModel>(Kelto::Str("general_hua"));
    // 12 * 12 * 100, the figure that the Growth rule of the first test also gives for level 12.
    EXPECT_EQ(general->GetMaxExp(12), 14400);
    EXPECT_EQ(general->GetTopLevel(20), 30);
    // Follows a link between two tables: the level names its monster team, and that name finds the
    // team.
    auto* level = DomainUtil::GetModel<vask::zuv::campaign::ZuvCampaignLevelsModel>(Kelto::Str("level_ford"));
    auto* team = DomainUtil::GetModel<vask::zuv::module::fighter::MonsterTeamModel>(level->get_MonsterTeam());
    EXPECT_EQ(team->GetLastMonsterList()->get_Count(), 3);

    domain::DomainHost::SetDomains(nullptr);
    domain::DomainHost::SetTables(nullptr);
    UnloadAssetBundle(*bundle, true);
    stream->Release();
}

// Runs the longest chain: the content folder becomes a prefab, the prefab a filled store, and the
// store feeds three domain owners whose models, feature gates and Lua purchase rules are then
// queried.
TEST_F(ConfigBundleTest, TheTestContentsPrefabFillsTheItemRegistryTheFeatureTableAndThePurchaseRules)
{
    using namespace vask::zuv::basal::domain;
    // Whatever happens below, the domain models' host is left empty.
    struct HostReset
    {
        // Drops Lua classes that earlier tests loaded, so the rules checked here come from this
        // prefab.
        HostReset() { vask::core::LuaClass::UnloadAll(); }
        // ASSERT macros leave the test body at once, so only a destructor is sure to clear this
        // shared state for the next test.
        ~HostReset()
        {
            ResourceModelImpl::lua = nullptr;
            vask::core::LuaClass::UnloadAll();
            DomainHost::SetDomains(nullptr);
            DomainHost::SetTables(nullptr);
            DomainHost::SetPlayerLevel(nullptr);
        }
    } reset;
    std::vector<ConfigText> tables, lua;
    std::string error;
    ASSERT_TRUE(ReadConfigFolder(LUDRA_TEST_FIXTURES "/../../tools/assetwriter/test-content/config", tables, lua, error)) << error;
    BundleFileBuilder builder;
    ASSERT_TRUE(AddConfigPrefab(builder, tables, lua, ::Kelto::kGameAssembly, error)) << error;
    builder.Bundle().name = LudraLiterals::kConfigBundleName;
    LudraWebStream* stream = Download(builder);
    AssetBundle* bundle = ExtractAssetBundle(stream, std::string("http://127.0.0.1/") + LudraLiterals::kConfigBundleName, true);
    ASSERT_NE(bundle, nullptr);
    auto* prefab = dynamic_pptr_cast<GameObject*>(
        LoadNamedObjectFromAssetBundle(*bundle, LudraLiterals::kConfigPrefabName, ClassID_GameObject));
    ASSERT_NE(prefab, nullptr);
    Kelto::Handle<vask::zuv::main::ZuvConfigManager> store(
        Kelto::Cast<vask::zuv::main::ZuvConfigManager>(prefab->QueryComponent<KeltoBehaviour>()->GetInstance()));
    ASSERT_TRUE(store->Init()->get_IsSucceed());

    // The domains as the main configuration registers them, over this store.
    using Domains = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;
    Kelto::Handle<Domains> domains(Kelto::New<Domains>());
    // Keyed by the type of the object's own class, which is what the lookup below is asked for.
    const auto add = [&domains](System::Object* domain) {
        domains.Get()->set_Item(System::TypeOfClass(domain->GetKeltoClass()), domain);
    };
    DomainHost::SetDomains(DomainHost::DomainLookup::FromLambda([&domains](System::Object* key) -> System::Object* {
        System::Object* found = nullptr;
        return domains.Get()->TryGetValue(key, found) ? found : nullptr;
    }));
    DomainHost::SetTables(DomainHost::TableBytes::FromLambda(
        [&store](System::String* name) -> vask::core::ByteArray* { return store.Get()->GetConfigBytes(name); }));
    // The feature checks below depend on this value: at 20 or above the shop would open too.
    DomainHost::SetPlayerLevel(DomainHost::PlayerLevel::FromLambda([] { return 16; }));
    auto* registry = Kelto::New<ItemModelOwner>();
    auto* resources = Kelto::New<ResourceOwner>();
    auto* features = Kelto::New<FuncSysOwner>();
    add(registry);
    add(resources);
    add(features);
    // The guard's constructor unloads the Lua classes but leaves this shared pointer alone, so it
    // is emptied before the resource models are loaded.
    ResourceModelImpl::lua = nullptr;

    EXPECT_NE(DomainUtil::AddItemModelsByText<ResourceModelImpl>(Kelto::Str(LudraLiterals::kResourceTableName)), nullptr);
    EXPECT_NE(DomainUtil::AddItemModelsByText<FuncSysModel>(Kelto::Str(LudraLiterals::kFuncSysTableName)), nullptr);
    EXPECT_NE(DomainUtil::AddItemModelsByText<ExpModel>(Kelto::Str(LudraLiterals::kExpTableName)), nullptr);
    features->AddRegisteredRules();
    EXPECT_EQ(registry->getModelList(ZuvItemType::RESOURCES)->get_Count(), 3);
    EXPECT_EQ(registry->GetModel<ExpModel>(Kelto::Str("ware_star_exp"))->GetExpType(), ExpType::WARE_STAR);
    EXPECT_TRUE(features->HasModel(ZuvFuncSys::EXCHANGE));
    EXPECT_FALSE(features->IsOpen(ZuvFuncSys::EXCHANGE));  // not opened by the server yet
    // Stands for the list the server sends. A feature must be on it and have its level reached: at
    // level 16 the exchange and the colosseo open, while the shop, listed as well, stays shut.
    auto* opened = Kelto::New<FuncSysOwner::Ids>();
    opened->Add(static_cast<int32_t>(ZuvFuncSys::EXCHANGE));
    opened->Add(static_cast<int32_t>(ZuvFuncSys::SHOP));
    opened->Add(static_cast<int32_t>(ZuvFuncSys::COLOSSEO));
    features->OpenFuncSyses(opened);
    EXPECT_TRUE(features->IsOpen(ZuvFuncSys::EXCHANGE));
    EXPECT_TRUE(features->IsOpen(ZuvFuncSys::COLOSSEO));
    EXPECT_FALSE(features->IsOpen(ZuvFuncSys::SHOP));  // level 20

    // The purchase rules run from the prefab's Lua sources.
    Resource* coin = resources->GetResourceByType(ResourcesType::COIN);
    // The same count goes into both questions: how much the purchase gives, 18000, and what it
    // costs, 30 of "diamond".
    coin->set_BuyTime(2);
    EXPECT_EQ(coin->GetBaseBuyNum(), 18000);
    auto* costs = coin->GetModel()->GetBuyCosts(coin->get_BuyTime());
    ASSERT_EQ(costs->get_Count(), 1);
    EXPECT_EQ(costs->get_Item(0)->GetAlias()->ToUTF8(), "diamond");
    EXPECT_EQ(costs->get_Item(0)->GetExpectValue(), 30);
    EXPECT_EQ(Kelto::Cast<ResourceModelImpl>(resources->GetResourceByType(ResourcesType::ENERGY)->GetModel())->GetQuality(),
              Quality::GREEN);

    UnloadAssetBundle(*bundle, true);
    stream->Release();
}
}  // namespace
