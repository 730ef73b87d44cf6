/*
 * Takes the player from launch into the main city, while a loading bar runs for a time measured on
 * the previous launch. DoLoad is the spine: it creates a role if there is none, waits for configs,
 * game data and the remote stores, then either goes through OpeningRoad with the opening story or
 * loads the city directly, and last brings up the city UI and asks for a name. The steps are
 * fibers that yield on result objects or poll flags set by callbacks and event handlers, such as
 * gameDTO, named and the opening flags. Fail only records and reports an error, so each fiber has
 * to end itself after calling it, and DoLoad reads the shared failed flag after the steps that can
 * set it. LoadingUIController moves the bar and supplies the clock used both for the bar and for
 * the time that is stored.
 */
#include "vask/zuv/main/entry/LoadingController.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/RoadWork.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/dto/GameDTO.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/main/entry/AlterationSteps.h"
#include "vask/zuv/main/entry/CreateRoleController.h"
#include "vask/zuv/main/entry/EntryScene.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/main/entry/ZuvGameEntryLiterals.h"
#include "vask/zuv/main/icon/ZuvIconManager.h"
#include "vask/zuv/manor/scene/ManorController.h"
#include "vask/zuv/modules/manor/ManorConfig.h"
#include "vask/zuv/player/module/Player.h"

namespace vask::zuv::main
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;

namespace
{
// The road's milestones, one line each in the log and to the front's sink,
// which scripts/run and the end-to-end test print and look for.
void Milestone(const char* line)
{
    LudraEngine::Debug::Log(Kelto::Str(line));
    ReportEntryProgress(line);
}

// The prefab's instance once its load has finished, or none.
GameObject* Loaded(basal::SimpleCResultOf<GameObject*>* load)
{
    return load->get_IsSucceed() ? load->get_Result() : nullptr;
}
}  // namespace

// A set clock replaces the engine's time. Unscaled time keeps the bar moving whatever the time
// scale is. DoLoad and OpeningRoad measure the loading time with this same function, so the stored
// duration and the bar share one time base.
float LoadingUIController::Now()
{
    return clock != nullptr ? clock->Invoke() : LudraEngine::Time::get_unscaledTime();
}

void LoadingUIController::Start()
{
    // Without a bar, pBar is left alone and SetProgress ignores its values while it is null, so
    // the timing in DoRunOne still runs and the result still succeeds.
    if (loadingBar != nullptr)
        pBar = loadingBar->GetComponent<vask::widgets::UIProgressBar>();
}

basal::SimpleCResult* LoadingUIController::Run(float defTime, int32_t count)
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(DoRunAll(defTime, count, result).Get());
    return result;
}

// Splits defTime evenly over count passes, and each pass fills the bar from the start again: 6
// seconds and 3 passes give 2 seconds each. With a count of zero or less there is no pass, and the
// result succeeds without any wait.
Kelto::Enumerator LoadingUIController::DoRunAll(float defTime, int32_t count, basal::SimpleCResult* result)
{
    // Held for the whole fiber, because the parameter is a bare pointer and the result is written
    // only after the passes have yielded many times.
    Kelto::Ref<basal::SimpleCResult> done = result;
    const float subTime = count > 0 ? defTime / static_cast<float>(count) : defTime;
    for (int32_t i = 0; i < count; ++i)
        co_yield DoRunOne(subTime).Get();
    done->SetSucceed();
}

// Bends the smoothed progress into two straight pieces that meet at speedUpRatio: quick at first,
// slower after. With a ratio of 0.8 and a multiple of 1.6 the threshold is 0.5, so 0.25 gives 0.4,
// 0.5 gives 0.8, 0.75 gives 0.9 and 1 gives 1. The threshold must stay below 1, or the second
// piece would divide by zero; the ranges drawn in DoRunOne keep it between about 0.28 and 0.6.
float LoadingUIController::BarValue(float smoothed, float speedUpRatio, float speedUpMultiple)
{
    const float threshold = speedUpRatio / speedUpMultiple;
    if (smoothed <= threshold)
        return smoothed * speedUpMultiple;
    const float r = (smoothed - threshold) / (1 - threshold);
    return speedUpRatio + r * (1 - speedUpRatio);
}

Kelto::Enumerator LoadingUIController::DoRunOne(float defTime)
{
    // Drawn anew for each pass, so the point where the bar slows down differs from run to run.
    const float speedUpRatio = LudraEngine::Random::Range(0.55f, 0.9f);
    const float speedUpMultiple = LudraEngine::Random::Range(1.5f, 2.0f);
    float now = Now();
    const float startTime = now;
    const float destTime = startTime + defTime;
    // Ends by the clock and not by a frame count, so slow frames make the bar jump further but do
    // not stretch the pass. A defTime of zero skips the loop.
    while (now < destTime)
    {
        co_yield nullptr;
        const float s = LudraEngine::Mathf::SmoothStep(0, 1, LudraEngine::Mathf::InverseLerp(startTime, destTime, now));
        SetProgress(BarValue(s, speedUpRatio, speedUpMultiple));
        now = Now();
    }
}

void LoadingUIController::SetProgress(float v)
{
    if (pBar != nullptr)
        pBar->set_value(LudraEngine::Mathf::Clamp01(v));
}

// A stored time is held between 1 and 30 seconds, so 0.3 becomes 1 and 45 becomes 30: one very
// fast or very slow launch cannot make the next bar flash by or drag on. Without a stored time,
// storedTime is ignored and the platform decides.
float LoadingController::ChooseLoadingTime(bool stored, float storedTime, bool phone)
{
    if (stored)
        return LudraEngine::Mathf::Clamp(storedTime, 1.0f, 30.0f);
    return phone ? 5.0f : 2.0f;
}

// Blends linearly from the starting colour to a fully transparent mid grey. Step 0 gives the
// starting colour unchanged and step FADE_STEPS the end colour; halfway, opaque white has become
// 0.75 in each colour channel with an alpha of 0.5.
LudraEngine::Color LoadingController::FadeColor(LudraEngine::Color from, int32_t i)
{
    const LudraEngine::Color to(0.5f, 0.5f, 0.5f, 0);
    const float t = static_cast<float>(i) / static_cast<float>(FADE_STEPS);
    return LudraEngine::Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                              from.a + (to.a - from.a) * t);
}

// Gives the panels consecutive depths in the order the search returns them, inactive ones
// included, so a panel shown later already has its place. Starting at 10 with three panels sets
// 10, 11 and 12 and returns 13, the next free depth.
int32_t LoadingController::StackPanels(GameObject* root, int32_t depth)
{
    Kelto::Array<vask::widgets::UIPanel*>* panels = Kelto::NotNull(root)->GetComponentsInChildren<vask::widgets::UIPanel>(true);
    for (int32_t i = 0; i < panels->m_Length; ++i)
        (*panels)[i]->set_depth(depth++);
    return depth;
}

manor::ManorManager* LoadingController::BindManor(GameObject* city)
{
    manor::ManorManager* manager = manor::ManorManager::Create();
    // Init comes before the manager is published through Zuv, so whoever fetches it there finds it
    // already tied to its city.
    manager->Init(city);
    Zuv::set_ManorManager(manager);
    return manager;
}

// Doubles the wait after each refusal: 0 gives 1, then 2, 4 and so on, until doubling would reach
// or pass MAX_RESEND_DELAY, which is then returned each time.
float LoadingController::NextResendDelay(float previous)
{
    if (previous <= 0)
        return 1;
    return previous * 2 < MAX_RESEND_DELAY ? previous * 2 : MAX_RESEND_DELAY;
}

void LoadingController::Start()
{
    // Every reply from here on, the game data's first, finds the steps
    // that stand over several owners in place.
    AlterationSteps::Install();
    Zuv::RunFiber(DoLoad().Get());
}

// Marks the loading as failed but stops nothing by itself. The caller must return afterwards, and
// a fiber that waited on that caller must check failed before it goes on.
void LoadingController::Fail(const char* what)
{
    failed = true;
    const std::string line = std::string("loading failed: ") + what;
    LudraEngine::Debug::LogError(Kelto::Str(line));
    ReportEntryProgress(line.c_str());
}

void LoadingController::RequestGame()
{
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())
        ->LoadGame(basal::ZuvRequest::ResponseCallback::Bind<&LoadingController::LoadGameCallback>(this));
}

// Storing gameDTO is what releases InitGameData, which polls for it. A null response, a refused
// one and a successful one without a GameDTO all take the retry path, so the wait ends only with
// usable data.
void LoadingController::LoadGameCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
    {
        if (auto* game = response->GetDTO<dto::GameDTO>())
        {
            gameDTO = game;
            return;
        }
    }
    // Asked again later, and said so: a refused game data would otherwise
    // leave the bar running for ever.
    resendDelay = NextResendDelay(resendDelay);
    basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kLoadingRetryTip));
    LudraEngine::Debug::LogWarning(Kelto::Str("The game data (operation " +
                                              std::to_string(server::PlayerService::OPERATION_ID_LoadGame) +
                                              ") was refused: asked again in " +
                                              std::to_string(static_cast<int>(resendDelay)) + " s"));
    Zuv::RunFiber(ResendGame(resendDelay).Get());
}

// Makes one new request after the delay. If that is refused too, LoadGameCallback starts the next
// ResendGame with a longer delay, so the retries form a chain and not a loop here.
Kelto::Enumerator LoadingController::ResendGame(float delay)
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(delay);
    RequestGame();
}

Kelto::Enumerator LoadingController::WaitSeconds(float seconds)
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(seconds);
}

Kelto::Enumerator LoadingController::InitGameData()
{
    // The reply may arrive before or after this fiber gets here, since DoLoad sends the request
    // before it loads the icons. Polling the field covers both cases.
    while (gameDTO == nullptr)
        co_yield nullptr;
    co_yield static_cast<System::Object*>(dynamic_cast<basal::SimpleCResult*>(GameDataProcessor::Ins()->Process(gameDTO)));
    // Triggered only after the processing has been waited for, so listeners find the data applied.
    // The DTO is dropped afterwards, as it has served its purpose.
    MainEvents::get_INS()->onGameInitDataLoaded->Trigger(this, nullptr);
    gameDTO = nullptr;
}

// Returns at once with a result that succeeds when the bar has run its time. DoLoad keeps it and
// yields on it much later, so the real loading goes on beside the bar.
basal::SimpleCResult* LoadingController::RunProgress(float loadingTime, int32_t count)
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(DoRunProgress(loadingTime, count, result).Get());
    return result;
}

Kelto::Enumerator LoadingController::DoRunProgress(float loadingTime, int32_t count, basal::SimpleCResult* result)
{
    Kelto::Ref<basal::SimpleCResult> done = result;
    auto* ui = Kelto::NotNull(static_cast<GameObject*>(loadingUI))->GetComponent<LoadingUIController>();
    co_yield static_cast<System::Object*>(Kelto::NotNull(ui)->Run(loadingTime, count));
    done->SetSucceed();
}

// Returns at once when there is no player or the player already has a name. Otherwise it opens the
// naming view and waits, without a time limit, for the event that tells of a name.
Kelto::Enumerator LoadingController::AskName()
{
    auto* self = basal::domain::DomainUtil::GD<player::Player>();
    if (self == nullptr || self->HasName())
        co_return;
    named = false;
    using Named = player::PlayerEvents::E<vask::core::EventArgs*>;
    Kelto::Ref<Named::Handler> heard = Named::Handler::FromLambda([this](Named::Info*) { named = true; });
    Kelto::Ref<Named> told = player::PlayerEventsEX::GetPlayerEvents(nullptr)->onCreateNameSucc.Get();
    // Listening starts before the view is opened, so a name given in the very frame the view
    // appears is not missed.
    told->Add(heard.Get());
    Kelto::Ref<basal::ViewResult> opened =
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::PLAYER_CREATE_NAME_VIEW), nullptr);
    // This first wait ends on a name or on the view's load finishing, whichever comes first. Only
    // a load that failed with no name given counts as a failure; without that test the next loop
    // would wait for a view that never opened.
    while (!named && !opened->get_IsFinished())
        co_yield nullptr;
    if (!named && !opened->get_IsSucceed())
    {
        told->Remove(heard.Get());
        co_return Fail(basal::ViewKeys::PLAYER_CREATE_NAME_VIEW);
    }
    while (!named)
        co_yield nullptr;
    told->Remove(heard.Get());
}

// Starts the city load and returns its result without waiting, so OpeningRoad can let the story's
// battle play while the city loads.
basal::SimpleCResult* LoadingController::LoadManorInDrama()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(DoLoadManorInDrama(result).Get());
    return result;
}

Kelto::Enumerator LoadingController::DoLoadManorInDrama(basal::SimpleCResult* result)
{
    Kelto::Ref<basal::SimpleCResult> done = result;
    auto* cityLoad = Kelto::NotNull(Zuv::get_AS())->Load<GameObject>(manor::ManorAssetBundleName::get_BASIC(),
                                                                      Kelto::Str(L::kManorScenePrefabName));
    co_yield static_cast<System::Object*>(cityLoad);
    GameObject* city = Loaded(cityLoad);
    if (city == nullptr)
    {
        Fail(L::kManorScenePrefabName);
        // The result is closed on failure as well, because OpeningRoad yields on it. Fail has
        // already set the flag by then, and that flag is what DoLoad checks once OpeningRoad is
        // over.
        done->SetError();
        co_return;
    }
    BindManor(city);
    Milestone("main city loaded");
    done->SetSucceed();
}

void LoadingController::WatchStory()
{
    // Cleared here and then only ever set by the handlers, so a scene that ends before
    // WaitForStory asks for it is still remembered and that wait ends at once.
    openingSceneSeen = openingBattleSeen = openingGroupSeen = false;
    storyStartIndex = Kelto::NotNull(drama::DramaManager::get_Current())->get_CurrGroupIndex();
    drama::DramaEvents* events = drama::DramaEvents::get_INS();
    using SceneEnded = drama::DramaEvents::AfterDrama;
    using GroupEnded = drama::DramaEvents::AfterGroup;
    sceneEnded = SceneEnded::Handler::FromLambda([this](SceneEnded::Info* info) {
        // An event without a sender counts as id 0.
        const int32_t id = info->Sender != nullptr ? info->Sender->get_ID() : 0;
        if (id == OPENING_DRAMA_ID)
            openingSceneSeen = true;
        else if (id == OPENING_BATTLE_DRAMA_ID)
            openingBattleSeen = true;
    });
    groupEnded = GroupEnded::Handler::FromLambda([this](GroupEnded::Info* info) {
        if (info->Sender != nullptr && info->Sender->get_ID() == OPENING_GROUP_ID)
            openingGroupSeen = true;
    });
    events->onAfterDrama->Add(sceneEnded);
    events->onAfterGroup->Add(groupEnded);
}

// The null tests let DoLoad call this on either road, also when WatchStory has registered nothing.
// Clearing the fields makes a second call harmless.
void LoadingController::UnwatchStory()
{
    drama::DramaEvents* events = drama::DramaEvents::get_INS();
    if (sceneEnded != nullptr)
        events->onAfterDrama->Remove(sceneEnded);
    if (groupEnded != nullptr)
        events->onAfterGroup->Remove(groupEnded);
    sceneEnded = nullptr;
    groupEnded = nullptr;
}

// Tells whether the group that was current in WatchStory can no longer be waited for: the manager
// is gone, its group index has changed, or the player's drama data does not hold that group. If
// the story started at index 3 and the manager now stands at 4, the answer is true.
bool LoadingController::StoryMovedOn()
{
    drama::DramaManager* dramas = drama::DramaManager::get_Current();
    if (dramas == nullptr || dramas->get_CurrGroupIndex() != storyStartIndex)
        return true;
    auto* groups = basal::domain::DomainUtil::GD<drama::ZuvDramaGroupModelOwner>();
    return groups == nullptr || !groups->HasGroup(storyStartIndex);
}

// Waits until the milestone is seen or the story has moved past its starting group, so a scene
// that never plays cannot hold up the loading; in that case a warning is logged and the caller
// continues. WatchStory must have run first, since it sets the flags and storyStartIndex. An id
// other than the two scenes is taken as the group.
Kelto::Enumerator LoadingController::WaitForStory(int32_t milestone)
{
    auto seen = [this, milestone] {
        if (milestone == OPENING_DRAMA_ID)
            return openingSceneSeen;
        if (milestone == OPENING_BATTLE_DRAMA_ID)
            return openingBattleSeen;
        return openingGroupSeen;
    };
    const int32_t wait = LudraEngine::BeginRoadWait("the opening story");
    while (!seen() && !StoryMovedOn())
        co_yield nullptr;
    LudraEngine::EndRoadWait(wait);
    if (!seen())
        LudraEngine::Debug::LogWarning(Kelto::Str((milestone == OPENING_GROUP_ID ? "The opening story's group "
                                                                                   : "The opening story's scene ") +
                                                  std::to_string(milestone) + " did not play: the loading goes on"));
}

Kelto::Enumerator LoadingController::OpeningRoad(float loadingStartTime, basal::SimpleCResult* progress)
{
    Kelto::Ref<basal::SimpleCResult> bar = progress;
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    // Stored before the wait for the bar, so the next launch's bar follows the real loading time.
    // Stored after it, the value would include the bar's own length and could never shrink.
    LudraEngine::PlayerPrefs::SetFloat(Kelto::Str(L::kLoadingTimeKey), LoadingUIController::Now() - loadingStartTime);
    const int32_t wait = LudraEngine::BeginRoadWait("the loading bar's least time");
    co_yield static_cast<System::Object*>(bar.Get());
    LudraEngine::EndRoadWait(wait);
    storage->Back(loadingUI);
    if (loadingBg != nullptr)
        storage->Back(loadingBg);
    Milestone("opening story");
    // Watched before the story starts: a scene may end in any frame after.
    WatchStory();
    Kelto::NotNull(drama::DramaManager::get_Current())->Start();
    Kelto::NotNull(basal::GuideManager::get_Current())->Start();
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayMusic(ZuvAudioName::SILENCE(), true, true);
    // The city load starts only after the opening scene has ended and runs during the battle
    // scene. Both have to finish before DoLoad goes on to the city UI.
    co_yield WaitForStory(OPENING_DRAMA_ID).Get();
    Kelto::Ref<basal::SimpleCResult> city = LoadManorInDrama();
    co_yield WaitForStory(OPENING_BATTLE_DRAMA_ID).Get();
    co_yield static_cast<System::Object*>(city.Get());
}

Kelto::Enumerator LoadingController::DoLoad()
{
    LudraEngine::Debug::Log(Kelto::Str("The loading starts"));
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    // Noted before the role prefab is loaded, so it keeps the state from launch even if HasRole
    // changes once a role is created.
    Zuv::NewPlayer = !Zuv::HasRole;
    if (!Zuv::HasRole)
    {
        auto* roleLoad = storage->Load<GameObject>(MainAssetBundleName::LOGIN(), Kelto::Str(L::kRolePrefabName));
        co_yield static_cast<System::Object*>(roleLoad);
        GameObject* role = Loaded(roleLoad);
        if (role == nullptr)
            co_return Fail(L::kRolePrefabName);
        basal::ZuvLudraUtil::AddChildAndReset(role, nullptr);
        auto* controller = Kelto::NotNull(role->GetComponent<CreateRoleController>());
        while (!controller->get_CreateSucceed())
            co_yield WaitSeconds(0.5f).Get();
        storage->Back(role);
    }
    Kelto::NotNull(static_cast<GameObject*>(loadingUI))->SetActive(true);
    System::String* key = Kelto::Str(L::kLoadingTimeKey);
    const int32_t platform = LudraEngine::Application::get_platform();
    const float loadingTime =
        ChooseLoadingTime(LudraEngine::PlayerPrefs::HasKey(key), LudraEngine::PlayerPrefs::GetFloat(key),
                          LudraEngine::PlatformIsOneOf(platform, LudraEngine::RuntimePlatform::IPhonePlayer,
                                                       LudraEngine::RuntimePlatform::Android));
    Kelto::Ref<basal::SimpleCResult> progress = RunProgress(loadingTime, 1);
    // Taken after the role step, so the time a new player spends creating a role does not count
    // towards the stored loading time.
    const float loadingStartTime = LoadingUIController::Now();
    // Neither the game data nor the icons are requested until the module configs are ready. The
    // bar is already running by now, so this wait is part of the measured time.
    while (!Zuv::ModuleConfigsOK)
        co_yield nullptr;
    RequestGame();
    auto* iconLoad = storage->Load<GameObject>(MainAssetBundleName::ICON(), Kelto::Str(L::kIconManagerPrefabName));
    while (!iconLoad->get_IsFinished())
        co_yield nullptr;
    GameObject* iconObject = Loaded(iconLoad);
    auto* icons = iconObject != nullptr ? iconObject->GetComponent<ZuvIconManager>() : nullptr;
    if (icons == nullptr)
        co_return Fail(L::kIconManagerPrefabName);
    // Set before InitGameData, so the icon manager is in place when the game data is applied and
    // its listeners run.
    Zuv::IconManager = icons;
    co_yield nullptr;
    co_yield InitGameData().Get();
    Milestone("game data applied");
    auto* stores = Kelto::Array<basal::RemoteDBType>::New(2);
    (*stores)[0] = basal::RemoteDBType::GUIDE;
    (*stores)[1] = basal::RemoteDBType::DRAMA;
    // Both stores are loaded before the drama and guide managers are created, and the drama
    // manager's get_First then helps to choose the road below.
    co_yield static_cast<System::Object*>(Kelto::NotNull(Zuv::RemoteDBManager)->LoadRemoteDB(stores));
    Milestone("remote db loaded");
    Kelto::Ref<drama::DramaManager> dramas = drama::DramaManager::Create();
    Zuv::set_DramaManager(dramas.Get());
    Kelto::Ref<basal::GuideManager> guides = basal::GuideManager::Create();
    Zuv::set_GuideManager(guides.Get());
    // Comes after both managers are registered in Zuv, so listeners can already reach them.
    MainEvents::get_INS()->onGameInitCompleted->Trigger(this, nullptr);
    if (StartsStoryAtOnce(Zuv::DramaAndGuideEnable, dramas->get_First()))
    {
        dramas->Start();
        guides->Start();
    }
    if (TakesOpeningRoad(Zuv::DramaAndGuideEnable, dramas->get_First()))
    {
        co_yield OpeningRoad(loadingStartTime, progress.Get()).Get();
        // OpeningRoad returns normally even when its city load failed, so the flag has to be read
        // here before the UI is brought up over a missing city.
        if (failed)
            co_return;
    }
    else
    {
        auto* cityLoad = storage->Load<GameObject>(manor::ManorAssetBundleName::get_BASIC(), Kelto::Str(L::kManorScenePrefabName));
        co_yield static_cast<System::Object*>(cityLoad);
        GameObject* city = Loaded(cityLoad);
        if (city == nullptr)
            co_return Fail(L::kManorScenePrefabName);
        BindManor(city);
        Milestone("main city loaded");
        // Written before the waits below for the same reason as in OpeningRoad: only the real
        // loading is measured, not the rest of the bar or the fade.
        LudraEngine::PlayerPrefs::SetFloat(key, LoadingUIController::Now() - loadingStartTime);
        // The waits the loading prescribes, named for the road's timing.
        int32_t wait = LudraEngine::BeginRoadWait("the loading bar's least time");
        co_yield static_cast<System::Object*>(static_cast<basal::SimpleCResult*>(progress));
        LudraEngine::EndRoadWait(wait);
        wait = LudraEngine::BeginRoadWait("the half second after the loading bar");
        co_yield WaitSeconds(0.5f).Get();
        LudraEngine::EndRoadWait(wait);
        storage->Back(loadingUI);
        // A background without a sprite renderer skips the fade but is still given back to the
        // storage below.
        if (auto* bg = loadingBg != nullptr ? loadingBg->GetComponent<LudraEngine::SpriteRenderer>() : nullptr)
        {
            wait = LudraEngine::BeginRoadWait("the loading background's fade (two frames a step)");
            const LudraEngine::Color from = bg->get_color();
            // Both ends are included, so FADE_STEPS + 1 colours are shown: the first is the
            // unchanged colour and the last is fully transparent.
            for (int32_t i = 0; i <= FADE_STEPS; ++i)
            {
                bg->set_color(FadeColor(from, i));
                co_yield nullptr;
                co_yield nullptr;
            }
            LudraEngine::EndRoadWait(wait);
        }
        if (loadingBg != nullptr)
            storage->Back(loadingBg);
    }

    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayMusic(Kelto::Str(L::kManorMusicName), false, true);
    auto* uiLoad = storage->Load<GameObject>(manor::ManorAssetBundleName::get_UI(), Kelto::Str(L::kManorUIPrefabName));
    co_yield static_cast<System::Object*>(uiLoad);
    GameObject* cityUI = Loaded(uiLoad);
    if (cityUI == nullptr)
        co_return Fail(L::kManorUIPrefabName);
    basal::ZuvLudraUtil::AddChildAndReset(cityUI, GameObject::Find(Kelto::Str(L::kManorUIContainerName)));
    StackPanels(cityUI, PANEL_DEPTH);
    // The city UI is already up while the rest of the opening group plays. The naming view waits
    // for the group, so it does not open in the middle of the story.
    if (TakesOpeningRoad(Zuv::DramaAndGuideEnable, Kelto::NotNull(drama::DramaManager::get_Current())->get_First()))
        co_yield WaitForStory(OPENING_GROUP_ID).Get();
    UnwatchStory();
    co_yield AskName().Get();
    if (failed)
        co_return;
    MainEvents::get_INS()->onWillEnterManor->Trigger(this, nullptr);
    Milestone("entered main city");
    // Destroyed last, because the steps above still use this object's fields and pass it as the
    // sender of events. The full collection follows once the loading has given up its objects.
    LudraEngine::Object::Destroy(get_gameObject());
    Zuv::FullGC();
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::LoadingUIController)
KELTO_DEFINE(vask::zuv::main::LoadingController)
