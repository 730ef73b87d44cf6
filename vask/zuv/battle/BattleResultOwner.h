// The battle module's result domain: the rows of the battle-failure tips
// table, which the defeat screen lists in table order, each a shortcut into
// a screen where the player grows stronger, shown while its feature and tab
// are open.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::basal::domain
{
class FuncSysOwner;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::battle
{
class BattleFailTipsModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, ID);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, ViewKey);
    // A feature's member name; ArgumentException from the reads below for
    // a name of no feature.
    KELTO_MEMBER(System::String*, FuncSys);
    KELTO_MEMBER(System::String*, TabGroup);
    KELTO_MEMBER(int32_t, TabIndex);
    KELTO_MEMBER(int32_t, TabOpenLevel);

    // The feature-unlock owner of the context (none before it is registered).
    basal::domain::FuncSysOwner* get_Owner();
    bool IsOpenFuncSys();
    // The feature's unlock level; 0 for a feature without a rule.
    int32_t GetOpenLevel();
    // The player's level reaches the tab's.
    bool IsOpenTab();
};

class BattleResultOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Tips = System::Collections::Generic::List<BattleFailTipsModel*>;

    void Ctor() { tipsList = Kelto::New<Tips>(); }
    // In table order.
    Tips* get_TipsList() { return tipsList; }

private:
    KELTO_MEMBER(Tips*, tipsList);
};
}  // namespace vask::zuv::battle
