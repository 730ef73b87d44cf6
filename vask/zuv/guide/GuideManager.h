// The tutorial guide's run: the guide and step tables, each guide's saved
// progress, the choice of the guide to run by the guides' rules, the steps
// shown one at a time through the guide screens, the progress saved back
// to the player's server-side store (GUIDE) and the marked steps reported
// to the game server. One manager a login, on the main thread; its events
// and fibers run inside the game's triggers and the fiber runner.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/core/lua/LuaAccessible.h"

namespace vask::zuv::basal
{
class Guide;
class GuideStep;

// What the guide's rules may ask of the game: every judge reads the live
// state, so one object serves every rule.
class GuideParam : public System::Object, public vask::core::LuaAccessible
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::LuaAccessible>()))
public:
    // The one judge object the rules are handed.
    static GuideParam* get_Shared();
    // A judge bound to this object; none for a name no judge has.
    System::Object* GetByLuaIndex(System::String* key) override;
    vask::core::LuaPObjectProxy* GetLuaProxy() override;

    KELTO_METHOD_DECL(bool, JudgePlayerLevel, (int32_t level));
    KELTO_METHOD_DECL(bool, JudgeDrama, (int32_t groupID, int32_t dramaID));
    KELTO_METHOD_DECL(bool, JudgeDramaFinished, (int32_t groupID));
    KELTO_METHOD_DECL(bool, JudgeUpgradeQuality, ());
    KELTO_METHOD_DECL(bool, JudgeBattleClosed, ());
    KELTO_METHOD_DECL(bool, JudgeBattleCreated, ());
    KELTO_METHOD_DECL(bool, JudgeInManor, ());
    KELTO_METHOD_DECL(bool, JudgeMenuOpend, ());
    KELTO_METHOD_DECL(bool, JudgeTrailOpend, (int32_t index));
    KELTO_METHOD_DECL(bool, JudgePlayerUpgradeStar, ());
    KELTO_METHOD_DECL(bool, JugdeShopOpend, (System::String * typeStr));
    KELTO_METHOD_DECL(bool, JudgeChapterOpend, (int32_t chapter));
    KELTO_METHOD_DECL(bool, JudgeViewOpened, (System::String * key));
    KELTO_METHOD_DECL(bool, JudgeGuideCompleted, (int32_t itemID));
    KELTO_METHOD_DECL(bool, JudgeCampaignLevelOpened, (int32_t id));
    KELTO_METHOD_DECL(bool, JudgeHasFormationed, (int32_t itemID));
    KELTO_METHOD_DECL(bool, JudgeInBattle, ());
    KELTO_METHOD_DECL(bool, JudgeBattleFail, ());

    KELTO_STATIC_MEMBER(GuideParam*, shared);
    KELTO_MEMBER(vask::core::LuaPObjectProxy*, proxy, .Flags(Kelto::kFieldPrivate));
};

class GuideManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using GuideMap = System::Collections::Generic::Dictionary<int32_t, Guide*>;
    using StepMap = System::Collections::Generic::Dictionary<int32_t, GuideStep*>;
    using Order = System::Collections::Generic::List<Guide*>;

    // Reads the report interval (ms) from the properties.
    KELTO_METHOD_DECL(static GuideManager*, Create, ());
    // The manager the loading stored in the context, or none.
    KELTO_METHOD_DECL(static GuideManager*, get_Current, ());
    // Reads the tables and the saved progress, listens and shows the first
    // step. A step whose display or operation name no kind has is left out
    // (logged), and a guide naming a step not in the table ends at once
    // (logged once), so nothing unknown reaches the screens.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(Guide*, GetGuide, (int32_t id));
    KELTO_METHOD_DECL(GuideStep*, GetGuideStep, (int32_t id));
    // Whether the step announced last is this one.
    KELTO_METHOD_DECL(bool, CheckStarted, (int32_t guide, int32_t step));
    KELTO_METHOD_DECL(Guide*, get_CurGuide, ()) { return curGuide; }
    KELTO_METHOD_DECL(GuideStep*, get_CurStep, ()) { return curStep; }
    // The first guide in table order that runs or whose start rule holds.
    KELTO_METHOD_DECL(Guide*, CheckGuide, ());
    KELTO_METHOD_DECL(void, ShowGuide, ());
    // The current step is done: saves, reports, advances, shows the next.
    KELTO_METHOD_DECL(void, DoNextStep, ());
    // Every guide's "id,value", in table order, joined by commas.
    KELTO_METHOD_DECL(System::String*, Change2RemoteDB, ());
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, RequestSendData, ());
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, DoShowGuide, ());

    KELTO_PROPERTY_DECL(bool, FirstDramaCompleted, { return firstDramaCompleted; }, { firstDramaCompleted = value; })
    KELTO_PROPERTY_DECL(bool, Battled, { return battled; }, { battled = value; })
    KELTO_PROPERTY_DECL(bool, BattleFail, { return battleFail; }, { battleFail = value; })
    KELTO_PROPERTY_DECL(bool, MenuOpend, { return menuOpend; }, { menuOpend = value; })
    KELTO_PROPERTY_DECL(int32_t, DramaGroupID, { return dramaGroupID; }, { dramaGroupID = value; })
    KELTO_PROPERTY_DECL(int32_t, DramaID, { return dramaID; }, { dramaID = value; })

    KELTO_MEMBER(GuideMap*, guideMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Order*, guideOrder, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(StepMap*, guideStepMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Guide*, curGuide, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(GuideStep*, curStep, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, showID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, doing, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, guideID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, stepID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, requestTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, sendStepID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, firstDramaCompleted, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, battled, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, battleFail, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, menuOpend, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, dramaGroupID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, dramaID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::Object*, firstDramaListener, .Flags(Kelto::kFieldPrivate));

private:
    void ReadTables();
    void RestoreProgress();
    void Listen();
    void Save();
    // The common end of every handler: a guide chosen when none runs, and
    // its step shown.
    void Recheck();
    void FirstDramaCompletedHandler();
    void PlayerUpgradedHandler();
    void BattleStageFinishHandler(System::Object* battlefield);
    void DramaAfterActionHandler(System::Object* drama);
    void ViewHandler(System::String* key, bool opened);
    Kelto::Enumerator ShowSteps(Guide* guide, GuideStep* step);
    Kelto::Enumerator ReportSteps();
};
}  // namespace vask::zuv::basal
