// Motion lists as text, read back for stage fixtures in the form the
// recorder's tests write them (Tests/vask/zuv/battlestage/MotionTextSupport.h): one motion a
// line, an optional index, its kind ("SKILL_HURT") and its fields by name,
// marks as battler ids (the battlefield's battlers' marks), enumerations and
// flags as their numbers (a hit type may also be names joined by '|'),
// lists in brackets ("[1 0]"), an aim as "row,col". A drop of a drop list is
// its health threshold, optionally with one award: "hp/GOODS|COIN/item/num";
// a buff mark is "buff id/skill id/row/releaser/target" with battler ids and
// a buff row the registry holds.
// Blank lines and lines from '#' are skipped. An unknown kind, an unknown or
// repeated field, a missing mark or a value that does not read fails the
// whole list, naming the line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battlestage/battle/BattleMotions.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageCmds.h"
#include "vask/zuv/util/Enums.h"

namespace stagetest
{
using MotionObjects = System::Collections::Generic::List<System::Object*>;

// Builds motion objects from lines of text, one object for each line that holds a motion.
// ReadMotions cuts a line into words, gathers its name=value pairs in a map and wraps them in a
// MotionFields, which the maker found by kind in MotionMakers then asks for the fields it needs.
// MotionFields converts each value on request, resolves battler ids against the battlefield, and
// remembers every name it was asked for. That record is why CheckAllRead must run after the maker:
// a field still unasked for then does not belong to the kind. Failures travel as exceptions up to
// ReadMotions, which turns them into its error text.
class MotionFields
{
public:
    // The battlefield is borrowed, not owned, and must outlive this object. It is dereferenced
    // whenever a battler id is resolved, so it may be null only for lines without marks.
    MotionFields(vask::zuv::battlestage::StageBattlefield* field, std::map<std::string, std::string> values)
        : m_Field(field), m_Values(std::move(values))
    {
    }

    int32_t Int(const char* name, int32_t otherwise = 0) { return static_cast<int32_t>(Long(name, otherwise)); }
    int64_t Long(const char* name, int64_t otherwise = 0)
    {
        // An absent field gives the caller's default, but a field that is present and does not
        // read throws. Int goes through here as well, so both follow the same rules.
        const std::string* text = Take(name);
        return text == nullptr ? otherwise : Number(name, *text);
    }
    bool Bool(const char* name, bool otherwise = false)
    {
        const std::string* text = Take(name);
        if (text == nullptr)
            return otherwise;
        // Only these four spellings pass, so "yes", "TRUE" or an empty value is an error and does
        // not quietly count as false.
        if (*text != "0" && *text != "1" && *text != "true" && *text != "false")
            Bad(name, *text);
        return *text == "1" || *text == "true";
    }
    template <class T>
    T Enum(const char* name, T otherwise)
    {
        // The default is returned as it is, without going through the conversion that text needs.
        const std::string* text = Take(name);
        return text == nullptr ? otherwise : EnumOf<T>(name, *text);
    }
    vask::zuv::skill::HitType Hit(const char* name)
    {
        const std::string* text = Take(name);
        int32_t flags = 0;
        // Each part between the bars is converted on its own and its bits are joined, so two names
        // worth 1 and 4 give 5. An absent field reads as "0", which means no flags.
        for (const std::string& part : Split(text != nullptr ? *text : "0", '|'))
            flags |= static_cast<int32_t>(EnumOf<vask::zuv::skill::HitType>(name, part));
        return static_cast<vask::zuv::skill::HitType>(flags);
    }
    vask::zuv::battle::BattlerMark Mark(const char* name)
    {
        // Marks have no default, unlike numbers and flags. A motion without its battler fails with
        // a message such as "no releaser".
        const std::string* text = Take(name);
        if (text == nullptr)
            throw std::runtime_error(std::string("no ") + name);
        return MarkOf(name, *text);
    }
    vask::zuv::battle::BuffMark Buff(const char* name)
    {
        const std::string* text = Take(name);
        if (text == nullptr)
            throw std::runtime_error(std::string("no ") + name);
        // For "7/1001/12/3/5" the parts are buff id 7, skill id 1001, row 12, releaser 3 and
        // target 5. The count is checked first because the lines below index the parts directly.
        const std::vector<std::string> parts = Split(*text, '/');
        if (parts.size() != 5)
            Bad(name, *text);
        // These two calls are made only for their check: they throw when the battlefield has no
        // such battler. The marks they return are dropped, since a buff mark holds plain ids.
        MarkOf(name, parts[3]);
        MarkOf(name, parts[4]);
        // The row is checked here so that a bad one is reported with its field name, before a mark
        // that refers to it exists.
        if (!vask::zuv::basal::domain::DomainUtil::HasModel(static_cast<int32_t>(Number(name, parts[2]))))
            throw std::runtime_error("no buff row " + parts[2] + " for " + name);
        return vask::zuv::battle::BuffMark::Create(static_cast<int32_t>(Number(name, parts[0])), Number(name, parts[1]),
                                                   static_cast<int32_t>(Number(name, parts[2])),
                                                   static_cast<int32_t>(Number(name, parts[3])),
                                                   static_cast<int32_t>(Number(name, parts[4])));
    }
    vask::zuv::battle::MarkList* Marks(const char* name)
    {
        // The result is never null: an absent field and "[]" both give an empty list. One unknown
        // battler fails the whole field.
        auto* list = Kelto::New<vask::zuv::battle::MarkList>();
        for (const std::string& item : Items(name))
            list->Add(MarkOf(name, item));
        return list;
    }
    vask::zuv::battle::CampList* Camps(const char* name)
    {
        // Camps follow the same rules as marks, except that each item is converted as an
        // enumeration and needs no battlefield.
        auto* list = Kelto::New<vask::zuv::battle::CampList>();
        for (const std::string& item : Items(name))
            list->Add(EnumOf<vask::zuv::battle::Camp>(name, item));
        return list;
    }
    vask::zuv::basal::Position Place(const char* name)
    {
        const std::string* text = Take(name);
        const std::vector<std::string> parts = Split(text != nullptr ? *text : "0,0", ',');
        // The text can be dereferenced here although the field may be absent, because the stand-by
        // "0,0" always splits into two parts and so never reaches this branch with a null pointer.
        if (parts.size() != 2)
            Bad(name, *text);
        return vask::zuv::basal::Position::Get(static_cast<int32_t>(Number(name, parts[0])),
                                               static_cast<int32_t>(Number(name, parts[1])));
    }
    vask::zuv::battle::DropAwardList* Drops(const char* name)
    {
        using vask::zuv::basal::domain::Award;
        using vask::zuv::basal::domain::ZuvItemType;
        auto* list = Kelto::New<vask::zuv::battle::DropAwardList>();
        for (const std::string& item : Items(name))
        {
            const std::vector<std::string> bits = Split(item, '/');
            // An item has either one part or four; two, three or five are refused, as is any award
            // word but the two listed. "50" is a bare threshold, and "50/COIN/3/200" is threshold
            // 50 with 200 of item 3.
            if (bits.size() != 1 && (bits.size() != 4 || (bits[1] != "GOODS" && bits[1] != "COIN")))
                Bad(name, item);
            // A drop always gets an awards list, empty when the item is a bare threshold.
            auto* awards = Kelto::New<vask::zuv::battle::DropAward::Awards>();
            if (bits.size() == 4)
            {
                auto* award = Kelto::New<Award>(static_cast<int32_t>(Number(name, bits[2])),
                                                static_cast<int32_t>(Number(name, bits[3])));
                // COIN in the text stands for the RESOURCES item type. The check above has ruled
                // out other words, so the second branch can only mean COIN.
                award->set_ItemType(bits[1] == "GOODS" ? ZuvItemType::GOODS : ZuvItemType::RESOURCES);
                awards->Add(award);
            }
            list->Add(vask::zuv::battle::DropAward::Create(static_cast<int32_t>(Number(name, bits[0])), awards));
        }
        return list;
    }
    // Throws naming the first field no one asked for.
    void CheckAllRead(const std::string& kind) const
    {
        // Catches misspelt names, which would otherwise be lost behind a default: "curHP=5" would
        // leave currHP at 0. The map is sorted, so with several strays the alphabetically first is
        // the one named.
        for (const auto& [name, value] : m_Values)
            if (m_Read.count(name) == 0)
                throw std::runtime_error(kind + " has no field " + name);
    }

private:
    const std::string* Take(const char* name)
    {
        // The name is recorded before the lookup, so asking counts even when the field is absent.
        // The pointer returned leads into m_Values and stays valid because the map is not changed
        // after construction.
        m_Read.insert(name);
        auto found = m_Values.find(name);
        return found == m_Values.end() ? nullptr : &found->second;
    }
    // The items of a bracketed list.
    std::vector<std::string> Items(const char* name)
    {
        const std::string* text = Take(name);
        if (text == nullptr)
            return {};
        // The size test comes first because front and back may not be called on an empty string.
        // For "[1 0]", of size 5, the inner text is the 3 characters "1 0", which give the items
        // "1" and "0".
        if (text->size() < 2 || text->front() != '[' || text->back() != ']')
            Bad(name, *text);
        std::vector<std::string> items;
        std::istringstream in(text->substr(1, text->size() - 2));
        for (std::string item; in >> item;)
            items.push_back(item);
        return items;
    }
    // Being noreturn is what allows EnumOf to end in a call to this without returning a value.
    [[noreturn]] static void Bad(const char* name, const std::string& text)
    {
        throw std::runtime_error(std::string("bad value '") + text + "' of " + name);
    }
    static int64_t Number(const char* name, const std::string& text)
    {
        size_t used = 0;
        int64_t value = 0;
        try
        {
            // stoll stops quietly at the first character that is not a digit, so the count it used
            // is compared with the whole length: "12x" uses 2 of 3 and is refused. No digits at
            // all or a number too large throws, which the handler turns into a count of 0. A sign
            // is accepted, as in "-5".
            value = std::stoll(text, &used);
        }
        catch (const std::exception&)
        {
            used = 0;
        }
        if (used == 0 || used != text.size())
            Bad(name, text);
        return value;
    }
    template <class T>
    static T EnumOf(const char* name, const std::string& text)
    {
        try
        {
            // The conversion's own exception is replaced by one that names the field and the text.
            return vask::zuv::util::Enums::ToEnum<T>(Kelto::Str(text));
        }
        catch (const std::exception&)
        {
            Bad(name, text);
        }
    }
    vask::zuv::battle::BattlerMark MarkOf(const char* name, const std::string& text)
    {
        vask::zuv::battlestage::StageBattler* battler = nullptr;
        // The mark is made from the battler found on the battlefield and not from the number
        // alone, so an id that is not there cannot yield a mark.
        if (!m_Field->mBattlerMap->TryGetValue(static_cast<int32_t>(Number(name, text)), battler))
            throw std::runtime_error("no battler " + text + " for " + name);
        return vask::zuv::battlestage::StageCmd::MarkOf(battler);
    }
    static std::vector<std::string> Split(const std::string& text, char by)
    {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream in(text);
        // An empty part in the middle is kept but one after a final separator is not: "1//2" gives
        // three parts, "1/2/" gives two. Callers count the parts or convert each, so a gap is
        // refused when a number is read from it.
        while (std::getline(in, part, by))
            parts.push_back(part);
        return parts;
    }

    vask::zuv::battlestage::StageBattlefield* m_Field;
    std::map<std::string, std::string> m_Values;
    // Every name asked for, present or not; CheckAllRead compares it with the names given.
    std::set<std::string> m_Read;
};

// Each kind's motion from its fields.
inline const std::map<std::string, std::function<System::Object*(MotionFields&)>>& MotionMakers()
{
    using namespace vask::zuv::battle;
    using F = MotionFields;
    using O = System::Object*;
    // Built on the first call and shared after that, so iterators from separate calls belong to
    // the same map and may be compared. The keys must match the names MotionTextSupport.h writes,
    // and the field names must match too. Defaults keep fixtures short: wave and attack counts
    // start at 1, the MP maximum is 100, and "add" is true.
    static const std::map<std::string, std::function<O(F&)>> makers = {
        {"BATTLE_CREATE", [](F&) -> O { return BattleCreateMotion::Create(); }},
        {"BATTLE_START", [](F& f) -> O { return BattleStartMotion::Create(f.Int("waveIndex", 1)); }},
        {"BATTLE_END", [](F&) -> O { return BattleEndMotion::Create(); }},
        {"ROUND_START", [](F& f) -> O { return RoundStartMotion::Create(f.Int("round")); }},
        {"ROUND_END", [](F& f) -> O { return RoundEndMotion::Create(f.Bool("battleEnd")); }},
        {"WHEEL_START", [](F&) -> O { return WheelStartMotion::Create(); }},
        {"WHEEL_END", [](F&) -> O { return WheelEndMotion::Create(); }},
        {"ACTION_START", [](F& f) -> O { return ActionStartMotion::Create(f.Mark("battler")); }},
        {"ACTION_END", [](F& f) -> O { return ActionEndMotion::Create(f.Mark("battler")); }},
        {"SKILL_USE",
         [](F& f) -> O {
             // C++ does not fix the order in which these arguments are evaluated. The getters do
             // not depend on each other, so the motion is the same either way, but with two bad
             // fields either may be the one reported.
             return SkillUseMotion::Create(f.Long("skillID"), f.Mark("releaser"), f.Place("aimPosition"),
                                           f.Marks("targetList"), f.Int("actionNum", 1));
         }},
        {"SKILL_END", [](F& f) -> O { return SkillEndMotion::Create(f.Long("skillID"), f.Mark("releaser")); }},
        {"BATTLE_NEXT",
         [](F& f) -> O {
             return BattleNextMotion::Create(f.Camps("nextFormationList"), f.Bool("isNeedShowBossTip"),
                                             f.Int("waveIndex", 1));
         }},
        {"BATTLE_FINISH", [](F& f) -> O { return BattleFinishMotion::Create(f.Enum("winner", Camp::ATTACK)); }},
        {"SKILL_HIT",
         [](F& f) -> O {
             return SkillHitMotion::Create(f.Long("skillID"), f.Mark("releaserMark"), f.Mark("targetMark"),
                                           f.Hit("hitType"), f.Int("currAttackTimes", 1), f.Int("maxAttackTimes", 1));
         }},
        {"SKILL_HURT",
         [](F& f) -> O {
             // Only the two marks are required. "SKILL_HURT releaserMark=1 targetMark=2 harm=30"
             // gives harm 30, normal injury, no hit flags, attack 1 of 1 and all health values 0,
             // since none of them is derived from the harm.
             return SkillHurtMotion::Create(f.Long("skillID"), f.Int("harm"), f.Int("immHarm"),
                                            f.Enum("injuredType", InjuredType::NORMAL), f.Mark("releaserMark"),
                                            f.Mark("targetMark"), f.Int("currHP"), f.Int("maxHP"), f.Int("oldHP"),
                                            f.Hit("hitType"), f.Int("currAttackTimes", 1), f.Int("maxAttackTimes", 1));
         }},
        {"SKILL_CURED",
         [](F& f) -> O {
             return SkillCuredMotion::Create(f.Long("skillID"), f.Int("cure"), f.Mark("releaserMark"),
                                             f.Mark("targetMark"), f.Int("currHP"), f.Int("maxHP"), f.Int("oldHP"),
                                             f.Int("currAttackTimes", 1), f.Int("maxAttackTimes", 1));
         }},
        {"ALTER_MP",
         [](F& f) -> O {
             // The two flags default differently: a line that names neither is a gain without a
             // bubble.
             return AlterMPMotion::Create(f.Mark("battler"), f.Int("alteredMP"), f.Int("currMP"), f.Int("maxMP", 100),
                                          f.Int("oldMP"), f.Bool("add", true), f.Bool("bubble"));
         }},
        {"SKILL_ALTER_MP",
         [](F& f) -> O {
             return SkillAlterMPMotion::Create(f.Mark("battler"), f.Int("alteredMP"), f.Int("currMP"),
                                               f.Int("maxMP", 100), f.Int("oldMP"), f.Bool("add", true));
         }},
        {"PASSAGE_END", [](F&) -> O { return PassageEndMotion::Create(); }},
        {"REMOVE_START", [](F& f) -> O { return RemoveStartMotion::Create(f.Mark("battlerMark")); }},
        {"REMOVE_END", [](F& f) -> O { return RemoveEndMotion::Create(f.Mark("battlerMark")); }},
        {"DROP_AWARD_BY_SKILL",
         [](F& f) -> O {
             return DropAwardBySkillMotion::Create(f.Drops("dropAwardList"), f.Mark("releaserMark"),
                                                   f.Mark("targetMark"), f.Long("skillID"), f.Hit("hitType"),
                                                   f.Int("currAttackTimes", 1), f.Int("maxAttackTimes", 1));
         }},
        {"CURED",
         [](F& f) -> O {
             // Health values left out are 0 and not taken from the battler, so a fixture that
             // needs them must state them.
             return CuredMotion::Create(f.Int("cure"), f.Mark("battlerMark"), f.Int("currHP"), f.Int("maxHP"),
                                        f.Int("oldHP"));
         }},
        {"BUFF_WORK", [](F& f) -> O { return BuffWorkMotion::Create(f.Buff("buffMark")); }},
        {"BUFF_REMOVE", [](F& f) -> O { return BuffRemoveMotion::Create(f.Buff("buffMark")); }},
        {"BUFF_HURT",
         [](F& f) -> O {
             return BuffHurtMotion::Create(f.Buff("buffMark"), f.Int("harm"), f.Mark("targetMark"), f.Int("currHP"),
                                           f.Int("maxHP"), f.Int("oldHP"));
         }},
        {"BUFF_CURED",
         [](F& f) -> O {
             return BuffCuredMotion::Create(f.Int("cure"), f.Buff("buffMark"), f.Mark("battlerMark"), f.Int("currHP"),
                                            f.Int("maxHP"), f.Int("oldHP"));
         }},
        {"DROP_AWARD_BY_BUFF",
         [](F& f) -> O {
             return DropAwardByBuffMotion::Create(f.Drops("dropAwardList"), f.Mark("targetMark"), f.Buff("buffMark"));
         }},
        {"BUFF_ALTER_MP",
         [](F& f) -> O {
             // The buff mark and the battler are checked separately, and nothing requires the
             // battler to be the buff's target.
             return BuffAlterMPMotion::Create(f.Buff("buffMark"), f.Mark("battler"), f.Int("alteredMP"),
                                              f.Int("currMP"), f.Int("maxMP", 100), f.Int("oldMP"),
                                              f.Bool("add", true));
         }},
    };
    return makers;
}

// The words of a line, a bracketed list kept as one word.
inline std::vector<std::string> MotionWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    // Blanks split words only at depth 0, so "targetList=[1 0] actionNum=2" gives two words. If
    // the closing bracket is forgotten, the rest of the line joins that word, and reading it as a
    // list then fails for want of a final ']'.
    int depth = 0;
    for (char c : line)
    {
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        if ((c == ' ' || c == '\t') && depth == 0)
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += c;
    }
    // The last word has no blank after it to push it, so it is added here.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The motions of the text appended to `motions`; false with "line N: ..."
// in `error` (and nothing appended) when a line does not read.
inline bool ReadMotions(const std::string& text, vask::zuv::battlestage::StageBattlefield* field,
                        MotionObjects* motions, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    // Motions gather in a list of their own, so that a failure on a late line leaves the caller's
    // list untouched. The handle is held for the whole function, while the makers create further
    // objects.
    auto* read = Kelto::New<MotionObjects>();
    Kelto::Handle<MotionObjects> kept(read);
    // The number goes up for skipped lines too, so it matches the line's place in the text,
    // counted from 1.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // A '#' cuts the line wherever it stands, so a remark may also follow a motion. Without
        // one, find returns npos and substr keeps the whole line.
        std::vector<std::string> words = MotionWords(line.substr(0, line.find('#')));
        // A first word made only of digits is the index, and it is dropped without being checked
        // or passed to the motion. A line with nothing else is then skipped like a blank one.
        if (!words.empty() && !words.front().empty() &&
            words.front().find_first_not_of("0123456789") == std::string::npos)
            words.erase(words.begin());
        if (words.empty())
            continue;
        try
        {
            auto maker = MotionMakers().find(words.front());
            if (maker == MotionMakers().end())
                throw std::runtime_error("unknown motion kind " + words.front());
            std::map<std::string, std::string> values;
            for (size_t i = 1; i < words.size(); ++i)
            {
                // The split is at the first '=', so a value may hold further ones. An '=' in first
                // place would mean an empty name and is refused.
                const size_t equals = words[i].find('=');
                if (equals == std::string::npos || equals == 0)
                    throw std::runtime_error("expected <field>=<value>, got '" + words[i] + "'");
                // emplace does not overwrite and reports a name already present, which is how a
                // repeated field is caught.
                if (!values.emplace(words[i].substr(0, equals), words[i].substr(equals + 1)).second)
                    throw std::runtime_error(words.front() + " names " + words[i].substr(0, equals) + " twice");
            }
            // The values are moved out here, so the local map must not be used afterwards. The
            // order below matters: the maker has to ask for its fields before the check for unread
            // ones, and the motion is added only once both have passed.
            MotionFields fields(field, std::move(values));
            System::Object* motion = maker->second(fields);
            fields.CheckAllRead(words.front());
            read->Add(motion);
        }
        catch (const std::exception& e)
        {
            // The first bad line ends the reading, so later ones are not reported. On success the
            // error text is left as the caller passed it.
            error = "line " + std::to_string(number) + ": " + e.what();
            return false;
        }
    }
    // Reached only when every line has read. The motions go after those already in the caller's
    // list, in text order.
    for (int32_t i = 0; i < read->get_Count(); ++i)
        motions->Add(read->get_Item(i));
    return true;
}
}  // namespace stagetest
