// World and interface icons built on the player's own objects: the icon
// manager sorts a bundle's sprites, then makes goods icons with their
// markers in front and recolours an interface icon's sprites.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "LudraEngine/Color.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/main/commonicon/ZuvMainCommonIconLiterals.h"
#include "vask/zuv/main/entry/ZuvGameEntryLiterals.h"
#include "vask/zuv/main/icon/ZuvIconManager.h"
#include "vask/zuv/main/icon/ZuvMainIconLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace IconScreenTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The bundle's sprites, handed to the icon manager's list by the test (the
// content's fields hold one reference each).
class IconSprites : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Each member's name is repeated in a "field" line of Content, which sets its reference; a
    // member renamed here has to be renamed there too.
    KELTO_MEMBER(LudraEngine::Sprite*, ware);
    KELTO_MEMBER(LudraEngine::Sprite*, bigWare);
    KELTO_MEMBER(LudraEngine::Sprite*, star3);
    KELTO_MEMBER(LudraEngine::Sprite*, chip);
};
}  // namespace IconScreenTests
// The namespace and class name given here are the ones Content's "behaviour 4" line asks for.
KELTO_DEFINE_NAMED(IconScreenTests::IconSprites, "Tests", "IconSprites")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "IconScreenFiberRoot")

namespace
{
using LudraEngine::GameObject;
using vask::zuv::main::ZuvIconManager;
namespace L = LudraLiterals;

// Describes one sprite of 4 by 4 pixels. At 4 pixels to the unit it is one unit wide, hence
// corners at -0.5 and 0.5, and the six indices make two triangles that share the edge between
// corners 1 and 2. Each sprite refers to texture 9, so the content has to hold an object of that
// number.
std::string SpriteObject(int id, const std::string& name)
{
    return "object " + std::to_string(id) + " Sprite\nset name " + name +
           "\nset rect 0 0 4 4\nset textureRect 0 0 4 4\nset pixelsToUnits 4\n"
           "set vertices -0.5 -0.5 0 0.5 -0.5 0 -0.5 0.5 0 0.5 0.5 0\nset indices 0 1 2 2 1 3\nref texture 9\n";
}

// Builds a bundle with one prefab: game object 2 with transform 3 and behaviour 4, sprites 5 to 8
// and their shared texture 9. The sprite names are made from the same literals as the manager's,
// because it sorts the sprites by name. Marker entry 4 is the three-star one, entry 0 the chip.
std::string Content()
{
    const std::string goods = L::kIconGoodsPrefix;
    return "bundle icontest\nobject 2 GameObject\nset name Icons\nset active 1\nref component 3\nref component 4\n"
           "object 3 Transform\nbehaviour 4 Vask.dll Tests IconSprites\nfield ware ref 5 Sprite\n"
           "field bigWare ref 6 Sprite\nfield star3 ref 7 Sprite\nfield chip ref 8 Sprite\n" +
           SpriteObject(5, goods + "1037000103") + SpriteObject(6, goods + "1037000106") +
           SpriteObject(7, L::kIconDecorationNames[4]) + SpriteObject(8, L::kIconDecorationNames[0]) +
           "object 9 Texture2D\nset solid 4 4 255 255 255 255\nasset Assets/Icons.prefab 2\n";
}

// Makes goods of the type WARE, the one whose marker depends on the star count.
vask::zuv::package::GoodsModel* Ware(int32_t id, int32_t stars)
{
    auto* goods = Kelto::New<vask::zuv::package::GoodsModel>();
    goods->ItemID = id;
    goods->GoodsType = Kelto::Str("WARE");
    goods->WareStar = stars;
    return goods;
}

// Gives the sprite that a world icon's child draws, or null if the child has no renderer. The
// child has to exist, so callers compare the child count first.
LudraEngine::Sprite* ShownSprite(GameObject* icon, int32_t child)
{
    auto* renderer = icon->get_transform()->GetChild(child)->get_gameObject()->GetComponent<LudraEngine::SpriteRenderer>();
    return renderer != nullptr ? renderer->get_sprite() : nullptr;
}

// The counterpart of ShownSprite for interface icons, whose children carry a UISprite instead of a
// renderer. The result is null for a child without one.
vask::widgets::UISprite* WidgetOf(GameObject* icon, int32_t child)
{
    return icon->get_transform()->GetChild(child)->get_gameObject()->GetComponent<vask::widgets::UISprite>();
}

// Runs the whole icon scenario and returns the harness's result, which the test uses as the exit
// code of its process. A failed launch or load ends the run early through the same Finish.
int RunIcons()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<IconScreenTests::IconSprites>();
        Kelto::ClassOf<ZuvIconManager>();
        Kelto::ClassOf<vask::widgets::UISprite>();
    };
    // The content is handed to Build below, not through the options.
    options.content = nullptr;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Content().c_str());
    if (!harness.Launch())
        return harness.Finish();
    GameObject* loaded = harness.Instantiate("icontest", "Assets/Icons.prefab");
    if (loaded == nullptr)
        return harness.Finish();
    auto* sprites = loaded->GetComponent<IconScreenTests::IconSprites>();
    auto* host = Kelto::New<GameObject>(Kelto::Str("Icons"));
    auto* icons = host->AddComponent<ZuvIconManager>();
    // The manager gets its sprites before the first frame runs, as that frame's Start is what
    // sorts them.
    auto* list = Kelto::Array<LudraEngine::Sprite*>::New(4);
    (*list)[0] = sprites->ware;
    (*list)[1] = sprites->bigWare;
    (*list)[2] = sprites->star3;
    (*list)[3] = sprites->chip;
    icons->iconList = list;
    harness.RunFrames(1);  // Start sorts the list
    // Of the four sprites two have the goods prefix and land in the map. The other two are markers
    // and go to their own fields, so a count of 2 also shows that no marker was taken for goods.
    harness.Check(icons->goodsIconMap->get_Count() == 2 && icons->wareStar3 == sprites->star3 &&
                      icons->chipSprite == sprites->chip,
                  "the goods sprites by id, the markers by name");

    // A 3-star ware: the goods sprite, the star marker 0.1 in front.
    GameObject* ware = icons->GetIcon(Ware(1037000103, 3));
    // The count is checked before the children are read, since children 0 and 1 are only there if
    // the marker was added.
    harness.Check(ware != nullptr && ware->get_transform()->get_childCount() == 2, "a ware icon with its marker");
    if (ware != nullptr && ware->get_transform()->get_childCount() == 2)
    {
        harness.Check(ShownSprite(ware, 0) == sprites->ware && ShownSprite(ware, 1) == sprites->star3, "the sprites");
        harness.Check(ware->get_transform()->GetChild(1)->get_localPosition().z == -0.1f &&
                          ware->get_transform()->GetChild(0)->get_localPosition().z == 0.0f,
                      "the star in front");
    }
    // A 6-star ware wears no star; goods without a sprite and other kinds get no world icon.
    GameObject* big = icons->GetIcon(Ware(1037000106, 6));
    // This ware does have a sprite in the bundle, so the icon must exist and only its marker is
    // left out.
    harness.Check(big != nullptr && big->get_transform()->get_childCount() == 1, "six stars: no marker");
    auto* coin = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
    coin->ItemID = 1010000002;
    // The id 1037000199 is not among the bundle's sprites, so even a three-star ware gets null,
    // not a marker on its own. The coin is a resource and fails by its kind.
    harness.Check(icons->GetIcon(Ware(1037000199, 3)) == nullptr && icons->GetIcon(coin) == nullptr,
                  "no sprite, or not goods: no world icon");

    // The interface icon: the named sprite and the marker a depth above, at
    // the sizes asked for, on the interface layer; recolouring reaches both
    // and leaves a child without a sprite alone.
    GameObject* shown = icons->GetUIIcon(Ware(1037000103, 3), 40, 50, 7);
    harness.Check(shown->get_layer() == 5 && shown->get_transform()->get_childCount() == 2, "two sprite widgets");
    if (shown->get_transform()->get_childCount() == 2)
    {
        // Child 0 is the goods sprite and child 1 the marker, the same order as in the world icon.
        vask::widgets::UISprite* main = WidgetOf(shown, 0);
        vask::widgets::UISprite* marker = WidgetOf(shown, 1);
        harness.Check(main->get_spriteName()->ToUTF8() == std::string(L::kIconGoodsPrefix) + "1037000103" &&
                          marker->get_spriteName()->ToUTF8() == L::kIconDecorationNames[4],
                      "the sprite names");
        // Both widgets take the full size asked for; only the depth differs, 7 for the goods and 7
        // + 1 = 8 for the marker.
        harness.Check(main->get_width() == 40 && main->get_height() == 50 && main->get_depth() == 7 &&
                          marker->get_width() == 40 && marker->get_height() == 50 && marker->get_depth() == 8,
                      "the sizes and depths");
        // The label joins the icon only now: it becomes a third child, which the count of two
        // above would refuse. Having no UISprite, it shows that ChangeIconColor copes with such a
        // child.
        auto* label = Kelto::New<GameObject>(Kelto::Str("Count"));
        label->get_transform()->set_parent(shown->get_transform());
        const LudraEngine::Color red(1, 0, 0, 1);
        icons->ChangeIconColor(shown, red);
        // Comparing floats exactly is fine here, as 0 and 1 have exact float values.
        auto isRed = [](LudraEngine::Color c) { return c.r == 1 && c.g == 0 && c.b == 0 && c.a == 1; };
        harness.Check(isRed(main->get_color()) && isRed(marker->get_color()), "both sprites recoloured");
    }
    return harness.Finish();
}
}  // namespace

TEST(ZuvIconManagerScreen, GoodsIconsWearTheirMarkerInFrontAndRecolourAsOne)
{
    // In this style the death test's child process starts the test program afresh and runs only
    // this test, so the engine is not brought up in a fork of a process that may already have
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in the child process alone; its result becomes the exit code, and 0 is the
    // pass.
    EXPECT_EXIT(std::exit(RunIcons()), ::testing::ExitedWithCode(0), "");
}

namespace
{
// The numbers a test content table gives under the key, each once.
std::set<std::string> TableNumbers(const char* table, const char* key)
{
    // A table that can't be opened reads as empty text and so gives an empty set.
    std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/tools/assetwriter/test-content/config/" + table);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::set<std::string> numbers;
    // Matches the quoted key, a colon, any number of spaces and then digits, so "ItemID": 501
    // gives 501, while a number in quotes is passed over. The key goes into the pattern as it is
    // and must hold no regex signs.
    const std::regex field(std::string("\"") + key + "\": *([0-9]+)");
    // The iterator refers to both the text and the expression without copying them, which is why
    // each is a named local that outlives the loop.
    for (auto it = std::sregex_iterator(all.begin(), all.end(), field); it != std::sregex_iterator(); ++it)
        numbers.insert((*it)[1].str());
    return numbers;
}

// Loads the icon manager from its shipped prefab and looks up the sprite of each id in the content
// tables, using the prefixes the literals header declares.
int RunShippedAtlases()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<assettest::FiberRoot>();
        Kelto::ClassOf<ZuvIconManager>();
        Kelto::ClassOf<vask::widgets::UIAtlas>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // The bundles come from a list by name here, unlike RunIcons, which writes its own content.
    if (!vask::zuv::testing::LaunchOver(harness, "main-bundles.txt", "icon"))
        return harness.Finish();
    GameObject* loaded = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), vask::zuv::main::MainAssetBundleName::ICON(),
                                               L::kIconManagerPrefabName);
    auto* icons = loaded != nullptr ? loaded->GetComponent<ZuvIconManager>() : nullptr;
    harness.Check(icons != nullptr, "the icon bundle's prefab carries the icon manager");
    if (icons == nullptr)
        return harness.Finish();
    // Names pile up in one text, so a single run reports each missing sprite instead of stopping
    // at the first. An atlas that isn't set counts as lacking the name asked for.
    std::string missing;
    auto need = [&](vask::widgets::UIAtlas* atlas, const std::string& name) {
        if (atlas == nullptr || atlas->GetSprite(Kelto::Str(name)) == nullptr)
            missing += name + " ";
    };
    // Goods 1037000101, for example, is looked up as "goodsicon_1037000101".
    for (const std::string& id : TableNumbers("PackageGoods.json", "ItemID"))
        need(icons->iconAtlas, L::kIconGoodsPrefix + id);
    for (const char* marker : L::kIconDecorationNames)  // drawn from the goods' atlas
        need(icons->iconAtlas, marker);
    for (const std::string& id : TableNumbers("ResourceTable.json", "ItemID"))
        need(icons->iconAtlas, L::kIconResourcePrefix + id);
    for (const std::string& id : TableNumbers("HeadModel.json", "ItemID"))
        need(icons->iconAtlas, L::kIconHeadPrefix + id);
    // Missions are drawn by IconID, not by their own id. The three tables share one prefix, so
    // equal icon ids in two of them mean the same sprite.
    for (const char* table : {"DailyMissionModel.json", "GoalMissionModel.json", "ActivityMissionModel.json"})
        for (const std::string& id : TableNumbers(table, "IconID"))
            need(icons->iconAtlas, L::kIconMissionPrefix + id);
    need(icons->iconAtlas, std::string(L::kIconFighterPrefix) + "avatar_lord");  // the lord's first-quality avatar
    for (const std::string& id : TableNumbers("SkillModel.json", "ItemID"))
    {
        // A skill needs two sprites in two atlases: id 12 would be "skillicon_12" in the first and
        // "stageskillicon_12" in the second.
        need(icons->skillIconAtlas, L::kIconSkillPrefix + id);
        need(icons->stageSkillIconAtlas, L::kIconStageSkillPrefix + id);
    }
    // The joined message is a temporary that lives until the call to Check returns, so the pointer
    // taken from it holds for that call.
    harness.Check(missing.empty(), ("every item of the content has its sprite; missing: " + missing).c_str());
    return harness.Finish();
}
}  // namespace

// What the screens draw comes from the shipped manager's atlases: an item of
// the content without its sprite would show an empty frame.
TEST(ZuvIconManagerScreen, TheShippedAtlasesHoldEveryContentItemsSprite)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunShippedAtlases()), ::testing::ExitedWithCode(0), "");
}
