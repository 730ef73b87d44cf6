// Labels on the engine's own frames: a root, a camera and a panel from a
// bundle, labels made under the panel in code over a bitmap font made in
// code (printable ASCII, 10 wide and 16 high, advance 10), each scenario in
// a player of its own.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISpriteData.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"

using namespace vask::widgets;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

namespace labeltest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A label that shows its processing state.
class TestLabel : public UILabel
{
    KELTO_SCRIPT_CLASS(UILabel)
public:
    float Scale() const { return mScale; }
    int32_t PrintedSize() const { return mPrintedSize; }
    // Writes the field directly, which marks nothing, so the test has to call ProcessText itself.
    void SetSpacingY(int32_t v) { mSpacingY = v; }
    // Plants a printed height so that ApplyOffset can be checked with round numbers. Any later
    // processing of the label may overwrite it.
    void SetCalculatedHeight(float h) { mCalculatedSize = Vector2(0, h); }
    // Counts what the last fill left in the geometry, so frames have to run before it says
    // anything about a new setting.
    int32_t Vertices() const { return geometry->verts->size; }
    Vector3 Vertex(int32_t i) const { return geometry->verts->get_Item(i); }
    int32_t Alpha(int32_t i) const { return geometry->cols->get_Item(i).a; }
};
}  // namespace labeltest

KELTO_DEFINE_NAMED(labeltest::TestLabel, "Tests", "TestLabel")

namespace labeltest
{

// Start hands this function to the harness as its list of classes.
void DeclareClasses()
{
    Kelto::ClassOf<UIRoot>();
    Kelto::ClassOf<UIPanel>();
    Kelto::ClassOf<UIDrawCall>();
    Kelto::ClassOf<UIFont>();
    Kelto::ClassOf<TestLabel>();
    Kelto::ClassOf<UIProgressBar>();
}

UIFont* MakeFont()
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Font"));
    UIFont* font = go->AddComponent<UIFont>();
    BMFont* table = font->mFont;
    vask::widgets::testing::FillAsciiGlyphs(table);
    // One glyph wider than the others makes an odd text width possible, which the check of free
    // resizing needs.
    table->GetGlyph('i')->advance = 11;
    LudraEngine::Shader* shader = LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader));
    font->set_material(Kelto::New<LudraEngine::Material>(shader));
    return font;
}

// Needs the screen's "Panel" object, so Start must have run first. The text is set last, when the
// font and size it is wrapped with are already in place; the shrinking check reads the scale
// straight after this call.
TestLabel* NewLabel(UIFont* font, const char* text, int32_t width, int32_t height)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Label"));
    go->get_transform()->set_parent(LudraEngine::GameObject::Find(Kelto::Str("Panel"))->get_transform());
    go->get_transform()->set_localPosition(Vector3(0, 0, 0));
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    TestLabel* label = go->AddComponent<TestLabel>();
    label->set_bitmapFont(font);
    label->set_width(width);
    label->set_height(height);
    label->set_text(Kelto::Str(text));
    return label;
}

// Brings the player up to the point where the prefab's objects exist. The frame run at the end
// comes before any label is made, and each scenario calls this before MakeFont, which already
// creates game objects.
ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(vask::widgets::testing::LabelScreen("", "").c_str());
    harness.Launch();
    harness.Instantiate("ui", "Assets/UI/Screen.prefab");
    harness.RunFrames(1);
    return harness;
}

// A null string becomes a visible mark, so a check on a missing text fails with a readable
// message.
std::string Text(System::String* s)
{
    return s == nullptr ? "<null>" : s->ToUTF8();
}

// Results are gathered with harness.Check, and Finish turns them into the number this returns. The
// caller passes it to std::exit, so a failed check shows as an exit code other than 0.
int RunProcessing()
{
    ScreenHarness& harness = Start();
    UIFont* font = MakeFont();

    // Never fits: sizes 16, 14, ..., 2 are tried and the text stays wrapped
    // at 2 (scale 2/16); from 15 down to 1.
    TestLabel* shrink = NewLabel(font, "abcdefghij", 4, 4);
    // 2 / 16 is exact in binary, so comparing floats with == is sound here.
    harness.Check(shrink->Scale() == 0.125f, ("scale " + std::to_string(shrink->Scale())).c_str());
    font->set_defaultSize(15);
    // This writes straight into the glyph table, which notifies no label; the label is therefore
    // marked and processed by hand below. From 15 in steps of 2 the last size is 1, hence the
    // scale of 1 / 15.
    font->mFont->mSize = 15;
    shrink->MarkAsChanged();
    shrink->ProcessText();
    harness.Check(shrink->Scale() == 1.0f / 15.0f, ("scale at 15 " + std::to_string(shrink->Scale())).c_str());
    // The labels below share this font, and their expected heights count on 16.
    font->mFont->mSize = 16;

    // Resizing freely: printed 101 x 20 gives 102 x 20.
    TestLabel* resize = NewLabel(font, "aaaaaaaaai", 10, 10);
    // Nine glyphs of 10 and one of 11 make the width 9 * 10 + 11 = 101, and the height is 16 + 4 =
    // 20. The spacing is written before the mode is set and the text processed, so both steps see
    // it.
    resize->SetSpacingY(4);
    resize->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    resize->ProcessText();
    harness.Check(resize->get_width() == 102 && resize->get_height() == 20,
                  ("resized to " + std::to_string(resize->get_width()) + " x " + std::to_string(resize->get_height())).c_str());

    // Font sizes are clamped; 0 prints nothing.
    TestLabel* sized = NewLabel(font, "abc", 100, 20);
    sized->set_fontSize(300);
    harness.Check(sized->get_fontSize() == 256, "fontSize 300 stores 256");
    sized->set_fontSize(-5);
    harness.Check(sized->get_fontSize() == 0, "fontSize -5 stores 0");

    // Half the draw region: a 200-wide label wraps at 100.
    TestLabel* half = NewLabel(font, "aaaa aaaa aaaa", 200, 100);
    // Fourteen characters of 10 need 140, which fits in 200. With half the region only 100 is
    // left: "aaaa aaaa" takes 90 and stays on the first line, and the third word moves to the
    // next.
    harness.Check(Text(half->get_processedText()) == "aaaa aaaa aaaa", "one line in 200");
    half->set_drawRegion(Vector4(0, 0, 0.5f, 1));
    // Marked by hand so that the next read wraps the text again and cannot answer from the cache
    // filled by the check above.
    half->set_shouldBeProcessed(true);
    harness.Check(Text(half->get_processedText()) == "aaaa aaaa\naaaa", Text(half->get_processedText()).c_str());

    // One line only, and back.
    half->set_multiLine(false);
    harness.Check(half->get_maxLineCount() == 1, "multiLine false gives one line");
    half->set_multiLine(true);
    harness.Check(half->get_maxLineCount() == 0, "multiLine true gives no limit");

    // The same text again changes nothing; automatic alignment follows the pivot.
    half->set_shouldBeProcessed(false);
    half->set_text(Kelto::Str("aaaa aaaa aaaa"));
    harness.Check(!half->get_shouldBeProcessed(), "the same text does not mark the label");
    return harness.Finish();
}

// Covers what reaches the geometry and what is answered from printed positions: effect copies,
// placement, caret keys, symbols, words, links and the progress callbacks.
int RunDrawing()
{
    ScreenHarness& harness = Start();
    UIFont* font = MakeFont();

    // An empty label draws no glyph; one glyph with Outline8 gives eight
    // effect copies and the glyph last.
    TestLabel* empty = NewLabel(font, "", 100, 20);
    TestLabel* outlined = NewLabel(font, "a", 100, 20);
    outlined->set_pivot(Pivot::TopLeft);
    outlined->set_effectStyle(UILabel::Effect::Outline8);
    // Unequal distances let the checks below tell x from y as well as the signs.
    outlined->set_effectDistance(Vector2(2, 3));
    TestLabel* shadowed = NewLabel(font, "a", 100, 20);
    shadowed->set_pivot(Pivot::TopLeft);
    shadowed->set_effectStyle(UILabel::Effect::Shadow);
    // Vertices exist only after the panel has filled the widgets, so the frames come before any
    // vertex is read.
    harness.RunFrames(2);
    harness.Check(Text(empty->get_processedText()) == " ", "an empty text is processed as the placeholder");
    harness.Check(empty->Vertices() == 0, ("empty label vertices " + std::to_string(empty->Vertices())).c_str());
    // Eight copies and the glyph make nine quads of four vertices, 36 in all.
    harness.Check(outlined->Vertices() == 36, ("outline vertices " + std::to_string(outlined->Vertices())).c_str());
    if (outlined->Vertices() == 36)
    {
        // The copies take vertices 0 to 31, so 32 is the first corner of the glyph. Corner k * 4
        // of each copy is compared with the same corner here.
        const Vector3 glyph = outlined->Vertex(32);
        const float offsets[8][2] = {{2, -3}, {-2, 3}, {2, 3}, {-2, -3}, {-2, 0}, {2, 0}, {0, 3}, {0, -3}};
        for (int k = 0; k < 8; ++k)
        {
            const Vector3 v = outlined->Vertex(k * 4);
            harness.Check(v.x - glyph.x == offsets[k][0] && v.y - glyph.y == offsets[k][1],
                          ("copy " + std::to_string(k) + " at " + std::to_string(v.x - glyph.x) + ", " +
                           std::to_string(v.y - glyph.y))
                              .c_str());
        }
    }
    harness.Check(shadowed->Vertices() == 8, "a shadow doubles the glyph");
    if (shadowed->Vertices() == 8)
    {
        // Vertex 0 is the first corner of the shadow and vertex 4 the same corner of the glyph, so
        // their difference is the effect distance with y turned downward.
        const Vector3 s = shadowed->Vertex(0), g = shadowed->Vertex(4);
        harness.Check(s.x - g.x == 1 && s.y - g.y == -1, "the shadow lies one pixel right and below");
    }

    // A glyph of alpha 128 (the alpha code 80) casts a shadow of about half
    // the effect colour's alpha.
    TestLabel* faint = NewLabel(font, "[80]a", 100, 20);
    faint->set_effectStyle(UILabel::Effect::Shadow);
    harness.RunFrames(1);
    // Vertex 4 belongs to the glyph and vertex 0 to its shadow. The range of 127 to 129 leaves
    // room for rounding when alphas are multiplied and turned into bytes, and the vertex count is
    // tested first so that no missing entry is read.
    harness.Check(faint->Vertices() == 8 && faint->Alpha(4) == 128 && faint->Alpha(0) >= 127 && faint->Alpha(0) <= 129,
                  ("a faint glyph's shadow: " + std::to_string(faint->Vertices() == 8 ? faint->Alpha(0) : -1)).c_str());

    // Placement: centre pivot, printed height 30 in an 80 x 100 widget.
    TestLabel* centred = NewLabel(font, "a", 80, 100);
    centred->set_pivot(Pivot::Center);
    // Planted after the pivot is set, so that nothing done by the setters replaces the 30.
    centred->SetCalculatedHeight(30);
    BetterList<Vector3>* verts = Kelto::New<BetterList<Vector3>>();
    verts->Add(Vector3(0, 0, 0));
    const Vector2 applied = centred->ApplyOffset(verts, 0);
    harness.Check(applied.x == -40 && applied.y == 15 && verts->get_Item(0).x == -40 && verts->get_Item(0).y == 15,
                  ("offset " + std::to_string(applied.x) + ", " + std::to_string(applied.y)).c_str());

    // Caret keys: up on the first line goes to the start, down on the last
    // to the end; a point under a character finds it.
    TestLabel* lines = NewLabel(font, "ab\ncd", 100, 40);
    // With this pivot the text starts at (0, 0) and runs right and down, so positions can be read
    // off cells of 10 x 16.
    lines->set_pivot(Pivot::TopLeft);
    harness.Check(lines->GetCharacterIndex(1, LudraEngine::KeyCode::UpArrow) == 0, "up on the first line");
    // Index 4 is the d on the last line; there is no line below it, so the answer is the text's
    // length: two letters, a line break and two letters make 5.
    harness.Check(lines->GetCharacterIndex(4, LudraEngine::KeyCode::DownArrow) == 5, "down on the last line");
    harness.Check(lines->GetCharacterIndex(4, LudraEngine::KeyCode::UpArrow) == 1, "up from the second line");
    // x 15 lies in the second column (10 to 20) and y -24 in the second row (-16 to -32). That is
    // the d, at index 4 because the line break counts as index 2.
    harness.Check(lines->GetCharacterIndexAtPosition(Vector2(15, -24), true) == 4, "the character under a point");
    harness.Check(lines->GetWordAtPosition(Vector2(15, -8)) != nullptr, "a word under a point");

    // Symbols are drawn from the font's atlas: one whose sprite the atlas
    // lacks never matches, and matches once the sprite is there and the font
    // is marked changed.
    auto* atlasObject = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Atlas"));
    UIAtlas* atlas = atlasObject->AddComponent<UIAtlas>();
    LudraEngine::Shader* shader = LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader));
    auto* atlasMaterial = Kelto::New<LudraEngine::Material>(shader);
    atlasMaterial->set_mainTexture(Kelto::New<LudraEngine::Texture2D>(64, 64));
    atlas->set_spriteMaterial(atlasMaterial);
    // Adds a sprite 16 wide with 2 of padding on its right, which gives a symbol an advance of 18.
    // The atlas is told of the change since the sprite is put into its list directly.
    auto sprite = [&](const char* name) {
        UISpriteData* sd = Kelto::New<UISpriteData>();
        sd->name = Kelto::Str(name);
        sd->SetRect(0, 0, 16, 16);
        sd->paddingRight = 2;
        atlas->get_spriteList()->Add(sd);
        atlas->MarkSpriteListAsChanged();
    };
    sprite("smile");
    UIFont* symbols = MakeFont();
    symbols->set_atlas(atlas);
    symbols->AddSymbol(Kelto::Str(":)"), Kelto::Str("smile"));
    symbols->AddSymbol(Kelto::Str(":("), Kelto::Str("frown"));
    // The first symbol starts at index 1 and the second at index 3; 5 is the length of the whole
    // text.
    System::String* faces = Kelto::Str("a:):(");
    BMSymbol* smile = symbols->MatchSymbol(faces, 1, 5);
    harness.Check(smile != nullptr && smile->get_advance() == 18, "a symbol with its sprite matches, advancing 18");
    harness.Check(symbols->MatchSymbol(faces, 3, 5) == nullptr, "a symbol without its sprite never matches");
    sprite("frown");
    symbols->MarkAsChanged();
    harness.Check(symbols->MatchSymbol(faces, 3, 5) != nullptr, "it matches once the sprite is there");

    // Words and links by character.
    TestLabel* words = NewLabel(font, "a, see [url=help]this[/url] now", 400, 20);
    harness.Check(Text(words->GetWordAtCharacterIndex(0)) == "a", "a one-letter word before a comma");
    harness.Check(words->GetWordAtCharacterIndex(2) == nullptr, "the word at a space is none");
    harness.Check(Text(words->GetUrlAtCharacterIndex(18)) == "help", "inside the link");
    harness.Check(words->GetUrlAtCharacterIndex(28) == nullptr, "after the link's end code");

    // A progress bar's change callbacks show its value in two labels, as a
    // number and as a percentage; without a bar notifying nothing changes.
    TestLabel* number = NewLabel(font, "-", 100, 20);
    TestLabel* percent = NewLabel(font, "-", 100, 20);
    UIProgressBar* bar = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Bar"))->AddComponent<UIProgressBar>();
    // By name, as a prefab stores it.
    bar->onChange->Add(Kelto::New<EventDelegate>(number, Kelto::Str("SetCurrentProgress")));
    // The second delegate is bound to the method itself while the first finds it by name, so one
    // change of the bar tries both ways of calling.
    EventDelegate::Add(bar->onChange, EventDelegate::Callback::Bind<&UILabel::SetCurrentPercent>(percent));
    harness.RunFrames(1);
    // Changing the value runs onChange, and during that run the callbacks can tell which bar is
    // notifying.
    bar->set_value(0.25f);
    harness.Check(Text(number->get_text()) == "0.25" && Text(percent->get_text()) == "25%",
                  ("the bar's value: " + Text(number->get_text()) + " and " + Text(percent->get_text())).c_str());
    number->set_text(Kelto::Str("-"));
    // Called outside any notification, so there is no current bar to read and the dash has to
    // stay.
    number->SetCurrentProgress();
    harness.Check(Text(number->get_text()) == "-", "without a bar notifying nothing changes");
    return harness.Finish();
}
// A font replaced by another answers from the last of its chain, but its
// validity and symbols from its own fields.
int RunFontReplacement()
{
    ScreenHarness& harness = Start();
    UIFont* font = MakeFont();
    UIFont* other = MakeFont();
    // The two fonts get different widths and symbols, so each answer shows which font it came
    // from.
    font->mFont->mWidth = 160;
    other->mFont->mWidth = 256;
    font->AddSymbol(Kelto::Str(":)"), Kelto::Str("smile"));
    other->AddSymbol(Kelto::Str("<3"), Kelto::Str("heart"));

    font->set_replacement(font);
    harness.Check(font->get_replacement() == nullptr, "a font never replaces itself");
    UIFont* a = MakeFont();
    UIFont* b = MakeFont();
    // The order matters: b points at a first, so pointing a at b would close a loop that following
    // the chain could never leave.
    b->set_replacement(a);
    a->set_replacement(b);
    harness.Check(b->get_replacement() == nullptr && Same(a->get_replacement(), b) && a->mFont == nullptr,
                  "A replaced by B while B is replaced by A: B's is cleared first; A drops its table");
    font->set_replacement(other);
    harness.Check(font->get_texWidth() == 256 && font->get_symbols()->get_Count() == 1 &&
                      Text(font->get_symbols()->get_Item(0)->sequence) == "<3" &&
                      Same(font->get_material(), other->get_material()),
                  "forwarded: texture width, symbols and material of the last font");
    // Asked with false, GetSymbol gives null for a sequence the font's own list lacks, which shows
    // that it does not look into the replacement.
    harness.Check(!font->get_isValid() && font->GetSymbol(Kelto::Str(":)"), false) != nullptr &&
                      font->GetSymbol(Kelto::Str("<3"), false) == nullptr,
                  "its own: validity and symbol list");
    // References follows the chain in one direction only, while CheckIfRelated holds here with the
    // replacement given first.
    harness.Check(font->References(other) && !other->References(font) && UIFont::CheckIfRelated(other, font),
                  "the chain references the other and relates them");
    other->set_uvRect(LudraEngine::Rect(0.5f, 0.5f, 0.5f, 0.5f));
    harness.Check(font->get_uvRect().get_x() == 0 && other->mUVRect.get_x() == 0.5f,
                  "without an atlas the whole texture, though stored while no atlas sprite resolves");
    font->set_replacement(nullptr);
    // The width of 160 set at the start is gone because taking a replacement dropped the font's
    // own table, and removing the replacement does not bring it back.
    harness.Check(font->get_texWidth() == 1, "no table of its own: width 1");
    return harness.Finish();
}
}  // namespace labeltest

TEST(UIFont, AReplacedFontForwardsToTheLastOfItsChainButKeepsItsOwnSymbols)
{
    // The threadsafe style runs the test program afresh for the child process, so no engine state
    // or static list is carried over from another test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(labeltest::RunFontReplacement()), ::testing::ExitedWithCode(0), "");
}

TEST(UILabel, ProcessingShrinksResizesClampsAndWrapsToTheDrawRegion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs and exits in the child process; the parent sees only the exit code, which
    // must be 0.
    EXPECT_EXIT(std::exit(labeltest::RunProcessing()), ::testing::ExitedWithCode(0), "");
}

TEST(UILabel, DrawingPlacesTheTextWithItsEffectCopiesAndAnswersWordsAndLinks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(labeltest::RunDrawing()), ::testing::ExitedWithCode(0), "");
}
