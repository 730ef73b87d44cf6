// The fighters the player has just received, shown one after another in the
// received-fighter view: an entry waits while another is shown, and each
// close of that view shows the next, until none is left.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/basal/view/ViewEvents.h"

namespace vask::zuv::fighter
{
class Fighter;

// One received fighter, as a reply's alteration block reports it.
class FighterReceiveInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(int32_t, ItemID, { return itemID; }, { itemID = value; })
    KELTO_PROPERTY_DECL(int32_t, Star, { return star; }, { star = value; })
    // The server action that gave the fighter.
    KELTO_PROPERTY_DECL(basal::domain::ZuvAction, Action, { return action; }, { action = value; })
    // The reply carried no fighter: the player had this one already.
    KELTO_PROPERTY_DECL(bool, Called, { return called; }, { called = value; })
    // The roster's fighter of ItemID (a fighter's id is its item id); none
    // while the roster does not hold it.
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ());

    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(int32_t, star);
    KELTO_MEMBER(basal::domain::ZuvAction, action);
    KELTO_MEMBER(bool, called);
};

class FighterReceiveManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using InfoQueue = System::Collections::Generic::Queue<FighterReceiveInfo*>;

    // Entries of actions whose name holds this are not opened here: the
    // treasure-box award screen opens the view itself when it reaches the
    // entry's fighter among its awards.
    static constexpr const char* kSelfShownActionMarker = "TREASURE_BOX";

    void Ctor();
    // The one instance, made on first use.
    KELTO_METHOD_DECL(static FighterReceiveManager*, Create, ());
    // The entry being shown, or none while idle.
    KELTO_PROPERTY_GET_DECL(FighterReceiveInfo*, CurFighterReceiveInfo, { return curInfo; })
    // Queues the entry; when nothing is being shown it is shown at once.
    // ArgumentNullException for none.
    KELTO_METHOD_DECL(void, AddInfo, (FighterReceiveInfo * info));
    KELTO_STATIC_MEMBER(FighterReceiveManager*, INS);
    KELTO_MEMBER(InfoQueue*, infoQueue);
    KELTO_MEMBER(FighterReceiveInfo*, curInfo);
    // True while idle: nothing shown, not listening to view closes.
    KELTO_MEMBER(bool, first);

private:
    void ShowCurrent();
    void ViewCloseHandler(basal::ViewEvents::ArgsEvent::Info* info);
    basal::ViewEvents::ArgsEvent::Handler* CloseHandler();
};
}  // namespace vask::zuv::fighter
