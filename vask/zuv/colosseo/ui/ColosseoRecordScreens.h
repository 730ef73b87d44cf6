// The arena's records and rules. The record view (COLOSSEO_RECORD_VIEW)
// asks for the records on every showing and draws one row a record, newest
// first: the opponent, the result, the rank change and its age, and a
// button that opens the share pop-up, which posts a fixed message to the
// world or the guild channel. The rule view (COLOSSEO_RULE_VIEW) shows the
// award row of the player's present rank, again after every arena change.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/Component.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"
#include "vask/zuv/colosseo/ui/ColosseoRankScreens.h"

namespace vask::zuv::colosseo
{
class ColosseoRecord;

class ColosseoRecordPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = ColosseoEventsEx::E::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, RecordChangeHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, recordItem);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, clickBg);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, IsChange);
};

class ColosseoRecordPlayerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ColosseoRecord*, get_Record, ()) { return record; }
    KELTO_METHOD_DECL(void, set_Record, (ColosseoRecord * value))
    {
        record = value;
        IsChange = true;
    }
    // The age of a battle at the given server time: the old text from 31
    // whole days, then days, hours, minutes, else just now (a time ahead of
    // the clock too).
    static std::string AgeText(int64_t battleTime, int64_t now);
    KELTO_METHOD_DECL(void, ShareHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ShareLoaded, (LudraEngine::GameObject * box, ColosseoRecord* shared));
    KELTO_METHOD_DECL(void, ReplayHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, win);
    KELTO_MEMBER(LudraEngine::GameObject*, lost);
    KELTO_MEMBER(LudraEngine::GameObject*, headIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::GameObject*, time);
    KELTO_MEMBER(LudraEngine::GameObject*, up);
    KELTO_MEMBER(LudraEngine::GameObject*, down);
    KELTO_MEMBER(LudraEngine::GameObject*, rankNum);
    KELTO_MEMBER(LudraEngine::GameObject*, tranBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, replayBtn);
    KELTO_MEMBER(ColosseoRecord*, record);
    KELTO_MEMBER(bool, IsChange);

    // Where the share pop-up comes from: the arena's bundle through the
    // asset storage, unless a test gives its own loader (none restores it).
    using Loaded = Kelto::Delegate<void(LudraEngine::GameObject*, ColosseoRecord*)>;
    using BoxLoader = Kelto::Delegate<void(ColosseoRecord*, Loaded*)>;
    static void SetBoxLoader(BoxLoader* loader) { boxLoader = loader; }
    KELTO_STATIC_MEMBER(BoxLoader*, boxLoader);
};

class ColosseoRecordTranController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, WorldHandler, (LudraEngine::GameObject * obj));
    // Nothing without a guild: the pop-up stays.
    KELTO_METHOD_DECL(void, UnionHandler, (LudraEngine::GameObject * obj));
    // The fixed message with the channel's newest time, then the pop-up closes.
    KELTO_METHOD_DECL(void, Post, (int32_t channel));

    KELTO_MEMBER(LudraEngine::GameObject*, unionBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, worldBtn);
    KELTO_MEMBER(ColosseoRecord*, Record);
};

class ColosseoRulePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = ColosseoEventsEx::E::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The rank line and the awards of the present rank's row; nothing
    // without a row.
    KELTO_METHOD_DECL(void, ShowAward, ());
    KELTO_METHOD_DECL(void, ColosseoChangeHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, rankLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, awardList);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, clickBg);
};
}  // namespace vask::zuv::colosseo
