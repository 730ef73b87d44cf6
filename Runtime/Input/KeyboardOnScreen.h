// The engine's side of the on-screen keyboard: a request that opens the
// shell's one keyboard with a type, flags and a placeholder, and reads its
// text and state. There is one keyboard: every request addresses the same.
#pragma once

#include <cstdint>
#include <string>

// The shell's keyboard, installed by the shell at start-up. Without one the
// keyboard never opens: its text is "" and every state false.
struct KeyboardService
{
    void (*show)(uint32_t type, int autocorrection, int multiline, int secure, int alert, const char* text,
                 const char* placeholder) = nullptr;
    void (*hide)() = nullptr;
    void (*setText)(const char* text) = nullptr;
    // The current text, valid until the next keyboard call.
    const char* (*getText)() = nullptr;
    bool (*isActive)() = nullptr;
    bool (*isDone)() = nullptr;
    bool (*wasCanceled)() = nullptr;
    void (*setInputHidden)(int hidden) = nullptr;
};
void SetKeyboardService(const KeyboardService& service);

class KeyboardOnScreen
{
public:
    // Stores the settings and opens the keyboard with the text.
    KeyboardOnScreen(const std::string& text, uint32_t keyboardType, bool autocorrection, bool multiline, bool secure,
                     bool alert, const std::string& placeholder);
    // The keyboard stays open or closed as it is.
    ~KeyboardOnScreen() = default;

    static bool isActive();
    static bool isDone();
    static bool wasCanceled();
    static void setInputHidden(bool hidden);
    static std::string getText();
    static void setText(const std::string& text);
    // True opens the keyboard again with the stored settings and an empty
    // entry (the script-facing keyboard's active setter gives its text back
    // after); false hides it.
    void setActive(bool active);
    static void Hide();

private:
    uint32_t m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};
