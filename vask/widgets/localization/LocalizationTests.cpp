// The localisation registry and its readers on the engine's own frames (the
// player's preferences and the interface broadcast are the engine's), and a
// localised label prefab end to end; each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "Runtime/Kelto/System/IO/File.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/localization/ByteReader.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/localization/UILocalize.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;

namespace localizationtest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Holds a table's bytes in a bundle.
class TableHolder : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(Kelto::Array<uint8_t>*, table);
};
}  // namespace localizationtest

KELTO_DEFINE_NAMED(localizationtest::TableHolder, "Tests", "TableHolder")

namespace localizationtest
{
void DeclareClasses()
{
    Kelto::ClassOf<UIRoot>();
    Kelto::ClassOf<UIPanel>();
    Kelto::ClassOf<UIDrawCall>();
    Kelto::ClassOf<UILabel>();
    Kelto::ClassOf<UILocalize>();
    Kelto::ClassOf<TableHolder>();
    Kelto::ClassOf<UIInput>();
    Kelto::ClassOf<UIButton>();
    Kelto::ClassOf<UISprite>();
}

Kelto::Array<uint8_t>* Bytes(const std::string& text)
{
    auto* a = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        (*a)[static_cast<int32_t>(i)] = static_cast<uint8_t>(text[i]);
    return a;
}

std::string Text(System::String* s)
{
    return s == nullptr ? "<null>" : s->ToUTF8();
}

std::string Hex(const std::string& text)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Header key, A, B; a quoted cell with a comma, a doubled quote and a line
// end; a trailing comma; a touch variant that is empty; an escaped line
// break; a format.
const std::string kTable = std::string("KEY,A,B\r\n") + "k,x,y\n" + "q,\"a,b\"\"c\nd\",z\n" + "t,x,\n" + "m,mx,my\n" + "m" +
                           LudraLiterals::kLocalizationTouchSuffix + ",,\n" + "br,one" +
                           LudraLiterals::kLocalizationLineBreakEscape + "two,w\n" + "fmt,{0} left,{0} rest\n";

ScreenHarness& Start(const std::string& content)
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!content.empty())
        harness.Build(content.c_str());
    harness.Launch();
    return harness;
}

// Tables answer through a load function: the default table's bytes, or none.
void UseTable(const std::string* table)
{
    static const std::string* current = nullptr;
    current = table;
    Localization::loadFunction = Localization::LoadFunction::FromLambda([](System::String* name) -> Kelto::Array<uint8_t>* {
        if (current == nullptr || Text(name) != LudraLiterals::kLocalizationDefaultTable)
            return nullptr;
        return Bytes(*current);
    });
}

int RunTables()
{
    ScreenHarness& harness = Start("");
    auto check = [&](bool ok, const std::string& what) { harness.Check(ok, what.c_str()); };
    UseTable(&kTable);

    // First look: the first language, as none is stored.
    check(Text(Localization::Get(Kelto::Str("k"))) == "x", "k in A");
    check(Text(Localization::get_language()) == "A", "first language " + Text(Localization::get_language()));
    Localization::set_language(Kelto::Str("B"));
    struct Case
    {
        const char* key;
        const char* inB;
    };
    const Case cases[] = {
        {"k", "y"},
        {"q", "z"},
        {"t", "x"},  // the trailing comma leaves B without a text
        {"nothing", "nothing"},
    };
    for (const Case& c : cases)
        check(Text(Localization::Get(Kelto::Str(c.key))) == c.inB, std::string(c.key) + " in B: " +
                                                                        Text(Localization::Get(Kelto::Str(c.key))));
    check(Text(LudraEngine::PlayerPrefs::GetString(Kelto::Str(LudraLiterals::kLocalizationLanguageKey))) == "B",
          "the choice is stored");
    Localization::set_language(Kelto::Str("A"));
    check(Text(Localization::Get(Kelto::Str("q"))) == "a,b\"c\nd", "one quoted cell: " + Text(Localization::Get(Kelto::Str("q"))));
    check(Text(Localization::Get(Kelto::Str("br"))) == "one\ntwo", "the escaped line break");
    auto* args = Kelto::Array<System::Object*>::New(1);
    (*args)[0] = Kelto::Str("3");
    check(Text(Localization::Format(Kelto::Str("fmt"), args)) == "3 left", "composite formatting");

    // Under touch the variant wins, even when empty; Exists sees variants
    // whatever the scheme.
    UICamera::set_currentScheme(UICamera::ControlScheme::Touch);
    check(Text(Localization::Get(Kelto::Str("m"))) == "", "the empty touch variant under the input camera's touch scheme");
    UICamera::set_currentScheme(UICamera::ControlScheme::Mouse);
    check(Text(Localization::Get(Kelto::Str("m"))) == "mx", "no variant with the mouse");
    check(Localization::Exists(Kelto::Str("m")) && !Localization::Exists(Kelto::Str("zz")), "Exists");

    // Overrides win in every language; an empty one removes the override.
    Localization::ReplaceKey(Kelto::Str("k"), Kelto::Str("over"));
    check(Text(Localization::Get(Kelto::Str("k"))) == "over", "override");
    Localization::ReplaceKey(Kelto::Str("k"), Kelto::Str(""));
    check(Text(Localization::Get(Kelto::Str("k"))) == "x", "override removed");

    // An input field's label takes the text as the field's default text; a
    // button's sprite takes it as the button's normal sprite too.
    auto* field = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Field"));
    UIInput* input = field->AddComponent<UIInput>();
    auto* caption = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Caption"));
    caption->get_transform()->set_parent(field->get_transform());
    input->label = caption->AddComponent<UILabel>();
    UILocalize* onLabel = caption->AddComponent<UILocalize>();
    onLabel->key = Kelto::Str("k");
    onLabel->OnLocalize();
    check(Text(input->get_defaultText()) == "x", "the field's default text: " + Text(input->get_defaultText()));
    auto* icon = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Icon"));
    icon->AddComponent<UISprite>();
    UIButton* button = icon->AddComponent<UIButton>();
    button->tweenTarget = icon;
    UILocalize* onSprite = icon->AddComponent<UILocalize>();
    onSprite->key = Kelto::Str("k");
    onSprite->OnLocalize();
    check(Text(icon->GetComponent<UISprite>()->get_spriteName()) == "x" && Text(button->get_normalSprite()) == "x",
          "the sprite and its button's normal sprite: " + Text(button->get_normalSprite()));

    // Refused tables leave the registry as it was.
    const std::string longLine = "KEY,A\nk," + std::string(70000, 'a') + "\n";
    const std::string refused[] = {"", "KEY\nk,1\n", "KEY,A,A\nk,1,2\n", longLine};
    harness.ExpectError(LudraLiterals::kLocalizationDuplicateLanguage);
    for (const std::string& table : refused)
    {
        check(!Localization::LoadCSV(Bytes(table), false), "refused: " + table.substr(0, 20));
        check(Text(Localization::Get(Kelto::Str("k"))) == "x" && Localization::HasLanguage(Kelto::Str("B")),
              "unchanged after " + table.substr(0, 20));
    }

    // Merging adds a language; earlier keys take their first text there.
    // Keys new in the merged table have no text in the earlier languages:
    // an empty one of theirs stays empty, and where they have none they read
    // as their key, never as none.
    check(Localization::LoadCSV(Bytes("KEY,C\nk,kc\nn,nc\ne,\"\"\n"), true), "merge");
    Localization::set_language(Kelto::Str("C"));
    check(Text(Localization::Get(Kelto::Str("k"))) == "kc" && Text(Localization::Get(Kelto::Str("q"))) == "a,b\"c\nd",
          "merged texts");
    check(Text(Localization::Get(Kelto::Str("e"))) == "", "an empty text of a merged key: " + Text(Localization::Get(Kelto::Str("e"))));
    Localization::set_language(Kelto::Str("A"));
    check(Text(Localization::Get(Kelto::Str("n"))) == "n" && Text(Localization::Get(Kelto::Str("e"))) == "e",
          "merged keys in the first language: " + Text(Localization::Get(Kelto::Str("n"))));
    return harness.Finish();
}

// A stored language the table lacks falls back to the first; a default
// table missing at the first look is looked for again when a language is
// selected; a refused default table gives no dictionary.
int RunFallbacks()
{
    ScreenHarness& harness = Start("");
    auto check = [&](bool ok, const std::string& what) { harness.Check(ok, what.c_str()); };
    LudraEngine::PlayerPrefs::SetString(Kelto::Str(LudraLiterals::kLocalizationLanguageKey), Kelto::Str("Z"));
    UseTable(&kTable);
    check(Text(Localization::Get(Kelto::Str("k"))) == "x", "unknown language reads the first");
    check(Text(Localization::get_language()) == "A", "and becomes it");

    Localization::Reset();
    UseTable(nullptr);
    harness.ExpectError(LudraLiterals::kLocalizationNoData);
    check(Localization::Get(Kelto::Str("k")) == nullptr, "no table: none");
    UseTable(&kTable);
    check(Localization::SelectLanguage(Kelto::Str("B")), "the default table is looked for again");
    check(Text(Localization::Get(Kelto::Str("k"))) == "y", "and read");

    Localization::Reset();
    static const std::string bad = "k = v\n";
    UseTable(&bad);
    check(!Localization::LoadDictionary(Kelto::Str("A")), "a refused default table is no dictionary");

    // Rows are read back as cells.
    ByteReader* reader = Kelto::New<ByteReader>(Bytes("a,\"b\nc\",d,\n\"e\"\"f\"\n"));
    BetterList<System::String*>* row = reader->ReadCSV();
    check(row != nullptr && row->size == 3 && Text(row->get_Item(1)) == "b\nc", "a quoted cell over two lines");
    row = reader->ReadCSV();
    check(row != nullptr && row->size == 1 && Text(row->get_Item(0)) == "e\"f", "a doubled quote");
    check(reader->ReadCSV() == nullptr, "the end");
    ByteReader* dict = Kelto::New<ByteReader>(Bytes(std::string(LudraLiterals::kLocalizationCommentPrefix) +
                                                    " note\n a = b = c \nnone\nx=1\nx=2\n"));
    ByteReader::Map* map = dict->ReadDictionary();
    System::String* value = nullptr;
    check(map->get_Count() == 2 && map->TryGetValue(Kelto::Str("a"), value) && Text(value) == "b = c", "old-style lines");

    // A file read whole; none for one that is not there.
    const std::string path = LudraEngine::Application::get_persistentDataPath()->ToUTF8() + "/table.txt";
    System::IO::File::WriteAllBytes(Kelto::Str(path), Bytes("first\nsecond\n"));
    ByteReader* file = ByteReader::Open(Kelto::Str(path));
    check(file != nullptr && Text(file->ReadLine()) == "first" && Text(file->ReadLine()) == "second" &&
              file->ReadLine() == nullptr,
          "Open reads the file's lines");
    check(ByteReader::Open(Kelto::Str(path + ".missing")) == nullptr && ByteReader::Open(nullptr) == nullptr,
          "Open of a missing file is none");
    return harness.Finish();
}

// A label prefab with the built-in dynamic font and a localising component;
// the table comes with the bundle. Switching the language relocalises the
// label in the next frame.
int RunLocalisedLabel()
{
    const std::string table = "KEY,A,B\ngreet,Hi,Hello\n";
    const std::string content = vask::widgets::testing::LabelScreen(
        "ref component 13\nbehaviour 13 Vask.dll Tests TableHolder\nfield table bytes " + Hex(table) + "\n",
        "object 20 GameObject\nset name Label\nset active 1\nref component 21\nref component 22\nref component 23\n"
        "object 21 Transform\nref parent 11\n"
        "behaviour 22 Vask.dll vask.widgets UILabel\nfield mWidth int 400\nfield mHeight int 40\n"
        "field mTrueTypeFont ref 80 Font\nfield mText string greet\nfield mFontSize int 20\n"
        "field mMaterial ref 90 Material\n"
        "behaviour 23 Vask.dll vask.widgets UILocalize\nfield key string greet\n"
        "object 80 Font\nset builtin Arial.ttf\nref texture 81\n"
        "object 81 Texture2D\nset builtin Arial.ttf\n"
        "object 89 Shader\nset builtin Wexo-Transparent-Colored.shader\n"
        "object 90 Material\nset name text\nref shader 89\n");
    ScreenHarness& harness = Start(content);
    auto check = [&](bool ok, const std::string& what) { harness.Check(ok, what.c_str()); };
    LudraEngine::GameObject* root = harness.Instantiate("ui", "Assets/UI/Screen.prefab");
    if (root == nullptr)
        return harness.Finish();
    TableHolder* holder = LudraEngine::GameObject::Find(Kelto::Str("Panel"))->GetComponent<TableHolder>();
    static Kelto::Array<uint8_t>* bytes = nullptr;
    bytes = holder->table;
    Localization::loadFunction = Localization::LoadFunction::FromLambda([](System::String* name) -> Kelto::Array<uint8_t>* {
        return Text(name) == LudraLiterals::kLocalizationDefaultTable ? bytes : nullptr;
    });
    harness.RunFrames(3);
    UILabel* label = LudraEngine::GameObject::Find(Kelto::Str("Label"))->GetComponent<UILabel>();
    check(Text(label->get_text()) == "Hi", "localised at start: " + Text(label->get_text()));

    auto lastVertices = [] {
        const ScreenLog& draws = DrawCalls();
        std::string found;
        for (int i = 0; i < draws.Count(); ++i)
            if (draws.Frame(i) == draws.Frame(draws.Count() - 1) && std::string(draws.Text(i)).find("vertices=") != std::string::npos)
                found = draws.Text(i);
        const size_t at = found.find("vertices=");
        return at == std::string::npos ? -1 : std::atoi(found.c_str() + at + 9);
    };
    check(lastVertices() == 8, "two glyphs drawn: " + std::to_string(lastVertices()));
    Localization::set_language(Kelto::Str("B"));
    harness.RunFrames(1);
    check(Text(label->get_text()) == "Hello", "relocalised: " + Text(label->get_text()));
    check(lastVertices() == 20, "five glyphs in the next frame: " + std::to_string(lastVertices()));
    if (lastVertices() != 20)
        DrawCalls().Print();
    return harness.Finish();
}
}  // namespace localizationtest

TEST(Localization, TablesVariantsOverridesAndRefusedTables)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(localizationtest::RunTables()), ::testing::ExitedWithCode(0), "");
}

TEST(Localization, FallbacksAndTheReaders)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(localizationtest::RunFallbacks()), ::testing::ExitedWithCode(0), "");
}

TEST(Localization, ALocalisedLabelPrefabPrintsAndFollowsTheLanguageInTheNextFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(localizationtest::RunLocalisedLabel()), ::testing::ExitedWithCode(0), "");
}
