/*
 * Forwards each keyboard request to the function pointers the shell installed in one shared table.
 * Every pointer is tested before its call, so a partly filled table works too: a missing action
 * does nothing and a missing query gives false or an empty string. Only the constructor's settings
 * live in the object, so that setActive can open the keyboard again.
 */
#include "Runtime/Input/KeyboardOnScreen.h"

namespace
{
KeyboardService gKeyboard;
}

void SetKeyboardService(const KeyboardService& service)
{
    // The table is copied, so the caller's struct may go away; the functions it points to must
    // stay.
    gKeyboard = service;
}

KeyboardOnScreen::KeyboardOnScreen(const std::string& text, uint32_t keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, const std::string& placeholder)
    : m_KeyboardType(keyboardType),
      m_Placeholder(placeholder),
      m_Autocorrection(autocorrection),
      m_Multiline(multiline),
      m_Secure(secure),
      m_Alert(alert)
{
    if (gKeyboard.show != nullptr)
        gKeyboard.show(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text.c_str(),
                       m_Placeholder.c_str());
}

bool KeyboardOnScreen::isActive()
{
    return gKeyboard.isActive != nullptr && gKeyboard.isActive();
}

bool KeyboardOnScreen::isDone()
{
    return gKeyboard.isDone != nullptr && gKeyboard.isDone();
}

bool KeyboardOnScreen::wasCanceled()
{
    return gKeyboard.wasCanceled != nullptr && gKeyboard.wasCanceled();
}

void KeyboardOnScreen::setInputHidden(bool hidden)
{
    if (gKeyboard.setInputHidden != nullptr)
        gKeyboard.setInputHidden(hidden);
}

std::string KeyboardOnScreen::getText()
{
    // The text is copied at once because the shell's pointer lasts only until the next keyboard
    // call.
    const char* text = gKeyboard.getText != nullptr ? gKeyboard.getText() : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

void KeyboardOnScreen::setText(const std::string& text)
{
    if (gKeyboard.setText != nullptr)
        gKeyboard.setText(text.c_str());
}

void KeyboardOnScreen::setActive(bool active)
{
    if (!active)
        Hide();
    else if (gKeyboard.show != nullptr)
        gKeyboard.show(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, "", m_Placeholder.c_str());
}

void KeyboardOnScreen::Hide()
{
    if (gKeyboard.hide != nullptr)
        gKeyboard.hide();
}
