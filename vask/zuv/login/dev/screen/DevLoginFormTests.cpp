// The developer form in the real player: VaskAuthController draws its rows
// with the layout GUI and the built-in skin on Mesa's ES3 against its golden
// (Tests/golden/dev-login-form.png, checked by eye); a tap on the open id's
// field opens the keyboard, the typed text reaches Zuv::OpenID, and the
// first enter button confirms the form with automatic role creation and
// without the story scenes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/login/dev/DevLoginValues.h"
#include "vask/zuv/login/dev/VaskAuthController.h"

namespace devformtest
{
using Kelto::Game::kKeltoAssembly;
using vask::zuv::Zuv;

// Adds the controller and opens its form once, with a remembered open id
// (so the frame does not follow the clock); logs what the form confirmed.
class FormProbe : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(bool, opened, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, confirmed, .Flags(Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Update, ())
    {
        using vask::zuv::login::VaskAuthController;
        if (!opened)
        {
            opened = true;
            auto* controller = get_gameObject()->AddComponent<VaskAuthController>();
            Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
                Kelto::Str("DEV_LOGIN_PHONE_HOST=127.0.0.1\nDEV_LOGIN_TICKET=dev-ticket-test\n").Get());
            LudraEngine::PlayerPrefs::SetString(Kelto::Str(VaskAuthController::OPEN_ID_KEY), Kelto::Str("dev-tester-1"));
            controller->GetGameEntry(0);
            Record("form", (Zuv::OpenID->ToUTF8() + " " + Zuv::Host->ToUTF8() + ":" + std::to_string(Zuv::Port)).c_str());
            return;
        }
        auto* controller = get_gameObject()->GetComponent<VaskAuthController>();
        if (!confirmed && !controller->gettingEntry)
        {
            confirmed = true;
            Record("entered", (Zuv::OpenID->ToUTF8() + " role " + (Zuv::AutoCreateRole ? "auto" : "none") + " story " +
                               (Zuv::DramaAndGuideEnable ? "on" : "off") + " key " +
                               Zuv::GamesToken->OpenKey->ToUTF8())
                                  .c_str());
        }
    }
};
}  // namespace devformtest

KELTO_DEFINE_NAMED(devformtest::FormProbe, "Tests", "FormProbe")

namespace
{
const char* const kFormScene =
    "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset backgroundColor 0.15 0.2 0.25 1\n"
    "object 4 GameObject\nset name Login\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\nbehaviour 6 Vask.dll Tests FormProbe\n";

// Points of the form's controls on the 480 x 320 screen, as the golden shows them.
constexpr float kOpenIDFieldX = 200, kOpenIDFieldY = 30;
constexpr float kFirstEnterX = 100, kFirstEnterY = 158;

int RunForm()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    options.guiSkin = true;
    options.classes = [] {
        Kelto::ClassOf<devformtest::FormProbe>();
        Kelto::ClassOf<vask::zuv::login::VaskAuthController>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kFormScene);
    harness.Launch();
    harness.RunFrames(3);
    harness.Check(Events().Find("Login form dev-tester-1 127.0.0.1:16810") >= 0, "the form shows the remembered id");
    harness.MatchesGolden("dev-login-form");

    harness.Tap(kOpenIDFieldX, kOpenIDFieldY);
    harness.Check(Events().FindStarting("keyboard open text=dev-tester-1") >= 0, "the open id's field opens the keyboard");
    harness.Type("-2");
    harness.KeyboardDone();
    harness.RunFrames(2);
    harness.Tap(kFirstEnterX, kFirstEnterY);
    harness.RunFrames(2);
    harness.Check(Events().Find("Login entered dev-tester-1-2 role auto story off key dev-tester-1-2") >= 0,
                  "the first enter button confirms the typed id with a role made when missing");
    return harness.Finish();
}

TEST(DevLoginForm, TheFormDrawsTakesATypedOpenIdAndEnters)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunForm()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
