/*
 * Walks a headless player through the arena's screens and logs what each one shows. The caller
 * gets a Road from the factory at the end and calls its Walk with one frame at a time; Walk
 * handles the current step and returns WALKING until the last step gives DONE or a script
 * exception gives FAILED. The helpers above the class turn widgets into text, and some return an
 * empty string while their rows are still being drawn, which Walk takes as a reason to wait. Steps
 * only move forward, and a step that taps something advances only once PressOn returns true.
 */
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoController.h"
#include "vask/zuv/colosseo/ColosseoSceneClasses.h"
#include "vask/zuv/colosseo/ui/ColosseoRankScreens.h"
#include "vask/zuv/colosseo/ui/ColosseoRecordScreens.h"
#include "vask/zuv/colosseo/ui/ColosseoScreensConfig.h"
#include "vask/zuv/colosseo/ui/ZuvColosseoUiLiterals.h"

namespace roads
{
namespace
{
// The arena screens' road: the arena building, the arena's rank button once
// its opponents show; the rankings' fight tab once its rows are drawn, the
// lucky tab, the fight tab again and the last ranked row; the card, its
// close button and the rankings' close button; the arena's record button,
// the first record's share button and the share box's world button; the
// records' close button and the arena's rule button, until the rule view
// shows its award row.
enum class ArenaScreensStep
{
    CITY,
    ARENA,
    FIGHT,
    LUCKY,
    // Looks at the same fight list as FIGHT; a step of its own tells Walk to tap the last row this
    // time and not the lucky tab.
    FIGHT_AGAIN,
    CARD,
    CARD_CLOSED,
    RANKS_CLOSED,
    RECORDS,
    SHARE,
    SHARED,
    RECORDS_CLOSED,
    RULES,
    // Taps nothing: the road ends here once the arena's red dot no longer shows.
    DOT_GONE,
};

// What an arena view shows over: the arena's main screen while it is
// drawn under it, else the city.
std::string OverWhat()
{
    return ShownOne<vask::zuv::colosseo::ColosseoController>() != nullptr ? "over the arena" : "over the city";
}

// A fight row's rank: the top rank's sprite past its prefix, else its digits.
std::string ShownRank(vask::zuv::colosseo::ColosseoFightRankPlayerController* row)
{
    namespace L = LudraLiterals;
    // An inactive top rank sprite counts as absent, so such a row falls through to its digit
    // sprites.
    if (row->highRank != nullptr && row->highRank->get_activeSelf())
        return ShownPast(row->highRank->GetComponent<vask::widgets::UISprite>(), L::kColosseoTopRankPrefix);
    std::string digits;
    // Each active item stands for one digit and its sprite's name is the digit's text: active
    // sprites named "1" and "2" give "12". Inactive items are skipped, and a null list leaves the
    // rank empty.
    for (int32_t i = 0; row->rankItemList != nullptr && i < row->rankItemList->get_Count(); ++i)
        if (row->rankItemList->get_Item(i)->get_activeSelf())
            digits +=
                row->rankItemList->get_Item(i)->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8();
    return digits;
}

// The drawn fight rows, "rank name power"; empty while one has still to draw.
std::string ShownFightRows(vask::zuv::colosseo::ColosseoFightRankController* list)
{
    using vask::zuv::colosseo::ColosseoFightRankPlayerController;
    std::string shown;
    // A null list is allowed, so Walk can pass the result of ShownOne straight in.
    if (list == nullptr || list->IsChange)
        return shown;
    for (ColosseoFightRankPlayerController* row : ShownRows<ColosseoFightRankPlayerController>(list->itemList))
    {
        // One unfinished row throws away the rows already collected, so a half-drawn ranking is
        // never logged.
        if (row->IsChange || row->rankingItem == nullptr)
            return std::string();
        // The separator goes in front of each row but the first: ranks 1 and 2 give "1 Crow 500, 2
        // Owl 450".
        shown +=
            (shown.empty() ? "" : ", ") + ShownRank(row) + " " + LabelText(row->name) + " " + LabelText(row->power);
    }
    return shown;
}

// The drawn rows of one lucky draw, "rank name diamond". The list is a parameter because Walk
// reads two of them, the last draw's and the current one's. Empty when no row shows or when a
// shown row has still to draw.
std::string ShownLuckyRows(System::Collections::Generic::List<LudraEngine::GameObject*>* pool)
{
    using vask::zuv::colosseo::ColosseoLuckyRankPlayerController;
    std::string shown;
    for (ColosseoLuckyRankPlayerController* row : ShownRows<ColosseoLuckyRankPlayerController>(pool))
    {
        if (row->IsChange)
            return std::string();
        shown += (shown.empty() ? "" : ", ") + LabelText(row->rank) + " " + LabelText(row->name) + " " +
                 LabelText(row->diamond);
    }
    return shown;
}

// A record row: the result, the arrow and change, the opponent and the age.
std::string ShownRecord(vask::zuv::colosseo::ColosseoRecordPlayerController* row)
{
    // With neither arrow active the rank number is left out as well. A lost fight with the down
    // arrow and 12 reads "lost down 12 against Crow, " and then the time; a won one without an
    // arrow reads "won against Crow, " and the time.
    const bool up = row->up->get_activeSelf(), down = row->down->get_activeSelf();
    return std::string(row->win->get_activeSelf() ? "won" : "lost") +
           (up     ? " up "
            : down ? " down "
                   : " ") +
           (up || down ? LabelText(row->rankNum) + " " : std::string()) + "against " + LabelText(row->name) + ", " +
           LabelText(row->time);
}

// A state machine for a single walk: m_Step starts at CITY and nothing sets it back, so another
// walk needs a new object.
class ArenaScreensRoad final : public Road
{
public:
    explicit ArenaScreensRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    // The arena battle's road in BattleRoad.cpp also logs under "Arena", so the milestone's text
    // has to tell the two apart.
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Arena", milestone); }

    // Not owned: the RoadSteps must outlive the road.
    RoadSteps& m_Steps;
    // The only state the road itself keeps between frames; widgets are looked up again in every
    // call, so no pointer to a closed view is carried over.
    ArenaScreensStep m_Step = ArenaScreensStep::CITY;
};

// Handles one step per call. A condition that does not hold yet returns WALKING with m_Step
// unchanged, so the same step is tried again in the next frame.
RoadOutcome ArenaScreensRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    using namespace vask::zuv::colosseo;
    try
    {
        switch (m_Step)
        {
        case ArenaScreensStep::CITY:
        {
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(kArenaBuildingName));
            // The drag is tried only after the building has been seen long enough, and a frame in
            // which it returns true ends there, so the tap waits for a frame without a drag.
            if (!m_Steps.SeenLongEnough(building, kArenaBuildingName) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(building, "the arena building", now))
                m_Step = ArenaScreensStep::ARENA;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::ARENA:
        {
            auto* arena = ShownOne<ColosseoController>();
            const std::string opponents = arena != nullptr ? ShownOpponents(arena) : std::string();
            // The empty test must come first: opponents is also empty when no arena shows, so it
            // keeps arena->rankBtn from being read through null.
            if (opponents.empty() || !m_Steps.SeenLongEnough(arena->rankBtn, "the rank button"))
                return RoadOutcome::WALKING;
            Step("the arena, opponents " + opponents);
            if (m_Steps.PressOn(arena->rankBtn, "the rank button", now))
                m_Step = ArenaScreensStep::FIGHT;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::FIGHT:
        case ArenaScreensStep::FIGHT_AGAIN:
        {
            auto* panel = ShownOne<ColosseoRankPanelController>();
            const std::string rows = ShownFightRows(ShownOne<ColosseoFightRankController>());
            // Both fight steps need the panel for its tabs and a fully drawn list for the log
            // line.
            if (panel == nullptr || rows.empty())
                return RoadOutcome::WALKING;
            if (m_Step == ArenaScreensStep::FIGHT)
            {
                if (!m_Steps.SeenLongEnough(panel->luckyRankBtn, "the lucky tab"))
                    return RoadOutcome::WALKING;
                Step("the fight ranking " + OverWhat() + ": " + rows);
                if (m_Steps.PressOn(panel->luckyRankBtn, "the lucky tab", now))
                    m_Step = ArenaScreensStep::LUCKY;
                return RoadOutcome::WALKING;
            }
            // Not null here: rows could only be filled from a shown list, and the empty case has
            // already returned.
            auto* list = ShownOne<ColosseoFightRankController>();
            Kelto::TracedVector<ColosseoFightRankPlayerController*> shown =
                ShownRows<ColosseoFightRankPlayerController>(list->itemList);
            // The last row in the order ShownRows gives them; its whole game object is the tap's
            // target.
            LudraEngine::GameObject* last = shown.empty() ? nullptr : shown.back()->get_gameObject();
            if (!m_Steps.SeenLongEnough(last, "the last ranked row"))
                return RoadOutcome::WALKING;
            Step("the fight ranking again: " + rows);
            if (m_Steps.PressOn(last, "the last ranked row", now))
                m_Step = ArenaScreensStep::CARD;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::LUCKY:
        {
            auto* panel = ShownOne<ColosseoRankPanelController>();
            auto* lucky = ShownOne<ColosseoLuckyRankController>();
            if (panel == nullptr || lucky == nullptr || lucky->IsChange)
                return RoadOutcome::WALKING;
            const std::string last = ShownLuckyRows(lucky->lastLuckyItemList);
            const std::string current = ShownLuckyRows(lucky->nowLuckyItemList);
            // Both draws must show at least one finished row; while either string is empty the
            // road stays on this tab.
            if (last.empty() || current.empty() || !m_Steps.SeenLongEnough(panel->fightRankBtn, "the fight tab"))
                return RoadOutcome::WALKING;
            Step("the lucky players: last draw " + last + "; this draw " + current);
            if (m_Steps.PressOn(panel->fightRankBtn, "the fight tab", now))
                m_Step = ArenaScreensStep::FIGHT_AGAIN;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::CARD:
        {
            auto* card = ShownOne<ColosseoRankPlayerInfoController>();
            // The card can be up before its player is set; waiting for colosseoPlayer keeps its
            // labels from being read too early.
            if (card == nullptr || card->colosseoPlayer == nullptr ||
                !m_Steps.SeenLongEnough(card->closeBtn, "the card"))
                return RoadOutcome::WALKING;
            // Counts the active formation items only: three active out of nine give "3
            // fighter(s)".
            int32_t slots = 0;
            for (int32_t i = 0; card->formationItemList != nullptr && i < card->formationItemList->get_Count(); ++i)
                slots += card->formationItemList->get_Item(i)->get_activeSelf() ? 1 : 0;
            Step("the card " + OverWhat() + ": " + LabelText(card->name) + ", " +
                 WithoutMarkup(LabelText(card->level)) + ", " + WithoutMarkup(LabelText(card->rank)) + ", " +
                 WithoutMarkup(LabelText(card->unionName)) + ", " + WithoutMarkup(LabelText(card->power)) + ", " +
                 std::to_string(slots) + " fighter(s)");
            if (m_Steps.PressOn(card->closeBtn, "the card's close button", now))
                m_Step = ArenaScreensStep::CARD_CLOSED;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::CARD_CLOSED:
        {
            auto* panel = ShownOne<ColosseoRankPanelController>();
            // The rankings panel can be there while the card still shows, so the card's absence is
            // tested as well before the panel's close button is tapped.
            if (ShownOne<ColosseoRankPlayerInfoController>() != nullptr || panel == nullptr ||
                !m_Steps.SeenLongEnough(panel->closeBtn, "the rankings' close button"))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(panel->closeBtn, "the rankings' close button", now))
                m_Step = ArenaScreensStep::RANKS_CLOSED;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::RANKS_CLOSED:
        {
            // A lost rank the reminder told of shows the arena's dot before
            // the player opens the records.
            auto* arena = ShownOne<ColosseoController>();
            // Seeing the dot here gives the last step its meaning: DOT_GONE then waits for a dot
            // that was really there.
            if (ShownOne<ColosseoRankPanelController>() != nullptr || arena == nullptr ||
                !m_Steps.RedDotShows(kArenaBuildingName) ||
                !m_Steps.SeenLongEnough(arena->fightRecordBtn, "the record button"))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(arena->fightRecordBtn, "the record button", now))
                m_Step = ArenaScreensStep::RECORDS;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::RECORDS:
        {
            auto* view = ShownOne<ColosseoRecordPanelController>();
            if (view == nullptr || view->IsChange)
                return RoadOutcome::WALKING;
            Kelto::TracedVector<ColosseoRecordPlayerController*> rows =
                ShownRows<ColosseoRecordPlayerController>(view->itemList);
            // One record is not enough: the road waits until at least two rows show. This also
            // makes rows.front() below valid.
            if (rows.size() < 2)
                return RoadOutcome::WALKING;
            std::string shown;
            for (ColosseoRecordPlayerController* row : rows)
            {
                // The view's own IsChange does not cover its rows; each has a flag, and one
                // unfinished row puts the whole line off to a later frame.
                if (row->IsChange)
                    return RoadOutcome::WALKING;
                shown += (shown.empty() ? "" : "; ") + ShownRecord(row);
            }
            if (!m_Steps.SeenLongEnough(rows.front()->tranBtn, "the first record's share button"))
                return RoadOutcome::WALKING;
            Step("the records " + OverWhat() + ": " + shown);
            if (m_Steps.PressOn(rows.front()->tranBtn, "the first record's share button", now))
                m_Step = ArenaScreensStep::SHARE;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::SHARE:
        {
            auto* share = ShownOne<ColosseoRecordTranController>();
            if (share == nullptr || !m_Steps.SeenLongEnough(share->worldBtn, "the world button"))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(share->worldBtn, "the share box's world button", now))
                m_Step = ArenaScreensStep::SHARED;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::SHARED:
        {
            auto* view = ShownOne<ColosseoRecordPanelController>();
            // The share box having gone is what counts as shared; the records view under it must
            // still be there for its close button.
            if (ShownOne<ColosseoRecordTranController>() != nullptr || view == nullptr ||
                !m_Steps.SeenLongEnough(view->closeBtn, "the records' close button"))
                return RoadOutcome::WALKING;
            Step("shared to the world channel");
            if (m_Steps.PressOn(view->closeBtn, "the records' close button", now))
                m_Step = ArenaScreensStep::RECORDS_CLOSED;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::RECORDS_CLOSED:
        {
            auto* arena = ShownOne<ColosseoController>();
            if (ShownOne<ColosseoRecordPanelController>() != nullptr || arena == nullptr ||
                !m_Steps.SeenLongEnough(arena->ruleBtn, "the rule button"))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(arena->ruleBtn, "the rule button", now))
                m_Step = ArenaScreensStep::RULES;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::RULES:
        {
            auto* rules = ShownOne<ColosseoRulePanelController>();
            // The view can show before its rank text is filled in, so an empty label means wait.
            if (rules == nullptr || LabelText(rules->rankLabel).empty())
                return RoadOutcome::WALKING;
            Step("the rules " + OverWhat() + ": " + WithoutMarkup(LabelText(rules->rankLabel)) + " " +
                 ShownAwards(rules->awardList));
            // Nothing is tapped in this step, so it advances without a PressOn; the rule view is
            // left open.
            m_Step = ArenaScreensStep::DOT_GONE;
            return RoadOutcome::WALKING;
        }
        case ArenaScreensStep::DOT_GONE:
            // The records seen, the arena's dot goes at the red dots' next check.
            if (m_Steps.RedDotShows(kArenaBuildingName))
                return RoadOutcome::WALKING;
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A script exception from any step ends the road here; the caller gets FAILED and the
        // exception goes no further. Other exception types are not caught.
        m_Steps.Writer().Say("The arena screens' road could not be walked");
        return RoadOutcome::FAILED;
    }
    // Each case returns by itself; this covers only a value of m_Step that matches none of them.
    return RoadOutcome::WALKING;
}
}  // namespace

// The class is local to this file, so other files get the road through this function. The caller
// owns the result and must keep steps alive as long as the road.
std::unique_ptr<Road> MakeArenaScreensRoad(RoadSteps& steps)
{
    return std::make_unique<ArenaScreensRoad>(steps);
}
}  // namespace roads
