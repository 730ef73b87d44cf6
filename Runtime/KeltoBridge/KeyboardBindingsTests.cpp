/*
 * Tests the script-side text editor and touch-screen keyboard down to the native services behind
 * them. The editor tests set text and selection indexes, then check deletion, copying and pasting
 * against the process's copy buffer. The keyboard test installs a service whose callbacks work on
 * gFake, then compares the recorded requests with what the wrappers report. The copy buffer and
 * the keyboard service are shared by the process, so each test sets the state it relies on, and
 * the keyboard test puts a default service back at its end.
 */
#include <string>
#include <vector>

#include "LudraEngine/TextEditor.h"
#include "LudraEngine/TouchScreenKeyboard.h"
#include "Runtime/Input/KeyboardOnScreen.h"
#include "Runtime/Utilities/CopyPaste.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;
using LudraEngine::TextEditor;
using LudraEngine::TouchScreenKeyboard;
using LudraEngine::TouchScreenKeyboardType;

namespace
{
System::String* Text(const char* text)
{
    return System::String::FromUTF8(text);
}

// Does no clamping of its own, so a test can pass indexes beyond the end of the text.
TextEditor* EditorWith(const char* text, int32_t pos, int32_t selectPos)
{
    TextEditor* editor = Kelto::New<TextEditor>();
    editor->content->set_text(Text(text));
    editor->pos = pos;
    editor->selectPos = selectPos;
    return editor;
}

std::string TextOf(TextEditor* editor)
{
    return editor->content->get_text()->ToUTF8();
}

// A keyboard that records its requests.
struct FakeKeyboard
{
    // Showing, hiding and the hidden-input setting each add one entry. Setting the text and asking
    // for state add none.
    std::vector<std::string> calls;
    std::string text;
    bool active = false;
    bool done = false;
};
// Global because the service's callbacks capture nothing and have to reach the fake by name.
FakeKeyboard gFake;

void InstallFakeKeyboard()
{
    KeyboardService service;
    service.show = [](uint32_t type, int autocorrection, int multiline, int secure, int alert, const char* text,
                      const char* placeholder) {
        // The type and the four flags are written without separators, followed by the text and the
        // placeholder, each after one space.
        gFake.calls.push_back("show " + std::to_string(type) + std::to_string(autocorrection) +
                              std::to_string(multiline) + std::to_string(secure) + std::to_string(alert) + " " +
                              (text != nullptr ? text : "(none)") + " " + placeholder);
        gFake.text = text != nullptr ? text : "";
        gFake.active = true;
        gFake.done = false;
    };
    service.hide = [] {
        // Hiding counts as finishing the entry, so done turns true as active turns false; showing
        // does the reverse.
        gFake.calls.push_back("hide");
        gFake.active = false;
        gFake.done = true;
    };
    service.getText = [] { return gFake.text.c_str(); };
    service.setText = [](const char* text) { gFake.text = text; };
    service.isActive = [] { return gFake.active; };
    service.isDone = [] { return gFake.done; };
    service.wasCanceled = [] { return false; };
    service.setInputHidden = [](int hidden) { gFake.calls.push_back("hidden " + std::to_string(hidden)); };
    SetKeyboardService(service);
}
}  // namespace

// The range runs from the lower index to the higher. With 5 and 2, the characters at 2, 3 and 4
// ("cde") go, "abfg" is left and both indexes end at 2.
TEST_F(BridgeTest, DeleteSelectionRemovesTheRangeWhicheverEndLeads)
{
    const struct
    {
        int32_t pos, selectPos;
        bool deleted;
        const char* text;
        // Expected in both indexes, even when nothing is deleted: 9 and 12 both come down to the
        // length 7, so the range is empty, the result is false and both read 7.
        int32_t after;
    } table[] = {
        {5, 2, true, "abfg", 2},
        {2, 5, true, "abfg", 2},
        {3, 3, false, "abcdefg", 3},
        {9, 1, true, "a", 1},  // an index beyond the text counts from its end
        {9, 12, false, "abcdefg", 7},
    };
    for (const auto& row : table)
    {
        TextEditor* editor = EditorWith("abcdefg", row.pos, row.selectPos);
        EXPECT_EQ(editor->DeleteSelection(), row.deleted) << row.pos << " " << row.selectPos;
        EXPECT_EQ(TextOf(editor), row.text);
        EXPECT_EQ(editor->pos, row.after);
        EXPECT_EQ(editor->selectPos, row.after);
    }
}

TEST_F(BridgeTest, CopyAndPasteGoThroughTheCopyBuffer)
{
    // A known text goes in first, so that a password field's Copy can be seen to leave the buffer
    // alone.
    SetCopyBuffer("before");
    TextEditor* secret = EditorWith("password", 0, 8);
    secret->isPasswordField = true;
    secret->Copy();
    EXPECT_EQ(GetCopyBuffer(), "before");
    EditorWith("abcdefg", 5, 2)->Copy();
    EXPECT_EQ(GetCopyBuffer(), "cde");
    // Indexes past the end copy up to it rather than raising.
    EditorWith("abc", 9, 1)->Copy();
    // Index 9 comes down to the length 3, so the range from 1 to 3 is copied.
    EXPECT_EQ(GetCopyBuffer(), "bc");

    // Into a single-line editor a line break becomes a space.
    SetCopyBuffer("x\ny\r\nz");
    TextEditor* field = EditorWith("[]", 1, 1);
    EXPECT_TRUE(field->Paste());
    EXPECT_EQ(TextOf(field), "[x y z]");
    // The "\r\n" pair becomes one space, not two, so five characters go in at index 1 and the
    // caret lands on 1 + 5 = 6.
    EXPECT_EQ(field->pos, 6);
    EXPECT_EQ(field->selectPos, 6);
    TextEditor* area = EditorWith("", 0, 0);
    area->multiline = true;
    EXPECT_TRUE(area->Paste());
    EXPECT_EQ(TextOf(area), "x\ny\r\nz");
    SetCopyBuffer("");
    // An empty buffer makes Paste return false and leaves the text as it was.
    EXPECT_FALSE(field->Paste());
    EXPECT_EQ(TextOf(field), "[x y z]");

    // The clipboard bridge: a fresh editor, focused, copies its whole text.
    TextEditor* bridge = Kelto::New<TextEditor>();
    bridge->content->set_text(Text("all of it"));
    bridge->OnFocus();
    bridge->Copy();
    EXPECT_EQ(GetCopyBuffer(), "all of it");
    EXPECT_EQ(LudraEngine::GUIUtility::get_systemCopyBuffer()->ToUTF8(), "all of it");
    // Focus puts a multi-line editor's selection index at the start, where the single-line one
    // above had its whole text selected.
    area->OnFocus();
    EXPECT_EQ(area->selectPos, 0);
}

TEST_F(BridgeTest, TouchScreenKeyboardsAddressTheOneKeyboard)
{
    InstallFakeKeyboard();
    // Resetting after the install is fine, as the callbacks look at gFake only when they are
    // called.
    gFake = FakeKeyboard();
    EXPECT_TRUE(TouchScreenKeyboard::get_isSupported());
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(Text("hi"), TouchScreenKeyboardType::NumberPad, true,
                                                              false, false, true, Text("pin"));
    ASSERT_EQ(gFake.calls.size(), 1u);
    // Type 4, then autocorrection 1, multiline 0, secure 0 and alert 1, in the order Open received
    // them.
    EXPECT_EQ(gFake.calls[0], "show 41001 hi pin");
    EXPECT_TRUE(keyboard->get_active());
    keyboard->set_text(Text("1234"));
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "1234");
    TouchScreenKeyboard::set_hideInput(true);
    keyboard->set_active(false);
    EXPECT_TRUE(keyboard->get_done());
    // The request reopens an empty entry, then the script's text comes back.
    keyboard->set_active(true);
    // The two spaces enclose the empty text the request reopens with. The restored "1234" arrives
    // by a separate setText, which is not recorded.
    EXPECT_EQ(gFake.calls.back(), "show 41001  pin");
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "1234");
    TouchScreenKeyboard* other = TouchScreenKeyboard::Open(Text(""), TouchScreenKeyboardType::Default, false, true);
    // Only multiline is set. The empty text and the omitted placeholder leave two trailing spaces.
    EXPECT_EQ(gFake.calls.back(), "show 00100  ");
    // Without its native request a wrapper answers "", false and nothing.
    keyboard->Destroy();
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "");
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    const size_t calls = gFake.calls.size();
    keyboard->set_active(true);
    keyboard->set_text(Text("ignored"));
    EXPECT_EQ(gFake.calls.size(), calls);
    // Destroying the first wrapper has not hidden the keyboard, so the second still finds it
    // active.
    EXPECT_TRUE(other->get_active());
    other->Destroy();
    // Takes the fake out again, so that later tests do not reach it.
    SetKeyboardService(KeyboardService());
}
