// The loading screen between a finished login and the main city: a role
// for an account without one, the bar that runs for the last measured
// loading time, the game data into every owner, the key-value stores, the
// city scene and its interface, then the entry into the city; a first login
// sees the opening story before the city, which loads behind it. A prefab that
// cannot load ends the loading with "loading failed: <name>"; a failed game
// data request is sent again after 1, 2, 4 ... 30 seconds with a tip.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "vask/zuv/basal/CResult.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/drama/DramaManager.h"

namespace LudraEngine
{
class GameObject;
}
namespace dto
{
class GameDTO;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::widgets
{
class UIProgressBar;
}
namespace vask::zuv::manor
{
class ManorManager;
}

namespace vask::zuv::main
{
class LoadingUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Clock = Kelto::Delegate<float()>;
    KELTO_MEMBER(LudraEngine::GameObject*, loadingBar);
    KELTO_MEMBER(vask::widgets::UIProgressBar*, pBar);
    // The unscaled time; tests set their own clock.
    KELTO_STATIC_MEMBER(Clock*, clock);

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(basal::SimpleCResult*, Run, (float defTime, int32_t count));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoRunAll, (float defTime, int32_t count, basal::SimpleCResult* result));
    // One pass from empty to full in defTime: faster than the smoothed time
    // up to a random share, then the rest more slowly. Each frame shows the
    // value of the time read in the frame before, so the last value shown
    // is the one of the last frame before the end, never an exact 1.
    KELTO_METHOD_DECL(Kelto::Enumerator, DoRunOne, (float defTime));
    KELTO_METHOD_DECL(void, SetProgress, (float v));
    KELTO_METHOD_DECL(static float, BarValue, (float smoothed, float speedUpRatio, float speedUpMultiple));
    KELTO_METHOD_DECL(static float, Now, ());
};

class LoadingController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr int32_t PANEL_DEPTH = 20000;
    static constexpr int32_t FADE_STEPS = 20;
    static constexpr float MAX_RESEND_DELAY = 30;
    // The opening story: the city starts loading behind it once its first
    // scene has ended, and is shown once its battle's scene has; the name
    // is asked after the whole group.
    static constexpr int32_t OPENING_DRAMA_ID = 2223;
    static constexpr int32_t OPENING_BATTLE_DRAMA_ID = 2293;
    static constexpr int32_t OPENING_GROUP_ID = 1;

    KELTO_MEMBER(LudraEngine::GameObject*, loadingUI);
    KELTO_MEMBER(LudraEngine::GameObject*, loadingBg);
    KELTO_MEMBER(dto::GameDTO*, gameDTO);
    // The delay before the next game data request after a failed one.
    KELTO_MEMBER(float, resendDelay);
    KELTO_MEMBER(bool, failed);
    // The name view told that the player's name was taken.
    KELTO_MEMBER(bool, named);
    // The opening road's story: the scenes and the group seen ending, and
    // the table position the story started at.
    KELTO_MEMBER(bool, openingSceneSeen);
    KELTO_MEMBER(bool, openingBattleSeen);
    KELTO_MEMBER(bool, openingGroupSeen);
    KELTO_MEMBER(int32_t, storyStartIndex);
    KELTO_MEMBER(drama::DramaEvents::AfterDrama::Handler*, sceneEnded);
    KELTO_MEMBER(drama::DramaEvents::AfterGroup::Handler*, groupEnded);

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoLoad, ());
    KELTO_METHOD_DECL(void, LoadGameCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(Kelto::Enumerator, InitGameData, ());
    KELTO_METHOD_DECL(basal::SimpleCResult*, RunProgress, (float loadingTime, int32_t count));
    // A player without a name is asked for one: the name view opens and
    // the loading waits for onCreateNameSucc. A view that cannot open ends
    // the loading. A named player (or none registered) passes at once.
    KELTO_METHOD_DECL(Kelto::Enumerator, AskName, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoRunProgress, (float loadingTime, int32_t count, basal::SimpleCResult* result));

    // The bar's run: a stored time held within 1 to 30 seconds; without
    // one 5 seconds on a phone and 2 elsewhere.
    KELTO_METHOD_DECL(static float, ChooseLoadingTime, (bool stored, float storedTime, bool phone));
    // The background's colour at fade step i of FADE_STEPS.
    KELTO_METHOD_DECL(static LudraEngine::Color, FadeColor, (LudraEngine::Color from, int32_t i));
    // Every panel of the object and its children, inactive ones too, in
    // hierarchy order, from the first depth up; gives the next free depth.
    KELTO_METHOD_DECL(static int32_t, StackPanels, (LudraEngine::GameObject * root, int32_t depth));
    // The delay after a failed request: 1, 2, 4 ... seconds, at most 30.
    KELTO_METHOD_DECL(static float, NextResendDelay, (float previous));
    // A new manager bound to the loaded city scene and kept in the context.
    KELTO_METHOD_DECL(static manor::ManorManager*, BindManor, (LudraEngine::GameObject * city));
    // With story scenes and the guide on, a player with saved story
    // progress starts both at once; off, neither starts.
    KELTO_METHOD_DECL(static bool, StartsStoryAtOnce, (bool enabled, bool first)) { return enabled && !first; }
    // A first login with the bridge on plays the opening story before the
    // city (and starts the story and the guide then); anything else takes
    // the normal road.
    KELTO_METHOD_DECL(static bool, TakesOpeningRoad, (bool enabled, bool first)) { return enabled && first; }
    // The city scene loaded and bound in a fiber of its own while the story
    // plays; a scene that cannot load ends the loading.
    KELTO_METHOD_DECL(basal::SimpleCResult*, LoadManorInDrama, ());

private:
    // Ends the loading for good, with the line scripts read.
    void Fail(const char* what);
    void RequestGame();
    Kelto::Enumerator ResendGame(float delay);
    Kelto::Enumerator WaitSeconds(float seconds);
    Kelto::Enumerator DoLoadManorInDrama(basal::SimpleCResult* result);
    // The loading screen's end without its fade, the story and the guide
    // started, the city loaded behind the story's scenes.
    Kelto::Enumerator OpeningRoad(float loadingStartTime, basal::SimpleCResult* progress);
    // Waits for one of the opening story's milestones (the scene, the
    // battle's scene, the group); a story that has moved past its first
    // group without it (skipped, or a table without that scene) ends the
    // wait with a warning instead of holding the loading for ever.
    Kelto::Enumerator WaitForStory(int32_t milestone);
    bool StoryMovedOn();
    void WatchStory();
    void UnwatchStory();
};
}  // namespace vask::zuv::main
