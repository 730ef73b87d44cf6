// Native records owned by script handles (a coroutine's record, an
// asynchronous operation) are released on the main thread once per frame,
// whatever thread the collector finalised the handle on: the finaliser only
// queues the record, and the frame's step runs the owner's release function.
#pragma once

namespace Scripting
{
enum class ScriptHandleKind : int
{
    kCoroutine = 0,
    kAsyncOperation,
    kLuaReference,  // a registry slot of the Lua rules' interpreter, the record its number
    kCount
};

using ScriptHandleRelease = void (*)(void* record);

// The owner of the records installs how they are released (once, at start-up).
void SetScriptHandleRelease(ScriptHandleKind kind, ScriptHandleRelease release);
// From a finaliser, on any thread; a null record is ignored.
void QueueScriptHandleRelease(ScriptHandleKind kind, void* record);
// On the main thread: releases everything queued so far. Records of a kind
// without a release function stay queued.
void RunQueuedScriptHandleReleases();
int GetQueuedScriptHandleReleaseCount();
}  // namespace Scripting
