// The shell's on-screen keyboard: one controller for the application that
// owns an input view above the keyboard (a single-line field inside a
// toolbar with Done and Cancel, or a multi-line text view above such a
// toolbar), places it over the keyboard's top edge as the keyboard comes,
// moves and goes, and keeps the state the engine polls.
//
// This host has no on-screen keyboard of its own: while the input view
// edits, the controller reports a keyboard frame of its own at the bottom of
// the engine view (through the platform's keyboard notifications), so the
// placement rules run; the window's typed text goes into the input view,
// Return ends the entry as Done and Escape as Cancel.
#pragma once

#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"

// The input view and the toolbar as records with frames (points, engine view).
struct KeyboardInputView
{
    CGRect frame;
    bool hidden = true;
    bool inEngineView = false;
    bool firstResponder = false;
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = 0;  // 0 default, 1 off
    int appearance = 0;          // 0 default, 1 alert
    bool secure = false;
    int returnKeyType = 0;       // 0 default, 9 Done
    float fontSize = 0;          // the system font's size
    int borderStyle = 0;         // 3 rounded rectangle
    int clearButtonMode = 0;     // 1 while editing
};

struct KeyboardToolbar
{
    CGRect frame;
    bool hidden = true;
    bool inEngineView = false;
    std::vector<std::string> items;
};

struct KeyboardShowParam
{
    const char* text = nullptr;
    const char* placeholder = "";
    int keyboardType = 0;
    int autocorrectionType = 0;
    int appearance = 0;
    bool multiline = false;
    bool secure = false;
};

class KeyboardDelegate
{
public:
    // Creates the controller once, at launch.
    static void Initialize();
    static KeyboardDelegate& Instance();
    static KeyboardDelegate* Existing();
    // Forgets the controller (tests).
    static void Destroy();
    static void StartReorientation();
    static void FinishReorientation();

    void show(const KeyboardShowParam& param);
    void showUI();
    void hide();
    void updateInputHidden();
    void positionInput(const CGRect& keyboard, float x, float y);
    CGRect queryArea() const;
    std::string getText() const;
    void setText(const std::string& text);
    void shouldHideInput(bool hide);
    bool isInputViewStillEditing() const;

    void keyboardDidShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void keyboardDidChangeFrame(const Notification& notification);
    void textInputDone();
    void textInputCancel();
    bool textFieldShouldReturn();

    // The host's typing while the input view edits: true when it was taken.
    bool TypeText(const char* utf8);
    bool TypeKey(const char* name, bool down);

    bool active() const { return _active; }
    bool done() const { return _done; }
    bool canceled() const { return _canceled; }
    bool multiline() const { return _multiline; }
    const KeyboardInputView& textView() const { return _textView; }
    const KeyboardInputView& textField() const { return _textField; }
    const KeyboardToolbar& toolbar() const { return _toolbar; }
    bool inputHidden() const { return _inputHidden; }

    ~KeyboardDelegate();

private:
    KeyboardDelegate();
    KeyboardInputView& inputView() { return _multiline ? _textView : _textField; }
    const KeyboardInputView& inputView() const { return _multiline ? _textView : _textField; }
    // Our own keyboard's frame at the bottom of the engine view.
    CGRect OwnKeyboardFrame() const;
    void BecomeFirstResponder();
    void ResignFirstResponder();
    void WillHide();

    KeyboardInputView _textView;
    KeyboardInputView _textField;
    KeyboardToolbar _toolbar;
    CGRect _area;
    std::vector<std::string> _viewToolbarItems;
    std::vector<std::string> _fieldToolbarItems;
    std::string _initialText;
    int _keyboardType = 0;
    bool _multiline = false;
    bool _inputHidden = false;
    bool _active = false;
    bool _done = false;
    bool _canceled = false;
    std::vector<int> _observers;
};

// The C interface the engine's keyboard requests go through.
void LudraKeyboard_Show(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert,
                        const char* text, const char* placeholder);
void LudraKeyboard_Hide();
void LudraKeyboard_SetText(const char* text);
const char* LudraKeyboard_GetText();
bool LudraKeyboard_IsActive();
bool LudraKeyboard_IsDone();
bool LudraKeyboard_WasCanceled();
void LudraKeyboard_SetInputHidden(int hidden);
// The interface as a keyboard service, and installed as the engine's.
struct KeyboardService;
KeyboardService LudraKeyboardService();
void LudraInstallKeyboardService();
