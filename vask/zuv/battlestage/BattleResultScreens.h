// The victory screen and its items. The screen pops its parts up one after
// another: the effect, the word, the stars of the grade, the banner with the
// button, the player's fighters (lord, generals, totems) with their
// experience gains and level-ups, then the drops one by one. Disabling it
// hides everything again, so each showing starts from a hidden screen and
// reuses the items it made before.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::widgets
{
class UIGrid;
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::battle
{
class BattleResult;
}
namespace vask::zuv::fighter
{
class FighterModel;
}

namespace vask::zuv::battlestage
{
class StageBattler;

// What the victory screen shows of one of the player's fighters: its look
// and its experience before and after the battle. The roster stands above
// the stage, so the fighters' module answers for its fighters through the
// lookup it installs; none (or no lookup) means the player owns no fighter
// of that row, as in a story battle.
class ResultFighter : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Lookup = Kelto::Delegate<ResultFighter*(int32_t itemID)>;

    KELTO_METHOD_DECL(static ResultFighter*, Find, (int32_t itemID));
    // The experience a level needs (its row's; 0 without a row).
    KELTO_METHOD_DECL(int64_t, GetMaxExp, (int32_t level));

    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(int32_t, OldLevel);
    KELTO_MEMBER(int32_t, TopLevel);
    KELTO_MEMBER(int32_t, Star);
    KELTO_MEMBER(basal::domain::FighterQuality, Quality);
    KELTO_MEMBER(int64_t, Exp);
    KELTO_MEMBER(int64_t, OldExp);
    KELTO_MEMBER(int64_t, MaxExp);
    KELTO_MEMBER(fighter::FighterModel*, Model);
    KELTO_STATIC_MEMBER(Lookup*, lookup);
};

class BattleResultWinUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The result shown by the next update's sequence.
    KELTO_METHOD_DECL(void, UpdateByData, (battle::BattleResult * shown));
    // The object shown at the scale and tweened back to its own size.
    KELTO_METHOD_DECL(void, ChangeScale, (LudraEngine::GameObject * obj, LudraEngine::Vector3 scale));
    // Lord, then generals, then totems.
    KELTO_METHOD_DECL(static int32_t, Comparor, (StageBattler * a, StageBattler* b));
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());

    KELTO_MEMBER(LudraEngine::GameObject*, effectContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, winIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, starIcon1);
    KELTO_MEMBER(LudraEngine::GameObject*, starIcon2);
    KELTO_MEMBER(LudraEngine::GameObject*, starIcon3);
    KELTO_MEMBER(vask::widgets::UISprite*, bg1);
    KELTO_MEMBER(LudraEngine::GameObject*, lineIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, battlerContainer);
    KELTO_MEMBER(vask::widgets::UIGrid*, battlerGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, battlerItem);
    KELTO_MEMBER(LudraEngine::GameObject*, awardContainer);
    KELTO_MEMBER(vask::widgets::UIGrid*, awardGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, awardItem);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(ObjectList*, battlerItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, awardItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(battle::BattleResult*, result, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, intervalTime, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, runTime, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, animeID, .Flags(Kelto::kFieldNotSerialized));

private:
    Kelto::Enumerator ShowSequence();
};

// One fighter of the victory screen: its quality, icon, level and stars,
// and its experience bar filling once per level gained (0.2 s each, one
// every 0.3 s) with a rising level-up mark after each fill, then to what
// is left.
class BattlerItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, UpdateByData, (StageBattler * shown, battle::BattleResult* of));
    // One level-up's fill has ended: the bar starts again from empty under
    // a new level-up mark.
    KELTO_METHOD_DECL(void, OnComplete, ());

    KELTO_MEMBER(vask::widgets::UISprite*, bg);
    KELTO_MEMBER(vask::widgets::UISprite*, icon);
    KELTO_MEMBER(vask::widgets::UISprite*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(vask::widgets::UIGrid*, starGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(vask::widgets::UIProgressBar*, expBar);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeItem, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, starList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(StageBattler*, battler, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(battle::BattleResult*, result, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, deltaTime, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldNotSerialized));

    static constexpr float kFillSeconds = 0.2f;

private:
    void Refresh();
    void ShowStars(int32_t count);
    void FillExperience(ResultFighter* fighter, basal::domain::Award* award);
    void FillBar(float to, float delay, bool levelUp);
};

// One drop of the victory screen: its background by the goods' quality, its
// icon in the container's size and depth, its amount, and for a piece one
// of the player's fighters can wear the red point.
class BattleAwardItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Tells whether one of the player's fighters can wear the goods (none:
    // the red point keeps its state). The fighters' module installs it.
    using WearCheck = Kelto::Delegate<int32_t(basal::domain::Award* award)>;

    KELTO_METHOD_DECL(void, UpdateByData, (basal::domain::Award * shown));

    KELTO_MEMBER(vask::widgets::UISprite*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, icon, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(basal::domain::Award*, award, .Flags(Kelto::kFieldNotSerialized));
    // 1: wearable, 0: not, -1: no fighter of the player's is listed.
    KELTO_STATIC_MEMBER(WearCheck*, wearCheck);
};
}  // namespace vask::zuv::battlestage
