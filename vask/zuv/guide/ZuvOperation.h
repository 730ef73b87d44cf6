// What the game does when a guide step is done: each operation a step can
// name, turned into an action of the game (a view opened or closed, a box
// opened, a battle started or left, a request sent, a tab selected) or, for
// the operations only a screen can carry out, handed to the screens through
// the main events' guide operation. Also whether the step's sound plays with
// the operation.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/ED.h"
#include "vask/zuv/basal/shared/MainTypes.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::treasurebox
{
enum class TreasureBoxType : int32_t;
}

namespace vask::zuv::basal
{
class ZuvOperation : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Params = System::Collections::Generic::List<System::String*>;
    using Operation = Kelto::Delegate<void(Params*)>;
    using OperationMap = System::Collections::Generic::Dictionary<ZuvOperationType, Operation*>;
    using MusicMap = System::Collections::Generic::Dictionary<ZuvOperationType, ED1<bool>*>;

    // KeyNotFoundException for NONE or a value no operation has; missing
    // arguments and arguments that do not parse raise their readers' errors.
    KELTO_METHOD_DECL(static void, DoGuideOpertion, (ZuvOperationType self, Params* param));
    // Whether the step's sound plays with the operation.
    KELTO_METHOD_DECL(static bool, NeedMusic, (ZuvOperationType self));

    KELTO_METHOD_DECL(static void, OpenTreasureBox, (treasurebox::TreasureBoxType type, bool free));
    // The campaign type is read (and must parse) but not used.
    KELTO_METHOD_DECL(static void, ChooseCampaign, (System::String * type, int32_t itemID));
    KELTO_METHOD_DECL(static void, OpenBuyCoinBox, ());
    // The formation for the campaign level.
    KELTO_METHOD_DECL(static void, ChanllengnCampaign, (int32_t itemID));
    // The battle of the lineup the formation screen shows, behind the
    // stage's waiting view.
    KELTO_METHOD_DECL(static void, StartBattle, ());
    KELTO_METHOD_DECL(static void, RequestBattleCallback, (ZuvResponse * response));

    KELTO_STATIC_MEMBER(OperationMap*, operationMap);
    KELTO_STATIC_MEMBER(MusicMap*, playMusicMap);

private:
    static void EnsureMaps();
};
}  // namespace vask::zuv::basal
