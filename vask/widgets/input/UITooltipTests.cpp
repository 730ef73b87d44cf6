// The tooltip on the engine's frames (a 480 × 320 screen whose camera shows
// one unit a pixel): nothing happens without a tooltip; the window around a
// printed text in a bordered background, kept on screen from a pointer at
// the bottom-right corner; the fade of a sixth of the way a frame at 60
// frames a second with the alpha squared; a fade reversed by Hide; an empty
// text hiding it; a destroyed camera reference giving way to the layer's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/core/WidgetTestSupport.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UITooltip.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UISpriteData.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector3;

namespace tooltiptest
{
GameObject* NewChild(const char* name, Transform* parent, Vector3 at)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(parent);
    go->get_transform()->set_localPosition(at);
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    return go;
}

// An atlas of one sprite "bg" with a border of 8 on every side.
UIAtlas* NewAtlas()
{
    UIAtlas* atlas = Kelto::New<GameObject>(Kelto::Str("Atlas"))->AddComponent<UIAtlas>();
    auto* material = Kelto::New<LudraEngine::Material>(LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader)));
    material->set_mainTexture(Kelto::New<LudraEngine::Texture2D>(32, 32));
    atlas->set_spriteMaterial(material);
    UISpriteData* sd = Kelto::New<UISpriteData>();
    sd->name = Kelto::Str("bg");
    sd->SetRect(0, 0, 32, 32);
    sd->SetBorder(8, 8, 8, 8);
    atlas->get_spriteList()->Add(sd);
    atlas->MarkSpriteListAsChanged();
    return atlas;
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIAtlas>();
        Kelto::ClassOf<UISprite>();
        Kelto::ClassOf<UIFont>();
        Kelto::ClassOf<UILabel>();
        Kelto::ClassOf<UITooltip>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    LudraEngine::Application::set_targetFrameRate(60);
    UITooltip::Show(Kelto::Str("nobody"));
    UITooltip::Hide();
    harness.Check(!UITooltip::get_isVisible(), "without a tooltip the static calls do nothing");

    vask::widgets::testing::NewPixelCamera(160);
    auto* panel = Kelto::New<GameObject>(Kelto::Str("Panel"));
    panel->AddComponent<UIPanel>();
    GameObject* window = NewChild("Tooltip", panel->get_transform(), Vector3(0, 0, 0));
    UISprite* bg = NewChild("Background", window->get_transform(), Vector3(0, 0, 0))->AddComponent<UISprite>();
    bg->set_atlas(NewAtlas());
    bg->set_spriteName(Kelto::Str("bg"));
    UILabel* label = NewChild("Label", window->get_transform(), Vector3(10, -6, 0))->AddComponent<UILabel>();
    label->set_bitmapFont(vask::widgets::testing::NewAsciiFont(20));
    label->set_fontSize(20);
    label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    UITooltip* tip = window->AddComponent<UITooltip>();
    tip->text = label;
    tip->background = bg;
    // A stored camera that was destroyed gives way to the layer's.
    auto* gone = Kelto::New<GameObject>(Kelto::Str("Gone"));
    tip->uiCamera = gone->AddComponent<LudraEngine::Camera>();
    LudraEngine::Object::DestroyImmediate(gone);
    harness.RunFrames(1);
    harness.Check(UITooltip::Instance() == tip && label->get_alpha() == 0 && bg->get_alpha() == 0,
                  "the tooltip starts hidden");

    // Ten glyphs print 100 × 20: the window repeats the label's offset on
    // the far side, 100 + 16 + 4 by 20 + 16 - 4, and a pointer at the
    // bottom-right corner opens it fully on screen.
    UICamera::set_lastEventPosition(LudraEngine::Vector2(480, 10));
    UITooltip::Show(Kelto::Str("0123456789"));
    const LudraEngine::Vector2 printed = label->get_printedSize();
    harness.Check(printed.x == 100 && printed.y == 20 && bg->get_width() == 120 && bg->get_height() == 32,
                  ("the window: " + std::to_string(bg->get_width()) + " x " + std::to_string(bg->get_height()) + " around " +
                   std::to_string(printed.x) + " x " + std::to_string(printed.y))
                      .c_str());
    const Vector3 at = window->get_transform()->get_localPosition();
    harness.Check(at.x == 120 && at.y == -128, ("kept on screen at " + std::to_string(at.x) + ", " + std::to_string(at.y)).c_str());

    // Each frame moves the visibility deltaTime × 10 of the way; the alpha
    // is its square and the window shrinks from 1.5.
    harness.RunFrames(1);
    const float dt = RealTime::get_deltaTime();
    const float v = tip->Visibility();
    harness.Check(UITooltip::get_isVisible() && std::fabs(v - 10 * dt) < 1e-4f && std::fabs(dt - 1.0f / 60) < 1e-3f,
                  ("a sixth of the way at 60 frames a second: " + std::to_string(v)).c_str());
    harness.Check(std::fabs(label->get_alpha() - v * v) < 1e-5f &&
                      std::fabs(window->get_transform()->get_localScale().x - (1.5f - 0.5f * v)) < 1e-5f,
                  "the alpha is the square and the scale shrinks toward 1");

    // Hide reverses the fade from where it stood; an empty text hides.
    UITooltip::Hide();
    harness.RunFrames(1);
    harness.Check(!UITooltip::get_isVisible() && tip->Visibility() < v && tip->Visibility() > 0, "Hide fades back out");
    UITooltip::Show(Kelto::Str("0123456789"));
    harness.RunUntil([&] { return tip->Visibility() == 1; }, "the tooltip is fully shown", 120);
    UITooltip::Show(Kelto::Str(""));
    harness.Check(!UITooltip::get_isVisible(), "an empty text hides the tooltip");

    // A text shown for one tooltip object fades out once the input camera's
    // tooltip object changes.
    GameObject* first = NewChild("First", panel->get_transform(), Vector3(0, 0, 0));
    GameObject* second = NewChild("Second", panel->get_transform(), Vector3(0, 0, 0));
    UICamera::ShowTooltip(first);
    UITooltip::Show(Kelto::Str("0123456789"));
    harness.RunFrames(1);
    const bool shownForFirst = UITooltip::get_isVisible();
    UICamera::ShowTooltip(second);
    harness.RunFrames(1);
    harness.Check(shownForFirst && !UITooltip::get_isVisible(), "another tooltip object fades the text out");
    UICamera::ShowTooltip(nullptr);

    // Without a camera the window is kept on screen in pixels about the
    // screen's centre, and the fade puts it there.
    tip->uiCamera = nullptr;
    UITooltip::Show(Kelto::Str("0123456789"));
    harness.RunUntil([&] { return tip->Visibility() == 1; }, "the tooltip is fully shown", 120);
    const Vector3 placed = window->get_transform()->get_localPosition();
    harness.Check(placed.x == 120 && placed.y == -128,
                  ("without a camera, kept on screen at " + std::to_string(placed.x) + ", " + std::to_string(placed.y)).c_str());
    return harness.Finish();
}
}  // namespace tooltiptest

TEST(UITooltip, SizesItsWindowAroundTheTextKeepsItOnScreenAndFadesInAndOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(tooltiptest::Run()), ::testing::ExitedWithCode(0), "");
}
