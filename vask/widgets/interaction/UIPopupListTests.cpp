// The pop-up list on the engine's frames, tapped through an input camera
// whose world units are the screen's pixels (480 x 320), over an atlas of
// bordered sprites and the text tests' font: the first highlight, the
// opening frame's click, choosing by a second tap, the side it opens to,
// the fade at a small time scale and after closing, notifications, item
// removal, the arrows at the ends, and key navigation held off meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UISpriteData.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/tween/UITweens.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::KeyCode;
using LudraEngine::Vector3;

namespace popuptest
{
using Kelto::Game::kKeltoAssembly;

// Shows what the list keeps of its open state.
class TestPopup : public UIPopupList
{
    KELTO_SCRIPT_CLASS(UIPopupList)
public:
    std::string Highlighted() const
    {
        return mHighlightedLabel != nullptr ? mHighlightedLabel->get_text()->ToUTF8() : "none";
    }
    UILabel* LabelAt(int32_t i) const { return mLabelList->get_Item(i); }
    static GameObject* Child() { return mChild; }
    UISprite* Background() const { return mBackground; }
};
}  // namespace popuptest
KELTO_DEFINE_NAMED(popuptest::TestPopup, "Tests", "TestPopup")

namespace popuptest
{
std::string gLog;

UIAtlas* NewAtlas()
{
    auto* go = Kelto::New<GameObject>(Kelto::Str("Atlas"));
    UIAtlas* atlas = go->AddComponent<UIAtlas>();
    auto* material = Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader)));
    material->set_mainTexture(Kelto::New<LudraEngine::Texture2D>(64, 64));
    atlas->set_spriteMaterial(material);
    const char* names[2] = {"bg", "hl"};
    for (int i = 0; i < 2; ++i)
    {
        UISpriteData* sd = Kelto::New<UISpriteData>();
        sd->name = Kelto::Str(names[i]);
        sd->SetRect(i * 16, 0, 16, 16);
        sd->borderLeft = sd->borderRight = sd->borderTop = sd->borderBottom = 4 - 2 * i;
        atlas->get_spriteList()->Add(sd);
    }
    atlas->MarkSpriteListAsChanged();
    return atlas;
}

UIFont* NewFont()
{
    auto* go = Kelto::New<GameObject>(Kelto::Str("Font"));
    UIFont* font = go->AddComponent<UIFont>();
    vask::widgets::testing::FillAsciiGlyphs(font->mFont);
    font->set_material(Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader))));
    return font;
}

// A list 100 x 20 centred at world (0, y) under the panel, items added
// after its start (which would take the first item as the value).
TestPopup* NewPopup(const char* name, float y, UIAtlas* atlas, UIFont* font, bool flat = false)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(GameObject::Find(Kelto::Str("Panel"))->get_transform());
    go->get_transform()->set_localPosition(Vector3(0, y, 0));
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    if (flat)
        go->AddComponent<LudraEngine::BoxCollider2D>()->set_size(LudraEngine::Vector2(100, 20));
    else
        go->AddComponent<LudraEngine::BoxCollider>()->set_size(Vector3(100, 20, 1));
    UIWidget* w = go->AddComponent<UIWidget>();
    w->set_width(100);
    w->set_height(20);
    auto* list = go->AddComponent<TestPopup>();
    list->atlas = atlas;
    list->bitmapFont = font;
    list->backgroundSprite = Kelto::Str("bg");
    list->highlightSprite = Kelto::Str("hl");
    const std::string own = name;
    EventDelegate::Add(list->onChange, EventDelegate::Callback::FromLambda([own] {
                           gLog += own + "=" + UIPopupList::current->get_value()->ToUTF8() + ";";
                       }));
    return list;
}

void AddItems(UIPopupList* list)
{
    for (const char* s : {"A", "B", "C"})
        list->AddItem(Kelto::Str(s));
}

std::string Text(System::String* s)
{
    return s == nullptr ? "none" : s->ToUTF8();
}

ScreenHarness& Start(UICamera::EventType eventType)
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIEventListener>();
        Kelto::ClassOf<UIKeyNavigation>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UISprite>();
        Kelto::ClassOf<UIAtlas>();
        Kelto::ClassOf<UIFont>();
        Kelto::ClassOf<UILabel>();
        Kelto::ClassOf<TweenColor>();
        Kelto::ClassOf<TweenPosition>();
        Kelto::ClassOf<TweenScale>();
        Kelto::ClassOf<TestPopup>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto* eye = Kelto::New<GameObject>(Kelto::Str("Eye"));
    eye->get_transform()->set_position(Vector3(0, 0, -100));
    auto* cam = eye->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(160);
    cam->set_nearClipPlane(1);
    cam->set_farClipPlane(1000);
    eye->AddComponent<UICamera>()->eventType = eventType;
    Kelto::New<GameObject>(Kelto::Str("Panel"))->AddComponent<UIPanel>();
    return harness;
}

int Run()
{
    ScreenHarness& harness = Start(UICamera::EventType::UI_3D);
    UIAtlas* atlas = NewAtlas();
    UIFont* font = NewFont();
    TestPopup* upper = NewPopup("Upper", 100, atlas, font);
    harness.RunFrames(2);
    AddItems(upper);

    // A tap opens it (world y 100 is 60 points from the top): A is
    // highlighted, nothing selected.
    harness.Tap(240, 60);
    harness.Check(UIPopupList::get_isOpen() && UIPopupList::current == upper && upper->Highlighted() == "A" &&
                      upper->get_value() == nullptr && gLog.empty(),
                  ("opened: highlight " + upper->Highlighted() + ", value " + Text(upper->get_value())).c_str());
    // Opening downwards from the upper half.
    harness.Check(TestPopup::Child()->get_transform()->get_position().y <= 90, "the upper list opens downwards");

    // A second tap on the object chooses the highlighted item and closes;
    // the list counts as open through its 0.15 s fade.
    harness.RunFrames(2);
    harness.Tap(240, 60);
    const float closed = LudraEngine::Time::get_unscaledTime();
    harness.Check(Text(upper->get_value()) == "A" && gLog == "Upper=A;" && TestPopup::Child() == nullptr &&
                      UIPopupList::current == nullptr && UIPopupList::get_isOpen(),
                  ("the second tap chooses A: " + gLog).c_str());
    harness.RunUntil([] { return !UIPopupList::get_isOpen(); }, "the fade ends", 60);
    const float faded = LudraEngine::Time::get_unscaledTime() - closed;
    harness.Check(faded >= 0.1f && faded < 0.2f, ("closed after " + std::to_string(faded)).c_str());

    // The click of the frame that opened the list does nothing.
    gLog.clear();
    upper->Show();
    upper->OnClick();
    harness.Check(TestPopup::Child() != nullptr && gLog.empty(), "the opening frame's click selects nothing");
    // The value's item is highlighted; arrows stop at the ends; key
    // navigation waits while the list is open.
    harness.Check(upper->Highlighted() == "A", "the value's item is highlighted");
    upper->OnNavigate(KeyCode::UpArrow);
    harness.Check(upper->Highlighted() == "A", "up on the first item stays");
    upper->OnNavigate(KeyCode::DownArrow);
    upper->OnNavigate(KeyCode::DownArrow);
    upper->OnNavigate(KeyCode::DownArrow);
    harness.Check(upper->Highlighted() == "C", ("down on the last item stays: " + upper->Highlighted()).c_str());
    auto* a = Kelto::New<GameObject>(Kelto::Str("NavA"));
    a->AddComponent<LudraEngine::BoxCollider>();
    UIKeyNavigation* nav = a->AddComponent<UIKeyNavigation>();
    auto* b = Kelto::New<GameObject>(Kelto::Str("NavB"));
    b->get_transform()->set_position(Vector3(0, -50, 0));
    b->AddComponent<LudraEngine::BoxCollider>();
    b->AddComponent<UIKeyNavigation>();
    UICamera::set_hoveredObject(a);
    nav->OnNavigate(KeyCode::DownArrow);
    harness.Check(UICamera::get_hoveredObject() == a, "arrows do nothing while a list is open");
    UIPopupList::Close();
    harness.RunUntil([] { return !UIPopupList::get_isOpen(); }, "the fade ends", 60);
    nav->OnNavigate(KeyCode::DownArrow);
    harness.Check(UICamera::get_hoveredObject() == b, "and move the highlight once it has closed");
    a->SetActive(false);
    b->SetActive(false);

    // In the lower half Auto opens upwards; at a time scale of 0.05 only
    // the background's fade runs.
    TestPopup* lower = NewPopup("Lower", -100, atlas, font);
    harness.RunFrames(1);
    AddItems(lower);
    LudraEngine::Time::set_timeScale(0.05f);
    lower->Show();
    harness.Check(TestPopup::Child() != nullptr && TestPopup::Child()->get_transform()->get_position().y > -90,
                  "the lower list opens upwards");
    harness.Check(lower->Background()->GetComponent<TweenColor>() != nullptr &&
                      lower->Background()->GetComponent<TweenScale>() == nullptr &&
                      lower->LabelAt(0)->GetComponent<TweenPosition>() == nullptr,
                  "at time scale 0.05 nothing slides or grows");
    UIPopupList::Close();
    LudraEngine::Time::set_timeScale(1);

    // Notifications: the same value again notifies again, none notifies
    // nobody, a set inside a notification does not nest.
    gLog.clear();
    lower->set_value(Kelto::Str("B"));
    lower->set_value(Kelto::Str("B"));
    lower->set_value(nullptr);
    harness.Check(gLog == "Lower=B;Lower=B;", ("the same value twice: " + gLog).c_str());
    EventDelegate::Add(lower->onChange, EventDelegate::Callback::FromLambda([lower] {
                           lower->set_value(Kelto::Str("C"));
                       }));
    gLog.clear();
    lower->set_value(Kelto::Str("A"));
    harness.Check(gLog == "Lower=A;" && Text(lower->get_value()) == "C", ("a nested set: " + gLog).c_str());

    // An older callback that raises leaves the next change notified.
    lower->set_onSelectionChange(UIPopupList::LegacyEvent::FromLambda([](System::String*) { Kelto::ThrowNullReference(); }));
    bool raised = false;
    try
    {
        lower->set_value(Kelto::Str("B"));
    }
    catch (const Kelto::ScriptThrow&)
    {
        raised = true;
    }
    lower->set_onSelectionChange(nullptr);
    gLog.clear();
    lower->set_value(Kelto::Str("B"));
    harness.Check(raised && gLog == "Lower=B;" && UIPopupList::current == nullptr,
                  ("after a raising older callback: " + gLog).c_str());

    // RemoveItem takes the first occurrence and its data.
    lower->Clear();
    System::Object* data[3] = {Kelto::Str("d0"), Kelto::Str("d1"), Kelto::Str("d2")};
    lower->AddItem(Kelto::Str("X"), data[0]);
    lower->AddItem(Kelto::Str("Y"), data[1]);
    lower->AddItem(Kelto::Str("X"), data[2]);
    lower->RemoveItem(Kelto::Str("X"));
    harness.Check(lower->items->get_Count() == 2 && Text(lower->items->get_Item(0)) == "Y" &&
                      lower->itemData->get_Item(0) == data[1] && lower->itemData->get_Item(1) == data[2],
                  "RemoveItem removes the first X and its data");
    return harness.Finish();
}
// Under a 2D-casting camera the rows get 2D boxes as wide as the list: a
// tap right of an item's letters chooses it; while the list fades nothing
// under it takes a touch.
int Run2D()
{
    ScreenHarness& harness = Start(UICamera::EventType::UI_2D);
    TestPopup* list = NewPopup("Flat", 100, NewAtlas(), NewFont(), true);
    harness.RunFrames(2);
    AddItems(list);
    harness.Check(list->get_isColliderEnabled(), "the list's 2D collider counts");
    harness.Tap(240, 60);
    harness.Check(TestPopup::Child() != nullptr, "a tap on the 2D collider opens the list");
    UILabel* row = list->LabelAt(1);
    auto* box = row->GetComponent<LudraEngine::BoxCollider2D>();
    harness.Check(box != nullptr && row->GetComponent<LudraEngine::BoxCollider>() == nullptr,
                  "the rows get 2D boxes");
    harness.RunFrames(30);  // the rows have slid into place
    Kelto::Array<Vector3>* bg = list->Background()->get_worldCorners();
    Kelto::Array<Vector3>* letters = row->get_worldCorners();
    const float x = (*bg)[2].x - 12;
    const float y = ((*letters)[0].y + (*letters)[2].y) * 0.5f;
    harness.Check(x > (*letters)[0].x + row->get_printedSize().x + 20, "the tap is well right of the letters");
    harness.Tap(240 + x, 160 - y);
    harness.Check(Text(list->get_value()) == "B" && gLog == "Flat=B;", ("a tap beside B: " + gLog).c_str());
    harness.Check(!box->get_enabled(), "the fading list's 2D boxes are off");
    return harness.Finish();
}
}  // namespace popuptest

TEST(UIPopupList, OpensChoosesOnASecondTapFadesNotifiesAndKeepsItsHighlightAtTheEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(popuptest::Run()), ::testing::ExitedWithCode(0), "");
}

TEST(UIPopupList, UnderA2DCameraARowTakesATouchAcrossTheList)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(popuptest::Run2D()), ::testing::ExitedWithCode(0), "");
}
