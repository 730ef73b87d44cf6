// The steps every road takes as a player would: waiting until something
// has shown for a moment, the one finger's taps, the city's red dots, and
// reading what a screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/HeadlessPlayer/Roads/BattleFrame.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Object.h"
#include "Platform/Native/UIKit/Geometry.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

class HeadlessHost;
namespace vask::widgets
{
class UISprite;
}
namespace vask::zuv::manor
{
enum class ManorMenuType : int32_t;
}
namespace vask::zuv::colosseo
{
class ColosseoController;
}
namespace LudraEngine
{
class Camera;
}

namespace roads
{
class RoadWriter;

// The pointer of the player's one finger.
constexpr int64_t kFinger = 1;
// Names of the city the roads share.
constexpr const char* kMenuButtonName = "MenuBtn";
constexpr const char* kSmelterBuildingName = "Smelt";
constexpr const char* kArenaBuildingName = "Colosseo";
// The formation screen's button that starts the battle.
constexpr const char* kOperationButtonName = "OperationBtn";
// The header's background, which opens the player screen, and that screen's close button.
constexpr const char* kHeaderButtonName = "HeaderBg";
constexpr const char* kPlayerCloseButtonName = "PlayerCloseBtn";
// The menu's entries fly out in a fifth of a second: a moment more.
constexpr long kMenuUnfoldFrames = 30;

class RoadSteps
{
public:
    // `frames` is the run's frame count, read at each step.
    RoadSteps(RoadWriter& writer, const long& frames) : m_Writer(writer), m_Frames(frames) {}
    RoadSteps(const RoadSteps&) = delete;
    RoadSteps& operator=(const RoadSteps&) = delete;

    RoadWriter& Writer() const { return m_Writer; }
    long Frame() const { return m_Frames; }
    // The host that keeps the presented frames, when headless: a tap names
    // the colour under the finger from it.
    void SetFrameStore(const HeadlessHost* store) { m_FrameStore = store; }
    // The login input's "key=value" lines, from which a road takes what it
    // is to type.
    void SetLoginInput(std::vector<std::string> lines) { m_LoginInput = std::move(lines); }
    // The value of the login input's last "key=" line; empty without one.
    std::string LoginInput(std::string_view key) const;
    bool InLoginInput(std::string_view key) const;

    // Whether the finger may come to an object the screen shows: once it has
    // been on the screen for a frame or two.
    bool SeenLongEnough(LudraEngine::GameObject* target, const std::string& name);
    // A target shows and is not tapped yet: its frames are to be kept.
    bool Watching() const { return m_Watching; }

    // Puts the finger on the screen's point (points from the top left); the
    // release comes in the next frame.
    void PressAt(CGPoint at, const char* what, double now);
    // The finger down at a point, the colour under it read at `scale` pixels a point.
    void PutFingerDown(CGPoint at, const char* what, double now, float scale);
    // Lifts the finger a tap put down; false when none is down.
    bool LiftFinger(double now);
    // Beside a pop-up box in the screen's middle, on the dimmed background
    // that closes every box; false without a screen.
    bool PressBesideTheBox(const char* what, double now);
    // On an object where the camera of its layer shows it.
    bool PressOn(LudraEngine::GameObject* target, const char* what, double now);
    // The object of that name, once it has shown for a moment.
    bool PressNamed(const char* name, const char* what, double now);
    // Types text over the label of the input named inputName and presses the
    // button named sureName, once that button has shown for a moment.
    bool TypeAndPress(const char* inputName, const char* sureName, const std::string& text, const char* what,
                      double now);
    // The menu's entry of the kind, once the menu has unfolded since menuAt
    // and the entry has shown for a moment.
    bool PressMenuEntry(vask::zuv::manor::ManorMenuType type, const char* name, long menuAt, double now);
    // Where the finger went, in the log, and the colour the last presented
    // frame shows under it.
    void PrintUnderTheFinger(const char* what, CGPoint at, float scale);

    // A step of a drag of the city that brings the target on the screen, as
    // a player drags it: the finger down on a shown building, moving a step
    // a frame, lifted, and a moment for the fling to settle. False when the
    // target shows (or no drag can bring it), so it is tapped next.
    bool DragTheCityTowards(LudraEngine::GameObject* target, double now);

    // The battles a road plays replay: seeded as the scenario's settlement
    // was made ("battle-seed=" of the login input), once the battle service
    // is there.
    void SetBattleSeed(uint64_t seed);
    void SeedTheBattles();
    // Once a battle of the road has settled, the settlement it sent, once.
    void PrintSettlement();
    // The battle's frame the command line asked for, and its writing in the
    // battle's frame it names.
    BattleFrame& TheBattleFrame() { return m_BattleFrame; }
    void WriteBattleFrame() { m_BattleFrame.Write(m_Frames, m_FrameStore, m_Writer); }

    // Each building's red dot as it shows and goes, a note in the log.
    void NoteTheCitysRedDots();
    // Whether the building's dot was last seen shown.
    bool RedDotShows(const std::string& building) const;

private:
    struct RedDot
    {
        std::string building;
        bool shown = false;
    };

    RoadWriter& m_Writer;
    const long& m_Frames;
    const HeadlessHost* m_FrameStore = nullptr;
    std::vector<std::string> m_LoginInput;
    std::string m_Target;  // what the finger waits to tap, and since when it shows
    long m_TargetSince = -1;
    bool m_Watching = false;
    bool m_Tapping = false;  // the tap's finger is down, to be lifted next frame
    CGPoint m_TapAt{};
    std::vector<RedDot> m_RedDots;
    bool m_Seeded = false;
    uint64_t m_Seed = 0;
    bool m_SettlementPrinted = false;
    BattleFrame m_BattleFrame;
    struct CityDrag
    {
        int tries = 0;
        int phase = 0;  // 0 none, 1 moving, 2 settling
        CGPoint at{0, 0};
        float toX = 0;
        long settleUntil = 0;
    } m_Drag;
};

// The camera that draws a layer last (the highest depth), through which the
// player sees what lies on it; null when none draws it.
LudraEngine::Camera* CameraShowingLayer(int32_t layer);
// How far, in points, the object lies beyond the screen's sides with a
// margin (negative: left of it); 0 when it shows.
float OffTheScreenBy(LudraEngine::GameObject* target);
// Where an object shows on the screen, in points from the top left.
CGPoint ScreenPointOf(LudraEngine::GameObject* target);
// The shown part, or null.
LudraEngine::GameObject* Showing(LudraEngine::GameObject* part);
// The shown entry of the city's menu of that type, or null.
LudraEngine::GameObject* ShownMenuEntry(vask::zuv::manor::ManorMenuType type);
// A label's text, empty without one.
std::string LabelText(LudraEngine::GameObject* label);
// A label's text without the colour markup of its pieces.
std::string WithoutMarkup(const std::string& text);
// A label's text as it reads on the screen, its colour markup ("[rrggbb]",
// "[-]") left out; empty without a label.
std::string TextOf(LudraEngine::GameObject* label);
// The amounts an award line shows, in its order ("x120 x30"); "none"
// without a shown award.
std::string ShownAwards(LudraEngine::GameObject* line);
// The arena's shown opponent rows, top to bottom: "name (rank)", comma
// separated; empty while none shows.
std::string ShownOpponents(vask::zuv::colosseo::ColosseoController* arena);
// The battle's settlement as the fake game server's scenario spells the
// request that carries it, so that a road's run records what its scenario
// expects; empty before a battle has settled.
std::string SettlementText();

// The sprite's name past the prefix, for a shown sprite; "" otherwise.
std::string ShownPast(vask::widgets::UISprite* sprite, const char* prefix);

// What the city's header shows: the name's text, the level's digits, the
// VIP badge's level (the number beside it when the badge shows none) and
// the power's digits in the grid's order. Empty without a header.
std::string HeaderShows();
// The "Header: ..." note.
void NoteTheHeader(RoadWriter& writer);

// The rows of a pool that show, as their component of the kind.
template <class T>
Kelto::TracedVector<T*> ShownRows(System::Collections::Generic::List<LudraEngine::GameObject*>* pool)
{
    Kelto::TracedVector<T*> rows;
    for (int32_t i = 0; pool != nullptr && i < pool->get_Count(); ++i)
        if (LudraEngine::GameObject* go = pool->get_Item(i); go->get_activeInHierarchy())
            if (auto* row = go->GetComponent<T>())
                rows.push_back(row);
    return rows;
}

// The first object of the kind that shows and takes taps, or null.
template <class T>
T* ShownOne()
{
    Kelto::Array<T*>* all = LudraEngine::Object::FindObjectsOfType<T>();
    // A closing view's parts may still be listed in the frame they go.
    for (int32_t i = 0; all != nullptr && i < all->get_Length(); ++i)
        if (LudraEngine::Object::op_Implicit((*all)[i]) && (*all)[i]->get_gameObject()->get_activeInHierarchy())
            return (*all)[i];
    return nullptr;
}
}  // namespace roads
