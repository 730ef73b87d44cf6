// The steps of the last strengthening as the ware replies report them: one
// step (WareStrengthenResult) with the levels it gained and reached, what it
// cost and, when the reply names it, the fighter after it; the one-key
// strengthening's steps in order with the fighter they left
// (WareOneKeyStrengthenResult, a domain of the main thread that the ware
// module's operation handler refills).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal::domain
{
class ActionResult;
}
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::ware
{
class WareStrengthenResult : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, UpLevel);
    KELTO_MEMBER(int32_t, Level);
    // None when the step's record carries no cost.
    KELTO_MEMBER(basal::domain::ActionResult*, StrengthenResult);
    // None unless the step's record names the fighter.
    KELTO_MEMBER(fighter::Fighter*, Fighter);
};

class WareOneKeyStrengthenResult : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Results = System::Collections::Generic::List<WareStrengthenResult*>;

    void Ctor();
    // Null for no steps.
    KELTO_METHOD_DECL(WareStrengthenResult*, GetFirstWareStrengthenResult, ());
    KELTO_METHOD_DECL(WareStrengthenResult*, GetLastWareStrengthenResult, ());
    KELTO_METHOD_DECL(int32_t, GetTotalAddLevel, ());

    KELTO_MEMBER(Results*, WareStrengthenResultList);
    // The fighter after the one-key strengthening (the server's spelling).
    KELTO_MEMBER(fighter::Fighter*, Figther);
};
}  // namespace vask::zuv::ware
