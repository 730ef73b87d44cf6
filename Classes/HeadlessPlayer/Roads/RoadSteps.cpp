/*
 * Turns a road's wishes into finger touches on the running game, and reads back from its screens
 * what the roads print. A press goes from finding an object, through waiting until it has shown
 * for some frames, to projecting it through a camera onto screen points and handing those to the
 * touch tracker. The finger then stays down until a later call lifts it, so presses, drags and
 * waits are spread over frames, and the methods are meant to be called again while they report no
 * success. Taps and drags share one finger id, but each keeps its own position and state. The free
 * functions at the end read labels, sprites and battle results without changing them, giving an
 * empty text or a fixed word where nothing is there.
 */
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/colosseo/ColosseoController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/manor/header/RoleInfoUIController.h"
#include "vask/zuv/manor/header/ZuvManorHeaderLiterals.h"
#include "vask/zuv/manor/scene/ManorController.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace roads
{
namespace
{
// The colour under the finger is the one most of a fingertip's reach
// (kFingertipPoints each way) shows, so that a caption over a button's
// face, or a screen drawn at fewer pixels than it has points, still shows
// the face.
constexpr float kFingertipPoints = 8;
// Counts drags begun, one for each finger put down in DragTheCityTowards; at the fourth it stops
// trying, even if the target is still off the screen.
constexpr int kCityDragTries = 4;
// Points moved per call. A drag from 200 to 290 moves to 230, then 260, and lifts at 290, since
// the last 30 points are covered by the release.
constexpr float kCityDragStep = 30;
// Keeps the drag's end this many points from either side of the screen.
constexpr float kCityDragEdge = 40;
// Frames waited after the release, so that the target is measured again once the city has had time
// to come to rest.
constexpr long kCityDragSettleFrames = 20;
}  // namespace

namespace
{
// True for "road=ware" with the key "road", and for "road=" with nothing after it; false for
// "roads=ware", whose fifth character is not the equals sign. The size test comes first because
// line[key.size()] is read last.
bool IsLineOf(const std::string& line, std::string_view key)
{
    return line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=';
}
}  // namespace

// The last matching line wins, so a repeated key overrides the earlier ones. A missing key and a
// line such as "rename=" both give an empty text; InLoginInput tells the two apart.
std::string RoadSteps::LoginInput(std::string_view key) const
{
    std::string value;
    for (const std::string& line : m_LoginInput)
        if (IsLineOf(line, key))
            value = line.substr(key.size() + 1);
    return value;
}

bool RoadSteps::InLoginInput(std::string_view key) const
{
    for (const std::string& line : m_LoginInput)
        if (IsLineOf(line, key))
            return true;
    return false;
}

// Remembers one target at a time, by name and not by pointer. The first call that sees it in frame
// 50 notes the frame and returns false; calls from frame 52 on can return true. Asking for another
// name in between starts the count again, so a road should wait for one object at a time.
bool RoadSteps::SeenLongEnough(LudraEngine::GameObject* target, const std::string& name)
{
    m_Watching = target != nullptr;
    if (target == nullptr || m_Target != name)
    {
        // A missing target clears the name as well, so an object that vanishes for one call has to
        // be seen for the full time again.
        m_Target = target != nullptr ? name : std::string();
        m_TargetSince = target != nullptr ? m_Frames : -1;
        return false;
    }
    // The tap names the colour under the finger: the frame it sees is kept.
    return m_Frames - m_TargetSince >= 2 &&
           (m_FrameStore == nullptr || m_FrameStore->GetCurrentFrame(UIScreen::MainScreen()) != nullptr);
}

// The point is in points from the top left and is not checked against the screen. The scale is
// passed on for finding the pixel under the finger; the touch itself does not use it.
void RoadSteps::PressAt(CGPoint at, const char* what, double now)
{
    UIScreen* screen = UIScreen::MainScreen();
    m_Watching = false;
    PutFingerDown(at, what, now, screen != nullptr && screen->scale > 0 ? screen->scale : 1.0f);
}

// Leaves the finger down and keeps the point, because LiftFinger must release at the very place
// the press began; a release elsewhere could count as a drag or miss the button.
void RoadSteps::PutFingerDown(CGPoint at, const char* what, double now, float scale)
{
    m_TapAt = at;
    TouchTracker::Get().PointerDown(kFinger, m_TapAt.x, m_TapAt.y, now);
    m_Tapping = true;
    PrintUnderTheFinger(what, m_TapAt, scale);
}

// Returns true once per press, and false when no tap is pending. A drag's finger is not lifted
// here: DragTheCityTowards does not set m_Tapping and sends its own release.
bool RoadSteps::LiftFinger(double now)
{
    if (!m_Tapping)
        return false;
    TouchTracker::Get().PointerUp(kFinger, m_TapAt.x, m_TapAt.y, now);
    m_Tapping = false;
    return true;
}

// Presses a tenth of the way in from the left at half height, which on a 1024 by 768 screen is
// (102.4, 384). No object is looked up or waited for.
bool RoadSteps::PressBesideTheBox(const char* what, double now)
{
    UIScreen* screen = UIScreen::MainScreen();
    if (screen == nullptr)
        return false;
    PressAt({screen->bounds.width * 0.1f, screen->bounds.height * 0.5f}, what, now);
    return true;
}

// The release comes in the next frame, so that the toolkit's input camera
// casts the ray and clicks only what its layer lets it reach.
bool RoadSteps::PressOn(LudraEngine::GameObject* target, const char* what, double now)
{
    // The target is dereferenced at once, so it must not be null; callers put SeenLongEnough in
    // front, which returns false for null. The camera is chosen by the target's layer, because
    // interface and city may be drawn by different ones.
    LudraEngine::Camera* camera = CameraShowingLayer(target->get_layer());
    UIScreen* screen = UIScreen::MainScreen();
    if (camera == nullptr || screen == nullptr)
    {
        m_Writer.Say("No camera shows %s", what);
        return false;
    }
    // Screen pixels from the bottom left; touches are points from the top left.
    const LudraEngine::Vector3 at = camera->WorldToScreenPoint(target->get_transform()->get_position());
    // With a scale of 2 and a height of 768 points, the pixel (400, 300) becomes the point (200,
    // 618): both are halved, then the vertical one is taken from the height.
    const float scale = screen->scale > 0 ? screen->scale : 1.0f;
    PressAt({at.x / scale, screen->bounds.height - at.y / scale}, what, now);
    return true;
}

// The order of the two calls matters: SeenLongEnough turns away a null target before PressOn reads
// its layer. Until both succeed the result is false and the caller asks again in a later frame.
bool RoadSteps::PressNamed(const char* name, const char* what, double now)
{
    LudraEngine::GameObject* target = LudraEngine::GameObject::Find(Kelto::Str(name));
    return SeenLongEnough(target, name) && PressOn(target, what, now);
}

bool RoadSteps::TypeAndPress(const char* inputName, const char* sureName, const std::string& text, const char* what,
                             double now)
{
    // The wait is on the button, and it does not begin while the input is missing. The text goes
    // in during the same call as the press, so nothing is typed while the box is still coming up.
    LudraEngine::GameObject* sure = LudraEngine::GameObject::Find(Kelto::Str(sureName));
    LudraEngine::GameObject* input = LudraEngine::GameObject::Find(Kelto::Str(inputName));
    if (input == nullptr || !SeenLongEnough(sure, sureName))
        return false;
    // Typed into the field's input, as a player's keys would; a bare label
    // takes the text itself.
    if (auto* field = input->GetComponent<vask::widgets::UIInput>())
        field->set_value(Kelto::Str(text));
    else if (auto* label = input->GetComponent<vask::widgets::UILabel>())
        label->set_text(Kelto::Str(text));
    // The press happens even if the input object carries neither component; the text is then left
    // as it was.
    return PressOn(sure, what, now);
}

// menuAt is a frame number on the m_Frames count. The unfolding time is tested first, so while it
// runs SeenLongEnough is not called and the entry's own two frames start counting only afterwards;
// otherwise the tap could aim at an entry still on the move.
bool RoadSteps::PressMenuEntry(vask::zuv::manor::ManorMenuType type, const char* name, long menuAt, double now)
{
    LudraEngine::GameObject* entry = ShownMenuEntry(type);
    if (m_Frames - menuAt < kMenuUnfoldFrames || !SeenLongEnough(entry, std::string("the ") + name + " entry"))
        return false;
    return PressOn(entry, (std::string("the menu's ") + name + " entry").c_str(), now);
}

void RoadSteps::PrintUnderTheFinger(const char* what, CGPoint at, float scale)
{
    const HeadlessHost::Frame* frame =
        m_FrameStore != nullptr ? m_FrameStore->GetCurrentFrame(UIScreen::MainScreen()) : nullptr;
    // Points times scale give the pixel, counted from the top left like the touch. Where there is
    // no frame, the pixel lies outside it or its buffer is too short, the tap is noted without a
    // colour.
    const int x = static_cast<int>(at.x * scale);
    const int y = static_cast<int>(at.y * scale);
    if (frame == nullptr || x < 0 || y < 0 || x >= frame->width || y >= frame->height ||
        frame->rgba.size() < size_t(frame->width) * size_t(frame->height) * 4)
    {
        m_Writer.Noted("Tapped %s at (%.0f, %.0f)", what, at.x, at.y);
        return;
    }
    // The colours of the square within reach, each with its pixels, in row order.
    const auto count = [&](int reach) {
        // A list in order of first appearance, not a map sorted by colour: the tie-break at the
        // end depends on that order.
        std::vector<std::pair<uint32_t, int>> seen;
        for (int row = std::max(0, y - reach); row <= std::min(frame->height - 1, y + reach); ++row)
            for (int column = std::max(0, x - reach); column <= std::min(frame->width - 1, x + reach); ++column)
            {
                const uint8_t* pixel = &frame->rgba[(size_t(row) * size_t(frame->width) + size_t(column)) * 4];
                // Packs red, green and blue and drops alpha, so the bytes 255, 128, 0 print as
                // #ff8000.
                const uint32_t colour = uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
                auto it = std::find_if(seen.begin(), seen.end(), [colour](const auto& c) { return c.first == colour; });
                if (it == seen.end())
                    seen.emplace_back(colour, 1);
                else
                    ++it->second;
            }
        return seen;
    };
    const auto byPixels = [](const auto& a, const auto& b) { return a.second < b.second; };
    // No colour is the most frequent while two share the most pixels (a
    // caption's smoothed edges cover all but a few of a small square): the
    // reach grows, up to twice its size, until one is.
    const int reach = std::max(1, static_cast<int>(kFingertipPoints * scale));
    std::vector<std::pair<uint32_t, int>> seen = count(reach);
    for (int wider = reach + 1; wider <= 2 * reach; ++wider)
    {
        // The square in hand is tested before a wider one is counted. It holds at least the tapped
        // pixel, which was checked to lie in the frame, so the list is not empty and the maximum
        // can be read.
        const int most = std::max_element(seen.begin(), seen.end(), byPixels)->second;
        if (std::count_if(seen.begin(), seen.end(), [most](const auto& c) { return c.second == most; }) == 1)
            break;
        seen = count(wider);
    }
    // The first of the most frequent, in row order: the same frame names the same colour.
    const auto most = std::max_element(seen.begin(), seen.end(), byPixels);
    m_Writer.Noted("Tapped %s at (%.0f, %.0f) over #%06x", what, at.x, at.y, unsigned(most->first));
}

// The roads that wait for a dot, and their tests, read these notes ("Red
// dot: the Shop building's dot shows").
void RoadSteps::NoteTheCitysRedDots()
{
    // Meant to be called repeatedly: it compares each building's dot with the state kept in
    // m_RedDots and notes changes alone. Just the first city found is read, and without one
    // nothing changes.
    Kelto::Array<vask::zuv::manor::ManorController*>* cities =
        LudraEngine::Object::FindObjectsOfType<vask::zuv::manor::ManorController>();
    vask::zuv::manor::ManorController* city =
        cities != nullptr && cities->get_Length() > 0 ? (*cities)[0].Get() : nullptr;
    auto* buildings = city != nullptr ? city->buildingList.Get() : nullptr;
    for (int32_t i = 0; buildings != nullptr && i < buildings->get_Count(); ++i)
    {
        LudraEngine::GameObject* building = buildings->get_Item(i);
        auto* controller =
            building != nullptr ? building->GetComponent<vask::zuv::manor::BuildingController>() : nullptr;
        if (controller == nullptr)
            continue;
        LudraEngine::GameObject* dot = controller->redPoint;
        const bool shown = dot != nullptr && LudraEngine::Object::op_Implicit(dot) && dot->get_activeSelf();
        const std::string name = building->get_name()->ToUTF8();
        auto seen =
            std::find_if(m_RedDots.begin(), m_RedDots.end(), [&](const RedDot& d) { return d.building == name; });
        // A building met for the first time starts as not shown, so a dot already visible is noted
        // at once while a hidden one stays silent. The name is the key, so buildings of equal name
        // would share one entry.
        if (seen == m_RedDots.end())
            seen = m_RedDots.insert(m_RedDots.end(), RedDot{name, false});
        if (seen->shown == shown)
            continue;
        seen->shown = shown;
        m_Writer.Noted("Red dot: the %s building's dot %s", name.c_str(), shown ? "shows" : "goes");
    }
}

// A step of the drag that brings the target on the screen; false when
// the target shows (or no drag can bring it), so it is tapped next.
bool RoadSteps::DragTheCityTowards(LudraEngine::GameObject* target, double now)
{
    UIScreen* screen = UIScreen::MainScreen();
    if (screen == nullptr)
        return false;
    // Phase 0 is no drag, 1 the finger down and moving, 2 the wait after the release. A moving
    // drag is finished before the target is looked at again, so the finger does not stay down when
    // the target comes into view halfway.
    if (m_Drag.phase == 1)
    {
        const float step = m_Drag.toX > m_Drag.at.x ? kCityDragStep : -kCityDragStep;
        const bool last = std::fabs(m_Drag.toX - m_Drag.at.x) <= kCityDragStep;
        m_Drag.at.x = last ? m_Drag.toX : m_Drag.at.x + step;
        if (last)
        {
            TouchTracker::Get().PointerUp(kFinger, m_Drag.at.x, m_Drag.at.y, now);
            m_Drag.phase = 2;
            m_Drag.settleUntil = m_Frames + kCityDragSettleFrames;
        }
        else
            TouchTracker::Get().PointerMoved(kFinger, m_Drag.at.x, m_Drag.at.y, now);
        return true;
    }
    // Released in frame 100, the drag keeps returning true until frame 120, when the target is
    // measured anew and another drag may begin.
    if (m_Drag.phase == 2 && m_Frames < m_Drag.settleUntil)
        return true;
    m_Drag.phase = 0;
    // Zero also comes back when no camera shows the target's layer, since no drag could help then.
    const float off = OffTheScreenBy(target);
    if (off == 0 || m_Drag.tries >= kCityDragTries)
        return false;
    // The finger goes down on the shown building nearest the side the city
    // moves away from, and sweeps slowly toward the other side, so that the
    // release flings the city little further.
    const bool rightwards = off < 0;
    vask::zuv::manor::ManorController* manor = ShownOne<vask::zuv::manor::ManorController>();
    LudraEngine::GameObject* from = nullptr;
    for (int32_t i = 0; manor != nullptr && i < manor->buildingList->get_Count(); ++i)
    {
        LudraEngine::GameObject* building = manor->buildingList->get_Item(i);
        if (building == nullptr || !building->get_activeInHierarchy() || OffTheScreenBy(building) != 0)
            continue;
        if (from == nullptr || (rightwards ? ScreenPointOf(building).x < ScreenPointOf(from).x
                                           : ScreenPointOf(building).x > ScreenPointOf(from).x))
            from = building;
    }
    // Without a shown building there is nowhere to put the finger; this does not use up a try.
    if (from == nullptr)
        return false;
    ++m_Drag.tries;
    m_Drag.at = ScreenPointOf(from);
    // As far as brings the target to the middle, within the screen.
    const float wanted = m_Drag.at.x + (screen->bounds.width / 2 - ScreenPointOf(target).x);
    m_Drag.toX = std::clamp(wanted, kCityDragEdge, screen->bounds.width - kCityDragEdge);
    m_Writer.Noted("Dragged the city from (%.0f, %.0f) to (%.0f, %.0f)", m_Drag.at.x, m_Drag.at.y, m_Drag.toX,
                   m_Drag.at.y);
    // Goes to the tracker directly and not through PressAt, so that m_Tapping stays unset and
    // LiftFinger cannot end the drag early. The first move comes with the next call.
    TouchTracker::Get().PointerDown(kFinger, m_Drag.at.x, m_Drag.at.y, now);
    m_Drag.phase = 1;
    return true;
}

// Just keeps the seed; SeedTheBattles hands it over once the battle service exists. Setting
// another seed later arms that step again.
void RoadSteps::SetBattleSeed(uint64_t seed)
{
    m_Seed = seed;
    m_Seeded = true;
}

void RoadSteps::SeedTheBattles()
{
    if (!m_Seeded)
        return;
    auto* service = vask::zuv::Zuv::GetService<vask::zuv::battle::LocalBattleService>();
    if (service == nullptr)
        return;
    // The lambda captures a copy of the number and not this object, so the source stays valid if
    // the steps are gone, and it returns the same seed each time it is asked.
    const uint64_t seed = m_Seed;
    service->SetSeedSource(vask::zuv::battle::LocalBattleService::SeedSource::FromLambda([seed] { return seed; }));
    // Cleared after the handover, so further calls return at once; while the service is still null
    // the flag stays set and the next call tries again.
    m_Seeded = false;
}

void RoadSteps::PrintSettlement()
{
    // Once a settlement has been printed its text is no longer built, and a later battle's result
    // is not printed by this object. An empty text leaves the flag unset, so calls before the
    // battle's end cost nothing.
    const std::string text = m_SettlementPrinted ? std::string() : SettlementText();
    if (text.empty())
        return;
    m_SettlementPrinted = true;
    m_Writer.Noted("Settled: %s", text.c_str());
}

// Answers from what NoteTheCitysRedDots last stored, not from the scene, so it is as fresh as that
// call. A building not yet met counts as showing no dot.
bool RoadSteps::RedDotShows(const std::string& building) const
{
    for (const RedDot& dot : m_RedDots)
        if (dot.building == building)
            return dot.shown;
    return false;
}

// How far, in points, the object lies beyond the screen's sides with a
// margin (negative: left of it); 0 when it shows.
float OffTheScreenBy(LudraEngine::GameObject* target)
{
    LudraEngine::Camera* camera = CameraShowingLayer(target->get_layer());
    UIScreen* screen = UIScreen::MainScreen();
    if (camera == nullptr || screen == nullptr)
        return 0;
    const float scale = screen->scale > 0 ? screen->scale : 1.0f;
    const float x = camera->WorldToScreenPoint(target->get_transform()->get_position()).x / scale;
    // Objects this near a side count as off the screen although they may be visible. On a width of
    // 1024, x = 100 gives -20, x = 950 gives 46, and 120 to 904 give 0. Height plays no part.
    constexpr float kMargin = 120;
    if (x < kMargin)
        return x - kMargin;
    if (x > screen->bounds.width - kMargin)
        return x - (screen->bounds.width - kMargin);
    return 0;
}

// Where an object shows on the screen, in points from the top left.
CGPoint ScreenPointOf(LudraEngine::GameObject* target)
{
    // The same conversion as in PressOn. Without a camera or screen the result is (0, 0), which
    // cannot be told from a real point in the corner.
    LudraEngine::Camera* camera = CameraShowingLayer(target->get_layer());
    UIScreen* screen = UIScreen::MainScreen();
    if (camera == nullptr || screen == nullptr)
        return {0, 0};
    const float scale = screen->scale > 0 ? screen->scale : 1.0f;
    const LudraEngine::Vector3 at = camera->WorldToScreenPoint(target->get_transform()->get_position());
    return {at.x / scale, screen->bounds.height - at.y / scale};
}

// Hands back the object itself or null, so the result can go straight into SeenLongEnough. The
// null test must come before the other two, which use the pointer.
LudraEngine::GameObject* Showing(LudraEngine::GameObject* part)
{
    return part != nullptr && LudraEngine::Object::op_Implicit(part) && part->get_activeInHierarchy() ? part : nullptr;
}

// Of the cameras whose culling mask has the layer's bit, the one with the greatest depth is taken,
// as it draws last and so on top; layer 5 tests the bit 32. At equal depth the first in the array
// stays. Null when none shows the layer.
LudraEngine::Camera* CameraShowingLayer(int32_t layer)
{
    const int32_t count = LudraEngine::Camera::get_allCamerasCount();
    auto* cameras = Kelto::Array<LudraEngine::Camera*>::New(count);
    LudraEngine::Camera::GetAllCameras(cameras);
    LudraEngine::Camera* found = nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::Camera* camera = (*cameras)[i];
        if (camera != nullptr && (camera->get_cullingMask() & (1 << layer)) != 0 &&
            (found == nullptr || camera->get_depth() > found->get_depth()))
            found = camera;
    }
    return found;
}

// Looks entries up by type, as several may exist at once, and returns the first that is active
// together with its parents.
LudraEngine::GameObject* ShownMenuEntry(vask::zuv::manor::ManorMenuType type)
{
    using vask::zuv::manor::ManorMenuController;
    Kelto::Array<ManorMenuController*>* all = LudraEngine::Object::FindObjectsOfType<ManorMenuController>();
    for (int32_t i = 0; all != nullptr && i < all->get_Length(); ++i)
        if ((*all)[i] != nullptr && (*all)[i]->type == type && (*all)[i]->get_gameObject()->get_activeInHierarchy())
            return (*all)[i]->get_gameObject();
    return nullptr;
}

// Gives the text as the label holds it, with any colour tags left in; TextOf takes them out.
std::string LabelText(LudraEngine::GameObject* label)
{
    auto* widget = label != nullptr ? label->GetComponent<vask::widgets::UILabel>() : nullptr;
    System::String* text = widget != nullptr ? widget->get_text() : nullptr;
    return text != nullptr ? text->ToUTF8() : std::string();
}

std::string ShownPast(vask::widgets::UISprite* sprite, const char* prefix)
{
    if (sprite == nullptr || !sprite->get_gameObject()->get_activeInHierarchy() || sprite->get_spriteName() == nullptr)
        return std::string();
    const std::string name = sprite->get_spriteName()->ToUTF8();
    const size_t length = std::strlen(prefix);
    // With the prefix "num", the sprite "num7" gives "7". A name shorter than the prefix fails the
    // comparison, so substr is not reached with a start beyond its end.
    return name.compare(0, length, prefix) == 0 ? name.substr(length) : std::string();
}

std::string HeaderShows()
{
    namespace L = LudraLiterals;
    LudraEngine::GameObject* bg = LudraEngine::GameObject::Find(Kelto::Str(kHeaderButtonName));
    // The controller sits on the parent of the header's background, so that object is found by
    // name first. If any link is missing the whole text is empty, which differs from a header
    // whose fields are blank.
    LudraEngine::Transform* root = bg != nullptr ? bg->get_transform()->get_parent() : nullptr;
    auto* header =
        root != nullptr ? root->get_gameObject()->GetComponent<vask::zuv::manor::RoleInfoUIController>() : nullptr;
    if (header == nullptr)
        return std::string();
    auto* name = header->nameLabel != nullptr ? header->nameLabel->GetComponent<vask::widgets::UILabel>() : nullptr;
    // A hidden digit sprite adds nothing, so a level of two digits reads "27" without a gap or a
    // leading zero.
    std::string level;
    for (vask::widgets::UISprite* digit :
         {header->levelIcon1.Get(), header->levelIcon2.Get(), header->levelIcon3.Get()})
        level += ShownPast(digit, L::kHeaderLevelDigitPrefix);
    auto sprite = [](LudraEngine::GameObject* go) {
        return go != nullptr ? go->GetComponent<vask::widgets::UISprite>() : nullptr;
    };
    // The second icon is read only when the first is hidden or its sprite lacks the prefix.
    std::string vip = ShownPast(sprite(header->vipIcon), L::kHeaderVIPPrefix);
    if (vip.empty())
        vip = ShownPast(sprite(header->vipNumIcon), L::kHeaderVIPPrefix);
    std::string power;
    LudraEngine::Transform* digits = header->powerGrid != nullptr ? header->powerGrid->get_transform() : nullptr;
    // Digits are joined in the order of the grid's children, not by their place on the screen.
    for (int32_t i = 0; digits != nullptr && i < digits->get_childCount(); ++i)
        power += ShownPast(sprite(digits->GetChild(i)->get_gameObject()), L::kHeaderPowerDigitPrefix);
    // Reads like "name Ann, level 27, VIP 3, power 1580". RenameRoad compares the start up to and
    // including the first comma, so that "Ann" does not match "Anna"; a change of this format must
    // be made there too.
    return "name " + (name != nullptr && name->get_text() != nullptr ? name->get_text()->ToUTF8() : std::string()) +
           ", level " + level + ", VIP " + vip + ", power " + power;
}

void NoteTheHeader(RoadWriter& writer)
{
    writer.Noted("Header: %s", HeaderShows().c_str());
}

// Judges a tag by its length alone: a bracket pair around one character or around six is dropped.
// "[ff0000]Bob[-]" becomes "Bob", but "[guild1]" would go as well, which TextOf keeps. An unclosed
// bracket stays.
std::string WithoutMarkup(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const size_t end = text[i] == '[' ? text.find(']', i) : std::string::npos;
        if (end != std::string::npos && (end - i == 2 || end - i == 7))
        {
            i = end;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

std::string TextOf(LudraEngine::GameObject* label)
{
    auto* widget = label != nullptr ? label->GetComponent<vask::widgets::UILabel>() : nullptr;
    std::string text =
        widget != nullptr && widget->get_text() != nullptr ? widget->get_text()->ToUTF8() : std::string();
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at))
    {
        const size_t end = text.find(']', at);
        // A colour is exactly six hexadecimal digits: the first character that is not one must be
        // the closing bracket, seven places after the opening one.
        const bool colour = end == at + 7 && text.find_first_not_of("0123456789abcdefABCDEF", at + 1) == at + 7;
        if (end == std::string::npos || !(colour || (end == at + 2 && text[at + 1] == '-')))
        {
            // Steps past a bracket that is kept, or the search would find it again without end.
            // After an erase the position stays, since another tag may have moved into it, as in
            // "[ff0000][-]Bob".
            ++at;
            continue;
        }
        text.erase(at, end - at + 1);
    }
    return text;
}

std::string ShownOpponents(vask::zuv::colosseo::ColosseoController* arena)
{
    std::string rows;
    auto* list = arena->playerList.Get();
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        LudraEngine::GameObject* row = list->get_Item(i);
        auto* opponent = row->GetComponent<vask::zuv::colosseo::ColosseoPlayerController>();
        // Rows that are hidden or have no name yet are left out, so the result can be empty
        // although the list has entries. Two shown rows read "Ann (12), Bob (13)".
        if (!row->get_activeInHierarchy() || opponent == nullptr || TextOf(opponent->name).empty())
            continue;
        rows += (rows.empty() ? "" : ", ") + TextOf(opponent->name) + " (" + TextOf(opponent->rank) + ")";
    }
    return rows;
}

// The amounts an award line shows, in its order ("x120 x30"); "none"
// without a shown award.
std::string ShownAwards(LudraEngine::GameObject* line)
{
    auto* list = line != nullptr ? line->GetComponent<vask::zuv::main::AwardItemListController>() : nullptr;
    std::string amounts;
    for (int32_t i = 0; list != nullptr && list->awardItemList != nullptr && i < list->awardItemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = list->awardItemList->get_Item(i);
        auto* award = item->GetComponent<vask::zuv::main::AwardItemController>();
        // The amounts are the labels' own text, so a sign such as the "x" comes from the screen
        // and is not added here.
        if (item->get_activeInHierarchy() && award != nullptr)
            amounts += (amounts.empty() ? "" : " ") + TextOf(award->awardNum);
    }
    return amounts.empty() ? "none" : amounts;
}

// Empty until the service holds a settlement, which PrintSettlement takes as a sign to ask again
// later.
std::string SettlementText()
{
    auto* service = vask::zuv::Zuv::GetService<vask::zuv::battle::LocalBattleService>();
    dto::BattleFinishDTO* finish = service != nullptr ? service->get_LastSettlement() : nullptr;
    if (finish == nullptr)
        return std::string();
    std::string text = "BattleFinishDTO(battlefieldID=" + std::to_string(finish->get_battlefieldID()) +
                       "L, mark=" + std::to_string(finish->get_mark()) + ", battlerSettlements=[";
    auto* settled = finish->get_battlerSettlements();
    // A missing list prints as an empty pair of brackets. One battler reads "(battlerID=1, HP=50,
    // MP=0, live=true, lowestHP=20)", and further ones follow after a comma in list order.
    for (int32_t i = 0; settled != nullptr && i < settled->get_Count(); ++i)
    {
        dto::BattlerSettlementDTO* b = settled->get_Item(i);
        text += std::string(i > 0 ? ", " : "") + "(battlerID=" + std::to_string(b->get_battlerID()) +
                ", HP=" + std::to_string(b->get_HP()) + ", MP=" + std::to_string(b->get_MP()) +
                ", live=" + (b->get_live() ? "true" : "false") + ", lowestHP=" + std::to_string(b->get_lowestHP()) +
                ")";
    }
    return text + "], timeout=" + (finish->get_timeout() ? "true" : "false") + ")";
}
}  // namespace roads
