/*
 * Shows a rise in the fighters' power from opening to close. Enabling the overlay sets a flag that
 * the next Update takes up: it reads the old and new power from the FighterOwner, clones a digit
 * object for each place into two lists and starts the fiber DoAnime. That fiber starts the digits'
 * own fibers one after another and at the end asks the view manager to close the view. A digit is
 * two sprite faces that swap roles at each step, one leaving the window upwards while the other
 * enters from below. Disabling empties the lists and resets the state the next opening starts
 * from.
 */
#include "vask/zuv/player/screens/PlayerFightersPower.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/player/screens/ZuvPlayerScreensLiterals.h"

namespace vask::zuv::player
{
namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

void SetY(GameObject* obj, float y)
{
    LudraEngine::Transform* at = obj->get_transform();
    const Vector3 pos = at->get_localPosition();
    at->set_localPosition(Vector3(pos.x, y, pos.z));
}

void TweenY(GameObject* obj, float y, float duration)
{
    const Vector3 pos = obj->get_transform()->get_localPosition();
    vask::widgets::TweenPosition::Begin(obj, duration, Vector3(pos.x, y, pos.z));
}

void SetAlphaUnder(GameObject* container, float alpha)
{
    if (container == nullptr)
        return;
    // The sprites are looked up at each call, so digits cloned since the last call are covered
    // too.
    Kelto::Array<vask::widgets::UISprite*>* sprites = container->GetComponentsInChildren<vask::widgets::UISprite>(true);
    for (int32_t i = 0; sprites != nullptr && i < sprites->get_Length(); ++i)
        (*sprites)[i]->set_alpha(alpha);
}

// The digits handed back to the storage that made them, or destroyed
// without one.
void GiveBack(System::Collections::Generic::List<GameObject*>* list)
{
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        GameObject* digit = list->get_Item(i);
        // A digit that was destroyed meanwhile converts to false and is not handed on.
        if (digit == nullptr || !LudraEngine::Object::op_Implicit(digit))
            continue;
        if (basal::AssetStorage* storage = Zuv::get_AS())
            storage->Back(digit);
        else
            LudraEngine::Object::Destroy(digit);
    }
    // Cleared but kept: Update fills the same list again at the next opening.
    if (list != nullptr)
        list->Clear();
}
}  // namespace

// --- one digit

int32_t PowerNumController::Steps(int32_t from, int32_t to)
{
    // A roll only goes forward, so a target below the start passes 9 and gains 10: 9 to 5 gives 5
    // - 9 + 10 = 6, while 9 to 0 gives 10 - 9 = 1. With both arguments in 0 to 9 the result lies
    // in 0 to 10.
    const int32_t target = to == 0 ? 10 : to;
    return target >= from ? target - from : target - from + 10;
}

void PowerNumController::OnEnable()
{
    if (numIcon1 == nullptr || numIcon2 == nullptr)
        return;
    // Both faces take the first one's x and z, so that they travel in one column; the first starts
    // in the window, the second waits below.
    const Vector3 at = numIcon1->get_transform()->get_localPosition();
    numIcon1->get_transform()->set_localPosition(Vector3(at.x, kMiddleY, at.z));
    numIcon2->get_transform()->set_localPosition(Vector3(at.x, kStartY, at.z));
}

void PowerNumController::OnDisable()
{
    // The roll is known only by its fiber's id, so it is ended here by hand; 0 stands for no
    // fiber.
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = 0;
}

void PowerNumController::Show(vask::widgets::UISprite* face, int32_t digit)
{
    if (face != nullptr)
        face->set_spriteName(Kelto::Str((prefix != nullptr ? prefix->ToUTF8() : std::string()) + std::to_string(digit)));
}

// Shows the digit at once, so the prefix must be set before this call. The text must hold a
// number, as std::stoi throws otherwise.
void PowerNumController::InitValue(System::String* value)
{
    oldValue = std::stoi(Kelto::NotNull(value)->ToUTF8());
    Show(numIcon1, oldValue);
}

void PowerNumController::UpdateValue(System::String* value)
{
    newValue = std::stoi(Kelto::NotNull(value)->ToUTF8());
    if (newValue == 0)
        newValue = 10;
}

void PowerNumController::ShowAnime()
{
    // A roll still under way ends first; two fibers would move the same faces and both advance
    // oldValue.
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoAnime()));
}

void PowerNumController::OnComplete(GameObject* face)
{
    if (face != nullptr && LudraEngine::Object::op_Implicit(face))
        SetY(face, kStartY);
}

// Between steps oldValue is the digit in the window; it advances with each step and so ends on the
// target: 6 to 0 passes 7, 8 and 9.
Kelto::Enumerator PowerNumController::DoAnime()
{
    Kelto::Ref<PowerNumController> self = this;
    const int32_t steps = Steps(oldValue, newValue == 10 ? 0 : newValue);
    stepCount = steps;
    if (steps == 0 || numIcon1 == nullptr || numIcon2 == nullptr)
        co_return;
    // The steps share one duration, so each digit takes equally long: with 0.3 s, six steps last
    // 0.05 s each. The return above keeps a count of 0 out of this division.
    const float step = deltaTime / static_cast<float>(steps);
    for (int32_t k = 0; k < steps; ++k)
    {
        // The faces take turns: the first leaves on even steps, the second on odd ones.
        vask::widgets::UISprite* out = k % 2 == 0 ? self->numIcon1.Get() : self->numIcon2.Get();
        vask::widgets::UISprite* in = k % 2 == 0 ? self->numIcon2.Get() : self->numIcon1.Get();
        self->Show(out, self->oldValue);
        TweenY(out->get_gameObject(), kEndY, step);
        self->oldValue = (self->oldValue + 1) % 10;
        self->Show(in, self->oldValue);
        TweenY(in->get_gameObject(), kMiddleY, step);
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(step);
        // The face that left goes back below the window now, because it is the one that enters on
        // the next step.
        self->OnComplete(out->get_gameObject());
    }
}

// --- the overlay

GameObject* PlayerFightersPowerController::AddDigit(vask::widgets::UIGrid* grid, ObjectList* list, const char* prefix,
                                                    char from, char to)
{
    GameObject* digit = basal::ZuvLudraUtil::Clone(Kelto::NotNull(powerIcon));
    // Named by place, so that a grid sorting by name keeps the order.
    digit->set_name(Kelto::Str(std::string("Digit") + static_cast<char>('A' + list->get_Count())));
    digit->SetActive(true);
    list->Add(digit);
    if (grid != nullptr)
    {
        basal::ZuvLudraUtil::AddChild(grid->get_gameObject(), digit);
        grid->AddChild(digit->get_transform(), false);
    }
    digit->get_transform()->set_localScale(Vector3(1, 1, 1));
    if (auto* number = digit->GetComponent<PowerNumController>())
    {
        // The prefix comes first, since InitValue builds the sprite's name from it.
        number->set_Prefix(Kelto::Str(prefix));
        number->InitValue(Kelto::Str(std::string(1, from)));
        number->UpdateValue(Kelto::Str(std::string(1, to)));
    }
    return digit;
}

void PlayerFightersPowerController::Update()
{
    if (!changed)
        return;
    changed = false;
    auto* roster = Kelto::NotNull(basal::domain::DomainUtil::GD<fighter::FighterOwner>());
    const int32_t newPower = roster->get_Powers(), oldPower = roster->get_OldPowers();
    const std::string now = std::to_string(newPower);
    // Padding makes place i mean the same in both texts: 999 to 1005 compares "0999" with "1005".
    std::string before = std::to_string(oldPower);
    if (before.size() < now.size())
        before.insert(0, now.size() - before.size(), '0');
    if (powerIconList == nullptr)
        powerIconList = Kelto::New<ObjectList>();
    if (addIconList == nullptr)
        addIconList = Kelto::New<ObjectList>();
    for (size_t i = 0; i < now.size(); ++i)
    {
        AddDigit(powerIconGrid, powerIconList, L::kHeaderPowerDigitPrefix, before[i], now[i]);
        // Keeps the leftmost place that changes, where the rolling stops; -1 means none found yet.
        // In 0999 to 1005 that is place 0.
        if (index == -1 && before[i] != now[i])
            index = static_cast<int32_t>(i);
    }
    // The increase's digits have 0 as their target, so they run out while the power above them
    // rises.
    const std::string increase = std::to_string(newPower - oldPower);
    for (char digit : increase)
        AddDigit(addGrid, addIconList, L::kPowerIncreaseDigitPrefix, digit, '0');
    if (powerIconGrid != nullptr)
        powerIconGrid->Reposition();
    if (addGrid != nullptr)
        addGrid->Reposition();
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoAnime()));
}

void PlayerFightersPowerController::set_PowerAlpha(float value)
{
    powerAlpha = value;
    SetAlphaUnder(numContainer, value);
}

void PlayerFightersPowerController::set_AddAlpha(float value)
{
    addAlpha = value;
    SetAlphaUnder(addContainer, value);
}

Kelto::Enumerator PlayerFightersPowerController::Fade(bool power, float from, float to, float duration)
{
    Kelto::Ref<PlayerFightersPowerController> self = this;
    // The loop stops short of the end value, so the line after it sets that exactly. A duration of
    // 0 skips the loop and its division.
    for (float t = 0; t < duration; t += LudraEngine::Time::get_deltaTime())
    {
        const float value = from + (to - from) * (t / duration);
        power ? self->set_PowerAlpha(value) : self->set_AddAlpha(value);
        co_yield nullptr;
    }
    power ? self->set_PowerAlpha(to) : self->set_AddAlpha(to);
}

Kelto::Enumerator PlayerFightersPowerController::DoAnime()
{
    Kelto::Ref<PlayerFightersPowerController> self = this;
    if (GameObject* panel = self->powerContainer)
    {
        // Put back at the start first, since an earlier opening left the panel at its end
        // position.
        SetY(panel, kStartY);
        TweenY(panel, kEndY, 0.2f);
    }
    self->set_PowerAlpha(0);
    self->set_AddAlpha(0);
    // Both fades run beside this fiber, within the one-second wait below.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(self->Fade(true, 0, 1, 0.2f)));
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(self->Fade(false, 0, 1, 0.2f)));
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    const int32_t powerCount = self->powerIconList->get_Count();
    // Lines the increase up with the power's last places: with four power digits and one increase
    // digit the offset is 3, so place 3 pairs with increase digit 0.
    const int32_t offset = powerCount - self->addIconList->get_Count();
    // Goes from the last place to the first changed one. Digits between them that stay the same
    // are started too: they take no steps, except a 0, which turns a full round. The test for i >=
    // 0 holds the loop inside the list when index is -1.
    for (int32_t i = powerCount - 1; i >= self->index && i >= 0; --i)
    {
        if (auto* digit = self->powerIconList->get_Item(i)->GetComponent<PowerNumController>())
            digit->ShowAnime();
        if (i - offset >= 0)
            if (auto* digit = self->addIconList->get_Item(i - offset)->GetComponent<PowerNumController>())
                digit->ShowAnime();
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(0.3f);
    }
    self->set_AddAlpha(0);
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(0.6f);
    // Waits for the fade to end before closing. With four rolling digits the whole run takes 1.0 +
    // 4 x 0.3 + 0.6 + 0.1 = 2.9 s.
    co_yield static_cast<System::Collections::IEnumerator*>(self->Fade(true, 1, 0, 0.1f));
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::PLAYER_FIGHTERS_POWER_VIEW));
}

void PlayerFightersPowerController::OnDisable()
{
    GiveBack(powerIconList);
    GiveBack(addIconList);
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = 0;
    // Update records a first change only while this is -1, so a value left over would misplace
    // where the next opening's roll stops.
    index = -1;
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PowerNumController)
KELTO_DEFINE(vask::zuv::player::PlayerFightersPowerController)
