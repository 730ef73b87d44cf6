// What the chat screens' behaviours share: a part a prefab may leave out or
// a torn-down screen may have lost is skipped.
#pragma once

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/chat/ChatDomain.h"

namespace vask::zuv::chat::parts
{
inline bool Live(LudraEngine::Object* obj)
{
    return LudraEngine::Object::op_Implicit(obj);
}

template <class T>
T* PartOf(LudraEngine::GameObject* obj)
{
    return Live(obj) ? obj->GetComponent<T>() : nullptr;
}

inline ChatChannelOwner* Channels()
{
    return Kelto::NotNull(basal::domain::DomainUtil::GD<ChatChannelOwner>());
}
}  // namespace vask::zuv::chat::parts
