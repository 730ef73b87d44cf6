// The fighter avatars that screens place inside the interface, by the
// screen's name: only the newest screen's avatars show, and when a screen
// lets its avatars go, the screen whose last avatar drew latest comes back
// with the drawing order it had.
#pragma once

#include <cstdint>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::fighter
{
class FighterAvatarManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using AvatarList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using AvatarMap = System::Collections::Generic::Dictionary<System::String*, AvatarList*>;
    using QueueMap = System::Collections::Generic::Dictionary<System::String*, int32_t>;

    void Ctor();
    // The one instance, made on first use.
    KELTO_METHOD_DECL(static FighterAvatarManager*, GetIns, ());

    // Grows the avatar by a tenth, keeps it under the name with its
    // renderer's material's render queue, and hides every other screen's
    // avatars. An avatar without a renderer raises NullReferenceException.
    KELTO_METHOD_DECL(void, AddAvatar, (System::String * uiName, LudraEngine::GameObject* avatar));
    // Gives the name's avatars back to the asset storage, and shows the
    // avatars of the name whose stored render queue is highest (above 0;
    // the first met of equals), with that queue set back on their material.
    // A name never added does nothing.
    KELTO_METHOD_DECL(void, DisposeAvatar, (System::String * uiName));

    KELTO_STATIC_MEMBER(FighterAvatarManager*, ins);
    // Names stay once added; disposing only empties their lists.
    KELTO_MEMBER(AvatarMap*, avatarMap);
    KELTO_MEMBER(QueueMap*, renderQueueMap);
};
}  // namespace vask::zuv::fighter
