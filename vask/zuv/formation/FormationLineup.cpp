/*
 * Shows the current formation and lets the player change it by tap or drag. A change event only
 * sets a flag; the panel's next Update passes each cell its fighter, and the cell loads the avatar
 * in a fiber once the frame has ended. Cells report removals and swaps to the FormationOwner,
 * which the panel reads again when it redraws. A cell's avatarList says which objects it must give
 * back, so an avatar leaves one list before it enters another. The panel's button stays locked
 * until the server has replied.
 */
#include "vask/zuv/formation/FormationLineup.h"

#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"

namespace vask::zuv::formation
{
namespace
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using AvatarLoaded = basal::CallbackNoState<GameObject*>;

// Above the panel's widgets, on the interface's layer.
constexpr int32_t kAvatarQueueAbovePanel = 5;
constexpr int32_t kInterfaceLayer = 5;
// Applied once, when an avatar is loaded. Moving it to another cell doesn't scale it again.
constexpr float kAvatarScale = 100;
constexpr float kAvatarRise = 20;

FormationOwner* LineupOwner()
{
    return Kelto::NotNull(DomainUtil::GD<FormationOwner>());
}

main::AudioManager* Audio()
{
    return Zuv::AudioManager;
}

// Returns a borrowed object to the storage, or destroys it when there is no storage, so that it
// doesn't stay in the scene.
void GiveBack(GameObject* obj)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(obj);
    else
        LudraEngine::Object::Destroy(obj);
}

// Empties the list but keeps it, so the cell can use it for its next avatar. A null list is
// accepted.
void GiveBackAll(FormationItemController::ObjectList* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        GiveBack(list->get_Item(i));
    list->Clear();
}

// The loaded avatar in its cell, drawn over the panel and disposed with the screen.
void PlaceAvatar(GameObject* cell, GameObject* panel, GameObject* loaded, float z)
{
    LudraEngine::Transform* transform = loaded->get_transform();
    // Multiplies the avatar's own scale instead of replacing it, which keeps its proportions: 1.2
    // becomes 120.
    transform->set_localScale(transform->get_localScale() * kAvatarScale);
    basal::ZuvLudraUtil::AddChild(cell, loaded, Vector3(0, kAvatarRise, z));
    auto* uiPanel = panel != nullptr ? panel->GetComponent<vask::widgets::UIPanel>() : nullptr;
    // A panel starting at queue 3000 puts the avatar at 3005; without a panel the queue is just 5.
    const int32_t queue = (uiPanel != nullptr ? uiPanel->startingRenderQueue : 0) + kAvatarQueueAbovePanel;
    // The argument true includes inactive children, so parts switched on later already have the
    // right queue and layer.
    Kelto::Array<LudraEngine::Renderer*>* renderers = loaded->GetComponentsInChildren<LudraEngine::Renderer>(true);
    for (int32_t i = 0; i < renderers->get_Length(); ++i)
    {
        LudraEngine::Renderer* renderer = (*renderers)[i];
        // Changing the shared material avoids making a copy for each renderer, but the queue then
        // applies to everything that uses that material. A renderer without a material still gets
        // the layer.
        if (LudraEngine::Material* material = renderer->get_sharedMaterial())
            material->set_renderQueue(queue);
        renderer->get_gameObject()->set_layer(kInterfaceLayer);
    }
    fighter::FighterAvatarManager::GetIns()->AddAvatar(Kelto::Str(L::kFormationPrefab), loaded);
}

// The avatar id is both the asset's name and, after the prefix, its bundle's name. Without an id
// or a storage it logs a warning and returns 0, and the callback is never called.
uint32_t LoadAvatar(fighter::Fighter* held, AvatarLoaded::One* callback)
{
    System::String* name = held->get_AvatarID();
    basal::AssetStorage* storage = Zuv::get_AS();
    if (name == nullptr || storage == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("formations: no avatar to load for fighter " + std::to_string(held->get_ID())));
        return 0;
    }
    System::String* bundle = Kelto::Str(L::kStageAvatarBundlePrefix + name->ToUTF8());
    return storage->Load<GameObject>(bundle, name, Kelto::New<AvatarLoaded>(callback));
}

// Compares ids, not pointers, so two objects for the same fighter match. Null matches nothing, not
// even another null.
bool SameFighter(fighter::Fighter* a, fighter::Fighter* b)
{
    return a != nullptr && b != nullptr && a->get_ID() == b->get_ID();
}
}  // namespace

// --- the panel

void FormationRightPanelController::Start()
{
    fighterItemList = Kelto::New<ObjectList>();
    // The array position is the place number, which lets Update pair fighter i with cell i. The
    // nulls keep the later cells at their numbers and must not be dropped.
    GameObject* byPlace[FormationImpl::kPlaces] = {outputItem, nullptr, playerItem, shieldsItem, aidItem, nullptr};
    for (GameObject* cell : byPlace)
        fighterItemList->Add(cell);
}

void FormationRightPanelController::Listen(bool on)
{
    // Adding and removing bind the same method to the same object, so that OnDisable removes what
    // OnEnable added.
    auto* handler = FormationEvents::E::Handler::Bind<&FormationRightPanelController::FormationOwnerChangedHandler>(this);
    if (on)
        FormationEvents::get_INS()->onFormationOwnerChanged->Add(handler);
    else
        FormationEvents::get_INS()->onFormationOwnerChanged->Remove(handler);
}

void FormationRightPanelController::OnEnable()
{
    Listen(true);
    // Changes made while the panel was disabled weren't heard, so it redraws once whenever it is
    // enabled.
    changed = true;
}

void FormationRightPanelController::OnDisable()
{
    Listen(false);
}

void FormationRightPanelController::FormationOwnerChangedHandler(FormationEvents::E::Info*)
{
    changed = true;
}

int64_t FormationRightPanelController::get_FormationID()
{
    return Kelto::NotNull(LineupOwner()->GetCurFormation())->get_ItemID();
}

void FormationRightPanelController::Update()
{
    if (!changed)
        return;
    // Returning here leaves the flag set, so the redraw is tried again each frame until there is a
    // formation and Start has built the cell list.
    FormationImpl* current = LineupOwner()->GetCurFormation();
    if (current == nullptr || fighterItemList == nullptr)
        return;
    if (powerLabel != nullptr)
        basal::ZuvLudraUtil::SetLabelText(powerLabel, System::Int32::ToString(current->Power()),
                                          vask::widgets::UILabel::Effect::Shadow);
    FormationImpl::Fighters* fighters = current->GetFighterList();
    // Stops at the shorter list and skips places without a cell. A null fighter is passed on too,
    // since that is how a cell learns to drop its avatar.
    for (int32_t i = 0; i < fighters->get_Count() && i < fighterItemList->get_Count(); ++i)
        if (GameObject* cell = fighterItemList->get_Item(i))
            Kelto::NotNull(cell->GetComponent<FormationItemController>())->UpdateByData(fighters->get_Item(i));
    if (totemItem != nullptr)
        Kelto::NotNull(totemItem->GetComponent<TotemItemController>())->UpdateByData(current->GetTotem());
    if (operationLabel != nullptr)
        basal::ZuvLudraUtil::SetLabelText(
            operationLabel,
            Kelto::Str(FormationIDS::IsNotFight(current->GetFormationID()) ? L::kFormationSaveText
                                                                            : L::kFormationBattleText),
            vask::widgets::UILabel::Effect::Shadow);
    changed = false;
}

// Sends the current formation's request and locks the button; RequestBattleCallback unlocks it.
void FormationRightPanelController::OperationBtnClickHandler(GameObject*)
{
    if (locked)
        return;
    FormationOwner* owner = LineupOwner();
    const fighter::FormationID kind = Kelto::NotNull(owner->GetCurFormation())->GetFormationID();
    FormationIDS::RequestBattle(kind, owner->GetParam(),
                                FormationIDS::Callback::Bind<&FormationRightPanelController::RequestBattleCallback>(this));
    // Only a real battle covers the screen and stops the sound. Saving a defence lineup leaves
    // both alone while the reply is awaited.
    if (!FormationIDS::IsNotFight(kind))
    {
        Kelto::NotNull(Zuv::get_ViewManager())->ShowLoading(Kelto::Str(L::kStageLoadingTag));
        if (main::AudioManager* audio = Audio())
            audio->StopAllAudio();
    }
    common::PlaySound(main::ZuvAudioName::COMMON_CHALLENGE());
    locked = true;
}

void FormationRightPanelController::RequestBattleCallback(basal::ZuvResponse* response)
{
    // A missing response is treated as a failure.
    if (response != nullptr && response->get_Succeed())
    {
        FormationOwner* owner = LineupOwner();
        // A saved defence lineup leaves the screen; a battle keeps the mask for its loading.
        if (FormationIDS::IsNotFight(Kelto::NotNull(owner->GetCurFormation())->GetFormationID()))
            Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::FORMATION_VIEW));
        // Raised after any success, a saved defence lineup as well as a battle.
        FormationEvents::get_INS()->onFormationCompleted->Trigger(owner, nullptr);
    }
    else
    {
        // Uses the tag the mask was shown with; without this a refused battle would leave the
        // player behind the loading mask.
        Kelto::NotNull(Zuv::get_ViewManager())->HideLoading(Kelto::Str(L::kStageLoadingTag));
    }
    // Released on success and failure alike, so that a refused request can be tried again.
    locked = false;
}

// --- a position cell

void FormationItemController::Start()
{
    formationOwner = LineupOwner();
    // May find nothing; BeginDrag then leaves the avatar under its cell.
    dragContainer = GameObject::Find(Kelto::Str(L::kFormationDragLayer));
}

// The same fighter keeps its avatar, another fighter or null gives it back, and a load starts only
// if the cell has none. Going from fighter 7 to 7 keeps the avatar; going from 7 to 9 returns it
// and loads that of 9.
void FormationItemController::UpdateByData(fighter::Fighter* value)
{
    // Stops the fiber of an earlier call first, so that one still waiting doesn't begin loading a
    // fighter who has been replaced.
    Zuv::StopFiber(doLoadID);
    if (value != nullptr)
    {
        if (Fighter != nullptr && !SameFighter(Fighter, value) && avatar != nullptr)
        {
            // Taken off the list before it is given back, or OnDisable would give it back a second
            // time.
            avatarList->Remove(avatar);
            GiveBack(avatar);
            avatar = nullptr;
        }
        if (avatar == nullptr)
            doLoadID = Zuv::RunFiber(DoLoad(value).Get());
    }
    else if (avatar != nullptr)
    {
        avatarList->Remove(avatar);
        GiveBack(avatar);
        avatar = nullptr;
    }
    // Stored last, because the comparison above needs the fighter shown until now.
    Fighter = value;
}

Kelto::Enumerator FormationItemController::DoLoad(fighter::Fighter* value)
{
    // The fiber outlives this call, so it holds its own reference to the fighter across the wait.
    Kelto::Ref<fighter::Fighter> held = value;
    // Waiting leaves time for another UpdateByData in the same frame to stop this fiber before
    // anything is loaded.
    co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
    LoadAvatar(held.Get(), AvatarLoaded::One::Bind<&FormationItemController::LoadAvatarCallback>(this));
}

void FormationItemController::LoadAvatarCallback(GameObject* loaded)
{
    // Returns whatever the cell still holds, so the new avatar becomes the only one in its list.
    GiveBackAll(avatarList);
    avatar = loaded;
    // The depth follows the place: cell 3 puts its avatar at z -3, so neighbouring avatars don't
    // share a depth.
    PlaceAvatar(get_gameObject(), rightPanel, loaded, static_cast<float>(-index));
    avatarList->Add(loaded);
}

// Tells only the owner. The avatar stays until a redraw passes this cell a different fighter or
// null.
void FormationItemController::OnClick()
{
    if (Fighter != nullptr)
        Kelto::NotNull(formationOwner.Get())->Remove(Fighter, index);
}

// Places an avatar that is already loaded, both after a swap and when a drag returns to its own
// cell. Null leaves the cell empty.
void FormationItemController::AddAvatar(GameObject* value)
{
    // Needed when the cell gets its own avatar back, which would otherwise be listed twice.
    if (avatar != nullptr)
        avatarList->Remove(avatar);
    avatar = value;
    if (value != nullptr)
    {
        basal::ZuvLudraUtil::AddChild(get_gameObject(), value, Vector3(0, kAvatarRise, static_cast<float>(-index)));
        avatarList->Add(value);
    }
    // Ends the drag's highlight on the cell the pointer last passed over.
    if (GameObject* lit = lastItem)
        if (auto* other = lit->GetComponent<FormationItemController>())
            other->MoveOver(false);
    lastItem = nullptr;
}

void FormationItemController::MoveOver(bool on)
{
    if (bg1 != nullptr)
        bg1->SetActive(on);
}

void FormationItemController::OnDisable()
{
    GiveBackAll(avatarList);
}

void FormationItemController::BeginDrag(Vector3 point)
{
    // An avatar may still be loading; draged then stays false, and the later moves and the release
    // do nothing.
    if (avatar == nullptr)
        return;
    // Remembers where the avatar was gripped so it doesn't jump to the pointer. Pressed at x 12
    // with the avatar at 10, the offset is 2, and a pointer at 20 puts the avatar at 18.
    offset = point - avatar->get_transform()->get_position();
    if (dragContainer != nullptr)
        avatar->get_transform()->set_parent(dragContainer->get_transform());
    draged = true;
}

void FormationItemController::DragTo(Vector3 point, GameObject* over)
{
    if (!draged || avatar == nullptr)
        return;
    // Only x and y follow the pointer; the depth is fixed for the whole drag.
    avatar->get_transform()->set_position(Vector3(point.x - offset.x, point.y - offset.y, kDragDepth));
    // Puts out the previous highlight before lighting the next, so at most one cell is lit. Over
    // something that isn't a cell, lastItem stays as it was.
    if (lastItem != nullptr && lastItem.Get() != over)
        if (auto* previous = lastItem->GetComponent<FormationItemController>())
            previous->MoveOver(false);
    if (over != nullptr)
        if (auto* cell = over->GetComponent<FormationItemController>())
        {
            cell->MoveOver(true);
            lastItem = over;
        }
}

// Ends the drag in one of two ways: back to this cell, or a swap with the cell under the pointer.
// An empty target works as well and leaves this cell empty.
void FormationItemController::Drop(GameObject* over)
{
    if (!draged)
        return;
    draged = false;
    FormationItemController* other = over != nullptr ? over->GetComponent<FormationItemController>() : nullptr;
    // Released over nothing, over an object that isn't a cell, or over itself, the avatar goes
    // home and the owner isn't told.
    if (other == nullptr || other == this)
    {
        AddAvatar(avatar);
        return;
    }
    // Copied first, because the fields are overwritten during the swap.
    GameObject* mine = avatar;
    GameObject* theirs = other->avatar;
    fighter::Fighter* myFighter = Fighter;
    // Each cell lets go of its avatar before taking the other's, so neither
    // list keeps the one that moved away.
    avatarList->Remove(mine);
    other->avatarList->Remove(theirs);
    avatar = nullptr;
    other->avatar = nullptr;
    AddAvatar(theirs);
    other->AddAvatar(mine);
    // The fighters are swapped along with the avatars, so a redraw with the new order finds each
    // cell already showing its fighter and loads nothing. Dragging fighter 7 from cell 0 onto
    // fighter 9 in cell 3 leaves 9 in cell 0 and 7 in cell 3, then calls Change(0, 3).
    Fighter = other->Fighter;
    other->Fighter = myFighter;
    Kelto::NotNull(formationOwner.Get())->Change(index, other->index);
}

// Every cell runs this for itself. Only the one under the press starts a drag, and it alone
// follows that drag to the release.
void FormationItemController::Update()
{
    if (Fighter == nullptr)
        return;
    System::String* button = Kelto::Str(L::kManorPointerButton);
    LudraEngine::Camera* camera = vask::widgets::UICamera::get_mainCamera();
    if (camera == nullptr)
        return;
    const Vector3 pointer = LudraEngine::Input::get_mousePosition();
    const Vector3 world = camera->ScreenToWorldPoint(pointer);
    // Casts only on a press or during a drag. The last hit is read only after the cast succeeds,
    // as otherwise it could belong to an earlier one.
    auto under = [&]() -> GameObject* {
        if (!vask::widgets::UICamera::Raycast(pointer))
            return nullptr;
        LudraEngine::Collider* hit = vask::widgets::UICamera::lastHit.get_collider();
        return hit != nullptr ? hit->get_gameObject() : nullptr;
    };
    if (!draged && LudraEngine::Input::GetButtonDown(button))
    {
        if (under() == get_gameObject())
            BeginDrag(world);
    }
    else if (draged && LudraEngine::Input::GetButtonUp(button))
    {
        Drop(under());
    }
    else if (draged)
    {
        DragTo(world, under());
    }
}

// --- the totem's cell

void TotemItemController::Start()
{
    avatarList->Clear();
}

// Null never counts as the same fighter, so one branch covers both a replaced and a removed totem.
// A fiber starts for any totem, even an unchanged one; DoLoad decides whether a load is needed.
void TotemItemController::UpdateByData(fighter::Fighter* value)
{
    Zuv::StopFiber(doLoadID);
    if (fighter != nullptr && !SameFighter(fighter, value) && avatar != nullptr)
    {
        avatarList->Remove(avatar);
        GiveBack(avatar);
        avatar = nullptr;
    }
    if (value != nullptr)
        doLoadID = Zuv::RunFiber(DoLoad(value).Get());
    fighter = value;
}

Kelto::Enumerator TotemItemController::DoLoad(fighter::Fighter* value)
{
    Kelto::Ref<fighter::Fighter> held = value;
    co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
    // Checked after the wait, so an unchanged totem keeps the avatar it has.
    if (avatar != nullptr)
        co_return;
    LoadAvatar(held.Get(), AvatarLoaded::One::Bind<&TotemItemController::LoadAvatarCallback>(this));
}

void TotemItemController::LoadAvatarCallback(GameObject* loaded)
{
    GiveBackAll(avatarList);
    avatar = loaded;
    // There is only one totem cell, so its depth is fixed instead of following an index.
    PlaceAvatar(get_gameObject(), rightPanel, loaded, -2);
    avatarList->Add(loaded);
}

void TotemItemController::OnClick()
{
    if (fighter != nullptr)
        LineupOwner()->Remove(fighter, 0);
}

void TotemItemController::OnDisable()
{
    GiveBackAll(avatarList);
}
}  // namespace vask::zuv::formation

KELTO_DEFINE(vask::zuv::formation::FormationRightPanelController)
KELTO_DEFINE(vask::zuv::formation::FormationItemController)
KELTO_DEFINE(vask::zuv::formation::TotemItemController)
