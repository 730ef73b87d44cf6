/*
 * Draws the form's rows with the layout GUI and keeps no state: what is typed goes to the context
 * or back to the caller. BeginForm opens the area, the rows and buttons follow, and EndForm must
 * close it in the same pass. Sizes are worked out from the screen at each call, so they follow a
 * change of resolution.
 */
#include "vask/zuv/login/dev/DevLoginForm.h"

#include <string>

#include "LudraEngine/Screen.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::login
{
namespace
{
using LudraEngine::GUILayout;

float ScreenWidth()
{
    return static_cast<float>(LudraEngine::Screen::get_width());
}

float ScreenHeight()
{
    return static_cast<float>(LudraEngine::Screen::get_height());
}

// Gives the text fields an empty string while the context holds no value yet.
System::String* Shown(System::String* text)
{
    return text != nullptr ? text : System::String::Empty();
}
}  // namespace

LudraEngine::GUILayoutOption* DevLoginForm::RowHeight()
{
    // On a screen 720 high this is 720 * 0.68 / 3.5, about 140.
    return GUILayout::MaxHeight(ScreenHeight() * 0.68f / 3.5f);
}

void DevLoginForm::BeginForm()
{
    GUILayout::BeginArea(LudraEngine::Rect(0, 0, ScreenWidth(), ScreenHeight() * 0.7f));
}

void DevLoginForm::EndForm()
{
    GUILayout::EndArea();
}

bool DevLoginForm::OpenIDRow()
{
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::Label(Kelto::Str("Open id"), LudraEngine::LayoutOptions(GUILayout::MaxWidth(CAPTION_WIDTH)));
    // The field's text is written back on every pass, edited or not.
    Zuv::OpenID =
        GUILayout::TextField(Shown(Zuv::OpenID), LudraEngine::LayoutOptions(GUILayout::MaxWidth(10000), RowHeight()));
    const bool pressed =
        GUILayout::Button(Kelto::Str("New id"),
                          LudraEngine::LayoutOptions(RowHeight(), GUILayout::MinWidth(ScreenWidth() * 0.15f)));
    GUILayout::EndHorizontal();
    return pressed;
}

System::String* DevLoginForm::AddressRow()
{
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::Label(Kelto::Str("Address"), LudraEngine::LayoutOptions(GUILayout::MaxWidth(CAPTION_WIDTH)));
    Zuv::Host =
        GUILayout::TextField(Shown(Zuv::Host), LudraEngine::LayoutOptions(GUILayout::MaxWidth(10000), RowHeight()));
    // Kept for the comparison below: with port 16800, an untouched field returns "16800" and gives
    // null, while "16801" or an emptied field is handed to the caller, whose own rule decides what
    // a non-number means.
    System::String* shown = Kelto::Str(std::to_string(Zuv::Port));
    System::String* port =
        GUILayout::TextField(shown, LudraEngine::LayoutOptions(RowHeight(), GUILayout::Width(PORT_WIDTH)));
    GUILayout::EndHorizontal();
    return System::String::Equals(port, shown) ? nullptr : port;
}

bool DevLoginForm::EnterButton(System::String* caption)
{
    return GUILayout::Button(caption,
                             LudraEngine::LayoutOptions(GUILayout::MinWidth(ScreenWidth() * 0.2f), RowHeight()));
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::DevLoginForm)
