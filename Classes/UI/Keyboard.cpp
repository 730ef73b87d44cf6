#include "Classes/UI/Keyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Classes/LudraAppController.h"
#include "Classes/UI/LudraView.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyboardOnScreen.h"

namespace
{
std::unique_ptr<KeyboardDelegate> _keyboard;
bool _shouldHideInput = false;
bool _shouldHideInputChanged = false;

constexpr float kToolbarHeight = 48;

CGRect ParseFrame(const NotificationInfo& info)
{
    auto found = info.find(UIKeyboardFrameEndUserInfoKey);
    return found != info.end() ? found->second.RectValue() : CGRect();
}

UserInfoValue FormatFrame(const CGRect& r)
{
    return UserInfoValue::Rect(r);
}

// Window points to the engine view's: its views fill the window from the
// origin, so only a missing view changes anything (a zero rectangle).
CGRect ToEngineView(const CGRect& r)
{
    return LudraGetGLView() != nullptr ? r : CGRect();
}

CGRect Union(const CGRect& a, const CGRect& b)
{
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return CGRect {x0, y0, x1 - x0, y1 - y0};
}

// Number, phone and name-phone pads (and unknown types) keep their input line.
bool KeepsInputVisible(int keyboardType)
{
    return keyboardType == 4 || keyboardType == 5 || keyboardType == 6 || keyboardType > 7;
}

// Removes the last UTF-8 character.
void EraseLastCharacter(std::string& text)
{
    while (!text.empty())
    {
        const unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80)
            break;
    }
}
}  // namespace

KeyboardDelegate::KeyboardDelegate()
{
    PLATFORM_ASSERT(_keyboard == nullptr, "You can have only one instance of KeyboardDelegate");
    _textView.frame = CGRect {0, 480, 480, 30};
    _textView.fontSize = 18;
    _textView.hidden = true;
    _textField.frame = CGRect {0, 0, 120, 30};
    _textField.borderStyle = 3;
    _textField.fontSize = 20;
    _textField.clearButtonMode = 1;
    _toolbar.frame = CGRect {0, 160, 320, 64};
    _toolbar.hidden = true;
    // Touches on the keyboard's own views never reach the game.
    LudraSetViewTouchProcessing(&_toolbar, 0);
    _viewToolbarItems = {"Done", "Cancel"};
    _fieldToolbarItems = {"textField", "Done", "Cancel"};
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    _observers.push_back(center.AddObserver(UIKeyboardDidShowNotification,
                                            [this](const Notification& n) { keyboardDidShow(n); }));
    _observers.push_back(center.AddObserver(UIKeyboardWillHideNotification,
                                            [this](const Notification& n) { keyboardWillHide(n); }));
    _observers.push_back(center.AddObserver(UIKeyboardDidChangeFrameNotification,
                                            [this](const Notification& n) { keyboardDidChangeFrame(n); }));
}

KeyboardDelegate::~KeyboardDelegate()
{
    for (int token : _observers)
        NotificationCenter::DefaultCenter().RemoveObserver(token);
    LudraDropViewTouchProcessing(&_toolbar);
}

void KeyboardDelegate::Initialize()
{
    PLATFORM_ASSERT(_keyboard == nullptr, "[KeyboardDelegate Initialize] called after creating keyboard");
    _keyboard.reset(new KeyboardDelegate());
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (_keyboard == nullptr)
        _keyboard.reset(new KeyboardDelegate());
    return *_keyboard;
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return _keyboard.get();
}

void KeyboardDelegate::Destroy()
{
    _keyboard.reset();
    _shouldHideInput = false;
    _shouldHideInputChanged = false;
}

void KeyboardDelegate::show(const KeyboardShowParam& param)
{
    if (_active)
        hide();
    _initialText = param.text != nullptr ? param.text : "";
    _multiline = param.multiline;
    _keyboardType = param.keyboardType;
    KeyboardInputView& input = inputView();
    if (!_multiline)
        input.placeholder = param.placeholder != nullptr ? param.placeholder : "";
    input.text = _initialText;
    input.keyboardType = param.keyboardType;
    input.autocorrectionType = param.autocorrectionType;
    input.secure = param.secure;
    input.appearance = param.appearance;
    _toolbar.items = _multiline ? _viewToolbarItems : _fieldToolbarItems;
    shouldHideInput(_shouldHideInput);
    _toolbar.hidden = true;
    _done = false;
    _canceled = false;
    _active = true;
    // The views come up on a later turn; the state reads active already.
    MainQueue::Get().DispatchAsync([] {
        if (KeyboardDelegate* keyboard = Existing())
            keyboard->showUI();
    });
}

void KeyboardDelegate::showUI()
{
    // An entry that ended before its views came up stays ended.
    if (!_active || _done)
        return;
    _toolbar.inEngineView = true;
    if (_multiline)
        _textView.inEngineView = true;
    BecomeFirstResponder();
}

CGRect KeyboardDelegate::OwnKeyboardFrame() const
{
    const UIView* view = LudraGetGLView();
    const UIScreen* screen = UIScreen::MainScreen();
    const CGRect bounds = view != nullptr ? view->bounds : screen != nullptr ? screen->bounds : CGRect();
    // The heights of a phone's keyboard in landscape and in portrait.
    const float height = std::min(bounds.width > bounds.height ? 162.0f : 216.0f, bounds.height);
    return CGRect {0, bounds.height - height, bounds.width, height};
}

void KeyboardDelegate::BecomeFirstResponder()
{
    if (inputView().firstResponder)
        return;
    inputView().firstResponder = true;
    NotificationCenter::DefaultCenter().Post(UIKeyboardDidShowNotification, nullptr,
                                             {{UIKeyboardFrameEndUserInfoKey, FormatFrame(OwnKeyboardFrame())}});
}

void KeyboardDelegate::ResignFirstResponder()
{
    if (!inputView().firstResponder)
        return;
    inputView().firstResponder = false;
    NotificationCenter::DefaultCenter().Post(UIKeyboardWillHideNotification, nullptr,
                                             {{UIKeyboardFrameEndUserInfoKey, FormatFrame(OwnKeyboardFrame())}});
}

void KeyboardDelegate::keyboardDidShow(const Notification& notification)
{
    if (notification.userInfo.empty())
        return;
    const CGRect r = ToEngineView(ParseFrame(notification.userInfo));
    positionInput(r, r.x, r.y);
    _active = true;
}

void KeyboardDelegate::positionInput(const CGRect& keyboard, float x, float y)
{
    const float w = keyboard.width;
    const float h = keyboard.height;
    if (_multiline)
    {
        _toolbar.frame = CGRect {0, y - kToolbarHeight, w, kToolbarHeight};
        const float t = LudraDeviceDPI() > 300 ? 75.0f : 100.0f;
        _textView.frame = CGRect {0, y - kToolbarHeight - t, w, t};
    }
    else
    {
        const float statusBar = std::floor(UIApplication::Shared().StatusBarFrame().height);
        _toolbar.frame = CGRect {0, y - kToolbarHeight - statusBar, w, kToolbarHeight};
        _textField.frame.width = w - 54 - 100;
    }
    _area = CGRect {x, y, w, h};
    updateInputHidden();
}

void KeyboardDelegate::keyboardDidChangeFrame(const Notification& notification)
{
    _active = true;
    const CGRect r = ToEngineView(ParseFrame(notification.userInfo));
    const UIView* view = LudraGetGLView();
    const float b = view != nullptr ? view->bounds.height : 0;
    if (r.y < b)
        positionInput(r, r.x, r.y);
    else
    {
        _active = isInputViewStillEditing();
        _toolbar.hidden = true;
        _textView.hidden = true;
    }
}

void KeyboardDelegate::WillHide()
{
    _area = CGRect();
    _toolbar.hidden = true;
    _textView.hidden = true;
    _active = isInputViewStillEditing();
}

void KeyboardDelegate::keyboardWillHide(const Notification&)
{
    WillHide();
}

void KeyboardDelegate::hide()
{
    WillHide();
    ResignFirstResponder();
    _active = isInputViewStillEditing();
    if (_multiline)
        _textView.inEngineView = false;
    _toolbar.inEngineView = false;
    _done = true;
}

void KeyboardDelegate::textInputDone()
{
    hide();
}

void KeyboardDelegate::textInputCancel()
{
    _canceled = true;
    hide();
}

bool KeyboardDelegate::textFieldShouldReturn()
{
    hide();
    return true;
}

void KeyboardDelegate::shouldHideInput(bool hideInput)
{
    _inputHidden = KeepsInputVisible(_keyboardType) ? false : hideInput;
}

void KeyboardDelegate::updateInputHidden()
{
    if (_shouldHideInputChanged)
    {
        shouldHideInput(_shouldHideInput);
        _shouldHideInputChanged = false;
    }
    _textField.returnKeyType = _inputHidden ? 9 : 0;
    _toolbar.hidden = _inputHidden;
    inputView().hidden = _inputHidden;
}

CGRect KeyboardDelegate::queryArea() const
{
    return _toolbar.hidden ? _area : Union(_area, _toolbar.frame);
}

std::string KeyboardDelegate::getText() const
{
    return _canceled ? _initialText : inputView().text;
}

void KeyboardDelegate::setText(const std::string& text)
{
    // The whole text is replaced on every system version.
    inputView().text = text;
}

bool KeyboardDelegate::isInputViewStillEditing() const
{
    return inputView().firstResponder;
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->_active)
        return;
    if (keyboard->_multiline)
        keyboard->_textView.hidden = true;
    keyboard->_toolbar.hidden = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->_active)
        return;
    if (keyboard->_multiline)
        keyboard->_textView.hidden = false;
    keyboard->_toolbar.hidden = false;
    keyboard->ResignFirstResponder();
    keyboard->BecomeFirstResponder();
}

bool KeyboardDelegate::TypeText(const char* utf8)
{
    if (!_active || !isInputViewStillEditing() || utf8 == nullptr)
        return false;
    AppendValidUTF8(inputView().text, utf8);
    return true;
}

bool KeyboardDelegate::TypeKey(const char* name, bool down)
{
    if (!_active || !isInputViewStillEditing() || name == nullptr)
        return false;
    const std::string key = name;
    if (key != "return" && key != "enter" && key != "escape" && key != "backspace")
        return false;
    if (!down)
        return true;
    if (key == "escape")
        textInputCancel();
    else if (key == "backspace")
        EraseLastCharacter(inputView().text);
    else if (_multiline)
        textInputDone();
    else
        textFieldShouldReturn();
    return true;
}

// --- The C interface ---

void LudraKeyboard_Show(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert,
                        const char* text, const char* placeholder)
{
    KeyboardShowParam param;
    param.text = text;
    param.placeholder = placeholder;
    param.keyboardType = int(keyboardType);
    // Asking for autocorrection turns the platform's off.
    param.autocorrectionType = autocorrection != 0 ? 1 : 0;
    param.appearance = alert != 0 ? 1 : 0;
    param.multiline = multiline != 0;
    param.secure = secure != 0;
    KeyboardDelegate::Instance().show(param);
}

void LudraKeyboard_Hide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->hide();
}

void LudraKeyboard_SetText(const char* text)
{
    KeyboardDelegate::Instance().setText(text != nullptr ? text : "");
}

const char* LudraKeyboard_GetText()
{
    static std::string text;
    text = KeyboardDelegate::Instance().getText();
    return text.c_str();
}

bool LudraKeyboard_IsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->active();
}

bool LudraKeyboard_IsDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->done();
}

bool LudraKeyboard_WasCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->canceled();
}

void LudraKeyboard_SetInputHidden(int hidden)
{
    _shouldHideInput = hidden != 0;
    _shouldHideInputChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->active())
        keyboard->updateInputHidden();
}

KeyboardService LudraKeyboardService()
{
    KeyboardService service;
    service.show = &LudraKeyboard_Show;
    service.hide = &LudraKeyboard_Hide;
    service.setText = &LudraKeyboard_SetText;
    service.getText = &LudraKeyboard_GetText;
    service.isActive = &LudraKeyboard_IsActive;
    service.isDone = &LudraKeyboard_IsDone;
    service.wasCanceled = &LudraKeyboard_WasCanceled;
    service.setInputHidden = &LudraKeyboard_SetInputHidden;
    return service;
}

void LudraInstallKeyboardService()
{
    SetKeyboardService(LudraKeyboardService());
}
