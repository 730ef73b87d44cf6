// The ware screens on the harness's own frames over the fighters' test world
// with a general of six ware slots (listed in reverse of the grid's order):
// the slot grid's positions and states and its taps in both modes, the
// strengthening panel's checks, requests and reply handling, and the ware
// screen's list, tabs and put-on. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/HeardSounds.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/dto/WareDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/ware/module/WareStrengthenResult.h"
#include "vask/zuv/ware/module/ZuvWareModuleLiterals.h"
#include "vask/zuv/ware/ui/WareFetters.h"
#include "vask/zuv/ware/ui/WareGrids.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareMaterials.h"
#include "vask/zuv/ware/ui/WareScreen.h"
#include "vask/zuv/ware/ui/WareScreensConfig.h"
#include "vask/zuv/ware/ui/WareStrengthenPanel.h"
#include "vask/zuv/ware/ui/WareWearBox.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareEvents.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/WareSetModels.h"
#include "vask/zuv/ware/WareStore.h"
#include "vask/zuv/ware/ZuvWareLiterals.h"

namespace ware_screens_tests
{
using Kelto::Game::kKeltoAssembly;

}  // namespace ware_screens_tests
// The shared test support classes are registered with the script runtime under names that begin
// with WareScreens, all in the "Tests" namespace. The C++ types themselves are shared headers'
// types; only the registered name belongs to these tests.
KELTO_DEFINE_NAMED(vask::zuv::testing::ReadyRoot, "Tests", "WareScreensReadyRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "WareScreensNeverLoadedRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::HeardSounds, "Tests", "WareScreensSounds")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "WareScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "WareScreensIconPictures")

namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::ZuvLudraUtil;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using namespace vask::zuv::ware;
namespace fx = vask::zuv::testing::fighterfix;

// These IDs repeat ItemID values in the JSON tables below, so a change on one side must be made on
// the other. The general's ID also comes back as the first parameter of the strengthen and put-on
// requests checked further down.
constexpr int32_t kSix = 1013000090;
constexpr int32_t kCrown = 1052000091;  // goods for stars 1 to 5, three-star goods held
constexpr int32_t kArmour = 1052000092;  // 5 of 10 chips held
constexpr int32_t kCloak = 1052000093;  // 10 of 10 chips held
constexpr int32_t kBoots = 1052000094;  // worn, ORANGE_2
constexpr int32_t kRing = 1052000095;
constexpr int32_t kWeapon = 1052000096;  // worn, GOLD
// Goods IDs, as opposed to the ware rows above: a ware row says which slot and type it is, a goods
// row is the piece or chip that is held. The crown has one goods row per star, 1037000901 to
// 1037000903, and only the first has a constant; the scenarios write the other two as literals.
constexpr int32_t kCrownGoods = 1037000901;
constexpr int32_t kArmourGoods = 1037000911;
constexpr int32_t kArmourChip = 1037000912;
constexpr int32_t kCloakGoods = 1037000921;
constexpr int32_t kCloakChip = 1037000922;
constexpr int32_t kBootsGoods = 1037000931;
constexpr int32_t kBootsChip = 1037000932;

// The numbers here are what the scenarios count with. One armour takes 10 chips at 20 coins each,
// so holding 3 leaves 7 to buy for 140. Boots are worth 20 star points and their chip 10. For
// quality, gem and both shards give 10 points, dust 1, the big gem 60 and the orb 2000, against a
// bar of 100. GoodsType matters too: auto-select keeps some EQUIP pieces back but takes
// WARE_QUALITY ones whole.
constexpr const char* kGoods = R"({"ModelList":[
{"ItemID":1037000901,"Alias":"crown1","Name":"Crown I","GoodsType":"WARE","Quality":"GREEN"},
{"ItemID":1037000902,"Alias":"crown2","Name":"Crown II","GoodsType":"WARE","Quality":"BLUE"},
{"ItemID":1037000903,"Alias":"crown3","Name":"Crown III","GoodsType":"WARE","Quality":"PURPLE"},
{"ItemID":1037000911,"Alias":"armour1","Name":"Armour I","GoodsType":"WARE","Quality":"GREEN","CompositeCostList":["armourchip"],"CompositeCostNums":[10]},
{"ItemID":1037000912,"Alias":"armourchip","Name":"Armour chip","GoodsType":"WARE_CHIP","Quality":"WHITE","CompositedAlias":["armour1"],"BuyCostAliasList":["coin"],"BuyCostNumList":[20]},
{"ItemID":1037000921,"Alias":"cloak1","Name":"Cloak I","GoodsType":"WARE","Quality":"GREEN","CompositeCostList":["cloakchip"],"CompositeCostNums":[10]},
{"ItemID":1037000922,"Alias":"cloakchip","Name":"Cloak chip","GoodsType":"WARE_CHIP","Quality":"WHITE","CompositedAlias":["cloak1"]},
{"ItemID":1037000931,"Alias":"boots1","Name":"Boots I","GoodsType":"WARE","Quality":"GREEN","WareStarExp":20},
{"ItemID":1037000932,"Alias":"bootschip","Name":"Boots chip","GoodsType":"WARE_CHIP","Quality":"WHITE","WareStarExp":10},
{"ItemID":1037000941,"Alias":"ring1","Name":"Ring I","GoodsType":"WARE","Quality":"GREEN","BuyCostAliasList":["coin"],"BuyCostNumList":[50]},
{"ItemID":1037000951,"Alias":"weapon1","Name":"Weapon I","GoodsType":"WARE","Quality":"GREEN"},
{"ItemID":1037000961,"Alias":"gem","Name":"Gem","GoodsType":"WARE_QUALITY","Quality":"WHITE","WareQualityExp":10},
{"ItemID":1037000962,"Alias":"shard","Name":"Shard","GoodsType":"EQUIP","Quality":"GREEN","WareQualityExp":10},
{"ItemID":1037000963,"Alias":"gem2","Name":"Big gem","GoodsType":"WARE_QUALITY","Quality":"BLUE","WareQualityExp":60},
{"ItemID":1037000964,"Alias":"shard2","Name":"Blue shard","GoodsType":"EQUIP","Quality":"BLUE","WareQualityExp":10},
{"ItemID":1037000965,"Alias":"dust","Name":"Dust","GoodsType":"WARE_QUALITY","Quality":"GREEN","WareQualityExp":1},
{"ItemID":1037000966,"Alias":"orb","Name":"Orb","GoodsType":"WARE_QUALITY","Quality":"PURPLE","WareQualityExp":2000}
]})";

// Each row drives one slot state or one way of getting a ware. Armour and cloak need 10 chips, the
// ring has an expedition and an exchange way, and the boots name their star materials. The
// weapon's level limits run beside its qualities: going from BLUE to BLUE_1 asks for player level
// 40, which is the 40 looked for in the level tip.
constexpr const char* kWares = R"({"ModelList":[
{"ItemID":1052000091,"Alias":"six_crown","Name":"Crown","WareType":"CROWN","WareStarLevelList":[1,2,3],"WareStarLevelGoodsIDs":[1037000901,1037000902,1037000903]},
{"ItemID":1052000092,"Alias":"six_armour","Name":"Armour","WareType":"ARMOUR","WareStarLevelList":[1],"WareStarLevelGoodsIDs":[1037000911],"GetWayTypeList":["CHIP"],"GetWayValueList":["10"]},
{"ItemID":1052000093,"Alias":"six_cloak","Name":"Cloak","WareType":"CLOAK","WareStarLevelList":[1],"WareStarLevelGoodsIDs":[1037000921],"GetWayTypeList":["CHIP"],"GetWayValueList":["10"]},
{"ItemID":1052000094,"Alias":"six_boots","Name":"Boots","WareType":"BOOTS","WareStarLevelList":[1],"WareStarLevelGoodsIDs":[1037000931],
 "WareUpgradeStarGoodsAlias":["bootschip","boots1"]},
{"ItemID":1052000095,"Alias":"six_ring","Name":"Ring","WareType":"RING","WareStarLevelList":[1],"WareStarLevelGoodsIDs":[1037000941],
 "GetWayTypeList":["EXPEDITION","EXCHANGE"],"GetWayValueList":["0","In the expedition shop"]},
{"ItemID":1052000096,"Alias":"six_weapon","Name":"Weapon","WareType":"WEAPON","WareStarLevelList":[1],"WareStarLevelGoodsIDs":[1037000951],
 "WareQualityList":["GREEN","BLUE","BLUE_1"],"WareQualityLimitLvList":[1,1,40]}
]})";

// The ware aliases stand in exactly the reverse of the order the slot grid is expected to show
// (crown, cloak, armour, boots, weapon, ring). A grid that simply followed this list would put a
// wrong type at each of the six positions.
constexpr const char* kSets = R"({"ModelList":[
{"ItemID":1079000090,"Alias":"wares_six","Desc":"Six","WareAliasList":["six_ring","six_weapon","six_boots","six_armour","six_cloak","six_crown"],
 "FetterAliasList":["f_ring","f_weapon","f_boots","f_armour","f_cloak","f_crown","f_lost"]}
]})";

// Each fetter asks for star 3 of the ware it names. The last one names an alias that no ware row
// has, which gives the totals a fetter without a slot; it is expected after the six paired ones.
constexpr const char* kFetters = R"({"ModelList":[
{"ItemID":1080000091,"Alias":"f_ring","Title":"Ring","Desc":"","WareAlias":"six_ring","Star":3},
{"ItemID":1080000092,"Alias":"f_weapon","Title":"Weapon","Desc":"","WareAlias":"six_weapon","Star":3},
{"ItemID":1080000093,"Alias":"f_boots","Title":"Boots","Desc":"","WareAlias":"six_boots","Star":3},
{"ItemID":1080000094,"Alias":"f_armour","Title":"Armour","Desc":"","WareAlias":"six_armour","Star":3},
{"ItemID":1080000095,"Alias":"f_cloak","Title":"Cloak","Desc":"","WareAlias":"six_cloak","Star":3},
{"ItemID":1080000096,"Alias":"f_crown","Title":"Crown","Desc":"","WareAlias":"six_crown","Star":3},
{"ItemID":1080000097,"Alias":"f_lost","Title":"Lost","Desc":"","WareAlias":"nowhere","Star":3}
]})";

// WareArmStore ties the general to the set row above by its alias, and through it to the six slots
// and seven fetters.
constexpr const char* kGenerals = R"({"ModelList":[
{"ItemID":1013000090,"Alias":"gen_six","Name":"Six","GrowthModelAlias":"growth_main","Gender":"MALE","FightAdept":"OUTPUT",
 "Quality":"WHITE","InitStar":1,"RecCostAliasList":["soul_a"],"RecCostNums":[10],"WareArmStore":"wares_six"}
]})";

// Handed to the harness as options.classes by the scenarios that build their scenes by hand. It
// names the widget and controller classes those scenes add as components; the scenario that loads
// the real bundle uses DeclareBundleClasses instead.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::zuv::common::UIEffectController>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::testing::ReadyRoot>();
    Kelto::ClassOf<WareIconController>();
    Kelto::ClassOf<SelectWareController>();
    Kelto::ClassOf<WareEquipController>();
    Kelto::ClassOf<WareStrengthenPanelController>();
    Kelto::ClassOf<WareFighterItemController>();
    Kelto::ClassOf<WareLeftPanelController>();
    Kelto::ClassOf<WareRightPanelController>();
    Kelto::ClassOf<WareWearInfoPanelController>();
    Kelto::ClassOf<WarePanelController>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<MaterialIconController>();
    Kelto::ClassOf<WareBatchMaterialPanelController>();
    Kelto::ClassOf<WareEnchantingActionController>();
    Kelto::ClassOf<WareUpgradeStarActionController>();
    Kelto::ClassOf<vask::zuv::testing::HeardSounds>();
    Kelto::ClassOf<WearWarePanelController>();
    Kelto::ClassOf<WearWareItemController>();
    Kelto::ClassOf<WareGetWayItemController>();
    Kelto::ClassOf<WareAttributeController>();
    Kelto::ClassOf<WareFetterIconController>();
}

// With a null parent the object stays at the top of the scene, which is how the panels and single
// icons below are built.
GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Gives back the object, not the component, because the controllers' part fields hold GameObjects
// and can then be assigned in one line.
template <class T>
GameObject* NewWith(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<T>();
    return go;
}

std::string TextOf(GameObject* label)
{
    // A label without any text gives an empty string, so the checks treat null and empty text
    // alike.
    System::String* text = ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The label's text when its colour is the palette colour, else the text and "in another colour".
std::string TextIn(GameObject* label, vask::zuv::basal::domain::ZuvColor color)
{
    // Only red, green and blue are compared, and exactly; alpha plays no part. A mismatch alters
    // the returned text, so one equality check covers both words and colour: a white "40" where
    // red is wanted comes back as "40 in another colour" and fails with a readable message.
    const LudraEngine::Color want = vask::zuv::basal::domain::ZuvColors::GetColor(color);
    const LudraEngine::Color has = label->GetComponent<vask::widgets::UILabel>()->get_color();
    const bool same = want.r == has.r && want.g == has.g && want.b == has.b;
    return TextOf(label) + (same ? "" : " in another colour");
}

std::string SpriteOf(GameObject* go)
{
    // The object must carry a UISprite, since the component is used without a null check; only a
    // missing sprite name is turned into an empty string.
    System::String* name = go->GetComponent<vask::widgets::UISprite>()->get_spriteName();
    return name != nullptr ? name->ToUTF8() : std::string();
}

std::string Colored(const std::string& text, vask::zuv::basal::domain::ZuvColor color)
{
    // Builds an expected text whose colour is part of the string, with the same helper the product
    // code offers. Comparing it with TextOf therefore checks the colour too, while TextIn is for
    // labels coloured through the widget's own colour property.
    return ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

// A slot icon as the ware prefab lays it out, every part present.
GameObject* NewWareIcon(const char* name, GameObject* parent)
{
    // The star is a template inside its grid, and the level number sits under the Level object so
    // that hiding that object hides the number with it. The collider on the root is what makes the
    // icon tappable.
    GameObject* root = NewObject(name, parent);
    root->AddComponent<LudraEngine::BoxCollider>();
    auto* icon = root->AddComponent<WareIconController>();
    icon->icon = NewWith<vask::widgets::UISprite>("Icon", root);
    icon->starGrid = NewWith<vask::widgets::UIGrid>("Stars", root);
    icon->star = NewWith<vask::widgets::UISprite>("Star", icon->starGrid);
    icon->bg = NewWith<vask::widgets::UISprite>("Frame", root);
    icon->descLabel = NewWith<vask::widgets::UILabel>("Desc", root);
    icon->greenAdd = NewObject("Green", root);
    icon->yellowAdd = NewObject("Yellow", root);
    icon->greyAdd = NewObject("Grey", root);
    icon->strengthenLevel = NewObject("Level", root);
    icon->levelLabel = NewWith<vask::widgets::UILabel>("LevelNum", icon->strengthenLevel);
    icon->effect = NewWith<vask::zuv::common::UIEffectController>("Effect", root);
    icon->qualityIcon = NewWith<vask::widgets::UISprite>("Grade", root);
    icon->selectIcon = NewObject("Select", root);
    icon->chipNumLabel = NewWith<vask::widgets::UILabel>("Chips", root);
    return root;
}

// Only one icon is made here, as the template. The slots that the scenarios look at are those the
// controller puts in wareItemList once it has a fighter and a few frames have run.
WareEquipController* NewGrid(GameObject* parent)
{
    GameObject* root = NewObject("Slots", parent);
    auto* grid = root->AddComponent<WareEquipController>();
    grid->grid = NewWith<vask::widgets::UIGrid>("Grid", root);
    grid->wareItem = NewWareIcon("WareIcon", grid->grid);
    return grid;
}

// A worn ware as the server would send it. Quality and star bars both hold 100 points and no
// current points are set, so material sums below are counted against 100. Attack is 10 for each
// record, which is why two worn wares total 20.
dto::WareDTO* WornRecord(int32_t itemID, int64_t fighterID, FighterQuality quality, int32_t star, int32_t level, int32_t hp)
{
    auto* record = Kelto::New<dto::WareDTO>();
    // The record's ID is ten times the ware row's, and the requests are checked against the same
    // product. The factor is widened first because 1052000096 times 10 is over ten billion and
    // does not fit 32 bits.
    record->set_id(int64_t{itemID} * 10);
    record->set_itemID(itemID);
    record->set_fighterID(fighterID);
    record->set_qualityID(static_cast<int32_t>(quality));
    record->set_star(star);
    record->set_strLevel(level);
    record->set_abilitys(FighterWorld::Abilities(hp, 10, 0, 0));
    record->set_maxQltyExp(100);
    record->set_maxStarExp(100);
    return record;
}

// The fighters' world with the six-slot general and its rows, and the
// strengthening rule: level l costs 10 l coins.
struct WareWorld
{
    WareWorld()
    {
        // Tables are added to the host under a name first and loaded by that same name afterwards;
        // the load would have nothing to read the other way round.
        world.host.AddTable("SixGoods", kGoods);
        world.host.AddTable("SixWares", kWares);
        world.host.AddTable("SixSets", kSets);
        world.host.AddTable("SixGenerals", kGenerals);
        world.host.AddTable("SixFetters", kFetters);
        world.Load<FetterModel>("SixFetters");
        world.Load<vask::zuv::package::GoodsModel>("SixGoods");
        world.Load<WareModel>("SixWares");
        world.Load<WareArmStoreModel>("SixSets");
        world.Load<vask::zuv::fighter::GeneralModel>("SixGenerals");
        // The one-key result and the material store are shared through the domain host. The
        // scenarios fetch these same two objects with DomainUtil::GD, so what they read there is
        // what the views write.
        world.host.Register(Kelto::New<WareOneKeyStrengthenResult>());
        world.host.Register(Kelto::New<WareMaterialStore>());
        // The script object is held in a static of WareModel. It is cleared before the new rules
        // are added here, and again on destruction, so that no scripts from another world are
        // used.
        WareModel::lua = nullptr;
        const std::string name = L::kWareRulesClass;
        // The rules class needs only a constructor that returns a table whose lookups fall back to
        // the class; the rule functions are appended to the same source text below.
        std::string src = name + " = {}\nfunction " + name + "." + L::kLuaConstructor +
                          "(cls) return setmetatable({}, {__index = cls}) end\n";
        // Rule functions are found by name, a fixed prefix followed by the ware row's item ID, so
        // each of the six rows needs its own set. With these rules a ware at level 4 costs 10 * 4
        // = 40 coins to strengthen, and 30 points of enchanting cost 60 coins.
        for (int32_t row : {kCrown, kArmour, kCloak, kBoots, kRing, kWeapon})
        {
            const std::string fn = "function " + name + ":";
            const std::string id = std::to_string(row);
            // Strengthening costs 10 coins a level; a quality bar holds 100,
            // enchanting costs 2 coins a point and diamonds are its points.
            src += fn + L::kWareRulePrefixes[0] + id + "(l) return 10 * l end\n" + fn + L::kWareRulePrefixes[5] + id +
                   "(q) return 100 end\n" + fn + L::kWareRulePrefixes[3] + id + "(e) return 2 * e end\n" + fn +
                   L::kWareRulePrefixes[4] + id + "(e) return e end\n";
        }
        vask::core::LuaClass::AddSrc(Kelto::Str(name), Kelto::Str(src));
    }
    ~WareWorld()
    {
        // Undoes the process-wide state: the cached script pointer goes before the script classes
        // it refers to are unloaded, and dropping the event singleton takes along the listeners
        // the scenarios added. The fighters' world, a member, is destroyed after this body has
        // run.
        WareModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
        WareEvents::INS = nullptr;
    }
    // The general with boots (ORANGE_2, level 20) and weapon (GOLD) worn.
    vask::zuv::fighter::Fighter* Six(int32_t bootsLevel = 20, FighterQuality weapon = FighterQuality::GOLD)
    {
        // The two worn wares differ on purpose: boots at star 2 with 100 hit points, weapon at
        // star 3, level 4, with 50. That gives one fetter below its three stars and one that is
        // lit, and 150 hit points in total. The other four slots get no record and stay empty.
        // Work with the fighter returned by the latest call.
        dto::FighterDTO* message = FighterWorld::Message(kSix, FighterType::GENERAL, 10);
        auto* worn = Kelto::New<System::Collections::Generic::List<dto::WareDTO*>>();
        worn->Add(WornRecord(kBoots, kSix, FighterQuality::ORANGE_2, 2, bootsLevel, 100));
        worn->Add(WornRecord(kWeapon, kSix, weapon, 3, 4, 50));
        message->set_wareList(worn);
        return world.Own(message);
    }
    FighterWorld world;
};

// The index is the position in the grid, not in the set's list: 0 crown, 1 cloak, 2 armour, 3
// boots, 4 weapon, 5 ring. The grid must have been given its fighter and some frames before this
// is called.
WareIconController* IconAt(WareEquipController* grid, int32_t at)
{
    return grid->wareItemList->get_Item(at)->GetComponent<WareIconController>();
}


// A bare reply with nothing but its result. The callbacks below are given 100 for a success and
// 305 for a failure.
vask::zuv::basal::ZuvResponse* Answer(int32_t result)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->set_Result(result);
    return response;
}


// Records the text of each tip box that is asked for, in order, so a check can compare the whole
// list and so also prove that no further tip came. No tip box has to be open for this; it listens
// to the request event.
struct Tips
{
    Tips()
    {
        // The lambda keeps a pointer to this object, so a Tips must stay at its address, neither
        // copied nor moved, while tips may still be raised. The handle holds the handler for the
        // same span.
        handler = Kelto::Handle<Event::Handler>(Event::Handler::FromLambda([this](auto* info) { said.push_back(info->Args->get_Tip()->ToUTF8()); }));
        vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(handler.Get());
    }
    using Event = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    Kelto::Handle<Event::Handler> handler;
    std::vector<std::string> said;
};

// The integer parameters of each request sent to one handler, oldest first. Earlier requests are
// not dropped, so an expected list covers all that was sent to that handler since the scenario
// began. Requests that carry a list object are read from the server's send queue instead.
std::vector<std::vector<int64_t>> SentOf(FeatureTestContext& ctx, int32_t handlerID)
{
    std::vector<std::vector<int64_t>> out;
    for (const FeatureTestContext::Sent& sent : ctx.Requests())
        if (sent.handlerID == handlerID)
            out.push_back(sent.params);
    return out;
}

WareStrengthenPanelController* NewStrengthenPanel()
{
    GameObject* root = NewObject("StrengthenPanel", nullptr);
    // The root is off while the controller is added and its parts are assigned, and is switched on
    // at the end, so the controller starts with its fields filled. The other panels built in this
    // way follow the same order.
    root->SetActive(false);
    auto* panel = root->AddComponent<WareStrengthenPanelController>();
    // The field takes the container object, while NewGrid returns the controller on it;
    // RunStrengthening goes the other way and gets the controller back from the container.
    panel->wareEquipContainer = NewGrid(root)->get_gameObject();
    panel->selectWareContainer = NewObject("Chosen", root);
    panel->selectWareContainer->AddComponent<SelectWareController>()->wareIcon = NewWareIcon("ChosenIcon", panel->selectWareContainer);
    panel->strengthenBtn = NewWith<LudraEngine::BoxCollider>("Strengthen", root);
    panel->oneKeyStrengthenBtn = NewWith<LudraEngine::BoxCollider>("OneKey", root);
    // Pointers to members let one loop fill the six labels, which need nothing but a UILabel of
    // their own.
    for (auto field : {&WareStrengthenPanelController::levelLabel, &WareStrengthenPanelController::attributeLabel,
                       &WareStrengthenPanelController::addLevelLabel, &WareStrengthenPanelController::addAttributeLabel,
                       &WareStrengthenPanelController::costDescLabel, &WareStrengthenPanelController::costLabel})
        panel->*field = NewWith<vask::widgets::UILabel>("Label", root);
    panel->moveContainer = NewObject("Moves", root);
    panel->moveLabel = NewWith<vask::widgets::UILabel>("Move", panel->moveContainer);
    // The pop-up label given here is only the pattern and starts hidden. The labels that do pop up
    // are read from moveList.
    panel->moveLabel->SetActive(false);
    panel->attrBg1 = NewObject("Bg1", root);
    panel->attrBg2 = NewObject("Bg2", root);
    root->SetActive(true);
    return panel;
}

// UpLevel is what the step gained and Level is where it ended: from level 4, the steps (1, 5), (3,
// 8) and (1, 9) follow on from each other.
WareStrengthenResult* Step(int32_t up, int32_t level)
{
    auto* step = Kelto::New<WareStrengthenResult>();
    step->UpLevel = up;
    step->Level = level;
    return step;
}


// The tap goes to the collider on the root, and the subtract button has a collider of its own.
// Enabled() on the root therefore tells whether the icon itself accepts taps.
GameObject* NewMaterialIcon(const char* name, GameObject* parent)
{
    GameObject* root = NewObject(name, parent);
    root->AddComponent<LudraEngine::BoxCollider>();
    auto* icon = root->AddComponent<MaterialIconController>();
    icon->bg = NewWith<vask::widgets::UISprite>("Frame", root);
    icon->subtractBtn = NewWith<LudraEngine::BoxCollider>("Sub", root);
    icon->numLabel = NewWith<vask::widgets::UILabel>("Num", root);
    icon->iconContainer = NewWith<vask::widgets::UISprite>("Place", root);
    return root;
}

// One selection type serves an icon, the batch panel and both action views. The views are given
// null goods, as they list the materials themselves; the flag chooses between quality points
// (true) and star points (false).
WareBatchSelectInfo* Select(FighterWare* slot, vask::zuv::package::Goods* goods, bool enchanting = true)
{
    auto* info = Kelto::New<WareBatchSelectInfo>();
    info->FighterWare = slot;
    info->Goods = goods;
    info->IsEnchanting = enchanting;
    return info;
}

WareBatchMaterialPanelController* NewBatchPanel()
{
    GameObject* root = NewObject("BatchPanel", nullptr);
    root->SetActive(false);
    auto* panel = root->AddComponent<WareBatchMaterialPanelController>();
    // The seven buttons only need a collider, because the scenario calls their handlers directly
    // and reads the collider to see whether a button is enabled.
    for (auto field : {&WareBatchMaterialPanelController::closeBtn, &WareBatchMaterialPanelController::sureBtn,
                       &WareBatchMaterialPanelController::addTenBtn, &WareBatchMaterialPanelController::subTenBtn,
                       &WareBatchMaterialPanelController::subBtn, &WareBatchMaterialPanelController::addBtn,
                       &WareBatchMaterialPanelController::maxBtn})
        panel->*field = NewWith<LudraEngine::BoxCollider>("Button", root);
    for (auto field : {&WareBatchMaterialPanelController::numLabel, &WareBatchMaterialPanelController::nameLabel,
                       &WareBatchMaterialPanelController::ownLabel})
        panel->*field = NewWith<vask::widgets::UILabel>("Label", root);
    panel->nameBg = NewWith<vask::widgets::UISprite>("NameBg", root);
    root->SetActive(true);
    return panel;
}

// Looks at the collider, not at whether the object is active: a disabled button stays visible but
// takes no taps. The object must have a BoxCollider.
bool Enabled(GameObject* button)
{
    return button->GetComponent<LudraEngine::BoxCollider>()->get_enabled();
}

// Into the properties the fighters' world installed.
void SetProperty(const char* key, const char* value)
{
    // Values are stored as text, numbers included. A WareWorld must exist before this is called,
    // since the properties belong to it.
    vask::zuv::Zuv::GetPValue()->SetText(Kelto::Str(key), Kelto::Str(value));
}

// The store's count of the item, 0 for none.
int32_t Stored(int32_t itemID)
{
    // The presence check comes first, so "never selected" and "taken back to nothing" both read as
    // 0.
    WareMaterialStore* store = vask::zuv::basal::domain::DomainUtil::GD<WareMaterialStore>();
    return store->HasMaterial(itemID) ? store->GetMaterialNum(itemID) : 0;
}

// The twins' own names of the level caption and the two upgrade buttons.
struct TwinNames
{
    // The members are references into the view, so assigning through them fills the view's own
    // fields. A TwinNames is of use only while that view lives.
    Kelto::MemberType<void(GameObject*)>& level;
    Kelto::MemberType<void(GameObject*)>& advance;
    Kelto::MemberType<void(GameObject*)>& diamond;
};
// The overload is chosen by the view's type, which lets NewActionView name the three differing
// fields once for both views.
TwinNames NamesOf(WareEnchantingActionController* v)
{
    return {v->qualityLabel, v->advanceBtn, v->diamondAdvanceBtn};
}
TwinNames NamesOf(WareUpgradeStarActionController* v)
{
    return {v->starLvLabel, v->upgradeStarBtn, v->diamondUpgradeBtn};
}

// Builds either action view; the enchanting one is the default. Apart from the three fields
// reached through NamesOf, the two classes must offer the parts used here under equal names.
template <class View = WareEnchantingActionController>
View* NewActionView()
{
    GameObject* root = NewObject("Action", nullptr);
    root->SetActive(false);
    auto* view = root->AddComponent<View>();
    TwinNames twin = NamesOf(view);
    twin.level = NewWith<vask::widgets::UILabel>("Label", root);
    // A braced list in a range-for needs elements of one single type. That holds only while all
    // these fields have the same type and are declared in the same class; moving one of them to a
    // base class changes its pointer type and stops this from compiling.
    for (auto field : {&View::expLabel, &View::descLabel, &View::attributeLabel1, &View::attributeLabel2, &View::addLabel1,
                       &View::addLabel2, &View::expValue, &View::coinCostLabel, &View::diamondCostLabel, &View::addExpNumLabel})
        view->*field = NewWith<vask::widgets::UILabel>("Label", root);
    twin.advance = NewWith<LudraEngine::BoxCollider>("Button", root);
    twin.diamond = NewWith<LudraEngine::BoxCollider>("Button", root);
    for (auto field : {&View::closeBtn, &View::autoSelectBtn})
        view->*field = NewWith<LudraEngine::BoxCollider>("Button", root);
    view->coinCostCon = NewObject("Coins", root);
    view->diamondCostCon = NewObject("Diamonds", root);
    view->progressBar1 = NewWith<vask::widgets::UISlider>("Bar1", root);
    view->progressBar2 = NewWith<vask::widgets::UISlider>("Bar2", root);
    view->wareIcon = NewWareIcon("Ware", root);
    view->grid = NewWith<vask::widgets::UIGrid>("Materials", root);
    // One icon serves as the pattern for the material rows; the rows themselves are read from
    // itemList after the view has been given its selection.
    view->iconItem = NewMaterialIcon("Material", view->grid);
    root->SetActive(true);
    return view;
}

LudraEngine::Vector3 At(GameObject* go)
{
    return go->get_transform()->get_localPosition();
}

float Bar(GameObject* bar)
{
    return bar->GetComponent<vask::widgets::UISlider>()->get_value();
}

template <class View>
int32_t SelectedOn(View* view, int32_t itemID)
{
    // Reads the number shown on the view, where Stored reads the shared store; the auto-select
    // checks use both. Empty places and icons without goods are passed over. The result -1 means
    // the item is not listed at all, while 0 means listed with nothing selected.
    for (int32_t i = 0; i < view->itemList->get_Count(); ++i)
        if (GameObject* row = view->itemList->get_Item(i); row != nullptr)
            if (auto* icon = row->GetComponent<MaterialIconController>();
                icon->get_Goods() != nullptr && icon->get_Goods()->ItemID == itemID)
                return icon->ChangedNum;
    return -1;
}

// Goes through material selection from the inside out: a single icon, the batch panel, the
// enchanting view, then the star view. The steps share one store, one set of holdings and one
// player level, so each relies on what the earlier ones left behind and they cannot be reordered
// freely.
int RunMaterials()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    WareWorld wares;
    // Holds and timed texts run as fibers, which need this root object to run on.
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    ctx.AddView(vask::zuv::basal::ViewKeys::WARE_BATCH_ADD_VIEW, vask::zuv::basal::ViewType::BOX);
    // The threshold is set before the icon exists. Later steps change the icon's own
    // openBatchSelectNum instead of this property.
    SetProperty(L::kWareBatchThresholdKey, "5");
    Tips tips;
    constexpr int32_t kGem = 1037000961, kShard = 1037000962, kBigGem = 1037000963, kShard2 = 1037000964, kDust = 1037000965,
                      kOrb = 1037000966;
    // The counts sit around the limits under test: 5 gems are exactly at the threshold of 5, 6 big
    // gems are one over it, 20 dust leave room for the ten-step buttons, and a single orb is
    // already worth more than a whole bar.
    for (auto [goods, held] : {std::pair{kGem, 5}, {kBigGem, 6}, {kDust, 20}, {kOrb, 3}})
        wares.world.Hold(goods, held);
    FighterWare* slot = wares.Six(20, FighterQuality::BLUE)->GetWareByItemID(kWeapon);
    GameObject* iconObj = NewMaterialIcon("Gem", nullptr);
    auto* icon = iconObj->GetComponent<MaterialIconController>();
    harness.RunFrames(1);
    // A new selection takes effect in the frames that follow, which is why each set_Info in these
    // scenarios is followed by RunFrames before anything is read or tapped.
    icon->set_Info(Select(slot, wares.world.Stack(kGem)));
    harness.RunFrames(1);

    // A stack at the threshold is added unit by unit, up to what is held.
    for (int i = 0; i < 6; ++i)
        icon->OnClickHandler(iconObj);
    // Six taps were made on five gems. Five gems are 50 points of the 100, so it is the held count
    // and not a full bar that stops the sixth.
    harness.Check(icon->ChangedNum == 5 && Stored(kGem) == 5 && ctx.opened.empty(), "five of five added one by one");
    harness.Check(TextOf(icon->numLabel) == std::string("5") + L::kWareCountSeparator + "5" && icon->subtractBtn->get_activeSelf(),
                  "the count of the held and the subtract button");
    for (int i = 0; i < 5; ++i)
        icon->OnClickSubtractBtnHandler(nullptr);
    harness.Check(icon->ChangedNum == 0 && Stored(kGem) == 0 && !icon->subtractBtn->get_activeSelf() && TextOf(icon->numLabel) == "5",
                  ("the last unit taken back hides the button and shows the held count alone: " + std::to_string(icon->ChangedNum) + " " +
                   std::to_string(Stored(kGem)) + " " + std::to_string(icon->subtractBtn->get_activeSelf()) + " " + TextOf(icon->numLabel))
                      .c_str());
    // One unit above the threshold opens the batch panel at the first tap; threshold 0 does for every stack.
    icon->set_Info(Select(slot, wares.world.Stack(kBigGem)));
    harness.RunFrames(1);
    icon->OnClickHandler(iconObj);
    // The tap must leave the selection at 0: above the threshold an icon only opens the panel, and
    // the number is chosen there.
    harness.Check(ctx.OpenedKeys() == std::vector<std::string>{vask::zuv::basal::ViewKeys::WARE_BATCH_ADD_VIEW} && icon->ChangedNum == 0,
                  "six of threshold five open the batch panel");
    icon->set_Info(Select(slot, wares.world.Stack(kGem)));
    harness.RunFrames(1);
    // Five gems were added by tapping under threshold 5; with the same stack, 0 sends the very
    // first tap to the batch panel. The value is put back to 5 below so that later taps select
    // again.
    icon->openBatchSelectNum = 0;
    icon->OnClickHandler(iconObj);
    harness.Check(ctx.opened.size() == 2 && icon->ChangedNum == 0, "threshold 0: every tap opens the batch panel");
    icon->openBatchSelectNum = 5;
    // Below the next quality's level an enchanting tap tips it; a star material never does.
    wares.world.host.level = 5;
    // The player is at level 5 and the weapon is BLUE, whose next quality asks for level 40. The
    // tip has to mention that 40.
    icon->OnClickHandler(iconObj);
    harness.Check(icon->ChangedNum == 0 && tips.said.size() == 1 && tips.said[0].find("40") != std::string::npos, "the level tip, nothing selected");
    // The same slot and stack, now as a star material: the level limit belongs to qualities, so
    // the tap counts and the number of tips stays at 1.
    icon->set_Info(Select(slot, wares.world.Stack(kGem), false));
    harness.RunFrames(1);
    icon->OnClickHandler(iconObj);
    harness.Check(icon->ChangedNum == 1 && tips.said.size() == 1, "a star material is selected without the tip");
    // Back above the limit of 40, as the enchanting steps further down need a player who may raise
    // the quality.
    wares.world.host.level = 60;
    // Full: taps are ignored (the collider off) until not full.
    WareEvents::get_INS()->onExpHasFull->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    // The full and not-full events go to whichever icons listen, not to one of them; here the only
    // icon at hand must answer both.
    harness.Check(!Enabled(iconObj), "full: the icon takes no taps");
    WareEvents::get_INS()->onExpUnFull->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    harness.Check(Enabled(iconObj), "not full: taps again");

    // Holding: nothing for a second, then a unit every 0.1 s; a moved finger adds nothing.
    icon->set_Info(Select(slot, wares.world.Stack(kGem), false));
    harness.RunFrames(1);
    // A press is given by calling the handler with true and a release by calling it with false;
    // frames have to run in between for the hold to count.
    icon->OnPressAddMaterialHandler(iconObj, true);
    harness.RunFrames(20);
    harness.Check(icon->ChangedNum == 0, "nothing added within the first second");
    harness.RunUntil([&] { return icon->ChangedNum >= 3; }, "the hold adds units", 200);
    icon->OnPressAddMaterialHandler(iconObj, false);
    // The number is taken at release and compared after 30 more frames, so a hold that went on in
    // the background would be noticed.
    const int32_t held = icon->ChangedNum;
    harness.RunFrames(30);
    harness.Check(icon->ChangedNum == held, "released: no more units");
    // (The harness's pointer stays put: the press is taken as made elsewhere.)
    icon->Reset();
    icon->OnPressAddMaterialHandler(iconObj, true);
    // MouPos is where the press began. It has to be overwritten after the press, which sets it;
    // the unmoved pointer then differs from it, just as if the finger had slid away.
    icon->MouPos = LudraEngine::Vector3(40, 10, 0);
    harness.RunFrames(120);
    icon->OnPressAddMaterialHandler(iconObj, false);
    harness.Check(icon->ChangedNum == 0, "a finger moved within the first second adds nothing");
    // Disabled while held: no unit after the view has gone.
    icon->Reset();
    icon->OnPressAddMaterialHandler(iconObj, true);
    // The release never comes here. Disabling the object must end the hold by itself, leaving no
    // units and coroutineID at 0.
    iconObj->SetActive(false);
    harness.RunFrames(120);
    harness.Check(icon->ChangedNum == 0 && icon->coroutineID == 0, "a disabled icon stops its hold");

    // The batch panel: opens at 1 and writes it; the count buttons; close restores.
    vask::zuv::basal::domain::DomainUtil::GD<WareMaterialStore>()->ClearAllGoods();
    WareBatchMaterialPanelController* batch = NewBatchPanel();
    // The store was emptied first, so the dust counts as not selected. That gives the opening
    // number of 1 and also the 0 that closing goes back to later.
    batch->set_Info(Select(slot, wares.world.Stack(kDust)));
    harness.RunFrames(2);
    harness.Check(batch->minNum == 1 && Stored(kDust) == 1, "a material not yet selected opens at 1, stored at once");
    // Each row sets a number, presses one button and names the result. Taking ten from 11 leaves
    // 1, which is expected to become 0, while 12 gives 2 and keeps it. From 19, plus ten would be
    // 29 and is held at the 20 owned. Twenty dust are only 20 points of 100, so the bar never
    // limits these rows.
    const struct
    {
        int32_t from;
        void (WareBatchMaterialPanelController::*button)(GameObject*);
        int32_t to;
        const char* what;
    } steps[] = {
        {11, &WareBatchMaterialPanelController::OnClickSubTenBtnHandler, 0, "minus ten from 11"},
        {12, &WareBatchMaterialPanelController::OnClickSubTenBtnHandler, 2, "minus ten from 12"},
        {1, &WareBatchMaterialPanelController::OnClickSubBtnHandler, 0, "minus one from 1"},
        {19, &WareBatchMaterialPanelController::OnClickAddTenBtnHandler, 20, "plus ten capped by the held"},
        {3, &WareBatchMaterialPanelController::OnClickMaxBtnHandler, 20, "maximum"},
    };
    for (const auto& step : steps)
    {
        // The start number is written to the panel alone, not to the store. The check of the store
        // afterwards therefore proves that the button itself passed its result on.
        batch->minNum = step.from;
        (batch->*step.button)(nullptr);
        harness.Check(batch->minNum == step.to && Stored(kDust) == step.to,
                      (std::string(step.what) + ": " + std::to_string(batch->minNum) + " stored " + std::to_string(Stored(kDust))).c_str());
    }
    // Closing is not confirming: the store returns to the count from before the panel opened,
    // whatever the buttons did in between.
    batch->OnClickCloseBtnHandler(nullptr);
    harness.Check(Stored(kDust) == 0, "closing restores the earlier count, 0");
    batch->set_Info(Select(slot, wares.world.Stack(kGem)));
    harness.RunFrames(2);
    batch->minNum = 1;
    batch->OnClickAddTenBtnHandler(nullptr);
    // 1 + 10 = 11 is cut to the five gems held.
    harness.Check(batch->minNum == 5, "with 5 held, plus ten from 1 gives 5");
    batch->set_Info(Select(slot, wares.world.Stack(kOrb)));
    harness.RunFrames(2);
    // One orb gives 2000 points against a bar of 100, so although three are held nothing more may
    // be added. The minus buttons must stay on, or the player could not take the orb back.
    harness.Check(batch->minNum == 1 && batch->isFull && !Enabled(batch->addBtn) && !Enabled(batch->addTenBtn) && !Enabled(batch->maxBtn) &&
                      Enabled(batch->subBtn) && Enabled(batch->subTenBtn),
                  "one unit that fills leaves only the minus buttons");

    // The enchanting view: the layout by VIP level, auto-select's passes and the request.
    for (auto [goods, pieces] : {std::pair{kGem, 0}, {kBigGem, 0}, {kDust, 0}, {kOrb, 0}, {kShard, 5}, {kShard2, 5}})
        wares.world.Hold(goods, pieces);
    // The diamond button appears from VIP level 4 and may be used from 6, and auto-select keeps 2
    // pieces of equipment materials. All three are set before the view is made.
    SetProperty(L::kWareEnableVipKey, "4");
    SetProperty(L::kWareCanUseVipKey, "6");
    SetProperty(L::kWareSelectMaterialKey, "2");
    int32_t vip = 3;
    // The callback refers to the local variable, so changing vip changes what the game sees at its
    // next look. It must be taken out again before the variable goes out of scope, which happens
    // at the end of this function.
    vask::zuv::basal::domain::DomainHost::SetVipLevel(
        vask::zuv::basal::domain::DomainHost::VipLevel::FromLambda([&vip] { return vip; }));
    WareEnchantingActionController* view = NewActionView();
    harness.RunFrames(1);
    view->set_Info(Select(slot, nullptr));
    harness.RunFrames(2);
    harness.Check(At(view->autoSelectBtn) == LudraEngine::Vector3(283, 31, 0) && At(view->advanceBtn) == LudraEngine::Vector3(283, -107, 0) &&
                      !view->diamondAdvanceBtn->get_activeSelf(),
                  "below the VIP level: two buttons, no diamonds");
    vip = 4;
    // The layout is worked out when a selection is set, so the new VIP level shows only after
    // another set_Info.
    view->set_Info(Select(slot, nullptr));
    harness.RunFrames(2);
    harness.Check(At(view->autoSelectBtn) == LudraEngine::Vector3(283, 88, 0) && At(view->advanceBtn) == LudraEngine::Vector3(283, -26, 0) &&
                      view->diamondAdvanceBtn->get_activeSelf() && At(view->diamondAdvanceBtn) == LudraEngine::Vector3(283, -157, 0),
                  "at the VIP level: the diamond button below");
    // Two equipment materials of five, two kept: 3 and 3 in the first pass,
    // the second pass sets the first to the 4 still needed.
    view->OnAutoSelectBtnHandler(nullptr);
    // Worked through: 5 held less 2 kept is 3 of each, 30 + 30 = 60 points. The 40 still needed
    // are 4 pieces of 10, and the second pass sets the first material to 4 in place of its 3. The
    // second material keeps its 3. View and store must agree on both.
    harness.Check(SelectedOn(view, kShard) == 4 && SelectedOn(view, kShard2) == 3 && Stored(kShard) == 4 && Stored(kShard2) == 3,
                  ("the passes: " + std::to_string(SelectedOn(view, kShard)) + " and " + std::to_string(SelectedOn(view, kShard2))).c_str());
    view->OnClickAdvanceBtnHandler(nullptr);
    std::vector<std::pair<int32_t, int32_t>> cost;
    {
        // SentOf yields integers only, and the third parameter of this request is a list object.
        // The queue is searched for handler 105205 and the item and number pairs are taken out of
        // that list.
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(ctx.server.server->sendQueue);
        for (int32_t i = 0; i < queue->get_Count(); ++i)
            if (vask::zuv::basal::ZuvRequest* request = queue->GetByIndex(i); request->get_HandlerID() == 105205)
                if (auto* list = Kelto::ObjectCast<dto::CostGoodsListDTO>(request->get_ParamList()->get_Item(2)))
                    for (int32_t g = 0; g < list->get_goodsList()->get_Count(); ++g)
                        cost.push_back({list->get_goodsList()->get_Item(g)->get_goodsItemID(), list->get_goodsList()->get_Item(g)->get_number()});
    }
    // Sorting makes the check independent of the order in which the store lists its goods.
    std::sort(cost.begin(), cost.end());
    harness.Check(cost == std::vector<std::pair<int32_t, int32_t>>{{kShard, 4}, {kShard2, 3}}, "105205 carries the store's cost list");
    // Five pieces of a pure material all go, and a first pass that fills runs no second.
    wares.world.Hold(kGem, 5);
    view->set_Info(Select(slot, nullptr));
    harness.RunFrames(2);
    view->OnAutoSelectBtnHandler(nullptr);
    // Gems are of type WARE_QUALITY, so the rule of keeping 2 does not touch them and all five are
    // used.
    harness.Check(SelectedOn(view, kGem) == 5, "five ware-quality pieces all selected");
    wares.world.Hold(kBigGem, 6);
    view->set_Info(Select(slot, nullptr));
    harness.RunFrames(2);
    view->OnAutoSelectBtnHandler(nullptr);
    // Five gems give 50 points and one big gem 60, together 110, which passes 100. With the bar
    // full the other five big gems and both shards stay unselected.
    harness.Check(SelectedOn(view, kBigGem) == 1 && SelectedOn(view, kShard) == 0 && SelectedOn(view, kShard2) == 0,
                  "a filling first pass runs no second");
    // A ware at quality 15: bar 1 full, bar 2 empty, the maximum texts, no material selectable.
    FighterWare* top = wares.Six()->GetWareByItemID(kWeapon);
    view->set_Info(Select(top, nullptr));
    harness.RunFrames(2);
    // Collected over all rows, so a single selectable material is enough to fail the check below.
    bool selectable = false;
    for (int32_t i = 0; i < view->itemList->get_Count(); ++i)
        selectable = selectable || Enabled(view->itemList->get_Item(i));
    harness.Check(Bar(view->progressBar1) == 1.0f && Bar(view->progressBar2) == 0.0f && !selectable &&
                      TextOf(view->expValue) == L::kWareActionMaxText[0],
                  "quality 15: full bar, maximum texts, nothing selectable");

    // One point short of the bar: the diamond formula gives 1, which costs
    // 0, and the diamond button does nothing even at a VIP level that may use it.
    vip = 6;
    FighterWare* nearly = wares.Six(20, FighterQuality::BLUE)->GetWareByItemID(kWeapon);
    // 99 of 100 points, written straight into the ware, leaves one point missing. VIP level 6 is
    // set as well, so that the VIP limit cannot be the reason for the button doing nothing.
    nearly->Ware->QltyExp = 99;
    view->set_Info(Select(nearly, nullptr));
    harness.RunFrames(2);
    // Views opened by earlier steps are still in the list, so the check compares its length
    // instead of asking for an empty one.
    const size_t openedBefore = ctx.opened.size();
    view->OnClickDiamondAdvanceBtnHandler(nullptr);
    harness.Check(TextOf(view->diamondCostLabel) == "0" && SentOf(ctx, 105208).empty() && ctx.opened.size() == openedBefore,
                  ("a diamond cost of 0 sends and asks nothing: " + TextOf(view->diamondCostLabel)).c_str());
    // A success shows the gains for a second; a second success within it starts the second again.
    wares.world.roster->GetFighter(kSix)->GetWareByItemID(kWeapon)->Ware =
        Kelto::New<Ware>(WornRecord(kWeapon, kSix, FighterQuality::BLUE, 3, 4, 80));
    // The ware was replaced by one with 80 hit points where the slot had 50, so the view must show
    // a gain of 30. The swap comes before the callback, because the gain is the difference between
    // what the view knew and what the ware has when the reply arrives.
    const std::string gain = std::string(L::kWareCountSeparator) + "30\n";
    view->SuccessCallback(Answer(100));
    harness.Check(TextOf(view->addLabel1) == gain, ("the hit points' gain: " + TextOf(view->addLabel1)).c_str());
    // The clock below is read only once the timer is running, so that the second it counts is
    // measured from its start.
    harness.RunUntil([&] { return view->coroutineID != 0; }, "the gains' timer runs", 5);
    const double first = LudraEngine::Time::get_time();
    harness.RunUntil([&] { return LudraEngine::Time::get_time() - first >= 0.6; }, "0.6 s after the first success", 200);
    // The second success comes 0.6 s into the first timer. At 1.2 s the first timer would have run
    // out, but the second has used only 0.6 s, so the text is still there only if the timer was
    // started anew.
    view->SuccessCallback(Answer(100));
    const double second = LudraEngine::Time::get_time();
    harness.RunUntil([&] { return LudraEngine::Time::get_time() - first >= 1.2; }, "1.2 s after the first success", 200);
    harness.Check(TextOf(view->addLabel1) == gain, "the second success kept the gains past the first one's second");
    harness.RunUntil([&] { return TextOf(view->addLabel1).empty(); }, "the gains cleared", 200);
    const double cleared = LudraEngine::Time::get_time() - second;
    // The range allows for the clock being read between frames: about one second is right, while
    // clearing by the first timer would come near 0.4 s.
    harness.Check(cleared >= 0.95 && cleared <= 1.15, ("cleared a second after the second success: " + std::to_string(cleared)).c_str());

    // A star second pass sets a ware material to the pieces kept plus those
    // needed: one chip (10) and three of five boots (20 each, two kept)
    // reach 70 of 100; the 30 still needed take 2 boots, so 2 kept + 2 = 4.
    wares.world.Hold(kBootsChip, 1);
    wares.world.Hold(kBootsGoods, 5);
    auto* star = NewActionView<WareUpgradeStarActionController>();
    harness.RunFrames(1);
    star->set_Info(Select(wares.Six()->GetWareByItemID(kBoots), nullptr, false));
    harness.RunFrames(2);
    star->OnAutoSelectBtnHandler(nullptr);
    // The chip is read from the view and the boots from the store. The 30 missing points need two
    // boots of 20, as one would give only 20.
    harness.Check(SelectedOn(star, kBootsChip) == 1 && Stored(kBootsGoods) == 4,
                  ("the star passes: chips " + std::to_string(SelectedOn(star, kBootsChip)) + ", boots stored " +
                   std::to_string(Stored(kBootsGoods)))
                      .c_str());
    // Removes the callback that refers to the local vip before that variable ends.
    vask::zuv::basal::domain::DomainHost::SetVipLevel(nullptr);
    // Finish gives the number that becomes the process's exit code; the test at the end of the
    // chain accepts only 0.
    return harness.Finish();
}


// A ready box under the key, so that it opens and closes.
void AddReadyBox(FeatureTestContext& ctx, const char* key)
{
    // The view is given a root that is ready at once, so opening it completes and a later close is
    // recorded.
    ctx.views->Register(Kelto::New<vask::zuv::basal::View>(Kelto::Str(key), Kelto::New<vask::zuv::testing::ReadyRoot>(),
                                                            vask::zuv::basal::ViewType::BOX));
}

std::vector<std::pair<int32_t, int32_t>> Candidates(WearWarePanelController* list)
{
    // Star and number for each visible row, in list order. Rows that are switched off are skipped,
    // because the list may hold more rows than it has candidates, and a list that was never filled
    // gives an empty result.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; list->itemList != nullptr && i < list->itemList->get_Count(); ++i)
        if (GameObject* row = list->itemList->get_Item(i); row->get_activeSelf())
        {
            WareInfo* info = row->GetComponent<WearWareItemController>()->get_WareInfo();
            out.push_back({info->Star, info->Number});
        }
    return out;
}

WearWarePanelController* NewWearList()
{
    GameObject* root = NewObject("WearList", nullptr);
    root->SetActive(false);
    auto* list = root->AddComponent<WearWarePanelController>();
    list->closeBtn = NewWith<LudraEngine::BoxCollider>("Close", root);
    list->wareGrid = NewWith<vask::widgets::UIGrid>("Grid", root);
    // The row inside the grid is the pattern for the candidates. Each has both a wear and a
    // get-way button, and the controller decides which one is shown.
    GameObject* row = NewObject("Candidate", list->wareGrid);
    auto* item = row->AddComponent<WearWareItemController>();
    item->nameLabel = NewWith<vask::widgets::UILabel>("Name", row);
    item->nameBg = NewWith<vask::widgets::UISprite>("NameBg", row);
    item->wearBtn = NewWith<LudraEngine::BoxCollider>("Wear", row);
    item->getWayBtn = NewWith<LudraEngine::BoxCollider>("GetWay", row);
    item->descLabel = NewWith<vask::widgets::UILabel>("Desc", row);
    item->wareIcon = NewWareIcon("Icon", row);
    list->wearWareItem = row;
    root->SetActive(true);
    return list;
}

// One row that can show any way of getting a ware. The scenario gives the same row a chip, an
// expedition and an exchange way in turn, so each must also undo what the one before it had set.
WareGetWayItemController* NewWayRow()
{
    GameObject* row = NewObject("Way", nullptr);
    auto* way = row->AddComponent<WareGetWayItemController>();
    way->icon = NewWith<vask::widgets::UISprite>("Kind", row);
    way->wareIcon = NewWith<vask::widgets::UISprite>("Goods", row);
    way->compositeBtn = NewWith<LudraEngine::BoxCollider>("Compose", row);
    way->gotoBtn = NewWith<LudraEngine::BoxCollider>("Go", row);
    for (auto field : {&WareGetWayItemController::title, &WareGetWayItemController::descLabel,
                       &WareGetWayItemController::compositeLabel, &WareGetWayItemController::gotoLabel})
        way->*field = NewWith<vask::widgets::UILabel>("Label", row);
    way->desc = NewWith<vask::widgets::UISprite>("Mark", row);
    return way;
}

// Two parts: first the list of candidates for an empty crown slot, then the ways to get a ware
// that is missing. The holdings are changed between steps, and the list or row is given its object
// again each time to make it read them.
int RunWearBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    WareWorld wares;
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    // The three views that the exchange way closes or opens; each must be able to open fully for
    // its closing to be recorded.
    for (const char* key : {vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW, vask::zuv::basal::ViewKeys::WARE_VIEW,
                            vask::zuv::basal::ViewKeys::EXCHANGE_VIEW})
        AddReadyBox(ctx, key);
    Tips tips;
    vask::zuv::fighter::Fighter* six = wares.Six();
    FighterWare* crown = six->GetWareByItemID(kCrown);
    WearWarePanelController* list = NewWearList();
    harness.RunFrames(1);

    // Stars 1 and 3 held: two candidates, 3 first, no placeholder.
    wares.world.Hold(kCrownGoods, 2);
    wares.world.Hold(1037000903, 1);
    list->set_FighterWare(crown);
    harness.RunFrames(2);
    // Pairs are star and number held: one of three stars before two of one star. The higher star
    // comes first even though fewer are held.
    harness.Check(Candidates(list) == std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {1, 2}}, "stars 3 and 1, no placeholder");
    // Only star 2: it, then the one-star placeholder with a get-way button.
    wares.world.Hold(kCrownGoods, 0);
    wares.world.Hold(1037000903, 0);
    wares.world.Hold(1037000902, 1);
    list->set_FighterWare(crown);
    harness.RunFrames(2);
    // The number 0 marks the placeholder: the one-star crown is listed although none is held, so
    // that the player can ask how to get it.
    harness.Check(Candidates(list) == std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {1, 0}}, "star 2, then the placeholder");
    auto* placeholder = list->itemList->get_Item(1)->GetComponent<WearWareItemController>();
    harness.Check(placeholder->getWayBtn->get_activeSelf() && !placeholder->wearBtn->get_activeSelf(), "the placeholder's get-way button");
    auto* name = placeholder->nameLabel->GetComponent<vask::widgets::UILabel>();
    // The label's width is read after layout, not assumed, so the check holds for whatever font is
    // in use; only the margin of 18 is fixed.
    harness.Check(placeholder->nameBg->GetComponent<vask::widgets::UISprite>()->get_width() == name->get_width() + 18,
                  "the name background is the name and 18");
    // Closing fires onClosedGetWay.
    int closed = 0;
    WareEvents::get_INS()->onClosedGetWay->Add(
        WareEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&](auto*) { ++closed; }));
    // The view is opened first so that the close button has an open view to close.
    ctx.views->OpenView(Kelto::Str(vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW), crown);
    list->OnClickCloseHandler(nullptr);
    harness.Check(closed == 1, "closing the view closes the get-way panel");

    // The chip way: 3 of 10 held shows the buy caption, the purchase is the 7 missing.
    const auto wayOf = [&](int32_t row, WareGetWay kind) {
        // Takes the way from the ware row itself, thus from the table above, and uses the first of
        // the given kind; each kind asked for here occurs once in its row.
        WareModel::Ways* ways = vask::zuv::basal::domain::DomainUtil::GetModel<WareModel>(row)->GetWareGetWayList(kind);
        return ways->get_Item(0);
    };
    WareGetWayItemController* way = NewWayRow();
    harness.RunFrames(1);
    wares.world.Hold(kArmourChip, 3);
    way->set_GetWay(wayOf(kArmour, WareGetWay::CHIP));
    harness.RunFrames(1);
    // 3 chips are too few to compose, so the compose button stays but offers to buy. The go-to
    // button belongs to other ways and is hidden.
    harness.Check(TextOf(way->compositeLabel) == L::kWareGetWayBuyCaption && way->compositeBtn->get_activeSelf() && !way->gotoBtn->get_activeSelf(),
                  "3 of 10 chips: the buy caption");
    // 10 needed less 3 held is 7, and 7 * 20 = 140 coins.
    harness.Check(way->get_GetWay()->get_BuyDesc()->ToUTF8().find("140") != std::string::npos, "the offer is 7 chips at 7 times 20");
    // Called directly, so that the purchase is checked without a confirmation box in between.
    way->BuyChips();
    harness.Check(SentOf(ctx, 103908) == std::vector<std::vector<int64_t>>{{kArmourChip, 7, 1002004001}}, "the purchase of the 7 chips");
    // Enough chips: one composition.
    wares.world.Hold(kArmourChip, 10);
    way->set_GetWay(wayOf(kArmour, WareGetWay::CHIP));
    harness.RunFrames(1);
    // With 10 of 10 chips the same button composes instead of offering to buy. The order names the
    // finished goods, not the chip, and asks for one.
    way->OnClickCompositeBtnHandler(nullptr);
    std::vector<std::pair<int32_t, int32_t>> orders;
    {
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(ctx.server.server->sendQueue);
        for (int32_t i = 0; i < queue->get_Count(); ++i)
            if (vask::zuv::basal::ZuvRequest* request = queue->GetByIndex(i); request->get_HandlerID() == 103905)
                if (auto* sent = Kelto::ObjectCast<dto::GoodsCompositeOrderListDTO>(request->get_ParamList()->get_Item(0)))
                    for (int32_t g = 0; g < sent->get_goodsList()->get_Count(); ++g)
                        orders.push_back({sent->get_goodsList()->get_Item(g)->get_goodsID(), sent->get_goodsList()->get_Item(g)->get_compositeNumber()});
    }
    harness.Check(orders == std::vector<std::pair<int32_t, int32_t>>{{kArmourGoods, 1}}, "enough chips: one composition");
    // The expedition way below its price tips and sends nothing.
    const size_t sent = ctx.Requests().size();
    way->set_GetWay(wayOf(kRing, WareGetWay::EXPEDITION));
    harness.RunFrames(1);
    way->OnClickGotoBtnHandler(nullptr);
    harness.Check(tips.said == std::vector<std::string>{L::kWareExpeditionShortTip} && ctx.Requests().size() == sent,
                  "expedition points short: a tip and no request");
    // The exchange way closes both views and opens the expedition shop.
    ctx.views->OpenView(Kelto::Str(vask::zuv::basal::ViewKeys::WARE_VIEW), nullptr);
    ctx.views->OpenView(Kelto::Str(vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW), crown);
    // Both records are emptied after the two views have been opened, so what follows is caused by
    // the tap alone.
    ctx.opened.clear();
    ctx.closed.clear();
    way->set_GetWay(wayOf(kRing, WareGetWay::EXCHANGE));
    harness.RunFrames(1);
    way->OnClickGotoBtnHandler(nullptr);
    // The order is part of the check: the box on top closes first, then the ware screen, and the
    // shop is opened with the expedition type as its parameter.
    harness.Check(ctx.closed == std::vector<std::string>{vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW, vask::zuv::basal::ViewKeys::WARE_VIEW} &&
                      ctx.OpenedKeys() == std::vector<std::string>{vask::zuv::basal::ViewKeys::EXCHANGE_VIEW} &&
                      *Kelto::Unbox<vask::zuv::shop::ShopType>(ctx.opened[0].param.Get()) == vask::zuv::shop::ShopType::EXPEDITION,
                  "the exchange way opens the expedition shop");
    return harness.Finish();
}


// Checks the texts that sum up all worn wares, then the icon of a single slot's fetter. Both use
// the rule that a fetter is lit from three stars: the weapon has three, the boots two, and the
// crown slot is empty.
int RunTotals()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    WareWorld wares;
    vask::zuv::fighter::Fighter* six = wares.Six();
    GameObject* root = NewObject("Totals", nullptr);
    auto* totals = root->AddComponent<WareAttributeController>();
    totals->descLabel = NewWith<vask::widgets::UILabel>("Titles", root);
    totals->HPLabel = NewWith<vask::widgets::UILabel>("HP", root);
    totals->AtkLabel = NewWith<vask::widgets::UILabel>("Atk", root);
    totals->PHY_DEFLabel = NewWith<vask::widgets::UILabel>("PhyDef", root);
    totals->MAG_DEFLabel = NewWith<vask::widgets::UILabel>("MagDef", root);
    harness.RunFrames(1);
    totals->set_Fighter(six);
    using vask::zuv::basal::domain::ZuvColor;
    // The separator stands after the first and second title of a line and not after the third.
    // With seven titles the last line holds one, which is why the expected text ends in a
    // separator.
    const std::string sep = L::kWareTitleSeparator;
    // Display order CROWN, ARMOUR, WEAPON | CLOAK, RING, BOOTS, then the
    // fetter naming no slot; only the three-star weapon lit.
    const std::string want = Colored("Crown", ZuvColor::WHITE) + sep + Colored("Armour", ZuvColor::WHITE) + sep +
                             Colored("Weapon", ZuvColor::GREEN) + "\n" + Colored("Cloak", ZuvColor::WHITE) + sep +
                             Colored("Ring", ZuvColor::WHITE) + sep + Colored("Boots", ZuvColor::WHITE) + "\n" +
                             Colored("Lost", ZuvColor::WHITE) + sep;
    harness.Check(TextOf(totals->descLabel) == want, ("the titles three to a line: " + TextOf(totals->descLabel)).c_str());
    // Hit points are 100 from the boots and 50 from the weapon; attack is 10 from each. The labels
    // are searched for the number only, so the words around it may change.
    harness.Check(TextOf(totals->HPLabel).find(std::to_string(six->get_WareTotalHP())) != std::string::npos &&
                      six->get_WareTotalHP() == 150 && TextOf(totals->AtkLabel).find("20") != std::string::npos,
                  ("the ware totals: " + TextOf(totals->HPLabel) + " " + TextOf(totals->AtkLabel)).c_str());
    // A slot's fetter icon: black below three stars, the properties' star for an empty slot.
    GameObject* iconRoot = NewObject("FetterIcon", nullptr);
    auto* icon = iconRoot->AddComponent<WareFetterIconController>();
    icon->icon = NewWith<vask::widgets::UISprite>("Icon", iconRoot);
    harness.RunFrames(1);
    // Which star an empty slot shows comes from the properties, because there is no worn ware to
    // ask. With 3 set, the crown must show its third goods, 1037000903.
    SetProperty(L::kWareFetterStarKey, "3");
    icon->set_FighterWare(six->GetWareByItemID(kCrown));
    harness.RunFrames(1);
    // Reads the sprite each time it is called, so the same helper serves the dark and the lit
    // icon.
    const auto tint = [&] { return icon->icon->GetComponent<vask::widgets::UISprite>()->get_color(); };
    const LudraEngine::Color black = vask::zuv::basal::domain::ZuvColors::GetColor(ZuvColor::BLACK);
    harness.Check(icon->ItemID == 1037000903 && tint().r == black.r && tint().g == black.g, "an empty slot: the properties' star, black");
    icon->set_FighterWare(six->GetWareByItemID(kWeapon));
    harness.RunFrames(1);
    const LudraEngine::Color white = vask::zuv::basal::domain::ZuvColors::GetColor(ZuvColor::WHITE);
    harness.Check(tint().r == white.r && tint().b == white.b, "three stars light the icon");
    return harness.Finish();
}

// The holdings are arranged so that three empty slots each land in another state: the crown has
// goods ready to wear, the cloak has all 10 chips, the armour only 5. The worn boots and weapon
// cover a quality with a step number and one without.
int RunSlotGrid()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    WareWorld wares;
    ctx.AddView(vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW);
    // Held before the fighter is given to the grid, since the marks are worked out from the
    // holdings at that moment.
    wares.world.Hold(1037000903, 1);
    wares.world.Hold(kArmourChip, 5);
    wares.world.Hold(kCloakChip, 10);
    vask::zuv::fighter::Fighter* six = wares.Six();
    WareEquipController* grid = NewGrid(nullptr);
    harness.RunFrames(1);
    grid->set_Fighter(six);
    harness.RunFrames(2);

    // Positions by type, whatever the list's order.
    const int32_t order[kWareSlots] = {kCrown, kCloak, kArmour, kBoots, kWeapon, kRing};
    // Each position is compared by ware row ID. The set lists the same six in reverse, so
    // agreement here can only come from sorting by type.
    for (int32_t at = 0; at < kWareSlots; ++at)
    {
        FighterWare* slot = IconAt(grid, at)->get_FighterWare();
        harness.Check(slot != nullptr && slot->WareModel->get_ItemID() == order[at],
                      ("position " + std::to_string(at) + " holds its type").c_str());
    }
    // The empty slots' three states and the worn ones' frames.
    WareIconController* crown = IconAt(grid, 0);
    // All three marks are checked, not just the green one, because an icon starts with every mark
    // switched on.
    harness.Check(crown->greenAdd->get_activeSelf() && !crown->greyAdd->get_activeSelf() && !crown->yellowAdd->get_activeSelf(),
                  "three-star goods held: the green mark");
    // The list of stars may not have been made at all for an empty slot; either that or a hidden
    // first star is accepted.
    harness.Check(crown->starList == nullptr || !crown->starList->get_Item(0)->get_activeSelf(), "an empty slot shows no stars");
    harness.Check(SpriteOf(crown->bg) == L::kWareEmptyFrame, "an empty slot's frame");
    WareIconController* armour = IconAt(grid, 2);
    harness.Check(armour->greyAdd->get_activeSelf() && !armour->greenAdd->get_activeSelf(), "chips short: the grey mark");
    harness.Check(TextOf(armour->chipNumLabel) == Colored(std::string("5") + L::kWareCountSeparator + "10", vask::zuv::basal::domain::ZuvColor::YELLOW),
                  ("the chips held of needed: " + TextOf(armour->chipNumLabel)).c_str());
    harness.Check(TextOf(armour->descLabel) == Colored(L::kWareCannotWearText, vask::zuv::basal::domain::ZuvColor::WHITE), "the cannot-wear text");
    WareIconController* cloak = IconAt(grid, 1);
    // 10 of 10 chips: the ware can be composed, so the mark replaces the count, and the label must
    // be empty rather than show a full count.
    harness.Check(cloak->yellowAdd->get_activeSelf() && !cloak->greyAdd->get_activeSelf() && TextOf(cloak->chipNumLabel).empty(),
                  "chips enough: the yellow mark and no count");
    WareIconController* boots = IconAt(grid, 3);
    // ORANGE_2 is split in two: the frame takes the colour alone, and the step number appears only
    // on the badge. A quality without a step, as GOLD below, hides the badge.
    harness.Check(SpriteOf(boots->bg) == std::string(L::kWareFramePrefix) + "orange" && boots->qualityIcon->get_activeSelf() &&
                      SpriteOf(boots->qualityIcon) == std::string(L::kWareFramePrefix) + "orange_2",
                  ("ORANGE_2: the orange frame with its badge, " + SpriteOf(boots->bg)).c_str());
    harness.Check(boots->strengthenLevel->get_activeSelf() && TextOf(boots->levelLabel).find("20") != std::string::npos,
                  "a worn ware shows its level");
    WareIconController* weapon = IconAt(grid, 4);
    harness.Check(SpriteOf(weapon->bg) == std::string(L::kWareFramePrefix) + "gold" && !weapon->qualityIcon->get_activeSelf(),
                  "GOLD: no badge");

    // The strengthen grid: an empty slot does nothing, a worn one is chosen.
    std::vector<int64_t> clicked;
    // The choice reaches the rest of the screen as an event, so listening to it shows which slots
    // were really chosen, and how often.
    WareEvents::get_INS()->onClickWareEquip->Add(WareEvents::E<ClickWareEquipEventArgs*>::Handler::FromLambda(
        [&](auto* info) { clicked.push_back(info->Args->FighterWare->WareModel->get_ItemID()); }));
    // One grid class serves both tabs, and this flag decides what a tap does: choose a worn slot,
    // or open the wear-ware view.
    grid->IsStrengthen = true;
    grid->OnClickEquipHandler(crown->get_gameObject());
    grid->OnClickEquipHandler(boots->get_gameObject());
    // The crown was tapped first and must have left no trace, neither an event nor an open view.
    harness.Check(ctx.opened.empty() && clicked == std::vector<int64_t>{kBoots}, "strengthen grid: only the worn slot is chosen");
    harness.Check(boots->selectIcon->get_activeSelf() && !weapon->selectIcon->get_activeSelf(), "the chosen slot's frame");
    // The wear grid: an empty slot opens the wear-ware view with it.
    grid->IsStrengthen = false;
    // The slot itself travels as the view's parameter; it is compared by identity with the one the
    // icon shows.
    grid->OnClickEquipHandler(armour->get_gameObject());
    harness.Check(ctx.OpenedKeys() == std::vector<std::string>{vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW} &&
                      ctx.opened[0].param.Get() == armour->get_FighterWare(),
                  "wear grid: an empty slot opens the wear-ware view");

    // A put-on plays the effect of its type's icon alone (each effect woken
    // first: a copied icon's effect hides itself when it first wakes).
    for (int32_t at = 0; at < kWareSlots; ++at)
    {
        // Switching on and off again gets the first wake over with, so that the event below meets
        // effects that stay on once they are played.
        IconAt(grid, at)->effect->SetActive(true);
        IconAt(grid, at)->effect->SetActive(false);
    }
    auto* info = Kelto::New<WareInfo>();
    // Only the ware row's ID is filled in, as that is enough for an icon to tell whether the
    // put-on concerns it.
    info->WareItemID = kCloak;
    WareEvents::get_INS()->onWearWareSucc->Trigger(nullptr, GetWareInfoEventArgs::Create(info));
    int played = 0;
    // Counting over all slots catches an icon that reacts to another's ware, which a look at the
    // cloak alone would miss.
    for (int32_t at = 0; at < kWareSlots; ++at)
        played += IconAt(grid, at)->effect->get_activeSelf() ? 1 : 0;
    harness.Check(cloak->effect->get_activeSelf() && played == 1, "only the cloak's icon plays its effect");
    return harness.Finish();
}

// Follows one panel from choosing a slot to the request, the reply and the pop-ups. The thread
// through it is the state of the buttons: off once a request is sent, and on again after a
// failure, after the pop-ups, after another choice, or when there is nothing to show.
int RunStrengthening()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    WareWorld wares;
    // The player's level is the limit for strengthening. At 10 the boots (level 20) are beyond it
    // and the weapon (level 4) has room, so both cases come from one fighter.
    wares.world.host.level = 10;
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    Tips tips;
    vask::zuv::fighter::Fighter* six = wares.Six();
    WareStrengthenPanelController* panel = NewStrengthenPanel();
    auto* grid = panel->wareEquipContainer->GetComponent<WareEquipController>();
    panel->set_Fighter(six);
    harness.RunFrames(3);
    // Chooses a slot through the grid's own tap handler, so the panel learns of it as it would
    // from a finger. 3 is the boots, 4 the weapon.
    const auto choose = [&](int32_t at) { grid->OnClickEquipHandler(IconAt(grid, at)->get_gameObject()); };
    using vask::zuv::basal::domain::ZuvColor;

    // Level 20 for a player of level 10: the maximum note, both buttons tip.
    choose(3);
    harness.Check(TextIn(panel->addLevelLabel, ZuvColor::GREEN) == L::kWareMaxLevelNote, "the maximum-level note");
    harness.Check(TextIn(panel->costLabel, ZuvColor::WHITE) == L::kWareCostAtMax, "the maximum cost text");
    panel->OnClickStrengthenBtnHandler(nullptr);
    panel->OnClickOneKeyStrengthenBtnHandler(nullptr);
    // The list of requests is still empty, so at the limit neither button may reach the server;
    // each gives its own tip.
    harness.Check(tips.said == std::vector<std::string>{L::kWareMaxLevelTip, L::kWareMaxLevelTip} && ctx.Requests().empty(),
                  "both buttons tip at the cap and send nothing");

    // Coins equal to the cost (level 4: 40) show red, yet the request goes.
    wares.world.SetResource(ResourcesType::COIN, 40);
    choose(4);
    // 10 * 4 = 40 coins needed and 40 held. The colour is only a hint here and does not hold the
    // request back.
    harness.Check(TextIn(panel->costLabel, ZuvColor::RED) == "40", ("the cost in red: " + TextIn(panel->costLabel, ZuvColor::RED)).c_str());
    harness.Check(TextOf(panel->levelLabel) ==
                      Colored(L::kWareLevelCaption, ZuvColor::WHITE) + Colored(std::string("4") + L::kWareLevelSuffix, ZuvColor::YELLOW),
                  ("the level caption, then the level and its suffix: " + TextOf(panel->levelLabel)).c_str());
    panel->OnClickStrengthenBtnHandler(nullptr);
    // The second parameter is the worn record's ID, not the ware row's. The buttons are off from
    // sending until a reply, so that one tap sends one request.
    harness.Check(SentOf(ctx, 105201) == std::vector<std::vector<int64_t>>{{kSix, int64_t{kWeapon} * 10}} && !panel->ButtonsEnabled,
                  "one step sent with the fighter and the ware, the buttons off");
    panel->StrengthenSuccCallback(Answer(305));
    harness.Check(panel->ButtonsEnabled, "a failed reply gives the buttons back");

    // One-key: five times, no coin check.
    wares.world.SetResource(ResourcesType::COIN, 0);
    panel->OnClickOneKeyStrengthenBtnHandler(nullptr);
    // The third parameter is the number of steps asked for. Coins were just set to 0, so the
    // request shows that this button leaves the coin check to the server.
    harness.Check(SentOf(ctx, 105202) == std::vector<std::vector<int64_t>>{{kSix, int64_t{kWeapon} * 10, 5}},
                  "one-key sent with times 5 though no coins are held");

    // Steps of 1, 3 and 1 levels: the total gain, one pop-up with rate 3.
    auto* result = vask::zuv::basal::domain::DomainUtil::GD<WareOneKeyStrengthenResult>();
    // From level 4 the steps lead to 5, 8 and 9, a gain of 1 + 3 + 1 = 5. The middle step is the
    // only one that gains more than one level.
    for (WareStrengthenResult* step : {Step(1, 5), Step(3, 8), Step(1, 9)})
        result->WareStrengthenResultList->Add(step);
    // The result is filled and announced first, and the reply callback follows; the panel then
    // shows the gains that the event told it about.
    WareEvents::get_INS()->onChangedWareStrengthenResult->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    panel->OneKeyStrengthenSuccCallback(Answer(100));
    harness.Check(TextIn(panel->addLevelLabel, ZuvColor::GREEN) == std::string(L::kWareGainPrefix) + "5", "the total gain");
    harness.Check(panel->moveList != nullptr && panel->moveList->get_Count() == 3, "one pop-up label a step");
    std::vector<int32_t> shown;
    std::string popup;
    // Looks at the labels each frame and notes an index only when it differs from the last one
    // noted, so a label visible for many frames counts once. The buttons coming back mark the end
    // of the pop-ups.
    harness.RunUntil(
        [&] {
            for (int32_t i = 0; i < panel->moveList->get_Count(); ++i)
                if (panel->moveList->get_Item(i)->get_activeSelf() && (shown.empty() || shown.back() != i))
                {
                    shown.push_back(i);
                    popup = TextIn(panel->moveList->get_Item(i), ZuvColor::PURPLE);
                }
            return panel->ButtonsEnabled;
        },
        "the pop-ups end", 200);
    // Index 1 is the step of three levels. Steps of a single level have a label too, but it must
    // never show.
    harness.Check(shown == std::vector<int32_t>{1} && popup == std::string(L::kWarePopupPrefix) + "3",
                  ("only the second step pops up, rate 3: " + popup).c_str());

    // Another slot chosen during the pop-ups gives the buttons back at once.
    WareEvents::get_INS()->onChangedWareStrengthenResult->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    // Switched off by hand to stand for the time while pop-ups run, without waiting for real ones.
    panel->EnableButtons(false);
    choose(3);
    harness.Check(panel->ButtonsEnabled, "choosing another slot enables the buttons");

    // A one-key reply with no step and coins short of the next level.
    choose(4);
    result->WareStrengthenResultList->Clear();
    // With no steps in the result, the panel has only the fighter to go by: his coins are still 0
    // while the next level costs 40.
    result->Figther = six;
    panel->OnClickOneKeyStrengthenBtnHandler(nullptr);
    // The one-key tap above is made first, so that the buttons are off; clearing the tips
    // afterwards leaves only what the reply causes.
    tips.said.clear();
    panel->OneKeyStrengthenSuccCallback(Answer(100));
    harness.Check(tips.said == std::vector<std::string>{L::kWareNoCoinsTip} && panel->ButtonsEnabled,
                  "no step and coins short: the tip and the buttons back");
    return harness.Finish();
}

// The four tabs share the group the right panel uses, so switching one toggle on switches the
// others off. Without a common group two tabs could be on together.
GameObject* NewTab(const char* name, GameObject* parent)
{
    GameObject* tab = NewObject(name, parent);
    tab->AddComponent<LudraEngine::BoxCollider>();
    tab->AddComponent<vask::widgets::UIToggle>()->group = WareRightPanelController::kTabGroup;
    NewWith<vask::widgets::UILabel>("Caption", tab);
    return tab;
}

GameObject* CaptionOf(GameObject* tab)
{
    // Finds the caption by its component and not by name, so it works for these hand-built tabs as
    // long as the tab has one label.
    return tab->GetComponentInChildren<vask::widgets::UILabel>()->get_gameObject();
}

// The ware screen as its prefab lays it out: the list with a row template,
// the four tabs, the wear tab's slot grid and the strengthen tab's panel.
WarePanelController* NewScreen()
{
    GameObject* root = NewObject("WareScreen", nullptr);
    root->SetActive(false);
    auto* screen = root->AddComponent<WarePanelController>();
    screen->backBtn = NewWith<LudraEngine::BoxCollider>("Back", root);
    screen->leftContainer = NewObject("Left", root);
    auto* left = screen->leftContainer->AddComponent<WareLeftPanelController>();
    left->grid = NewWith<vask::widgets::UIGrid>("Rows", screen->leftContainer);
    GameObject* row = NewObject("Row", left->grid);
    row->AddComponent<LudraEngine::BoxCollider>();
    auto* item = row->AddComponent<WareFighterItemController>();
    item->bg = NewWith<vask::widgets::UISprite>("Frame", row);
    item->qualityIcon = NewWith<vask::widgets::UISprite>("Grade", row);
    item->icon = NewWith<vask::widgets::UISprite>("Head", row);
    item->selectIcon = NewObject("Select", row);
    item->nameLabel = NewWith<vask::widgets::UILabel>("Name", row);
    item->levelLabel = NewWith<vask::widgets::UILabel>("Level", row);
    // The row is the pattern for the list; the real rows are read from itemList. Its head, frame
    // and grade are all sprites of their own.
    left->figherItem = row;
    screen->rightContainer = NewObject("Right", root);
    auto* right = screen->rightContainer->AddComponent<WareRightPanelController>();
    right->wearBtn = NewTab("WearTab", screen->rightContainer);
    right->strengthenBtn = NewTab("StrengthenTab", screen->rightContainer);
    right->enchantingBtn = NewTab("EnchantingTab", screen->rightContainer);
    right->upgradeStarBtn = NewTab("StarTab", screen->rightContainer);
    right->wareWearPanel = NewObject("Wear", screen->rightContainer);
    auto* wear = right->wareWearPanel->AddComponent<WareWearInfoPanelController>();
    wear->wareContainer = NewGrid(right->wareWearPanel)->get_gameObject();
    // The strengthening panel is built on its own first, with the same helper as in its own
    // scenario, and then moved under the right-hand container.
    right->wareStrengthPanel = NewStrengthenPanel()->get_gameObject();
    right->wareStrengthPanel->get_transform()->set_parent(screen->rightContainer->get_transform());
    // The last two tabs' contents are plain objects, enough for the panel to show and hide. Their
    // behaviour is covered with the action views.
    right->wareEnchantingPanel = NewObject("Enchanting", screen->rightContainer);
    right->wareUpgradeStarPanel = NewObject("Star", screen->rightContainer);
    root->SetActive(true);
    return screen;
}

// Takes the screen through one visit: the first selection, a change of tab, a tap on another
// fighter, and a put-on with a failed and a good reply.
int RunScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    WareWorld wares;
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    ctx.views->Register(Kelto::New<vask::zuv::basal::View>(Kelto::Str(vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW),
                                                            Kelto::New<vask::zuv::testing::ReadyRoot>(), vask::zuv::basal::ViewType::BOX));
    wares.world.Hold(1037000903, 1);
    // The lord is added before the general here, but the list is expected to put him first in any
    // case, as its own rule.
    auto* lord = wares.world.Own(FighterWorld::Message(fx::kLord, FighterType::LORD, 30));
    vask::zuv::fighter::Fighter* six = wares.Six();
    WarePanelController* screen = NewScreen();
    auto* left = screen->leftContainer->GetComponent<WareLeftPanelController>();
    auto* right = screen->rightContainer->GetComponent<WareRightPanelController>();
    harness.RunFrames(1);
    // The screen fills itself from this flag in a later frame, so the frames after it are needed
    // before rows can be read.
    screen->IsChanged = true;
    harness.RunFrames(3);
    const auto rowAt = [&](int32_t i) { return left->itemList->get_Item(i)->GetComponent<WareFighterItemController>(); };

    // The lord first, selected and marked; the wear tab on.
    harness.Check(left->itemList->get_Count() >= 2 && rowAt(0)->Fighter == lord && rowAt(1)->Fighter == six, "the lord, then the generals");
    harness.Check(wares.world.roster->get_SelectedFighter() == lord && rowAt(0)->selectIcon->get_activeSelf() &&
                      !rowAt(1)->selectIcon->get_activeSelf(),
                  "the first row is selected and marked");
    // The two kinds of row place the name differently; the positions are whole numbers, so
    // comparing floats exactly is fine.
    harness.Check(rowAt(0)->nameLabel->get_transform()->get_localPosition().x == -53.0f &&
                      rowAt(1)->nameLabel->get_transform()->get_localPosition().x == -28.0f,
                  "the lord's name at -53, a general's at -28");
    harness.Check(right->wareWearPanel->get_activeSelf() && !right->wareStrengthPanel->get_activeSelf(), "the wear tab shows");
    harness.Check(CaptionOf(right->wearBtn)->get_transform()->get_localPosition().x == 2.0f &&
                      CaptionOf(right->strengthenBtn)->get_transform()->get_localPosition().x == -8.0f,
                  "captions at 2 on, -8 off");

    // Another tab: the captions and contents follow its toggle; tapping the
    // tab already selected is silent, another plays the tab sound once.
    using vask::zuv::testing::HeardSounds;
    vask::zuv::Zuv::AudioManager = Kelto::New<HeardSounds>();
    // The wear tab is the selected one, so this first tap must stay silent. The handler is tried
    // apart from the toggle: it accounts for the sound, while the toggle below changes what is
    // shown.
    right->OnClickTabHandler(right->wearBtn);
    right->OnClickTabHandler(right->strengthenBtn);
    harness.Check(HeardSounds::Heard() == std::vector<std::string>{vask::zuv::main::ZuvAudioName::COMMON_TABLE()->ToUTF8()},
                  "one tab sound, for the other tab");
    vask::zuv::Zuv::AudioManager = nullptr;
    right->strengthenBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    harness.RunFrames(2);
    harness.Check(right->selectObj == right->strengthenBtn && right->wareStrengthPanel->get_activeSelf() &&
                      !right->wareWearPanel->get_activeSelf() &&
                      CaptionOf(right->wearBtn)->get_transform()->get_localPosition().x == -8.0f,
                  "the strengthen tab shows");
    // Back to the wear tab, where the put-on that follows belongs.
    right->wearBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    harness.RunFrames(2);

    // The general chosen; a put-on of its three-star crown goods.
    left->OnClickItemHandler(left->itemList->get_Item(1));
    harness.RunFrames(2);
    harness.Check(wares.world.roster->get_SelectedFighter() == six && rowAt(1)->selectIcon->get_activeSelf() &&
                      !rowAt(0)->selectIcon->get_activeSelf(),
                  "a tapped row is selected");
    FighterWare* crown = six->GetWareByItemID(kCrown);
    // The event is raised directly with the first candidate. Only the three-star crown is held, so
    // that candidate is goods 1037000903, which the request must name after the fighter and the
    // ware row.
    WareEvents::get_INS()->onWearWare->Trigger(nullptr, GetWareInfoEventArgs::Create(crown->GetWareInfoList()->get_Item(0)));
    harness.Check(SentOf(ctx, 105207) == std::vector<std::vector<int64_t>>{{kSix, kCrown, 1037000903}}, "the put-on request");
    // Each row has loaded its head once, 2 in total. The number is taken before the replies to
    // show that a refresh leaves the pictures alone.
    const int32_t loads = rowAt(0)->HeadLoads + rowAt(1)->HeadLoads;
    // The failed reply comes first; if it closed the view or changed a row, the checks after the
    // good reply could not tell the two apart.
    screen->PutOnCallback(Answer(305));
    harness.Check(ctx.closed.empty(), "a failed put-on changes nothing");
    ctx.views->OpenView(Kelto::Str(vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW), crown);
    screen->PutOnCallback(Answer(100));
    harness.Check(ctx.closed == std::vector<std::string>{vask::zuv::basal::ViewKeys::WEARWAREBOX_VIEW}, "a put-on closes the wear-ware view");
    harness.Check(rowAt(0)->HeadLoads + rowAt(1)->HeadLoads == loads && loads == 2, "the rows refresh without reloading their heads");
    return harness.Finish();
}

// The bundle's own classes come from the product's declaration, so the prefabs are loaded with the
// list the game uses. Only what the surrounding interface and the test root need is added.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareWareSceneClasses();
}

// The ware screen from the bundle the running game loads (ware-bundles.txt),
// on the interface root as the game lays it out, drawn on Mesa a few frames
// after opening on the wear tab with the lord and the six-slot general.
int RunWearTabGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    // Unlike the other scenarios this one draws, so it asks for graphics and a text shader and
    // lets LaunchOver do the start with the listed bundles. If that fails there is nothing to look
    // at, and the harness's own result ends the run.
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "ware-bundles.txt", L::kWareBundle))
        return harness.Finish();
    WareWorld wares;
    wares.world.Hold(1037000903, 1);
    wares.world.Hold(kArmourChip, 5);
    wares.world.Own(FighterWorld::Message(fx::kLord, FighterType::LORD, 30));
    wares.Six();
    vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* screen = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kWareBundle), L::kWareBundle);
    if (screen == nullptr)
        return harness.Finish();
    ZuvLudraUtil::AddChildAndReset(screen, ui.root);
    auto* controller = screen->GetComponent<WarePanelController>();
    controller->IsChanged = true;
    harness.RunFrames(6);
    auto* left = controller->leftContainer->GetComponent<WareLeftPanelController>();
    // The lord is selected when the screen opens, so the general's row has to be tapped before his
    // slots can be drawn.
    left->OnClickItemHandler(left->itemList->get_Item(1));
    harness.RunFrames(6);
    auto* right = controller->rightContainer->GetComponent<WareRightPanelController>();
    harness.Check(right->wareWearPanel->get_activeSelf() && !right->wareStrengthPanel->get_activeSelf() &&
                      wares.world.roster->get_SelectedFighter()->get_ID() == kSix,
                  "the wear tab shows the six-slot general");
    harness.MatchesGolden("ware-wear-tab");
    // Every slot grid's rows leave room for a slot's caption: it ends above
    // the icon of the row below.
    std::vector<std::string> grids;
    std::string crowded;
    // The argument true includes inactive objects, so grids on tabs that are not showing are
    // measured as well.
    Kelto::Array<WareIconController*>* icons = screen->GetComponentsInChildren<WareIconController>(true);
    for (int32_t i = 0; i < icons->m_Length; ++i)
    {
        WareIconController* icon = (*icons)[i];
        LudraEngine::Transform* parent = icon->get_transform()->get_parent();
        auto* grid = parent != nullptr ? parent->GetComponent<vask::widgets::UIGrid>() : nullptr;
        auto* box = icon->GetComponent<vask::widgets::UIWidget>();
        auto* caption = icon->descLabel != nullptr ? icon->descLabel->GetComponent<vask::widgets::UILabel>() : nullptr;
        // Icons outside a grid have no row below them, and those without a box or caption cannot
        // be measured; both are left out.
        if (grid == nullptr || box == nullptr || caption == nullptr)
            continue;
        const std::string name = parent->get_gameObject()->get_name()->ToUTF8();
        // Grids are told apart by object name, so two grids of equal name would count as one in
        // the total of four checked below.
        if (std::find(grids.begin(), grids.end(), name) == grids.end())
            grids.push_back(name);
        // Distances are measured downwards from the icon's centre. The caption's y is negative
        // below it, so its sign is turned and half its height added to reach its lower edge. The
        // icon in the next row begins at cellHeight less half its own height. With a cell of 120
        // and icons of 80 that is 80: a caption 20 high centred at -60 ends at 70 and fits.
        const float below = -icon->descLabel->get_transform()->get_localPosition().y + caption->get_height() * 0.5f;
        if (below > grid->cellHeight - box->get_height() * 0.5f && crowded.find(name) == std::string::npos)
            crowded += name + " ";
    }
    harness.Check(grids.size() == 4 && crowded.empty(), ("the four slot grids keep each caption off the next row: " +
                                                         std::to_string(grids.size()) + " grids, crowded: " + crowded)
                                                            .c_str());
    // Another screen's go-to selects a tab through the tab group, whose
    // toggles the prefab's tab controller turns within its refresh; a tapped
    // tab stays past the refresh; the screen opens on the wear tab again.
    using vask::zuv::common::ZuvTabType;
    auto on = [](GameObject* tab) {
        auto* toggle = tab->GetComponent<vask::widgets::UIToggle>();
        return toggle != nullptr && toggle->get_value();
    };
    vask::zuv::main::ZuvTabManager* tabs = vask::zuv::main::ZuvTabManager::Get();
    // Tabs are counted from 0 in this group, so 1 is the strengthen tab. The change is made during
    // the group's refresh and needs several frames.
    tabs->SelectTab(ZuvTabType::WARE, 1);
    harness.RunFrames(11);
    harness.Check(tabs->HasTab(ZuvTabType::WARE) && on(right->strengthenBtn) && !on(right->wearBtn) &&
                      right->wareStrengthPanel->get_activeSelf() && !right->wareWearPanel->get_activeSelf(),
                  "a selection through the tab group shows the strengthen tab");
    // A real tap does both things, turning the toggle and calling the handler. Doing only the
    // first would leave the tab group with its former choice, which its refresh could bring back.
    right->enchantingBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    right->OnClickTabHandler(right->enchantingBtn);
    harness.RunFrames(11);
    harness.Check(on(right->enchantingBtn) && right->wareEnchantingPanel->get_activeSelf(),
                  "a tapped tab stays selected past the group's refresh");
    // Switching the right side off and on stands for closing and opening the screen. The
    // enchanting tab was on, so returning to the wear tab shows that the old choice is not kept.
    right->get_gameObject()->SetActive(false);
    harness.RunFrames(1);
    right->get_gameObject()->SetActive(true);
    harness.RunFrames(12);
    harness.Check(
        on(right->wearBtn) && right->wareWearPanel->get_activeSelf() && !right->wareEnchantingPanel->get_activeSelf(),
        "the screen opens on the wear tab again");
    // Every box of the bundle loads with its controller and the parts it draws.
    const struct
    {
        const char* prefab;
        bool (*wired)(GameObject*);
    } boxes[] = {
        {L::kWarePrefabs[0], [](GameObject* go) { auto* c = go->GetComponent<WareFetterPanelController>(); return c != nullptr && c->grid != nullptr && c->wareFetterItem != nullptr; }},
        {L::kWarePrefabs[1], [](GameObject* go) { auto* c = go->GetComponent<WearWareBoxPanelController>(); return c != nullptr && c->wearWarePanel != nullptr && c->wareGetWayPanel != nullptr; }},
        {L::kWarePrefabs[2], [](GameObject* go) { auto* c = go->GetComponent<WareEnchantingActionController>(); return c != nullptr && c->iconItem != nullptr && c->progressBar2 != nullptr; }},
        {L::kWarePrefabs[3], [](GameObject* go) { auto* c = go->GetComponent<WareBatchMaterialPanelController>(); return c != nullptr && c->maxBtn != nullptr && c->iconItem != nullptr; }},
        {L::kWarePrefabs[4], [](GameObject* go) { auto* c = go->GetComponent<WareUpgradeStarActionController>(); return c != nullptr && c->grid != nullptr && c->starLvLabel != nullptr && c->upgradeStarBtn != nullptr && c->diamondUpgradeBtn != nullptr; }},
        {L::kWareInfoPrefab, [](GameObject* go) { auto* c = go->GetComponent<WareInfoPanelController>(); return c != nullptr && c->sureBtn != nullptr && c->wareIcon != nullptr; }},
    };
    for (const auto& b : boxes)
    {
        GameObject* loaded = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kWareBundle), b.prefab);
        // The null check stands first, so a prefab that does not load is reported by name and the
        // loop goes on to the next.
        harness.Check(loaded != nullptr && b.wired(loaded), (std::string(b.prefab) + " loads wired").c_str());
    }
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}
}  // namespace

// Each action view declares its own fields: the star view names its level
// caption, upgrade buttons and preview level for stars, and orders what
// follows its material list as its own.
TEST(WareActionViews, EachTwinDeclaresItsFieldsUnderItsOwnNamesAndOrder)
{
    // Lists a script class's own fields in the order they were declared; comparing such lists
    // therefore checks names, order and number at once.
    const auto names = [](Kelto::ScriptClass* klass) {
        std::vector<std::string> out;
        for (Kelto::ScriptField* field : klass->fields)
            out.emplace_back(field->name.c_str());
        return out;
    };
    // The first 24 fields are alike in both views except for the level caption and the two upgrade
    // buttons, which are passed in. The names must match the classes letter for letter,
    // "scorllView" included.
    const auto ladder = [](const char* level, const char* advance, const char* diamond) {
        return std::vector<std::string>{level,           "expLabel",      "descLabel",    "attributeLabel1", "attributeLabel2",
                                        "addLabel1",     "addLabel2",     "expValue",     "coinCostLabel",   "diamondCostLabel",
                                        "addExpNumLabel", "closeBtn",     "wareIcon",     "progressBar1",    "progressBar2",
                                        "grid",          "iconItem",      "scorllView",   advance,           "autoSelectBtn",
                                        diamond,         "coinCostCon",   "diamondCostCon", "itemList"};
    };
    // The three tunables' fields are named as their property keys.
    std::vector<std::string> enchanting = ladder("qualityLabel", "advanceBtn", "diamondAdvanceBtn");
    // From here on the order differs: the enchanting view has its info near the end, the star view
    // right after the shared part, and uiGrid also changes place. The two lists must not be merged
    // into one.
    for (const char* rest : {"coroutineID", "currExp", "maxExp", "currMagicalQuality", "isChanged", "uiGrid", "uiScrollView",
                             "wareIconController", "progressBar1UIS", "progressBar2UIS", L::kWareEnableVipKey,
                             L::kWareCanUseVipKey, L::kWareSelectMaterialKey, "info", "Ware", "CostNum"})
        enchanting.emplace_back(rest);
    std::vector<std::string> star = ladder("starLvLabel", "upgradeStarBtn", "diamondUpgradeBtn");
    for (const char* rest : {"info", "coroutineID", "currExp", "maxExp", "currStarLevel", "isChanged", "uiScrollView",
                             "wareIconController", "progressBar1UIS", "progressBar2UIS", "uiGrid", L::kWareSelectMaterialKey,
                             L::kWareEnableVipKey, L::kWareCanUseVipKey, "Ware", "CostNum"})
        star.emplace_back(rest);
    EXPECT_EQ(names(Kelto::ClassOf<WareEnchantingActionController>()), enchanting);
    EXPECT_EQ(names(Kelto::ClassOf<WareUpgradeStarActionController>()), star);
    // The common base class declares no script fields, so nothing it holds can show up ahead of
    // the views' own lists.
    EXPECT_TRUE(names(Kelto::ClassOf<WareActionController>()).empty());
}

TEST(WareSlotGrid, PlacesSlotsByTypeDrawsTheirStatesAndTurnsTapsIntoActions)
{
    // In the "threadsafe" style the child process runs the test program anew up to this statement,
    // so the scenario starts with fresh statics and engine state. The scenario's result becomes
    // the exit code, and the empty pattern accepts any error output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSlotGrid()), ::testing::ExitedWithCode(0), "");
}

TEST(WareStrengthenPanel, ChecksTheCapAndCoinsSendsStepsAndShowsTheirGainsAndPopups)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs inside the statement under test, so only the child process ever starts a
    // harness; the parent just looks at the exit code.
    EXPECT_EXIT(std::exit(RunStrengthening()), ::testing::ExitedWithCode(0), "");
}

TEST(WareScreen, ListsTheLordFirstFollowsItsTabsAndSendsThePutOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunScreen()), ::testing::ExitedWithCode(0), "");
}

TEST(WareMaterials, IconsBatchPanelAndEnchantingSelectAsTheStoreAllows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // All the material checks share this one child process, because they build on each other's
    // holdings and store.
    EXPECT_EXIT(std::exit(RunMaterials()), ::testing::ExitedWithCode(0), "");
}

TEST(WareWearBox, ListsTheCandidatesAndOffersEachWayToGetAWare)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunWearBox()), ::testing::ExitedWithCode(0), "");
}

TEST(WareFetters, TheTotalsPairFettersWithTheirSlotsThreeToALine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTotals()), ::testing::ExitedWithCode(0), "");
}

TEST(WareScreen, TheWareScreenFromItsBundleDrawsTheWearTabAsTheGoldenShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The longest of the scenarios in its needs: it depends on the bundle list and on the stored
    // picture, so a change to the prefabs or their drawing shows up here first.
    EXPECT_EXIT(std::exit(RunWearTabGolden()), ::testing::ExitedWithCode(0), "");
}
