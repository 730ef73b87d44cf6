// Snapshots of a team the client does not hold as live fighters (another
// player's defence, a ranking entry, a guild-war opponent): values as the
// server reported them, never updated.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::zuv::fighter
{
class FighterModel;

class FighterInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, ID);
    KELTO_MEMBER(int32_t, Index);
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(int32_t, Star);
    KELTO_MEMBER(basal::domain::FighterType, FighterType);
    KELTO_MEMBER(basal::domain::FighterQuality, FighterQuality);
    KELTO_MEMBER(int32_t, HP);
    KELTO_MEMBER(int32_t, MaxHP);
    KELTO_MEMBER(int32_t, MaxMP);
    KELTO_MEMBER(int32_t, MP);

    // The registry's row of ItemID, asked on every call (its
    // ArgumentException for an id of no row).
    FighterModel* get_Model();
    System::String* GetAvatarID();
};

class FighterFormation : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Fighters = System::Collections::Generic::List<FighterInfo*>;

    KELTO_MEMBER(int32_t, FormationItemID);
    KELTO_MEMBER(int32_t, Power);
    KELTO_MEMBER(FighterInfo*, Totem);

    void Ctor() { fighterList = Kelto::New<Fighters>(); }
    // Appended as given: no check for duplicates or positions.
    void SetFighter(FighterInfo* fighterInfo) { fighterList->Add(fighterInfo); }
    // The list itself, not a copy.
    Fighters* GetFighterList() { return fighterList; }
    void ClearList() { fighterList->Clear(); }

private:
    KELTO_MEMBER(Fighters*, fighterList);
};
}  // namespace vask::zuv::fighter
