// Scenarios of battles of other kinds than the campaign's that reuse the
// campaign battle's recording (Tests/fixtures/scenarios/battle.txt, written
// by the battle pipeline's test): a battle reply of any kind whose body is
// that description settles, with the replay's seed, with the same bytes.
// A scenario's text marks where they go: a line "@battle <handler>" becomes
// the reply to that handler with the description, a line "@settlement" the
// expected settlement request. The scenario is committed; it is rewritten
// with LUDRA_UPDATE_GOLDEN=1 when the recording changes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/FormationDTO.h"

namespace vask::zuv::testing
{
// The seed the recording's battle ran with.
inline constexpr uint64_t kRecordedBattleSeed = 7;

inline std::string ScenarioFixture(const std::string& name)
{
    std::ifstream in(std::string(LUDRA_TEST_FIXTURES) + "/scenarios/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The template with the recording's lines put in; empty when the recording
// lacks the campaign battle's reply or its settlement.
inline std::string WithRecordedBattle(const std::string& text)
{
    std::string body;
    std::string settlement;
    std::istringstream recording(ScenarioFixture("battle.txt"));
    for (std::string line; std::getline(recording, line);)
    {
        const std::string reply = "reply 102301 100 ";
        if (line.compare(0, reply.size(), reply) == 0)
            body = line.substr(reply.size());
        if (line.compare(0, 13, "expect 102308") == 0)
            settlement = line;
    }
    if (body.empty() || settlement.empty())
        return {};
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (line.compare(0, 8, "@battle ") == 0)
            out += "reply " + line.substr(8) + " 100 " + body + "\n";
        else if (line == "@settlement")
            out += settlement + "\n";
        else
            out += line + "\n";
    }
    return out;
}

// Formation rows any fighter may stand in, one per formation id.
inline std::string OpenFormationRows(std::initializer_list<int32_t> ids)
{
    std::string rows;
    for (int32_t id : ids)
        rows += std::string(rows.empty() ? "" : ",") + R"({"ItemID":)" + std::to_string(id) + R"(,"Alias":"f)" +
                std::to_string(id) +
                R"(","IsNeedLord":"false","LowestLevel":1,"LowestStar":1,"LowestQuality":"WHITE","LimitGender":""})";
    return R"({"ModelList":[)" + rows + "]}";
}

// A lineup the server stores for a formation, as the scenarios' battle
// requests carry it: Ada in the output place, the totem.
inline dto::FormationDTO* StoredLineup(int32_t formationID)
{
    auto* stored = Kelto::New<dto::FormationDTO>();
    stored->set_itemID(formationID);
    stored->set_indexList(Kelto::New<System::Collections::Generic::List<int64_t>>());
    for (int64_t id : {int64_t{fighterfix::kAda}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0}})
        stored->get_indexList()->Add(id);
    stored->set_totem(fighterfix::kTotem);
    return stored;
}

// True when the committed scenario is the text; with LUDRA_UPDATE_GOLDEN set
// the text is written first.
inline bool ScenarioIsCurrent(const std::string& name, const std::string& text)
{
    if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
        std::ofstream(std::string(LUDRA_TEST_FIXTURES) + "/scenarios/" + name, std::ios::binary) << text;
    return !text.empty() && ScenarioFixture(name) == text;
}
}  // namespace vask::zuv::testing
