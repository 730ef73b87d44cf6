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

System::String* Shown(System::String* text)
{
    return text != nullptr ? text : System::String::Empty();
}
}  // namespace

LudraEngine::GUILayoutOptions* DevLoginForm::Options(std::initializer_list<LudraEngine::GUILayoutOption*> options)
{
    auto* array = LudraEngine::GUILayoutOptions::New(static_cast<int32_t>(options.size()));
    int32_t i = 0;
    for (LudraEngine::GUILayoutOption* option : options)
        (*array)[i++] = option;
    return array;
}

LudraEngine::GUILayoutOption* DevLoginForm::RowHeight()
{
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
    GUILayout::Label(Kelto::Str("Open id"), Options({GUILayout::MaxWidth(CAPTION_WIDTH)}));
    Zuv::OpenID = GUILayout::TextField(Shown(Zuv::OpenID), Options({GUILayout::MaxWidth(10000), RowHeight()}));
    const bool pressed =
        GUILayout::Button(Kelto::Str("New id"), Options({RowHeight(), GUILayout::MinWidth(ScreenWidth() * 0.15f)}));
    GUILayout::EndHorizontal();
    return pressed;
}

System::String* DevLoginForm::AddressRow()
{
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::Label(Kelto::Str("Address"), Options({GUILayout::MaxWidth(CAPTION_WIDTH)}));
    Zuv::Host = GUILayout::TextField(Shown(Zuv::Host), Options({GUILayout::MaxWidth(10000), RowHeight()}));
    System::String* shown = Kelto::Str(std::to_string(Zuv::Port));
    System::String* port = GUILayout::TextField(shown, Options({RowHeight(), GUILayout::Width(PORT_WIDTH)}));
    GUILayout::EndHorizontal();
    return System::String::Equals(port, shown) ? nullptr : port;
}

bool DevLoginForm::EnterButton(System::String* caption)
{
    return GUILayout::Button(caption, Options({GUILayout::MinWidth(ScreenWidth() * 0.2f), RowHeight()}));
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::DevLoginForm)
