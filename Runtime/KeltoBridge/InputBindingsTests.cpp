/*
 * Tests the script-side Input class by writing native state into an input manager or the touch
 * layer and reading it back through script calls. The fixture creates and publishes the manager
 * and starts the input layer around each test. Refused arguments arrive as C++ throws that carry a
 * script exception, and RaisedBy turns them into text so that type and message are compared
 * together. Compile-time checks hold the two touch records to the same layout.
 */
#include <cstddef>
#include <string>

#include "LudraEngine/Input.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;
using LudraEngine::Input;
using LudraEngine::KeyCode;

// The script-facing touch is the platform's record, field for field.
static_assert(sizeof(LudraEngine::Touch) == sizeof(::Touch));
// Equal size alone would not reveal fields that had changed places, so some offsets are compared
// too; moving one of these fields on one side stops the build.
static_assert(offsetof(LudraEngine::Touch, m_Position) == offsetof(::Touch, m_Position));
static_assert(offsetof(LudraEngine::Touch, m_TimeDelta) == offsetof(::Touch, m_TimeDelta));
static_assert(offsetof(LudraEngine::Touch, m_Phase) == offsetof(::Touch, m_Phase));

namespace
{
// Runs the call and returns the exception's class and message joined by a colon, or "nothing" if
// it returns normally. Only ScriptThrow is caught; another C++ exception passes through to the
// test framework.
template <class F>
std::string RaisedBy(F&& call)
{
    try
    {
        call();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        return std::string(e.Get()->GetKeltoClass()->name.c_str()) + ": " + e.Get()->get_Message()->ToUTF8();
    }
    return "nothing";
}

// Publishes a fresh input manager before starting the input layer. TearDown goes the other way,
// clearing the context pointer before the object it names is destroyed.
class ScriptInputTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kInputManager, input);
        InputInit();
    }
    void TearDown() override
    {
        InputShutdown();
        SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(input);
        BridgeTest::TearDown();
    }
    InputManager* input = nullptr;
};
}  // namespace

TEST_F(ScriptInputTest, KeyQueriesCheckTheirCodes)
{
    // Press and release arrive with no frame between them. The key must still answer held, down
    // and up, so that a quick tap is not lost.
    input->SetKeyState(int(KeyCode::A), true);
    input->SetKeyState(int(KeyCode::A), false);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::get_anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    // 569 is the highest accepted code, and 570 below is the first one refused.
    EXPECT_FALSE(Input::GetKey(KeyCode(569)));
    for (int code : {570, -1, 100000})
    {
        EXPECT_EQ(RaisedBy([&] { Input::GetKey(KeyCode(code)); }), "ArgumentException: Invalid KeyCode enum.")
            << code;
        EXPECT_EQ(RaisedBy([&] { Input::GetKeyUp(KeyCode(code)); }), "ArgumentException: Invalid KeyCode enum.");
    }
    input->SetKeyState(int(KeyCode::Mouse0), true);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetMouseButton(0), Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(6));
    // The nearest refused values on either side of the valid buttons 0 to 6.
    for (int button : {-1, 7})
        EXPECT_EQ(RaisedBy([&] { Input::GetMouseButton(button); }), "ArgumentException: Invalid mouse button index.")
            << button;
}

TEST_F(ScriptInputTest, AxesButtonsPointerAndText)
{
    input->GetAxes().clear();
    // Two axes share one name on purpose: the script must get -0.7, not 0.3 and not the sum of
    // -0.4.
    input->GetAxes().emplace_back("Look").value = 0.3f;
    input->GetAxes().emplace_back("Look").value = -0.7f;
    InputAxis& fire = input->GetAxes().emplace_back("Fire");
    fire.MakeButton(int(KeyCode::Space), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis(System::String::FromUTF8("Look")), -0.7f);
    // Axis names are case-sensitive, so this finds nothing and reads 0.
    EXPECT_EQ(Input::GetAxis(System::String::FromUTF8("look")), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw(nullptr), 0.0f);
    input->SetKeyState(int(KeyCode::Space), true);
    EXPECT_TRUE(Input::GetButtonDown(System::String::FromUTF8("Fire")));
    EXPECT_FALSE(Input::GetButtonUp(System::String::FromUTF8("Fire")));

    input->mousePosition = Vector2f(12, 34);
    // The scroll delta is read from the last two elements; the -2 at index 3 comes back as its y.
    input->mouseDelta[2] = 1;
    input->mouseDelta[3] = -2;
    const LudraEngine::Vector3 mouse = Input::get_mousePosition();
    EXPECT_EQ(mouse.x, 12.0f);
    EXPECT_EQ(mouse.y, 34.0f);
    EXPECT_EQ(mouse.z, 0.0f);
    EXPECT_EQ(Input::get_mouseScrollDelta().y, -2.0f);
    EXPECT_FALSE(Input::get_mousePresent());
    EXPECT_TRUE(Input::get_touchSupported());

    // Holds a two-byte UTF-8 character, so a conversion that took each byte for a character would
    // not return the same text.
    input->inputString = "h\xC3\xA9";
    input->compositionString = "ni";
    EXPECT_EQ(Input::get_inputString()->ToUTF8(), "h\xC3\xA9");
    EXPECT_EQ(Input::get_compositionString()->ToUTF8(), "ni");
    Input::set_imeCompositionMode(LudraEngine::IMECompositionMode::On);
    Input::set_compositionCursorPos(LudraEngine::Vector2(3, 4));
    EXPECT_EQ(input->imeCompositionMode, 1);
    EXPECT_EQ(input->compositionCursorPos, Vector2f(3, 4));
}

TEST_F(ScriptInputTest, TouchesOfTheFrameAndTheirBounds)
{
    // No touch has been delivered yet, so even index 0 is out of bounds.
    EXPECT_EQ(RaisedBy([] { Input::GetTouch(0); }), "ArgumentException: Index out of bounds.");
    PlatformTouch t;
    t.identity = 1;
    t.phase = kTouchBegan;
    t.tapCount = 2;
    t.location = t.previousLocation = Vector2f(4, 6);
    t.viewSize = Vector2f(100, 100);
    const uint64_t all[] = {1};
    iphone::OnProcessTouchEvents(&t, 1, all, 1);
    InputProcess();
    ASSERT_EQ(Input::get_touchCount(), 1);
    const LudraEngine::Touch touch = Input::GetTouch(0);
    // The finger id scripts see is not the platform identity: identity 1 is reported as finger 0.
    EXPECT_EQ(touch.get_fingerId(), 0);
    EXPECT_EQ(touch.get_tapCount(), 2);
    EXPECT_EQ(touch.get_phase(), LudraEngine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.get_position().x, 4.0f);
    // The count is 1, so this asks for index 1, the first one past the end.
    EXPECT_EQ(RaisedBy([] { Input::GetTouch(Input::get_touchCount()); }), "ArgumentException: Index out of bounds.");
    EXPECT_EQ(RaisedBy([] { Input::GetTouch(-1); }), "ArgumentException: Index out of bounds.");
}
