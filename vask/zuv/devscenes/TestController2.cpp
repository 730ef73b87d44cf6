/*
 * Each GUI pass draws three rows of buttons and runs a pressed button's work on the spot, while
 * the timed sequences run as coroutines on the fiber manager that Start makes. RunF5 keeps the
 * fiber's id, and stopping, pausing and resuming go by that id, so they act on an earlier run. The
 * coroutines nest in two ways: steps yielded directly hold the caller until they end, while steps
 * wrapped in a FiberJoin run beside it.
 */
#include "vask/zuv/devscenes/TestController2.h"

#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Application.h"
#include "LudraEngine/Audio.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GUILayout.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/zuv/basal/Times.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/devscenes/DevSceneSamples.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::devscenes
{
namespace
{
using LudraEngine::GUILayout;
using LudraEngine::Vector3;

void Say(const std::string& line)
{
    LudraEngine::Debug::Log(Kelto::Str("TestController2: " + line));
}

// A null string logs as the word null, so callers can pass on names and paths without checking
// them.
std::string Text(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string("null");
}

std::string VectorText(Vector3 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool Button(const char* caption)
{
    return GUILayout::Button(Kelto::Str(caption), nullptr);
}

basal::StepSequence* Steps(Kelto::Enumerator steps)
{
    return static_cast<basal::StepSequence*>(steps);
}

LudraEngine::WaitForSeconds* Seconds(float seconds)
{
    return Kelto::New<LudraEngine::WaitForSeconds>(seconds);
}
}  // namespace

void TestController2::Start()
{
    // The fiber buttons use fm without a check, so Start has to run before the first press. The
    // tests step one frame for this before they call RunF5.
    fm = basal::FiberManager::Create(this);
}

void TestController2::OnGUI()
{
    // The groups open and close in pairs within one pass, and the rows draw their buttons whatever
    // the state, so each pass lays out the same controls. A return placed between a begin and its
    // end would leave a group open.
    GUILayout::BeginVertical(nullptr);
    FirstRow();
    SecondRow();
    ThirdRow();
    GUILayout::EndVertical();
}

void TestController2::FirstRow()
{
    GUILayout::BeginHorizontal(nullptr);
    if (Button("Enum names"))
    {
        // The cast accepts a number whether or not E1 has a name for it.
        Say("E1 7: " + Text(util::Enums::GetName(static_cast<E1>(7))));
        Say("E1 0: " + Text(util::Enums::GetName(static_cast<E1>(0))));
    }
    if (Button("Paths"))
    {
        Say("persistent data: " + Text(LudraEngine::Application::get_persistentDataPath()));
        Say("streaming assets: " + Text(LudraEngine::Application::get_streamingAssetsPath()));
    }
    if (Button("Rotate"))
    {
        // Nothing turns the object between the first "after" and the second "before", so those two
        // lines show the same rotation.
        LudraEngine::Transform* t = Kelto::NotNull(static_cast<LudraEngine::GameObject*>(obj1))->get_transform();
        Print1(Kelto::Str("before (0, 0, 0)"));
        t->set_localEulerAngles(Vector3(0, 0, 0));
        Print1(Kelto::Str("after (0, 0, 0)"));
        Print1(Kelto::Str("before (0, 90, 90)"));
        t->set_localEulerAngles(Vector3(0, 90, 90));
        Print1(Kelto::Str("after (0, 90, 90)"));
    }
    if (Button("Vectors"))
    {
        Say("back " + VectorText(Vector3::get_back()) + ", up " + VectorText(Vector3::get_up()) + ", right " +
            VectorText(Vector3::get_right()));
        // The two crossed vectors lie on one line, so their cross product is the zero vector and
        // the dot product logs as 0.
        const float dot = Vector3::Dot(Vector3::get_forward(), Vector3::Cross(Vector3(1, 0, 0), Vector3(-1, 0, 0)));
        Say("forward . ((1, 0, 0) x (-1, 0, 0)) = " + std::to_string(dot));
    }
    if (Button("Euler"))
        (void)LudraEngine::Quaternion::Euler(0, 0, 0);
    Button("Nothing 1");
    Button("Nothing 2");
    GUILayout::EndHorizontal();
}

void TestController2::SecondRow()
{
    GUILayout::BeginHorizontal(nullptr);
    if (Button("Run F5"))
        RunF5();
    if (Button("Stop F5"))
        StopF5();
    if (Button("Run F6"))
        RunF6();
    if (Button("Pause F5"))
        PauseF5();
    if (Button("Resume F5"))
        ResumeF5();
    if (Button("JSON"))
    {
        // The map parsed back from the text is dropped: the press only exercises the reading.
        System::String* json = util::JsonUtil::ToJson(Kelto::New<Test1>());
        Say("Test1 as JSON: " + Text(json));
        (void)util::JsonUtil::ToMap(json);
    }
    if (Button("Test3"))
        Say("Test3 P1: " + Text(Test3::get_P1()->GetName()));
    GUILayout::EndHorizontal();
}

void TestController2::ThirdRow()
{
    GUILayout::BeginHorizontal(nullptr);
    if (Button("Animator"))
    {
        auto* animator = Kelto::NotNull(static_cast<LudraEngine::GameObject*>(obj1))->GetComponent<LudraEngine::Animator>();
        Kelto::NotNull(animator);
        Say("layer 0 weight " + std::to_string(animator->GetLayerWeight(0)));
        Kelto::Array<LudraEngine::AnimatorClipInfo>* clips = animator->GetCurrentAnimatorClipInfo(0);
        // A layer without clips may give a null array, and an entry may have no clip. Both are
        // passed over.
        for (int32_t i = 0; clips != nullptr && i < static_cast<int32_t>(clips->m_Length); ++i)
            if (LudraEngine::Object* clip = clips->Elements()[i].get_clip())
                Say("playing " + Text(clip->get_name()));
        // The target is the state layer 0 is already in, named by its full path hash, so the fade
        // leads back into the same state.
        animator->CrossFade(animator->GetCurrentAnimatorStateInfo(0).get_fullPathHash(), 0, 0, 0.9f);
    }
    if (Button("Sound"))
        Kelto::NotNull(get_gameObject()->GetComponent<LudraEngine::AudioSource>())->PlayDelayed(2.0f);
    if (Button("Prefab token"))
    {
        auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("TokenTest"));
        go->AddComponent<basal::PrefabToken>();
        Say("token object made");
        LudraEngine::GameObject* copy = LudraEngine::Object::Instantiate(go);
        Say("token object cloned");
        // Clone and original both go within the same press, so repeated presses do not pile up
        // objects.
        LudraEngine::Object::Destroy(copy);
        LudraEngine::Object::Destroy(go);
    }
    if (Button("Clocks"))
    {
        const System::DateTime epoch = System::DateTime::FromUnixTimeMilliseconds(0, System::DateTimeKind::Utc);
        // The millisecond component of each difference: 0 to 999.
        const auto milliseconds = [](System::TimeSpan span) {
            // The fraction is cut off before the remainder is taken: 1234567.8 becomes 1234567 and
            // then 567.
            return static_cast<int64_t>(span.get_TotalMilliseconds()) % 1000;
        };
        Say("UTC ms " + std::to_string(milliseconds(System::DateTime::get_UtcNow().Subtract(epoch))));
        // Local time is measured from the UTC epoch, which shifts the total by the zone's offset.
        // Offsets are whole minutes, so the component still matches the UTC line, apart from the
        // moment between the two readings.
        Say("local ms " + std::to_string(milliseconds(System::DateTime::get_Now().Subtract(epoch))));
        Say("GetTime " + std::to_string(basal::Times::GetTime(System::DateTime::get_Now())));
    }
    Button("Nothing 3");
    Button("Nothing 4");
    Button("Nothing 5");
    GUILayout::EndHorizontal();
}

void TestController2::RunF5()
{
    // Only the latest run's id is kept, so the other F5 buttons reach that run alone.
    id = fm->RunFiber(Steps(F5()), 0);
}

void TestController2::StopF5()
{
    fm->StopFiber(id);
}

void TestController2::RunF6()
{
    // The returned id is dropped, so the stop, pause and resume buttons do not reach F6.
    fm->RunFiber(Steps(F6()), 0);
}

void TestController2::PauseF5()
{
    fm->PauseFiber(id);
}

void TestController2::ResumeF5()
{
    fm->ResumeFiber(id);
}

Kelto::Enumerator TestController2::F1()
{
    // Three one-second waits in a row, about three seconds in all.
    co_yield Steps(F2());
    co_yield Steps(F3());
    co_yield Steps(F4());
}

Kelto::Enumerator TestController2::F2()
{
    co_yield Seconds(1.0f);
}

Kelto::Enumerator TestController2::F3()
{
    co_yield Seconds(1.0f);
}

Kelto::Enumerator TestController2::F4()
{
    co_yield Seconds(1.0f);
}

Kelto::Enumerator TestController2::F5()
{
    Say("F5 starts");
    for (int32_t i = 1; i <= F5_ITERATIONS; ++i)
    {
        // The join does not hold F5 for F8's ten seconds: after 2.5 s the test finds iterations 1
        // and 2 logged. The F8s therefore overlap. The tenth starts at about 9 s and ends at about
        // 19 s, after F5's own last line, which is why the test runs 25 s to count 100 F8 lines.
        // Stopping or pausing F5 takes the joined F8s with it.
        co_yield basal::FiberJoin::Create(Steps(F8()));
        co_yield Seconds(1.0f);
        // Logged after the wait, so a stop during that second leaves the iteration without a line.
        Say("F5 iteration " + std::to_string(i));
    }
    Say("F5 ends");
}

Kelto::Enumerator TestController2::F6()
{
    // F7 is yielded itself and not joined, which puts the line below after F7's last frame.
    co_yield Steps(F7());
    Say("F6: F7 returned");
}

Kelto::Enumerator TestController2::F6(int32_t, int32_t, float)
{
    co_yield nullptr;
}

Kelto::Enumerator TestController2::F7()
{
    // F8 and F9 are both joined, so their lines mix with each other and with the frame lines. F8
    // takes about ten seconds over its steps and F9 about five.
    co_yield basal::FiberJoin::Create(Steps(F8()));
    co_yield basal::FiberJoin::Create(Steps(F9()));
    for (int32_t i = 1; i <= F7_FRAMES; ++i)
    {
        Say("F7 frame " + std::to_string(i));
        co_yield nullptr;
    }
}

Kelto::Enumerator TestController2::F8()
{
    for (int32_t i = 1; i <= F8_STEPS; ++i)
    {
        // The line comes before the wait: the first appears at once, the tenth after about nine
        // seconds, and one more second passes before F8 ends.
        Say("F8 " + std::to_string(i));
        co_yield Seconds(1.0f);
    }
}

Kelto::Enumerator TestController2::F9()
{
    for (int32_t i = 1; i <= F9_STEPS; ++i)
    {
        Say("F9 " + std::to_string(i));
        co_yield Seconds(0.5f);
    }
}

Kelto::Enumerator TestController2::F10()
{
    Say("F10 starts");
    co_yield Seconds(5.0f);
    Say("F10 ends");
}

void TestController2::Print1(System::String* caption)
{
    LudraEngine::Transform* t = Kelto::NotNull(static_cast<LudraEngine::GameObject*>(obj1))->get_transform();
    // ToAngleAxis fills both variables with the single turn equal to the whole rotation. For (0,
    // 90, 90), two quarter turns about perpendicular axes make one turn of 120 degrees about a
    // slanted axis.
    float angle = 0;
    Vector3 axis;
    t->get_localRotation().ToAngleAxis(angle, axis);
    Say(Text(caption) + ": " + std::to_string(angle) + " about " + VectorText(axis));
}
}  // namespace vask::zuv::devscenes

KELTO_DEFINE(vask::zuv::devscenes::TestController2)
