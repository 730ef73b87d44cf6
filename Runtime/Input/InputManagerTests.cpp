/*
 * Exercises the input manager, the key name table and the UTF-8 appending of typed text through
 * their public calls. The fixture gives each of its tests a freshly produced manager, and a test
 * stands in for the platform: it sets key, mouse or joystick state, runs ProcessInput or one
 * axis's Update, and reads the result back. InputEndFrame marks the frame boundary, so calls made
 * before it belong to one frame. The last test writes settings to bytes and reads them back, both
 * through a type tree and directly.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferUtilityObject.h"


class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Producing the manager already fills in the default axes: tests read them without calling
        // MakeDefault or Reset.
        input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kInputManager, input);
    }
    void TearDown() override
    {
        // The context drops the pointer before the object dies, so it never holds a destroyed
        // manager.
        SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(input);
    }
    // The reference points into the axis vector, so a later AddAxis can invalidate it when the
    // vector grows. Callers use it within the same statement.
    InputAxis& AddAxis(const char* name, int type)
    {
        InputAxis& axis = input->GetAxes().emplace_back(name);
        axis.type = type;
        return axis;
    }
    InputManager* input = nullptr;
};

TEST(KeyNames, NamedAndUnnamedCodesBothWays)
{
    // The rows sit at the edges of each run of codes. Joystick n, button b is 350 + (n - 1) * 20 +
    // b, so joystick 11 button 19 is 350 + 200 + 19 = 569, the last code below kKeyCount.
    const struct
    {
        int code;
        const char* name;
    } table[] = {
        {8, "backspace"}, {13, "return"}, {32, "space"}, {33, "!"}, {37, ""}, {64, "@"}, {97, "a"}, {122, "z"},
        {127, "delete"}, {160, "world 0"}, {255, "world 95"}, {256, "[0]"}, {266, "[.]"}, {270, "[+]"},
        {271, "enter"}, {276, "left"}, {280, "page up"}, {282, "f1"}, {296, "f15"}, {297, ""}, {299, ""},
        {300, "numlock"}, {303, "right shift"}, {310, "left cmd"}, {311, "left super"}, {322, "undo"},
        {323, "mouse 0"}, {329, "mouse 6"}, {330, "joystick button 0"}, {349, "joystick button 19"},
        {350, "joystick 1 button 0"}, {569, "joystick 11 button 19"},
    };
    for (const auto& row : table)
    {
        EXPECT_EQ(KeyToString(row.code), row.name) << row.code;
        // Several codes share the empty name, so it can't be turned back into its code; it gives 0
        // instead.
        if (row.name[0] != '\0')
        {
            EXPECT_EQ(StringToKey(row.name), row.code) << row.name;
        }
    }
    EXPECT_EQ(StringToKey(""), 0);
    // Names match by exact case: "left" is 276, "Left" is unknown.
    EXPECT_EQ(StringToKey("Left"), 0);
    EXPECT_EQ(KeyToString(-1), "");
    EXPECT_EQ(KeyToString(570), "");
}

TEST_F(InputManagerTest, DefaultAxesInOrder)
{
    // A name may appear more than once: the key and joystick forms of "Horizontal" are entries 0
    // and 9. Other tests index into this order, so moving an axis breaks them too.
    const char* names[] = {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
                           "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump",
                           "Submit", "Submit", "Cancel"};
    const auto& axes = input->GetAxes();
    ASSERT_EQ(axes.size(), std::size(names));
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(axes[i].m_Name, names[i]) << i;
    EXPECT_EQ(axes[0].positiveButton, 275);
    EXPECT_EQ(axes[0].altNegativeButton, StringToKey("a"));
    EXPECT_TRUE(axes[10].invert);
    EXPECT_FLOAT_EQ(axes[9].dead, 0.19f);
    EXPECT_EQ(axes[16].altPositiveButton, 32);
}

TEST_F(InputManagerTest, KeyPressedAndReleasedBetweenFramesReadsHeldDownAndUp)
{
    // Both changes land in one frame. The key is no longer held at the end, yet the down and up
    // sets each keep their record until InputEndFrame.
    input->SetKeyState(97, true);
    input->SetKeyState(97, false);
    EXPECT_TRUE(input->GetKey(97));
    EXPECT_TRUE(input->GetKeyDown(97));
    EXPECT_TRUE(input->GetKeyUp(97));
    EXPECT_TRUE(input->GetAnyKeyThisFrame());
    input->InputEndFrame();
    EXPECT_FALSE(input->GetKey(97));
    EXPECT_FALSE(input->GetKeyDown(97));
    EXPECT_FALSE(input->GetKeyUp(97));
    EXPECT_FALSE(input->GetAnyKeyThisFrame());

    // A key already held does not go down again.
    input->SetKeyState(32, true);
    input->InputEndFrame();
    input->SetKeyState(32, true);
    EXPECT_TRUE(input->GetKey(32));
    EXPECT_FALSE(input->GetKeyDown(32));
    // Space is bound to a "Submit" axis but went down in an earlier frame, so holding it doesn't
    // count as a button press; return, pressed next, does.
    EXPECT_TRUE(input->GetButtonDown("Submit") == false);
    input->SetKeyState(13, true);
    EXPECT_TRUE(input->GetButtonDown("Submit"));
    EXPECT_FALSE(input->GetButtonDown("NoSuchButton"));
}

TEST_F(InputManagerTest, SameNamedAxesGiveTheLargestMagnitudeFirstOnTies)
{
    input->GetAxes().clear();
    AddAxis("Look", InputAxis::kJoystickAxis).value = 0.3f;
    AddAxis("Look", InputAxis::kJoystickAxis).value = -0.7f;
    // Magnitudes are compared but the sign is kept: 0.7 beats 0.3, so the result is -0.7.
    EXPECT_FLOAT_EQ(input->GetAxis("Look"), -0.7f);
    AddAxis("Tie", InputAxis::kJoystickAxis).value = 0.5f;
    AddAxis("Tie", InputAxis::kJoystickAxis).value = -0.5f;
    EXPECT_FLOAT_EQ(input->GetAxis("Tie"), 0.5f);
    EXPECT_EQ(input->GetAxis("Missing"), 0.0f);
    EXPECT_EQ(input->GetAxisRaw("Missing"), 0.0f);
}

TEST_F(InputManagerTest, JoystickDeadZoneAggregationAndInversion)
{
    // Beyond the dead zone of 0.19 the rest is stretched to the full range: (0.595 - 0.19) / 0.81
    // = 0.5. A raw 2.0 would exceed 1 and is clamped.
    const struct
    {
        float raw;
        float expected;
    } table[] = {{0.1f, 0.0f}, {1.0f, 1.0f}, {0.595f, 0.5f}, {-0.595f, -0.5f}, {2.0f, 1.0f}};
    for (const auto& row : table)
    {
        input->SetJoystickPosition(2, 0, row.raw);
        input->ProcessInput();
        EXPECT_NEAR(input->GetAxis("Horizontal"), row.expected, 1e-6f) << row.raw;
    }
    // The aggregate row takes each column's largest magnitude.
    input->SetJoystickPosition(2, 0, 0.3f);
    // Row 0 is worked out anew by each ProcessInput: the 2.0 left by the loop above is gone, and
    // -0.4 from row 5 beats 0.3 from row 2.
    input->SetJoystickPosition(5, 0, -0.4f);
    input->ProcessInput();
    EXPECT_FLOAT_EQ(input->GetJoystickPosition(0, 0), -0.4f);

    input->SetJoystickPosition(1, 1, 0.5f);
    input->ProcessInput();
    const float expected = -(0.5f - 0.19f) / (1 - 0.19f);
    EXPECT_NEAR(input->GetAxis("Vertical"), expected, 1e-6f);
    EXPECT_NEAR(input->GetAxisRaw("Vertical"), expected, 1e-6f);
    // The raw value is inverted but has no dead zone applied. GetAxisRaw still matches GetAxis
    // above, because GetValueRaw returns the raw value only for keys and buttons.
    EXPECT_FLOAT_EQ(input->GetAxes()[10].rawValue, -0.5f);

    // Rows and columns out of range read 0 and are not written.
    input->SetJoystickPosition(12, 0, 1.0f);
    input->SetJoystickPosition(1, 20, 1.0f);
    input->SetJoystickPosition(-1, 0, 1.0f);
    EXPECT_EQ(input->GetJoystickPosition(12, 0), 0.0f);
    // Column 20 of row 1 would fall on row 2, column 0 in memory, which still holds 0.3; reading 0
    // shows that columns are checked on their own.
    EXPECT_EQ(input->GetJoystickPosition(1, 20), 0.0f);
    EXPECT_EQ(input->GetJoystickPosition(1, -1), 0.0f);
}

TEST_F(InputManagerTest, KeyAxisSnapsFallsAndReturnsWithGravity)
{
    // The reference stays valid because this test adds no axes.
    InputAxis& horizontal = input->GetAxes()[0];
    horizontal.value = 0.5f;
    input->SetKeyState(StringToKey("left"), true);
    horizontal.Update(*input, 0.1f);
    // Pressing against a positive value snaps it to 0 first; the movement towards -1 shows from
    // the next update.
    EXPECT_EQ(horizontal.value, 0.0f);
    EXPECT_EQ(horizontal.rawValue, -1.0f);
    horizontal.Update(*input, 0.1f);
    // The axis moves 3 units a second: 0.1 s gives -0.3, and a further full second would give -3.3
    // but stops at -1.
    EXPECT_NEAR(horizontal.value, -0.3f, 1e-6f);
    horizontal.Update(*input, 1.0f);
    EXPECT_EQ(horizontal.value, -1.0f);
    input->SetKeyState(StringToKey("left"), false);
    // Without this the press would still be in the down set, and GetKey would go on reporting the
    // key as held.
    input->InputEndFrame();
    horizontal.Update(*input, 0.2f);
    // Gravity is also 3 a second: -1 + 3 * 0.2 = -0.4. The next step would overshoot and stops at
    // exactly 0.
    EXPECT_NEAR(horizontal.value, -0.4f, 1e-6f);
    EXPECT_EQ(horizontal.rawValue, 0.0f);
    horizontal.Update(*input, 1.0f);
    EXPECT_EQ(horizontal.value, 0.0f);

    // Both directions held: the value stays.
    horizontal.value = 0.25f;
    input->SetKeyState(StringToKey("right"), true);
    input->SetKeyState(StringToKey("a"), true);
    horizontal.Update(*input, 0.1f);
    EXPECT_FLOAT_EQ(horizontal.value, 0.25f);
    EXPECT_EQ(horizontal.rawValue, 0.0f);
}

TEST_F(InputManagerTest, MouseAxesReadTheFrameMovementAndResetClearsState)
{
    input->mouseDelta[0] = 10;
    input->mouseDelta[3] = -2;
    input->ProcessInput();
    // Mouse movement is scaled by a sensitivity of 0.1 and not by the frame time: 10 gives 1.0,
    // and a scroll of -2 gives -0.2.
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), -0.2f);
    input->SetKeyState(StringToKey("space"), true);
    input->SetJoystickPosition(3, 3, 0.5f);
    input->ResetInputAxes();
    // Space went down in this same frame, so the reset has to empty the down set as well as the
    // current keys.
    EXPECT_FALSE(input->GetKey(32));
    EXPECT_EQ(input->GetJoystickPosition(3, 3), 0.0f);
    EXPECT_EQ(input->GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input->mouseDelta[3], 0.0f);
}

TEST(TypedText, MalformedUTF8BecomesTheReplacementCharacter)
{
    // The split literal in the third row keeps the letter b out of the hex escape before it. A
    // malformed sequence gives one replacement however many bytes it spans.
    const struct
    {
        const char* in;
        const char* out;
    } table[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xC3", "\xEF\xBF\xBD"},                      // cut off
        {"\xC0\xAF", "\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80x", "\xEF\xBF\xBDx"},            // surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD"},          // beyond U+10FFFF
        {"\x80\x80z", "\xEF\xBF\xBDz"},  // a run of stray continuations is one sequence
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& row : table)
    {
        // Starting from "<" proves that the text is appended and not assigned.
        std::string text = "<";
        AppendValidUTF8(text, row.in);
        EXPECT_EQ(text, std::string("<") + row.out) << row.in;
    }
}

namespace
{
// Input settings as stored before the GUI axes existed (version 1).
struct StoredInputSettings
{
    std::vector<InputAxis> m_Axes;
    static const char* GetTypeString() { return "InputManager"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Axes, "m_Axes");
    }
};
}  // namespace

TEST_F(InputManagerTest, StoredAxesReadBackAndOldSettingsGainTheGUIAxes)
{
    StoredInputSettings stored;
    // This reference must be finished with before the next emplace_back, which may move the
    // vector's elements.
    InputAxis& fire = stored.m_Axes.emplace_back("Fire");
    fire.MakeButton(StringToKey("left ctrl"), StringToKey("mouse 0"));
    fire.invert = true;
    fire.joyNum = 3;
    stored.m_Axes.emplace_back("Unnamed").positiveButton = 298;  // a code without a name
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(*input, tree, bytes);
    const auto& axes = input->GetAxes();
    // The two stored axes replace the defaults, then two "Submit" axes and one "Cancel" are added:
    // 2 + 3 = 5.
    ASSERT_EQ(axes.size(), 5u);
    EXPECT_EQ(axes[0].m_Name, "Fire");
    EXPECT_EQ(axes[0].positiveButton, 306);
    EXPECT_EQ(axes[0].altPositiveButton, 323);
    EXPECT_TRUE(axes[0].invert);
    EXPECT_EQ(axes[0].joyNum, 3);
    // An axis starts with gravity 0, so the 1000 was set by MakeButton and survived the round
    // trip.
    EXPECT_FLOAT_EQ(axes[0].gravity, 1000.0f);
    EXPECT_EQ(axes[1].positiveButton, 0);
    EXPECT_EQ(axes[2].m_Name, "Submit");
    EXPECT_EQ(axes[4].m_Name, "Cancel");

    // The current form round-trips as it is.
    dynamic_array<uint8_t> current;
    WriteObjectToVector(*input, current);
    // The copy starts with the 18 default axes, so a size of 5 after reading shows that the list
    // is replaced.
    auto* copy = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
    ReadObjectFromVector(*copy, current);
    EXPECT_EQ(copy->GetAxes().size(), 5u);
    EXPECT_EQ(copy->GetAxes()[0].altPositiveButton, 323);
    // A converting read of the current version adds nothing either.
    TypeTree currentTree;
    GenerateTypeTree(*input, currentTree, 0);
    SafeReadObjectFromVector(*copy, currentTree, current);
    EXPECT_EQ(copy->GetAxes().size(), 5u);
    // The fixture destroys only its own manager, so the copy is released here.
    DestroySingleObject(copy);
}
