// A developer scene that starts the framework without the login: the context
// rooted on this behaviour with the main events, and one short fiber.
#pragma once

#include "LudraEngine/Component.h"

namespace vask::zuv::devscenes
{
class TestEntry : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    // Logs, waits two seconds and a frame, logs again.
    KELTO_METHOD_DECL(Kelto::Enumerator, M1, ());
};
}  // namespace vask::zuv::devscenes
