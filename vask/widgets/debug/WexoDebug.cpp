/*
 * Draws a text overlay for debugging during play and keeps the lines it shows. Logging a line, or
 * turning the ray debug flag on in play, makes one overlay object, whose OnGUI then reads the
 * shared flag and list afresh and draws them from the top down. Flag, list and overlay pointer are
 * static, so callers need no instance. Outlining a bounding box touches none of that state.
 */
#include "vask/widgets/debug/WexoDebug.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GUI.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"

namespace vask::widgets
{
using LudraEngine::Vector3;

namespace
{
constexpr int32_t kMaxLines = 21;
constexpr float kLineHeight = 18;

constexpr const char* kObjectName = "_WexoDebug";
constexpr const char* kSchemeLabel = "Scheme: ";
constexpr const char* kHoverLabel = "Hover: ";
constexpr const char* kSelectionLabel = "Selection: ";
constexpr const char* kControllerLabel = "Controller: ";
constexpr const char* kSourcesLabel = "Active touches: ";
constexpr const char* kControllerDisabled = ", disabled controller";
constexpr const char* kInputFocus = ", input focus";
constexpr const char* kLogSeparator = ", ";
// Instantiated prefabs carry this in every name of a path; it says nothing.
constexpr const char* kPathNoise = "(Clone)";

constexpr const char* kSchemeNames[] = {"Mouse", "Touch", "Controller"};

std::string Path(LudraEngine::GameObject* go)
{
    std::string path = WexoTools::GetHierarchy(go)->ToUTF8();
    const std::string noise = kPathNoise;
    // Erasing leaves the search position on the first character after the mark, so marks in a row
    // all go: "A(Clone)(Clone)" becomes "A".
    for (size_t at = path.find(noise); at != std::string::npos; at = path.find(noise, at))
        path.erase(at, noise.size());
    return path;
}

std::string SchemeName()
{
    const auto scheme = static_cast<int32_t>(UICamera::get_currentScheme());
    // A scheme outside the three names prints as its number, so 3 shows as "3" instead of indexing
    // past the table.
    return scheme >= 0 && scheme < 3 ? kSchemeNames[scheme] : std::to_string(scheme);
}

// One line in white over a black shadow a pixel below and right of it.
void DrawLine(LudraEngine::Rect& rect, const std::string& text)
{
    System::String* s = Kelto::Str(text);
    LudraEngine::GUI::set_color(LudraEngine::Color::get_black());
    LudraEngine::GUI::Label(rect, s);
    rect.m_XMin -= 1;
    rect.m_YMin -= 1;
    LudraEngine::GUI::set_color(LudraEngine::Color::get_white());
    LudraEngine::GUI::Label(rect, s);
    // With the pixel taken off above, the caller's rect moves down by 17: from (5, 5) the shadow
    // lands at (5, 5), the text at (4, 4), and the next line starts at (5, 22).
    rect.m_YMin += kLineHeight;
    rect.m_XMin += 1;
}
}  // namespace

WexoDebug::Lines* WexoDebug::LoggedLines()
{
    if (mLines == nullptr)
        mLines = Kelto::New<Lines>();
    return mLines;
}

void WexoDebug::set_debugRaycast(bool value)
{
    mRayDebug = value;
    if (value && LudraEngine::Application::get_isPlaying())
        CreateInstance();
}

void WexoDebug::CreateInstance()
{
    // A destroyed overlay fails this test just as a missing one does, so the next call replaces
    // it.
    if (Alive(mInstance))
        return;
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(kObjectName));
    mInstance = go->AddComponent<WexoDebug>();
    LudraEngine::Object::DontDestroyOnLoad(go);
}

void WexoDebug::LogString(System::String* text)
{
    if (!LudraEngine::Application::get_isPlaying())
    {
        LudraEngine::Debug::Log(text);
        return;
    }
    Lines* lines = LoggedLines();
    // Each call adds one line, so dropping one is enough: at 21 the oldest goes, leaving 20, and
    // the add brings back 21.
    if (lines->get_Count() >= kMaxLines)
        lines->RemoveAt(0);
    lines->Add(text);
    CreateInstance();
}

void WexoDebug::Log(Kelto::Array<System::Object*>* objs)
{
    std::string text;
    const int32_t count = objs == nullptr ? 0 : objs->m_Length;
    for (int32_t i = 0; i < count; ++i)
    {
        // The separator depends on the index alone, so an absent object keeps its place. A null or
        // empty array logs one empty line.
        if (i > 0)
            text += kLogSeparator;
        if (System::Object* o = (*objs)[i]; o != nullptr)
            if (System::String* s = o->ToString(); s != nullptr)
                text += s->ToUTF8();
    }
    LogString(Kelto::Str(text));
}

void WexoDebug::Clear()
{
    LoggedLines()->Clear();
}

void WexoDebug::DrawBounds(LudraEngine::Bounds b)
{
    // The outline is flat, at the centre's depth: centre (0, 0, 5) with extents (2, 1, 3) gives a
    // rectangle from (-2, -1) to (2, 1) at z 5.
    const Vector3 c = b.get_center();
    const Vector3 lo = c - b.get_extents();
    const Vector3 hi = c + b.get_extents();
    const LudraEngine::Color red = LudraEngine::Color::get_red();
    LudraEngine::Debug::DrawLine(Vector3(lo.x, lo.y, c.z), Vector3(hi.x, lo.y, c.z), red);
    LudraEngine::Debug::DrawLine(Vector3(lo.x, lo.y, c.z), Vector3(lo.x, hi.y, c.z), red);
    LudraEngine::Debug::DrawLine(Vector3(hi.x, lo.y, c.z), Vector3(hi.x, hi.y, c.z), red);
    LudraEngine::Debug::DrawLine(Vector3(lo.x, hi.y, c.z), Vector3(hi.x, hi.y, c.z), red);
}

void WexoDebug::OnGUI()
{
    // DrawLine moves this one rect, so it is the cursor for both blocks. The first logged line
    // starts at y 5 alone, or at 5 + 5 * 17 = 90 under the five input lines.
    LudraEngine::Rect rect(5, 5, 1000, kLineHeight);
    if (mRayDebug)
    {
        DrawLine(rect, kSchemeLabel + SchemeName());
        DrawLine(rect, kHoverLabel + Path(UICamera::get_hoveredObject()));
        DrawLine(rect, kSelectionLabel + Path(UICamera::get_selectedObject()));
        DrawLine(rect, kControllerLabel + Path(UICamera::get_controllerNavigationObject()));
        std::string sources = kSourcesLabel + std::to_string(UICamera::CountInputSources());
        if (UICamera::get_disableController())
            sources += kControllerDisabled;
        if (UICamera::get_inputHasFocus())
            sources += kInputFocus;
        DrawLine(rect, sources);
    }
    Lines* lines = LoggedLines();
    for (int32_t i = 0; i < lines->get_Count(); ++i)
        DrawLine(rect, Kelto::NotNull(lines->get_Item(i))->ToUTF8());
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::WexoDebug)
