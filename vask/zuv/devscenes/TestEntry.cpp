/*
 * Awake sets up the context with this behaviour as its root, Start runs one fiber through it, and
 * OnDestroy disposes of it. Init comes first because the later calls all go through that context.
 */
#include "vask/zuv/devscenes/TestEntry.h"

#include "LudraEngine/Debug.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::devscenes
{
void TestEntry::Awake()
{
    Zuv::Init();
    Zuv::SetupLudraRoot(this);
    (void)MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
}

void TestEntry::Start()
{
    // Awake has run by now, so the context is there to take the fiber.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(M1()));
}

void TestEntry::OnDestroy()
{
    Zuv::Dispose();
}

Kelto::Enumerator TestEntry::M1()
{
    LudraEngine::Debug::Log(Kelto::Str("TestEntry: the fiber starts"));
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(2.0f);
    co_yield nullptr;
    LudraEngine::Debug::Log(Kelto::Str("TestEntry: the fiber ends"));
}
}  // namespace vask::zuv::devscenes

KELTO_DEFINE(vask::zuv::devscenes::TestEntry)
