// The prefabs the game's code loads by name, against the bundles the content
// builder writes (tools/assetwriter/*.txt): every load and view root whose
// bundle and asset are named by literals finds its asset in that bundle, and
// the prefab fields and buttons the game's classes expect wired are bound.
// A load that misses fails quietly in a run (the callback gets nothing), so
// the mismatch is caught here rather than by a player's tap that opens
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Runtime/Literals/LiteralTables.h"

namespace loadedprefabs
{
namespace fs = std::filesystem;

const fs::path kRoot = LUDRA_SOURCE_ROOT;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The source without its comments, each line kept (so that offsets still
// count lines).
std::string WithoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            while (i < text.size() && text[i] != '\n')
                ++i;
            if (i < text.size())
                out += '\n';
        }
        else if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n')
                    out += '\n';
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

std::string WithoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            out += c;
    return out;
}

// The first `count` arguments of the call whose "(" is at `open`, split at
// the commas outside brackets; fewer when the call has fewer.
std::vector<std::string> Arguments(const std::string& text, size_t open, size_t count)
{
    std::vector<std::string> args;
    std::string current;
    int depth = 0;
    for (size_t i = open + 1; i < text.size() && args.size() < count; ++i)
    {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
        {
            if (depth-- == 0)
            {
                args.push_back(WithoutSpaces(current));
                break;
            }
        }
        else if (c == ',' && depth == 0)
        {
            args.push_back(WithoutSpaces(current));
            current.clear();
            continue;
        }
        current += c;
    }
    return args;
}

// What a literal's name stands for, from the literal headers' tables.
const std::map<std::string, std::string>& LiteralValues()
{
    static const std::map<std::string, std::string> values = [] {
        std::map<std::string, std::string> all;
        for (const ludra_testing::Table& table : ludra_testing::kTables)
            for (const LudraLiterals::Literal& entry : table.literals)
                all[entry.name] = entry.value;
        return all;
    }();
    return values;
}

// A bundle-name accessor ("FighterAssetBundleName::get_BASIC") and the
// literal it returns, from its definition: the first literal its body names,
// or, for the main module's numbered names, the entry of their table.
std::map<std::string, std::string> BundleAccessors(const std::string& source)
{
    std::map<std::string, std::string> found;
    const std::string text = WithoutSpaces(source);
    static const std::regex defined(R"(System::String\*(\w+AssetBundleName)::(\w+)\(\)\{)");
    static const std::regex named(R"((?:L|LudraLiterals)::(k\w+))");
    for (std::sregex_iterator it(text.begin(), text.end(), defined), end; it != end; ++it)
    {
        const size_t body = static_cast<size_t>(it->position(0) + it->length(0));
        const std::string inside = text.substr(body, text.find('}', body) - body);
        std::smatch literal;
        if (std::regex_search(inside, literal, named) && LiteralValues().count(literal[1].str()))
            found[(*it)[1].str() + "::" + (*it)[2].str()] = LiteralValues().at(literal[1].str());
    }
    static const std::regex numbered(R"(staticSystem::String\*(\w+)\(\)\{returnName\((\d+)\);\})");
    const size_t mainClass = text.find("classMainAssetBundleName:");
    if (mainClass != std::string::npos)
    {
        const std::string body = text.substr(mainClass, text.find("};", mainClass) - mainClass);
        for (std::sregex_iterator it(body.begin(), body.end(), numbered), end; it != end; ++it)
        {
            const size_t index = std::stoul((*it)[2].str());
            if (index < std::size(LudraLiterals::kMainBundleNames))
                found["MainAssetBundleName::" + (*it)[1].str()] = LudraLiterals::kMainBundleNames[index];
        }
    }
    return found;
}

// One argument's text when a literal names it: a literal made a string, or a
// bundle accessor; none for anything chosen at run time. An accessor the
// table lacks is named in `unknown`.
bool Resolve(const std::string& arg, const std::map<std::string, std::string>& accessors, std::string& value,
             std::string& unknown)
{
    static const std::regex literal(R"(^Kelto::Str\((?:L|LudraLiterals)::(k\w+)\)$)");
    static const std::regex accessor(R"(^(?:\w+::)*(\w+AssetBundleName::\w+)\(\)$)");
    std::smatch m;
    if (std::regex_match(arg, m, literal))
    {
        auto found = LiteralValues().find(m[1].str());
        if (found == LiteralValues().end())
        {
            unknown = m[1].str();
            return false;
        }
        value = found->second;
        return true;
    }
    if (std::regex_match(arg, m, accessor))
    {
        auto found = accessors.find(m[1].str());
        if (found == accessors.end())
        {
            unknown = m[1].str();
            return false;
        }
        value = found->second;
        return true;
    }
    return false;
}

struct Load
{
    int line;
    std::string bundle;
    std::string asset;
};

// The loads of a source whose bundle and asset literals name: the asset
// storage's loads and the views' prefab roots. Unknown names go to `unknown`.
std::vector<Load> LiteralLoads(const std::string& source, const std::map<std::string, std::string>& accessors,
                               std::vector<std::string>& unknown)
{
    const std::string text = WithoutComments(source);
    std::vector<Load> loads;
    static const std::regex call(R"((?:->|\.)Load<|PrefabViewRootLoader>\()");
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
    {
        size_t open = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
        if (text[open] == '<')
        {
            int angles = 0;
            for (; open < text.size(); ++open)
            {
                angles += text[open] == '<' ? 1 : text[open] == '>' ? -1 : 0;
                if (angles == 0)
                    break;
            }
            if (++open >= text.size() || text[open] != '(')
                continue;
        }
        const std::vector<std::string> args = Arguments(text, open, 2);
        if (args.size() < 2)
            continue;
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(open), '\n'));
        Load load{line, "", ""};
        std::string missing;
        const bool bundle = Resolve(args[0], accessors, load.bundle, missing);
        if (!missing.empty())
            unknown.push_back(std::to_string(line) + ": " + missing);
        missing.clear();
        const bool asset = Resolve(args[1], accessors, load.asset, missing);
        if (!missing.empty())
            unknown.push_back(std::to_string(line) + ": " + missing);
        if (bundle && asset)
            loads.push_back(load);
    }
    return loads;
}

// The content builder's bundles: each bundle's assets by their file names
// without extension, in lower case (as a bundle finds an asset by name), and
// its text (the part from its line to the next bundle's).
struct Bundles
{
    std::map<std::string, std::set<std::string>> assets;
    std::map<std::string, std::string> text;
};

Bundles ContentBundles()
{
    Bundles all;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot / "tools/assetwriter"))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt")
            continue;
        std::istringstream lines(ReadAll(entry.path()));
        std::string line;
        std::string bundle;
        while (std::getline(lines, line))
        {
            if (line.rfind("bundle ", 0) == 0)
                bundle = Lower(line.substr(7));
            else if (!bundle.empty() && (line.rfind("asset ", 0) == 0 || line.rfind("prefab ", 0) == 0))
            {
                const size_t from = line.find(' ') + 1;
                const std::string path = line.substr(from, line.find(' ', from) - from);
                const std::string file = path.substr(path.rfind('/') + 1);
                all.assets[bundle].insert(Lower(file.substr(0, file.rfind('.'))));
            }
            // A configuration folder becomes the bundle's configuration prefab.
            else if (!bundle.empty() && line.rfind("config ", 0) == 0)
                all.assets[bundle].insert(Lower(LudraLiterals::kConfigPrefabName));
            if (!bundle.empty())
                all.text[bundle] += line + "\n";
        }
    }
    return all;
}

// Every game source (tests aside), read once.
const std::vector<std::pair<std::string, std::string>>& GameSources()
{
    static const std::vector<std::pair<std::string, std::string>> sources = [] {
        std::vector<std::pair<std::string, std::string>> all;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / "vask"))
        {
            const fs::path& path = entry.path();
            const std::string name = path.filename().string();
            const std::string ext = path.extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") || name.find("Tests.cpp") != std::string::npos ||
                name.find("TestSupport") != std::string::npos)
                continue;
            all.emplace_back(fs::relative(path, kRoot).string(), ReadAll(path));
        }
        return all;
    }();
    return sources;
}

// One bundle's objects as its description lists them: each behaviour's
// class and bound fields (name to the value's text), each game object's
// components.
struct Behaviour
{
    std::string id;
    std::string className;
    std::map<std::string, std::string> fields;
};
struct BundleObjects
{
    std::vector<Behaviour> behaviours;
    std::map<std::string, std::string> ownerOf;  // component id to its game object's id
};

BundleObjects ObjectsOf(const std::string& text)
{
    BundleObjects objects;
    std::istringstream lines(text);
    std::string line;
    std::string gameObject;
    Behaviour* current = nullptr;
    int listDepth = 0;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string word, id;
        words >> word >> id;
        if (word == "object" || word == "behaviour")
        {
            current = nullptr;
            listDepth = 0;
            std::string kind;
            words >> kind;
            gameObject = word == "object" && kind == "GameObject" ? id : std::string();
            if (word == "behaviour")
            {
                std::string ns, name;
                words >> ns >> name;
                objects.behaviours.push_back({id, name, {}});
                current = &objects.behaviours.back();
            }
        }
        else if (word == "ref" && id == "component" && !gameObject.empty())
        {
            std::string component;
            words >> component;
            objects.ownerOf[component] = gameObject;
        }
        else if (word == "field" && current != nullptr)
        {
            std::string type, value;
            words >> type;
            std::getline(words, value);
            // A list's items bind their own fields, not the behaviour's.
            if (type == "list")
                ++listDepth;
            if (listDepth == 0 || type == "list")
                current->fields[id] = value.empty() ? value : value.substr(1);
        }
    }
    return objects;
}

// The prefab fields that the game's classes take as set in their prefabs,
// and the handlers their prefabs' buttons send them: each behaviour of the
// class in the content binds every field, and its object is the target of
// a button message sending each handler.
struct Wired
{
    const char* className;
    std::vector<const char*> fields;
    std::vector<const char*> handlers;
};
const Wired kWired[] = {
    {"RoleInfoUIController",
     {"bg", "playerHeadIcon", "vipIcon", "vipNumIcon", "nameLabel", "levelContainer", "levelIcon1", "levelIcon2",
      "levelIcon3", "powerGrid", "powerNum"},
     {}},
    {"ResourceItemController", {"type", "numText"}, {"AddBtnClickHandler"}},
    {"EnergyTipsBoxController", {"tipsLabel"}, {}},
    {"PlayerSysSetItemController", {"closeBtn", "openBtn", "sysSetType"}, {}},
    {"ShopPanelController",
     {"title", "backBtn", "refreshLabel", "refreshBtn", "npc", "grid", "goodsItem", "dialogue", "desc", "scrollView",
      "countDonwContainer", "countDownLabel"},
     {}},
    {"BattleWidgetUIController",
     {"topContainer", "pauseBtn", "roundLabel", "progressLabel", "coinLabel", "boxLabel", "operationContainer",
      "skillContainer", "skillItem", "energyBar", "energyLabel", "energyContainer", "boxContainer", "coinContainer",
      "progressContainer", "bloodsContainer", "head", "levelLabel", "nameLabel", "bloodNumContainer", "bloodNumGrid",
      "num", "bloodsProgressCon", "progressBar", "switchSpeedBtn", "autoBtn", "autoHideHPBarBtn", "coldDownContainer",
      "icon1", "icon2"},
     {"OnSwitchSpeedBtnClick", "OnAutoBtnClick", "OnShowHPBtnClick", "ParseBtnClickHandler"}},
    {"StageSkillItemController", {"icon", "stateMark", "bg", "costLabel"}, {}},
    {"BattleFieldRootController",
     {"battleCamera", "battleStage", "uniqueSkill", "uniqueSkillController", "dropAwardBoxContainerController",
      "startBattleTip", "nextBattleTip", "bossBattleTip"},
     {}},
    {"UniqueSkillController", {"Bg", "NameBg", "AvatarIconList", "SkillNameList"}, {}},
    {"DropAwardBoxContainerController", {"dropAwardBoxPrototype"}, {}},
    {"DropAwardBoxController", {"animator", "moveDest"}, {}},
};

// The methods a game class declares (its script methods, overloads too) and
// those of its bases, from the headers' class bodies.
std::set<std::string> DeclaredMethods(const std::string& className)
{
    std::set<std::string> methods;
    static const std::regex declared(R"(KELTO_(?:METHOD|OVERLOAD)_DECL\([^,]*,\s*(\w+)\s*,)");
    static const std::regex base(R"(^class\s+\w+\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))");
    for (const auto& [path, text] : GameSources())
    {
        if (path.size() < 2 || path.substr(path.size() - 2) != ".h")
            continue;
        for (size_t at = text.find("class " + className); at != std::string::npos;
             at = text.find("class " + className, at + 1))
        {
            const char after = text[at + 6 + className.size()];
            if (after != ' ' && after != '\n' && after != ':')
                continue;
            const size_t end = text.find("\n};", at);
            const std::string body = text.substr(at, end - at);
            for (std::sregex_iterator it(body.begin(), body.end(), declared), stop; it != stop; ++it)
                methods.insert((*it)[1].str());
            std::smatch inherited;
            if (std::regex_search(body, inherited, base) && inherited[1].str() != className)
                methods.merge(DeclaredMethods(inherited[1].str()));
        }
    }
    return methods;
}

TEST(LoadedPrefabsTest, TheScanResolvesLiteralNamesAndLeavesRunTimeNamesAlone)
{
    const std::string accessorSource = R"(
System::String* ShopAssetBundleName::get_SHOP_PANEL()
{
    return Kelto::Str(L::kShopPanelBundle);
}
class MainAssetBundleName : public System::Object
{
    static System::String* BOX_UI() { return Name(3); }
};
)";
    const std::map<std::string, std::string> accessors = BundleAccessors(accessorSource);
    ASSERT_EQ(accessors.count("ShopAssetBundleName::get_SHOP_PANEL"), 1u);
    EXPECT_EQ(accessors.at("ShopAssetBundleName::get_SHOP_PANEL"), LudraLiterals::kShopPanelBundle);
    EXPECT_EQ(accessors.at("MainAssetBundleName::BOX_UI"), LudraLiterals::kMainBundleNames[3]);

    const std::string calls = R"(
    storage->Load<GameObject>(main::MainAssetBundleName::BOX_UI(), Kelto::Str(L::kEnergyMessageBoxPrefab),
                              Kelto::New<Loaded>(Loaded::One::Bind<&X::Y>(this)));
    // storage->Load<GameObject>(main::MainAssetBundleName::BOX_UI(), Kelto::Str(L::kShopBuyBoxPrefab));
    storage->Load<GameObject, Fighter*>(bundle, Kelto::Str(prefab), loaded, fighter);
    Kelto::New<basal::PrefabViewRootLoader>(ShopAssetBundleName::get_SHOP_PANEL(), Kelto::Str(L::kShopBuyBoxPrefab));
    storage->Load<GameObject>(GoneAssetBundleName::get_GONE(), Kelto::Str(L::kNoSuchPrefab));
)";
    std::vector<std::string> unknown;
    const std::vector<Load> loads = LiteralLoads(calls, accessors, unknown);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].line, 2);
    EXPECT_EQ(loads[0].bundle, LudraLiterals::kMainBundleNames[3]);
    EXPECT_EQ(loads[0].asset, LudraLiterals::kEnergyMessageBoxPrefab);
    EXPECT_EQ(loads[1].line, 6);
    EXPECT_EQ(loads[1].bundle, LudraLiterals::kShopPanelBundle);
    EXPECT_EQ(loads[1].asset, LudraLiterals::kShopBuyBoxPrefab);
    // A name that resolves to nothing is reported, not skipped.
    EXPECT_EQ(unknown, (std::vector<std::string>{"7: GoneAssetBundleName::get_GONE", "7: kNoSuchPrefab"}));
}

TEST(LoadedPrefabsTest, EveryPrefabTheGameLoadsByLiteralNamesIsInItsContentBundle)
{
    std::map<std::string, std::string> accessors;
    for (const auto& [path, text] : GameSources())
        for (const auto& [name, value] : BundleAccessors(text))
            accessors[name] = value;
    EXPECT_GT(accessors.size(), 20u);

    const Bundles content = ContentBundles();
    std::string found;
    int checked = 0;
    for (const auto& [path, text] : GameSources())
    {
        std::vector<std::string> unknown;
        for (const Load& load : LiteralLoads(text, accessors, unknown))
        {
            ++checked;
            auto bundle = content.assets.find(Lower(load.bundle));
            if (bundle == content.assets.end())
                found += path + ":" + std::to_string(load.line) + ": no content bundle " + load.bundle + " holds " +
                         load.asset + "\n";
            else if (!bundle->second.count(Lower(load.asset)))
                found += path + ":" + std::to_string(load.line) + ": the content's " + load.bundle + " lacks " +
                         load.asset + "\n";
        }
        for (const std::string& name : unknown)
            found += path + ":" + name + " names no literal or bundle accessor the scan knows\n";
    }
    EXPECT_GT(checked, 30);
    EXPECT_EQ(found, "");
}
TEST(LoadedPrefabsTest, EveryPrefabFieldAndButtonTheGameExpectsWiredIsBoundInTheContent)
{
    std::string found;
    int seen = 0;
    for (const auto& [bundle, text] : ContentBundles().text)
    {
        const BundleObjects objects = ObjectsOf(text);
        // The handlers each game object is sent, and what each message names.
        std::map<std::string, std::set<std::string>> sent;
        std::map<std::string, std::set<std::string>> classesOf;
        for (const Behaviour& behaviour : objects.behaviours)
            if (objects.ownerOf.count(behaviour.id))
                classesOf[objects.ownerOf.at(behaviour.id)].insert(behaviour.className);
        for (const Behaviour& behaviour : objects.behaviours)
        {
            if (behaviour.className != "UIButtonMessage" || !behaviour.fields.count("target"))
                continue;
            std::istringstream target(behaviour.fields.at("target"));
            std::string id;
            target >> id;
            const std::string function = behaviour.fields.count("functionName") ? behaviour.fields.at("functionName") : "";
            sent[id].insert(function);
            // The message names a method of a game class on its target.
            bool declared = classesOf[id].empty();
            for (const std::string& className : classesOf[id])
                declared = declared || DeclaredMethods(className).count(function) > 0;
            if (!declared)
                found += bundle + ": button message " + behaviour.id + " sends " + function +
                         ", which no class on its target declares\n";
        }
        for (const Behaviour& behaviour : objects.behaviours)
            for (const Wired& wired : kWired)
            {
                if (behaviour.className != wired.className)
                    continue;
                ++seen;
                for (const char* field : wired.fields)
                    if (!behaviour.fields.count(field))
                        found += bundle + ": " + wired.className + " " + behaviour.id + " leaves " + field + " unbound\n";
                const std::string owner = objects.ownerOf.count(behaviour.id) ? objects.ownerOf.at(behaviour.id) : "";
                for (const char* handler : wired.handlers)
                    if (!sent[owner].count(handler))
                        found += bundle + ": no button sends " + wired.className + " " + behaviour.id + " " + handler + "\n";
            }
    }
    EXPECT_GT(seen, 5);
    EXPECT_EQ(found, "");
}
}  // namespace loadedprefabs
