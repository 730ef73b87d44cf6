// Tab groups, the pop-up menu and the one-shot effect: the groups alone, the
// menu and the effect on the player's own frames.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ZuvTab.h"

namespace
{
using namespace vask::zuv;
using common::ZuvTab;
using common::ZuvTabItemType;
using common::ZuvTabType;
using LudraEngine::GameObject;

// Makes a WARE group whose tabs stand in the order given; an empty list makes a group with no
// tabs, not a missing list.
ZuvTab* Group(std::initializer_list<ZuvTabItemType> items)
{
    auto* list = Kelto::New<ZuvTab::ItemTypeList>();
    for (ZuvTabItemType item : items)
        list->Add(item);
    return ZuvTab::Create(ZuvTabType::WARE, list);
}

// The component classes of both runs, handed to the harness through its options, so one list
// serves the menu and the effect.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIAtlas>();
    Kelto::ClassOf<vask::widgets::UISpriteAnimation>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<common::MenuItemController>();
    Kelto::ClassOf<common::MenuController>();
    Kelto::ClassOf<common::UIEffectController>();
}

// Both runs call this before they make their first object; options other than the class list keep
// their defaults.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    return ScreenHarness::Start(options);
}

// Without a parent the object stays at the root; with one, only its transform is attached.
GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Entries go down 66 a row from the template's place, named by their type,
// and a press raises the menu event with the entry's type.
int RunMenu()
{
    ScreenHarness& harness = Launch();
    GameObject* menu = NewObject("Menu");
    GameObject* templ = NewObject("Entry", menu);
    // A place away from the origin, so that entries which ignored the template's x or y would show
    // in the rows below.
    templ->get_transform()->set_localPosition(LudraEngine::Vector3(12, 40, 0));
    auto* item = templ->AddComponent<common::MenuItemController>();
    item->label = NewObject("Label", templ);
    item->label->AddComponent<vask::widgets::UILabel>();
    // The template itself stays hidden, so CreateBtns has to activate the entries; one left
    // inactive would add " hidden" to its row.
    templ->SetActive(false);
    auto* controller = menu->AddComponent<common::MenuController>();
    controller->menuIns = templ;
    controller->TypeList = Kelto::New<common::MenuController::MenuTypeList>();
    // SECRET_CHAT comes twice on purpose: a repeated type gets an entry of its own.
    for (MenuType type : {MenuType::SECRET_CHAT, MenuType::JOIN_UNION, MenuType::SECRET_CHAT})
        controller->TypeList->Add(type);
    // The controller's Start builds the entries during these frames; until then menuItemList is
    // empty.
    harness.RunFrames(2);

    harness.Check(controller->menuItemList->get_Count() == 3, "one entry a type");
    std::string rows;
    for (int32_t i = 0; i < controller->menuItemList->get_Count(); ++i)
    {
        GameObject* entry = controller->menuItemList->get_Item(i);
        const LudraEngine::Vector3 at = entry->get_transform()->get_localPosition();
        // Child 0 is the label because Label is the template's only child; adding another child
        // before it would break this lookup.
        auto* label = entry->get_transform()->GetChild(0)->GetComponent<vask::widgets::UILabel>();
        rows += std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) + " " +
                label->get_text()->ToUTF8() + (entry->get_activeSelf() ? "" : " hidden") + "; ";
        const LudraEngine::Color shadow = label->get_effectColor();
        harness.Check(label->get_effectStyle() == vask::widgets::UILabel::Effect::Shadow &&
                          label->get_effectDistance().x == 1.5f && label->get_effectDistance().y == 1.5f &&
                          shadow.r == 0 && shadow.g == 0 && shadow.b == 0 && shadow.a == 1 &&
                          label->keepCrispWhenShrunk == vask::widgets::UILabel::Crispness::Never,
                      "names in the standard text effect: a black shadow 1.5 by 1.5, never kept crisp");
    }
    const std::string chat = MenuTypes::GetName(MenuType::SECRET_CHAT)->ToUTF8();
    const std::string join = MenuTypes::GetName(MenuType::JOIN_UNION)->ToUTF8();
    // From y 40 with a gap of -66 the rows come to 40, 40 - 66 = -26 and 40 - 132 = -92, while x
    // stays 12. On failure the rows found are the message.
    harness.Check(rows == "12,40 " + chat + "; 12,-26 " + join + "; 12,-92 " + chat + "; ", rows.c_str());

    // A press of the second entry raises the event with its type.
    std::string heard;
    // The handler writes a space after each type, so an event raised twice would read "1 1 " and
    // fail the check.
    MenuEventsEx::GetMenuEvents(nullptr)->OnClickMenu->Add(MenuEvents::ClickEvent::Handler::FromLambda(
        [&heard](MenuEvents::ClickEvent::Info* info) {
            heard += std::to_string(static_cast<int>(info->Args.Get()->Type)) + " ";
        }));
    // Calls the handler directly, without going through the listener; null will do because the
    // handler ignores its argument.
    controller->menuItemList->get_Item(1)->GetComponent<common::MenuItemController>()->ClickMenuHandler(nullptr);
    harness.Check(heard == "1 ", heard.c_str());

    // A shorter list reuses the entries; those past it stay as they were.
    auto* shorter = Kelto::New<common::MenuController::MenuTypeList>();
    shorter->Add(MenuType::JOIN_UNION);
    controller->ResetTypeList(shorter);
    GameObject* first = controller->menuItemList->get_Item(0);
    // Entry 0 was SECRET_CHAT, so its new type shows that a reused entry is updated, and the count
    // of 3 that none was added or removed.
    harness.Check(controller->menuItemList->get_Count() == 3 &&
                      first->GetComponent<common::MenuItemController>()->get_MenuType() == MenuType::JOIN_UNION,
                  "reused");
    return harness.Finish();
}

// The effect hides until played; a second Show while it plays leaves the
// run alone, a forced one restarts it; it hides itself when the run ends.
int RunEffect()
{
    ScreenHarness& harness = Launch();
    auto* atlasObject = NewObject("Atlas");
    auto* atlas = atlasObject->AddComponent<vask::widgets::UIAtlas>();
    auto* mat = Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader)));
    mat->set_mainTexture(Kelto::New<LudraEngine::Texture2D>(64, 64));
    atlas->set_spriteMaterial(mat);
    // The names share the prefix "glow" set below, which picks the animation's frames; the
    // rectangles may all be the same, as the checks read only names.
    for (const char* name : {"glow0", "glow1", "glow2", "glow3", "glow4", "glow5"})
    {
        auto* sd = Kelto::New<vask::widgets::UISpriteData>();
        sd->name = Kelto::Str(name);
        sd->SetRect(0, 0, 8, 8);
        atlas->get_spriteList()->Add(sd);
    }
    GameObject* go = NewObject("Effect");
    auto* sprite = go->AddComponent<vask::widgets::UISprite>();
    sprite->set_atlas(atlas);
    auto* anim = go->AddComponent<vask::widgets::UISpriteAnimation>();
    anim->set_namePrefix(Kelto::Str("glow"));
    // The rate must take the sprite off glow0 within three harness frames and still leave the run
    // unfinished then: the check after RunFrames needs both.
    anim->set_framesPerSecond(1000);
    // A looping animation would go on playing, and the effect, which hides when playing stops,
    // would never end.
    anim->set_loop(false);
    // Added last because its Awake hides the object at once; the next check runs no frame in
    // between.
    auto* effect = go->AddComponent<common::UIEffectController>();
    harness.Check(!go->get_activeSelf(), "hidden until played");

    // An unforced Show returns early while an animation with frames is playing, so without this
    // pause the object would stay hidden.
    anim->Pause();  // its frames read (the prefix set), not playing
    effect->Show();
    harness.Check(go->get_activeSelf(), "shown");
    harness.RunFrames(3);
    // Kept to compare with after the second Show. No frame runs between the two, so a changed name
    // could come only from a restart.
    const std::string running = sprite->get_spriteName()->ToUTF8();
    harness.Check(anim->get_isPlaying() && running != "glow0", running.c_str());
    effect->Show();
    harness.Check(sprite->get_spriteName()->ToUTF8() == running, "a second Show leaves the run alone");
    // Forced while the run is still going, so Show skips its playing test and Play rewinds to the
    // first frame, glow0.
    effect->Show(true);
    harness.Check(sprite->get_spriteName()->ToUTF8() == "glow0", "a forced one restarts it");
    // Nothing here hides the object: the effect's own Update does, once the animation reports that
    // it has stopped.
    harness.RunUntil([&] { return !go->get_activeSelf(); }, "the run ends", 60);
    harness.Check(!anim->get_isPlaying(), "hidden when the run ends");

    // A copy made while hidden (an icon's effect copied from its template)
    // wakes for the first time when its first effect plays: that play shows.
    auto* copy = Kelto::Cast<GameObject>(LudraEngine::Object::Instantiate(go));
    harness.Check(!copy->get_activeSelf(), "the copy starts hidden");
    // The copy's Awake has not run yet, so Play's first activation hides it again and its second
    // one has to show it.
    copy->GetComponent<common::UIEffectController>()->Show();
    harness.Check(copy->get_activeSelf() && copy->GetComponent<vask::widgets::UISpriteAnimation>()->get_isPlaying(),
                  "the copy's first effect shows and plays");
    harness.RunUntil([&] { return !copy->get_activeSelf(); }, "the copy's run ends", 60);
    return harness.Finish();
}
}  // namespace

// Each row builds a fresh group, applies an index and then a type where given, and compares the
// type the group reports.
TEST(ZuvTab, TheFirstItemCountsUntilOneIsSelectedAndAnEmptyGroupReportsNull)
{
    struct Case
    {
        // An initializer_list does not own its items, so the rows must be written in place in the
        // array, not filled from temporaries.
        std::initializer_list<ZuvTabItemType> items;
        int select;                  // SelectTab index, -1 for none
        ZuvTabItemType byType;       // then set_SelectedItemType, NULL_ for none
        ZuvTabItemType expected;
    };
    // Index 2 is past a group of two, so WEAR, the first, still counts. SIGN is in neither group:
    // after index 1 it leaves STRENGTHEN selected, whereas WEAR moves the selection back.
    const Case cases[] = {
        {{}, -1, ZuvTabItemType::NULL_, ZuvTabItemType::NULL_},
        {{}, 0, ZuvTabItemType::SIGN, ZuvTabItemType::NULL_},
        {{ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN}, -1, ZuvTabItemType::NULL_, ZuvTabItemType::WEAR},
        {{ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN}, 1, ZuvTabItemType::NULL_, ZuvTabItemType::STRENGTHEN},
        {{ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN}, 2, ZuvTabItemType::NULL_, ZuvTabItemType::WEAR},
        {{ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN}, 1, ZuvTabItemType::SIGN, ZuvTabItemType::STRENGTHEN},
        {{ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN}, 1, ZuvTabItemType::WEAR, ZuvTabItemType::WEAR},
    };
    for (const Case& c : cases)
    {
        ZuvTab* tab = Group(c.items);
        if (c.select >= 0)
            tab->SelectTab(c.select);
        // Applied after the index, so the last row can show a type replacing an earlier selection.
        if (c.byType != ZuvTabItemType::NULL_)
            tab->set_SelectedItemType(c.byType);
        EXPECT_EQ(tab->get_SelectedItemType(), c.expected) << c.items.size() << " items, index " << c.select;
        int selected = 0;
        for (int32_t i = 0; i < tab->itemlist->get_Count(); ++i)
            selected += tab->itemlist->get_Item(i)->get_Selected() ? 1 : 0;
        // None selected is allowed too, since the first item can count without being marked; two
        // at once is not.
        EXPECT_LE(selected, 1);
    }
}

TEST(MenuController, EntriesGoDownARowEachNamedByTheirTypeAndRaiseIt)
{
    // In this style the child process runs the test binary anew up to this statement, instead of
    // going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The harness runs in the child, and the value Finish returns becomes its exit code; the empty
    // pattern accepts whatever it prints.
    EXPECT_EXIT(std::exit(RunMenu()), ::testing::ExitedWithCode(0), "");
}

TEST(UIEffectController, ShowPlaysOnceUnlessForcedAndTheEffectHidesWhenItEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own keeps this run's objects and frames apart from the menu's.
    EXPECT_EXIT(std::exit(RunEffect()), ::testing::ExitedWithCode(0), "");
}
