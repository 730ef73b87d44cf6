/*
 * Runs the choice between the male and the female figure and sends the request that creates the
 * role. Button clicks and the draw in Update both end in Select, which sets the button's toggle,
 * plays a sound and starts a grow-then-shrink tween kept in tw. The toggles hold the gender until
 * the create button sends it, and a successful reply raises Zuv::HasRole and CreateSucceed. Start
 * binds the click handlers, so the buttons do nothing here before it has run.
 */
#include "vask/zuv/main/entry/CreateRoleController.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/dto/LoginDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::main
{
namespace
{
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using Click = vask::widgets::UIEventListener::VoidDelegate;

void PlaySound(System::String* name)
{
    if (AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(name, false);
}

vask::widgets::UIToggle* ToggleOf(GameObject* button)
{
    return Kelto::NotNull(Kelto::NotNull(button)->GetComponent<vask::widgets::UIToggle>());
}

TweenKit::KitTween* ScaleTo(GameObject* figure, float scale, float seconds, TweenKit::TweenArgs::Complete* done)
{
    auto* args = TweenKit::TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitScale), Vector3(scale, scale, scale));
    if (done != nullptr)
        args->SetOnComplete(done);
    return TweenKit::Tweens::Start(figure, seconds, args);
}
}  // namespace

void CreateRoleController::Start()
{
    // The create request binds its reply to this object, so the object is kept through a scene
    // load.
    LudraEngine::Object::DontDestroyOnLoad(get_gameObject());
    AddHandler();
    for (GameObject* figure : {static_cast<GameObject*>(male), static_cast<GameObject*>(female)})
        Kelto::NotNull(figure)->get_transform()->set_localScale(Vector3(1.2f, 1.2f, 1.2f));
}

void CreateRoleController::AddHandler()
{
    vask::widgets::UIEventListener::Get(createRoleBtn)->onClick = Click::Bind<&CreateRoleController::EnterGameHandler>(this);
    vask::widgets::UIEventListener::Get(maleRoleBtn)->onClick = Click::Bind<&CreateRoleController::SelectMaleHandler>(this);
    vask::widgets::UIEventListener::Get(femaleRoleBtn)->onClick =
        Click::Bind<&CreateRoleController::SelectFemaleHandler>(this);
}

void CreateRoleController::Update()
{
    // The flag marks the automatic pick as done, so later frames leave the player's own choice
    // alone.
    if (selected)
        return;
    if (FirstChoiceIsMale(LudraEngine::Random::Range(0, 10)))
        SelectMaleHandler(nullptr);
    else
        SelectFemaleHandler(nullptr);
    selected = true;
}

void CreateRoleController::SelectMaleHandler(GameObject*)
{
    Select(maleRoleBtn, male, ZuvAudioName::COMMON_MAN());
}

void CreateRoleController::SelectFemaleHandler(GameObject*)
{
    Select(femaleRoleBtn, female, ZuvAudioName::COMMON_WOMAN());
}

void CreateRoleController::Select(GameObject* button, GameObject* figure, System::String* sound)
{
    // Stopping comes before playing; the other order would cut off the new sound as well.
    if (AudioManager* audio = Zuv::AudioManager)
        audio->StopAllAudio();
    PlaySound(sound);
    // Sets the chosen button's toggle and leaves the other one untouched.
    ToggleOf(button)->set_value(true);
    Kelto::NotNull(figure)->get_transform()->set_localScale(Vector3(1.2f, 1.2f, 1.2f));
    DoLocalScale(figure);
}

void CreateRoleController::KillTween()
{
    if (TweenKit::KitTween* running = tw)
        TweenKit::Tweens::Kill(running);
    tw = nullptr;
}

void CreateRoleController::DoLocalScale(GameObject* figure)
{
    // The earlier tween ends first, so tw holds the one that runs. SelectObj is set before the new
    // tween starts because FinishCallback takes its figure from there.
    KillTween();
    set_SelectObj(figure);
    tw = ScaleTo(figure, 1.4f, 0.1f, TweenKit::TweenArgs::Complete::Bind<&CreateRoleController::FinishCallback>(this));
}

void CreateRoleController::FinishCallback(TweenKit::TweenEvent*)
{
    PlaySound(ZuvAudioName::ROLE_CREATE());
    KillTween();
    // No callback is passed this time, so the chain ends here: 1.2, then 1.4, then 1.
    tw = ScaleTo(get_SelectObj(), 1, 0.2f, nullptr);
}

Gender CreateRoleController::GetGender()
{
    // Reads the male toggle alone, so it relies on that toggle going off when the female one is
    // set.
    return ToggleOf(maleRoleBtn)->get_value() ? Gender::MALE : Gender::FEMALE;
}

void CreateRoleController::EnterGameHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_ENTER());
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())
        ->CreatePlayer(Zuv::OpenID, util::Enums::GetName(GetGender()),
                       basal::ZuvRequest::ResponseCallback::Bind<&CreateRoleController::CreateCallback>(this));
}

void CreateRoleController::CreateCallback(basal::ZuvResponse* response)
{
    // A failed or absent reply leaves both flags as they were, and the create button stays bound
    // for another try.
    if (response == nullptr || !response->get_Succeed())
        return;
    // The login data is optional: without it the clock is left alone and the role still counts as
    // created. The clock is set before CreateSucceed, so code that waits for the flag finds the
    // server time in place.
    if (auto* login = response->GetDTO<dto::LoginDTO>())
        ZuvClock::set_ServerStartTime(login->get_serverTime());
    Zuv::HasRole = true;
    set_CreateSucceed(true);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::CreateRoleController)
