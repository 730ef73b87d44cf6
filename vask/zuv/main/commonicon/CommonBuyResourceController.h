// A screen header's resource counter: how much of one currency or of the
// energy the player holds (the energy with its cap), kept current while
// enabled, and a buy button that opens the purchase box for coins and
// energy.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv
{
class ResourceChangedArgs;
}

namespace vask::zuv::main
{
class CommonBuyResourceController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ChangedInfo = vask::core::Event<ResourceChangedArgs*, System::Object*>::Info;

    KELTO_MEMBER(LudraEngine::GameObject*, label);
    KELTO_MEMBER(LudraEngine::GameObject*, buyBtn);
    KELTO_MEMBER(basal::domain::ResourcesType, resType);

    KELTO_METHOD_DECL(void, Start, ()) {}
    // The buy button's click stays set after a disable.
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Diamonds blue, energy green, the rest yellow, with a black shadow.
    KELTO_METHOD_DECL(void, SetResNum, ());
    // Any change of coins, diamonds or energy redraws, whatever the counter
    // shows.
    KELTO_METHOD_DECL(void, OnResourceChangedHandler, (ChangedInfo * info));
    KELTO_METHOD_DECL(void, OnClickBuyHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(int32_t, GetResourceNum, ());
    KELTO_METHOD_DECL(int32_t, GetResourceMaxNum, ());
};
}  // namespace vask::zuv::main
