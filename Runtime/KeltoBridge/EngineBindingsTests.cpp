/*
 * Checks that the script-side time, maths, application, device, screen and cursor classes agree
 * with the native state behind them. The time tests run on a fixture that replaces the clock with
 * a variable and publishes its own time manager, so a frame happens at the exact moment a test
 * chooses. The application and device tests use the shared fixture and mostly compare script
 * answers with native getters. Where a test changes the platform override or the frame rate, it
 * puts the earlier state back itself.
 */
#include <limits>

#include "LudraEngine/Application.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/TouchScreenKeyboard.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
// Seconds handed out by ScriptClock; time passes in the time tests only when this is changed.
double gNow = 0;
double ScriptClock()
{
    return gNow;
}

// Owns a time manager for the length of one test. The fake clock is installed before the manager
// is produced and reset, so its start is taken at 10.0 and later readings count from there.
class ScriptTimeTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        gNow = 10.0;
        SetTimeSinceStartupSource(&ScriptClock);
        time = static_cast<TimeManager*>(Object::Produce(ClassID_TimeManager, 0, kMemBaseObject, kCreateAndRegister));
        time->ResetTime(true);
        SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    }
    // Undoes SetUp in reverse. The context pointer is cleared before the manager is destroyed, so
    // nothing can reach a dead object through it.
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(time);
        SetTimeSinceStartupSource(nullptr);
        BridgeTest::TearDown();
    }
    // Plays one frame at the given moment: the clock moves, the manager updates, and the fixed
    // steps that are due are used up until StepFixedTime answers false.
    void Frame(double now)
    {
        gNow = now;
        time->Update();
        while (time->StepFixedTime())
        {
        }
    }
    TimeManager* time = nullptr;
};

TEST_F(ScriptTimeTest, ScriptsReadTheTimeManagersClocks)
{
    using LudraEngine::Time;
    // The three frames start at 10.0, so the last one, at 10.2, reads 0.2 seconds of unscaled
    // time.
    Frame(10.0);
    Frame(10.1);
    Frame(10.2);
    EXPECT_EQ(Time::get_frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::get_deltaTime(), time->GetDeltaTime());
    EXPECT_FLOAT_EQ(Time::get_time(), float(time->GetCurTime()));
    EXPECT_FLOAT_EQ(Time::get_unscaledTime(), 0.2f);
    // A tolerance is needed because 10.2 - 10.1 is not exactly 0.1 in floating point.
    EXPECT_NEAR(Time::get_unscaledDeltaTime(), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(Time::get_fixedDeltaTime(), 0.02f);
    // Real time moves within the frame; the frame's time does not.
    const float frameTime = Time::get_time();
    // The clock moves without a Frame call, so only the real-time reading follows it: 10.25 - 10.0
    // = 0.25.
    gNow = 10.25;
    EXPECT_FLOAT_EQ(Time::get_realtimeSinceStartup(), 0.25f);
    EXPECT_EQ(Time::get_time(), frameTime);
}

TEST_F(ScriptTimeTest, TheScaleSetterKeepsTheScaleOutsideItsRange)
{
    using LudraEngine::Time;
    Time::set_timeScale(2.0f);
    EXPECT_EQ(Time::get_timeScale(), 2.0f);
    Entries().clear();
    // Both values are refused with a logged message and the earlier 2.0 stays. The limits 0 and
    // 100 themselves are accepted, as the lines below check.
    Time::set_timeScale(150.0f);
    Time::set_timeScale(-1.0f);
    EXPECT_EQ(CountEntries("Time.timeScale is out of range. Needs to be between 0 and 100."), 2);
    EXPECT_EQ(Time::get_timeScale(), 2.0f);
    Time::set_timeScale(0.0f);
    EXPECT_EQ(Time::get_timeScale(), 0.0f);
    Time::set_timeScale(100.0f);
    EXPECT_EQ(Time::get_timeScale(), 100.0f);
}

TEST_F(ScriptTimeTest, SmoothDampsShortFormStepsByTheFramesDelta)
{
    Frame(10.0);
    Frame(10.1);
    Frame(10.2);
    float velocity = 0;
    // SmoothDamp changes the velocity it is given, so the two calls need separate ones to start
    // from the same state.
    float explicitVelocity = 0;
    const float shortForm = LudraEngine::Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f);
    // Spells out what the short form is expected to fill in: no speed limit and the delta of the
    // current frame.
    const float longForm = LudraEngine::Mathf::SmoothDamp(0.0f, 10.0f, explicitVelocity, 0.3f,
                                                          std::numeric_limits<float>::infinity(), time->GetDeltaTime());
    EXPECT_EQ(shortForm, longForm);
    EXPECT_EQ(velocity, explicitVelocity);
    // Without this, two results that had both stayed at 0 would pass.
    EXPECT_GT(shortForm, 0.0f);
}
}  // namespace

namespace
{
TEST_F(BridgeTest, ScriptsReadTheApplicationsState)
{
    using LudraEngine::Application;
    EXPECT_TRUE(Application::get_isPlaying());
    EXPECT_FALSE(Application::get_isEditor());
    // Game code branches on the platform: it stays the phone player, unless
    // a test takes another platform's road for a while.
    EXPECT_EQ(Application::get_platform(), static_cast<int32_t>(LudraEngine::RuntimePlatform::IPhonePlayer));
    // Scripts name the platforms through the engine's enum type.
    ScriptingClass* platforms = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "RuntimePlatform");
    ASSERT_NE(platforms, nullptr);
    EXPECT_TRUE(scripting_class_is_enum(platforms));
    EXPECT_TRUE(LudraEngine::TouchScreenKeyboard::get_isSupported());
    systeminfo::SetRuntimePlatformOverride(1);
    EXPECT_EQ(Application::get_platform(), 1);
    EXPECT_FALSE(LudraEngine::TouchScreenKeyboard::get_isSupported());
    // Lifts the override; left in place, it would change the platform seen by later tests.
    systeminfo::SetRuntimePlatformOverride(-1);
    EXPECT_EQ(Application::get_platform(), 8);
    EXPECT_EQ(Application::get_loadedLevel(), PlayerGetLoadedLevel());
    const int before = GetTargetFrameRate();
    Application::set_targetFrameRate(30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    SetTargetFrameRate(before);
    // Without an input manager a quit request is dropped, not a crash.
    Application::Quit();
}

TEST_F(BridgeTest, ALevelThatIsNotBuiltIsNotLoaded)
{
    using LudraEngine::Application;
    const int loaded = Application::get_loadedLevel();
    Entries().clear();
    Application::LoadLevel(System::String::FromUTF8("Swamp"));
    Application::LoadLevel(7);
    // Asserted rather than expected, because the next lines index both entries. A load by name
    // that finds nothing reports index -1, and a load by index reports an empty name.
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_NE(Entries()[0].text.find("Level 'Swamp' (-1) couldn't be loaded"), std::string::npos);
    EXPECT_NE(Entries()[1].text.find("Level '' (7) couldn't be loaded"), std::string::npos);
    EXPECT_EQ(Application::get_loadedLevel(), loaded);
}
}  // namespace

namespace
{
TEST_F(BridgeTest, ScriptsReadTheDevice)
{
    using LudraEngine::SystemInfo;
    EXPECT_EQ(SystemInfo::get_deviceType(), 1);
    // Compared with the native getters rather than with literals, so the test holds on whatever
    // machine runs it.
    EXPECT_EQ(SystemInfo::get_processorCount(), systeminfo::GetProcessorCount());
    EXPECT_EQ(SystemInfo::get_systemMemorySize(), systeminfo::GetPhysicalMemoryMB());
    EXPECT_EQ(SystemInfo::get_deviceModel()->ToUTF8(), systeminfo::GetDeviceModel());
    EXPECT_EQ(SystemInfo::get_operatingSystem()->ToUTF8(), systeminfo::GetOperatingSystem());
    EXPECT_EQ(SystemInfo::get_graphicsShaderLevel(), gGraphicsCaps.shaderCaps);
    EXPECT_EQ(SystemInfo::get_graphicsDeviceVersion()->ToUTF8(), std::string(gGraphicsCaps.versionString));
    EXPECT_EQ(LudraEngine::Screen::get_width(), GetScreenManager().GetWidth());
    EXPECT_EQ(LudraEngine::Screen::get_height(), GetScreenManager().GetHeight());
    EXPECT_EQ(LudraEngine::Screen::get_dpi(), GetScreenManager().GetDPI());
    // No pointer on this platform: both requests are taken and change nothing.
    LudraEngine::Cursor::set_visible(false);
    LudraEngine::Cursor::set_lockState(1);
}
}  // namespace
