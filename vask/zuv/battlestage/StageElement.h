// What the battle stage shows and loads on demand (its root view, its
// background, the figures and the effects): each one an element with an id
// from one process-wide count, a load state and the engine object it shows.
#pragma once

#include <cstdint>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::battlestage
{
enum class StageElementState : int32_t
{
    NOT_LOADED = 0,
    LOADING = 1,
    LOADED = 2,
};
KELTO_ENUM(StageElementState)

class StageElement
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual int32_t get_ID() = 0;
    virtual StageElementState get_State() = 0;
    // The engine object shown; none while not loaded.
    virtual LudraEngine::GameObject* get_View() = 0;
    // A coroutine that loads the element.
    virtual System::Collections::IEnumerator* Load() = 0;
    virtual void Unload() = 0;

protected:
    ~StageElement() = default;
};

class StageElementID : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The next id: 1 first, never given twice while the program runs.
    KELTO_METHOD_DECL(static int32_t, NewID, ()) { return ++lastID; }
    KELTO_STATIC_MEMBER(int32_t, lastID, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::battlestage
