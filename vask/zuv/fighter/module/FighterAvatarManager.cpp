/*
 * Keeps two dictionaries keyed by screen name, one of avatar lists and one of render queues.
 * AddAvatar fills both for a name and hides the avatars of the other names. DisposeAvatar empties
 * the name's list, drops its queue entry, then picks the name to show again from the queue entries
 * that remain. A name therefore competes to be shown only between an add and its next disposal,
 * though its list stays in the map.
 */
#include "vask/zuv/fighter/module/FighterAvatarManager.h"

#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::fighter
{
namespace
{
using LudraEngine::GameObject;

constexpr float kAvatarScale = 1.1f;

LudraEngine::Material* MaterialOf(GameObject* avatar)
{
    return Kelto::NotNull(avatar->GetComponent<LudraEngine::Renderer>())->get_sharedMaterial();
}
}  // namespace

void FighterAvatarManager::Ctor()
{
    avatarMap = Kelto::New<AvatarMap>();
    renderQueueMap = Kelto::New<QueueMap>();
}

FighterAvatarManager* FighterAvatarManager::GetIns()
{
    if (ins == nullptr)
        ins = Kelto::New<FighterAvatarManager>();
    return ins;
}

void FighterAvatarManager::AddAvatar(System::String* uiName, GameObject* avatar)
{
    LudraEngine::Transform* transform = Kelto::NotNull(avatar)->get_transform();
    // The factor applies to the scale the avatar arrives with, so an axis at 2.0 becomes 2.2 and
    // uneven proportions are kept.
    transform->set_localScale(transform->get_localScale() * kAvatarScale);
    AvatarList* list = nullptr;
    if (!avatarMap->TryGetValue(uiName, list))
    {
        list = Kelto::New<AvatarList>();
        avatarMap->set_Item(uiName, list);
    }
    list->Add(avatar);
    // One queue is kept per name, so a later avatar overwrites an earlier one's: adding avatars at
    // 3000 and then 3010 leaves 3010.
    renderQueueMap->set_Item(uiName, Kelto::NotNull(MaterialOf(avatar))->get_renderQueue());
    for (Kelto::KeyValue<System::String*, AvatarList*> entry : *avatarMap)
    {
        if (System::String::Equals(entry.Key, uiName))
            continue;
        for (int32_t i = 0; i < entry.Value->get_Count(); ++i)
        {
            GameObject* other = entry.Value->get_Item(i);
            // A destroyed object can still sit in the list as a non-null pointer; the engine's own
            // test catches it before SetActive is called.
            if (LudraEngine::Object::op_Implicit(other))
                other->SetActive(false);
        }
    }
}

void FighterAvatarManager::DisposeAvatar(System::String* uiName)
{
    AvatarList* list = nullptr;
    if (!avatarMap->TryGetValue(uiName, list))
        return;
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        // One destroyed by other means is gone already.
        GameObject* avatar = list->get_Item(i);
        if (LudraEngine::Object::op_Implicit(avatar))
            storage->Back(avatar);
    }
    // The emptied list stays in the map, and a later AddAvatar for this name fills it again.
    list->Clear();
    // This has to come before the search below, or the name being disposed could win it.
    renderQueueMap->Remove(uiName);
    if (renderQueueMap->get_Count() == 0)
        return;

    System::String* shown = nullptr;
    // With queues 3000, 3020 and 3020, the second entry met wins and the third does not replace
    // it, since the comparison is strict. If no queue is above 0, shown stays null and nothing is
    // activated.
    int32_t best = 0;
    for (Kelto::KeyValue<System::String*, int32_t> entry : *renderQueueMap)
        if (entry.Value > best)
        {
            shown = entry.Key;
            best = entry.Value;
        }
    AvatarList* avatars = nullptr;
    if (shown == nullptr || !avatarMap->TryGetValue(shown, avatars))
        return;
    for (int32_t i = 0; i < avatars->get_Count(); ++i)
    {
        GameObject* avatar = avatars->get_Item(i);
        if (!LudraEngine::Object::op_Implicit(avatar))
            continue;
        // The stored queue goes on before the avatar is activated, and every live avatar of the
        // name gets the same value.
        Kelto::NotNull(MaterialOf(avatar))->set_renderQueue(best);
        avatar->SetActive(true);
    }
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterAvatarManager)
