// Sprite geometry, atlases and the sprite and texture widgets, on the
// engine's own objects (each scenario in a player of its own).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

namespace spritetest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The frame animator with its frame index in view.
class FrameWatch : public UI2DSpriteAnimation
{
    // Only the frame index and the rate are exposed here; the stepping itself is inherited
    // unchanged, so what RunFrameAnimation sees is the animator's own behaviour.
    KELTO_SCRIPT_CLASS(UI2DSpriteAnimation)
public:
    int32_t Index() const { return mIndex; }
    // The sign is kept as given: RunFrameAnimation passes -10 to play the frames backwards.
    void SetFramerate(int32_t fps) { framerate = fps; }
};
}  // namespace spritetest
KELTO_DEFINE_NAMED(spritetest::FrameWatch, "Tests", "FrameWatch")

namespace spritetest
{
using Type = UIBasicSprite::Type;

// What a fill wrote.
struct Quads
{
    // Each Quads makes its own empty lists, so quad numbers start at 0 for every fill. Copying a
    // Quads copies the pointers, not the lists.
    BetterList<Vector3>* verts = Kelto::New<BetterList<Vector3>>();
    BetterList<Vector2>* uvs = Kelto::New<BetterList<Vector2>>();
    BetterList<LudraEngine::Color32>* cols = Kelto::New<BetterList<LudraEngine::Color32>>();
    // A quad is four vertices in a row, so 36 vertices count as 9 quads.
    int32_t Count() const { return verts->size / 4; }
    // Quad q's x0, y0, x1, y1 (its bottom-left and top-right corners).
    Vector4 Rect(int32_t q) const
    {
        // Vertices 0 and 2 of a quad lie on one diagonal, so quad 1 is read from items 4 and 6.
        // Two corners describe the quad fully only while its sides are parallel to the axes.
        const Vector3 a = verts->get_Item(q * 4);
        const Vector3 c = verts->get_Item(q * 4 + 2);
        return Vector4(a.x, a.y, c.x, c.y);
    }
    // Reads the same two corners as Rect, so Uv(q) can be set side by side with Rect(q): x and y
    // belong to the first corner, z and w to the opposite one.
    Vector4 Uv(int32_t q) const
    {
        const Vector2 a = uvs->get_Item(q * 4);
        const Vector2 c = uvs->get_Item(q * 4 + 2);
        return Vector4(a.x, a.y, c.x, c.y);
    }
};

// The tolerance is absolute and serves both pixels and texture coordinates. One pixel of a
// 100-pixel texture is 0.01 in u, ten times the tolerance, so an error of a whole pixel still
// shows. A value that is no number compares false and fails the check.
bool Near(float a, float b)
{
    return std::fabs(a - b) < 1e-3f;
}

bool Near(Vector4 a, Vector4 b)
{
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w);
}

ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    // The classes are named in a callback handed over with the options, before the launch. A test
    // that adds a further component type should list it here; FrameWatch is present for
    // RunFrameAnimation.
    options.classes = [] {
        Kelto::ClassOf<UIAtlas>();
        Kelto::ClassOf<UISprite>();
        Kelto::ClassOf<UITexture>();
        Kelto::ClassOf<UI2DSprite>();
        Kelto::ClassOf<FrameWatch>();
        Kelto::ClassOf<UISpriteAnimation>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    return harness;
}

LudraEngine::Texture2D* NewTexture(int32_t w, int32_t h)
{
    return Kelto::New<LudraEngine::Texture2D>(w, h);
}

// A started 100 x 100 texture widget about its centre (x and y -50..50),
// showing a w x h texture.
UITexture* NewTextureWidget(int32_t w, int32_t h)
{
    // The texture's size does not set the widget's size, so callers may show a 64 x 64 or 100 x 50
    // picture in the same 100 x 100 square.
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Picture"));
    auto* t = go->AddComponent<UITexture>();
    t->set_mainTexture(NewTexture(w, h));
    return t;
}

// Calls OnFill directly on fresh lists, with no frame in between, so the result reflects the
// setters called just before it.
Quads FillOf(UIWidget* w)
{
    Quads q;
    w->OnFill(q.verts, q.uvs, q.cols);
    return q;
}

int RunFills()
{
    ScreenHarness& harness = Start();
    // One widget serves all the checks down to the nine slices. Its type, direction, amount,
    // border and centre carry over from one check to the next, so their order matters.
    UITexture* t = NewTextureWidget(100, 100);
    t->set_fillAmount(1.5f);
    harness.Check(t->get_fillAmount() == 1, "a fill amount of 1.5 stores 1");
    t->set_fillAmount(-0.2f);
    harness.Check(t->get_fillAmount() == 0, "and -0.2 stores 0");

    t->set_type(Type::Filled);
    t->set_fillDirection(UIBasicSprite::FillDirection::Horizontal);
    // A quarter of the 100-wide widget is 25, so x runs from -50 to -25. The texture is cut by the
    // same share, u 0 to 0.25: the picture is cropped, not squeezed.
    t->set_fillAmount(0.25f);
    Quads q = FillOf(t);
    harness.Check(q.Count() == 1 && Near(q.Rect(0), Vector4(-50, -50, -25, 50)) && Near(q.Uv(0), Vector4(0, 0, 0.25f, 1)),
                  "a quarter horizontal fill: x -50..-25, u 0..0.25");
    // Inverting keeps the other end: x starts at 50 - 25 = 25 and u at 1 - 0.25 = 0.75.
    t->set_invert(true);
    q = FillOf(t);
    harness.Check(q.Count() == 1 && Near(q.Rect(0), Vector4(25, -50, 50, 50)) && Near(q.Uv(0), Vector4(0.75f, 0, 1, 1)),
                  "inverted: x 25..50, u 0.75..1");
    // Turned off again because the radial cases below expect the sweep without inversion.
    t->set_invert(false);
    t->set_fillAmount(0.0005f);
    harness.Check(FillOf(t).Count() == 0, "an amount below 0.001 writes nothing");

    // Radial: which quarters (by their centres) are written.
    t->set_fillDirection(UIBasicSprite::FillDirection::Radial360);
    struct RadialCase
    {
        float amount;
        const char* quarters;  // TL, BL, BR, TR as written, in fill order
    };
    // The amounts are whole quarters, so each quarter is either drawn in full or absent and its
    // centre identifies it. The amounts show the sweep going from top left to bottom left to
    // bottom right, while the strings follow the order of writing, which puts BL before TL.
    const RadialCase radial[] = {{0.25f, "TL"}, {0.5f, "BL TL"}, {0.75f, "BL TL BR"}, {1.0f, "ALL"}};
    for (const RadialCase& c : radial)
    {
        t->set_fillAmount(c.amount);
        q = FillOf(t);
        std::string seen;
        for (int32_t i = 0; i < q.Count(); ++i)
        {
            const Vector4 r = q.Rect(i);
            const float cx = (r.x + r.z) / 2;
            const float cy = (r.y + r.w) / 2;
            // A full circle comes as one quad centred on 0, 0, which the sign tests below would
            // call TR; it has to be recognised first.
            const bool whole = Near(r, Vector4(-50, -50, 50, 50));
            seen += std::string(seen.empty() ? "" : " ") +
                    (whole ? "ALL" : cx < 0 ? (cy < 0 ? "BL" : "TL") : (cy < 0 ? "BR" : "TR"));
        }
        harness.Check(seen == c.quarters, (std::string("radial ") + std::to_string(c.amount) + ": " + seen).c_str());
    }

    // Nine slices: left column first, bottom to top.
    t->set_type(Type::Sliced);
    // Borders of 10 cut both axes at -50, -40, 40 and 50. Counting up the left column first, quad
    // 1 is the left edge and quad 3 the bottom edge of the middle column.
    t->set_border(Vector4(10, 10, 10, 10));
    q = FillOf(t);
    harness.Check(q.Count() == 9 && q.verts->size == 36 && Near(q.Rect(0), Vector4(-50, -50, -40, -40)) &&
                      Near(q.Rect(1), Vector4(-50, -40, -40, 40)) && Near(q.Rect(3), Vector4(-40, -50, 40, -40)),
                  "a sliced sprite writes 9 quads, the left column first");
    t->centerType = UIBasicSprite::AdvancedType::Invisible;
    harness.Check(FillOf(t).Count() == 8, "an invisible centre leaves 8");
    // 7 + 8 is 15, rounded up to the even 16. With no border above or below, the height falls back
    // to the least value, 2.
    t->set_border(Vector4(7, 0, 8, 0));
    harness.Check(t->get_minWidth() == 16 && t->get_minHeight() == 2, "borders 7 + 8 need a width of 16");
    // The centre is still invisible from the check above. One full quad is expected all the same,
    // so a sliced sprite without borders does not heed the centre's type.
    t->set_border(Vector4(0, 0, 0, 0));
    q = FillOf(t);
    harness.Check(q.Count() == 1 && Near(q.Rect(0), Vector4(-50, -50, 50, 50)), "no border slices as simple");

    // Tiles of 64 pixels over 100: one whole column and one cut at 36/64.
    UITexture* tiled = NewTextureWidget(64, 64);
    tiled->set_type(Type::Tiled);
    // With the height equal to the tile's there is a single row, from -32 to 32. Across, the first
    // tile ends at -50 + 64 = 14 and the second has 36 left, so its u stops at 36/64.
    tiled->set_height(64);
    q = FillOf(tiled);
    harness.Check(q.Count() == 2 && Near(q.Rect(0), Vector4(-50, -32, 14, 32)) && Near(q.Uv(0), Vector4(0, 0, 1, 1)) &&
                      Near(q.Rect(1), Vector4(14, -32, 50, 32)) && Near(q.Uv(1), Vector4(0, 0, 36.0f / 64, 1)),
                  "a 64-pixel tile on 100: 64 and 36 wide");
    // One 64th of a 64-pixel texture is a tile 1 pixel wide, which would otherwise need 100
    // columns.
    tiled->set_uvRect(LudraEngine::Rect(0, 0, 1.0f / 64, 1));
    harness.Check(FillOf(tiled).Count() == 0, "a tile under 2 pixels wide writes nothing");

    // Advanced: every edge invisible, a sliced centre: the centre alone.
    UITexture* advanced = NewTextureWidget(100, 100);
    advanced->set_type(Type::Advanced);
    // The edges are off but their borders still take up room, so the centre spans -40 to 40 and
    // not the whole widget.
    advanced->set_border(Vector4(10, 10, 10, 10));
    advanced->leftType = advanced->rightType = advanced->topType = advanced->bottomType =
        UIBasicSprite::AdvancedType::Invisible;
    q = FillOf(advanced);
    harness.Check(q.Count() == 1 && Near(q.Rect(0), Vector4(-40, -40, 40, 40)), "an advanced sprite of edges off: its centre");

    // A texture widget keeping a 100 x 50 texture's aspect in 100 x 100.
    UITexture* wide = NewTextureWidget(100, 50);
    wide->set_fixedAspect(true);
    // set_fixedAspect only resets the region to the whole widget; the fitting happens in OnUpdate,
    // called by hand here instead of running a frame. The 100 x 50 picture fills the width and
    // half of the height, and the other half is split evenly, giving 0.25 to 0.75.
    wide->OnUpdate();
    harness.Check(Near(wide->get_drawRegion(), Vector4(0, 0.25f, 1, 0.75f)), "fixed aspect: (0, 0.25, 1, 0.75)");
    UITexture* tall = NewTextureWidget(50, 100);
    tall->set_fixedAspect(true);
    tall->OnUpdate();
    harness.Check(Near(tall->get_drawRegion(), Vector4(0.25f, 0, 0.75f, 1)), "and (0.25, 0, 0.75, 1) for 50 x 100");
    return harness.Finish();
}

// The entry has no border or padding and belongs to no atlas until the caller adds it to a list.
UISpriteData* Entry(const char* name, int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto* sd = Kelto::New<UISpriteData>();
    sd->name = Kelto::Str(name);
    sd->SetRect(x, y, w, h);
    return sd;
}

UIAtlas* NewAtlas(const char* name, int32_t size)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
    auto* atlas = go->AddComponent<UIAtlas>();
    auto* mat = Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader)));
    // The atlas gets its texture through the material, so the size given here is the width that
    // get_texture later reports.
    mat->set_mainTexture(NewTexture(size, size));
    atlas->set_spriteMaterial(mat);
    return atlas;
}

int RunAtlases()
{
    ScreenHarness& harness = Start();
    // The two atlases differ in texture size, entry name and pixel size, so each answer shows
    // which of them gave it.
    UIAtlas* a = NewAtlas("A", 256);
    UIAtlas* b = NewAtlas("B", 128);
    a->get_spriteList()->Add(Entry("one", 0, 0, 10, 10));
    b->get_spriteList()->Add(Entry("two", 0, 0, 20, 20));
    b->set_pixelSize(2);
    harness.Check(a->GetSprite(Kelto::Str("one")) != nullptr, "an entry added to the list is found");
    a->set_replacement(b);
    harness.Check(a->GetSprite(Kelto::Str("one")) == nullptr && a->GetSprite(Kelto::Str("two")) != nullptr &&
                      a->get_pixelSize() == 2 && a->get_texture()->get_width() == 128 && Same(a->get_replacement(), b),
                  "a replaced atlas answers from its replacement; its own field stays");
    // At this point A is replaced by B. Pointing B at A would close a loop of two, so the setter
    // clears A's replacement and keeps the new one.
    b->set_replacement(a);
    harness.Check(b->get_replacement() != nullptr && a->get_replacement() == nullptr,
                  "replacing back breaks the pair first");
    b->set_replacement(b);
    harness.Check(b->get_replacement() == nullptr, "replacing an atlas by itself clears its replacement");

    // Three atlases in a loop: lookups end, one error says so.
    UIAtlas* c = NewAtlas("C", 64);
    c->get_spriteList()->Add(Entry("three", 0, 0, 5, 5));
    a->set_replacement(b);
    b->set_replacement(c);
    // Announced before the loop is closed, so that the error is expected whichever of the
    // following calls reports it.
    harness.ExpectError(LudraLiterals::kWidgetAtlasLoop);
    c->set_replacement(a);
    // The chain runs from C to A to B and would return to C. It ends at B, so "two" is found,
    // while C's own "three" is not, because C hands its lookups on.
    harness.Check(c->GetSprite(Kelto::Str("three")) == nullptr && c->GetSprite(Kelto::Str("two")) != nullptr,
                  "a looping chain ends before its repeat");
    c->GetSprite(Kelto::Str("two"));

    UIAtlas* d = NewAtlas("D", 256);
    // Values outside 0.25 to 4 are brought to the nearer end and not refused.
    d->set_pixelSize(10);
    harness.Check(d->get_pixelSize() == 4, "pixel size 10 stores 4");
    d->set_pixelSize(0.1f);
    harness.Check(d->get_pixelSize() == 0.25f, "and 0.1 stores 0.25");
    d->get_spriteList()->Add(Entry("same", 0, 0, 1, 1));
    d->get_spriteList()->Add(Entry("same", 5, 0, 1, 1));
    // The two entries differ only in x, which tells which one was found.
    harness.Check(d->GetSprite(Kelto::Str("same"))->x == 5, "of two entries of one name the later is found");
    d->get_spriteList()->Add(Entry("Blue Button", 0, 0, 1, 1));
    d->get_spriteList()->Add(Entry("button blue dark", 0, 0, 1, 1));
    d->get_spriteList()->Add(Entry("blue", 0, 0, 1, 1));
    // "Blue Button" and "button blue dark" hold the word too, but a whole-name match ends the
    // search with that single answer.
    BetterList<System::String*>* found = d->GetListOfSprites(Kelto::Str("BLUE"));
    harness.Check(found->size == 1 && found->get_Item(0)->ToUTF8() == "blue", "a name equal but for case is the one answer");
    // No name equals "button blue", so each word is looked for by itself, in any order and
    // ignoring case. The answers keep the order of the list.
    found = d->GetListOfSprites(Kelto::Str("button blue"));
    harness.Check(found->size == 2 && found->get_Item(0)->ToUTF8() == "Blue Button", "two words: the names holding both");
    // Sorting by name weighs letters before case and punctuation.
    UIAtlas* e = NewAtlas("E", 256);
    for (const char* n : {"btn_ok", "Banner", "apple", "btnA"})
        e->get_spriteList()->Add(Entry(n, 0, 0, 1, 1));
    // Comparing plain character codes would give Banner, apple, btnA, btn_ok; the expected order
    // differs from that at both ends.
    e->SortAlphabetically();
    std::string order;
    for (int32_t i = 0; i < e->get_spriteList()->get_Count(); ++i)
        order += e->get_spriteList()->get_Item(i)->name->ToUTF8() + " ";
    harness.Check(order == "apple Banner btn_ok btnA ", ("sorted by name: " + order).c_str());

    // The older list, in pixels, becomes entries with borders from the inner rectangle.
    UIAtlas* old = NewAtlas("Old", 256);
    auto* legacy = Kelto::New<UIAtlas::Sprite>();
    legacy->name = Kelto::Str("legacy");
    // The outer rectangle covers x 10 to 40 and y 20 to 60, the inner one x 13 to 33 and y 24 to
    // 54. That leaves borders of 3 left, 7 right, 4 top and 6 bottom. Padding is a share of the
    // width: 0.1 of 30 is 3.
    legacy->outer = LudraEngine::Rect(10, 20, 30, 40);
    legacy->inner = LudraEngine::Rect(13, 24, 20, 30);
    legacy->paddingLeft = 0.1f;
    old->sprites->Add(legacy);
    UISpriteData* up = old->GetSprite(Kelto::Str("legacy"));
    harness.Check(up != nullptr && up->x == 10 && up->width == 30 && up->borderLeft == 3 && up->borderRight == 7 &&
                      up->borderTop == 4 && up->borderBottom == 6 && up->paddingLeft == 3 && old->sprites->get_Count() == 0,
                  "a legacy entry upgrades on first lookup and the old list empties");

    // A 31 x 20 entry padded 2 on every side in a 70 x 48 sprite about its centre.
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Sprite"));
    auto* sprite = go->AddComponent<UISprite>();
    UISpriteData* padded = Entry("padded", 0, 0, 31, 20);
    padded->SetPadding(2, 2, 2, 2);
    d->get_spriteList()->Add(padded);
    sprite->set_atlas(d);
    // The atlas still has the 0.25 of the clamping check, while the numbers below are worked out
    // at 1.
    d->set_pixelSize(1);
    sprite->set_spriteName(Kelto::Str("padded"));
    // With its padding the entry is 35 x 24, so 70 x 48 shows it at twice its size. Left, bottom
    // and top move in by 4. The right edge moves in by 6, one source pixel more, because 35 is
    // odd: 35 - 6 = 29.
    sprite->set_width(70);
    sprite->set_height(48);
    harness.Check(Near(sprite->get_drawingDimensions(), Vector4(-31, -20, 29, 20)), "padding brought back: (-31, -20, 29, 20)");
    sprite->set_spriteName(Kelto::Str("missing"));
    harness.Check(!sprite->get_isValid() && FillOf(sprite).Count() == 0, "a name the atlas lacks draws nothing");
    // A name that is not found gives no entry, but no name at all gives the first one. The first
    // entry in this atlas is "same", and get_isValid runs the lookup that picks it.
    sprite->set_spriteName(nullptr);
    harness.Check(sprite->get_isValid() && sprite->get_spriteName()->ToUTF8() == "same",
                  "no name takes the atlas's first entry and its name");

    // New sprite children: sliced for an entry with a border, else simple.
    UISpriteData* framed = Entry("framed", 0, 0, 30, 30);
    framed->SetBorder(4, 4, 4, 4);
    d->get_spriteList()->Add(framed);
    UISprite* sliced = WexoTools::AddSprite(go, d, Kelto::Str("framed"));
    // This entry has padding but no border, and only a border makes the new sprite sliced.
    UISprite* simple = WexoTools::AddSprite(go, d, Kelto::Str("padded"));
    harness.Check(sliced->get_type() == Type::Sliced && simple->get_type() == Type::Simple &&
                      Same(sliced->get_atlas(), d) && sliced->get_spriteName()->ToUTF8() == "framed" &&
                      sliced->get_gameObject()->get_name()->ToUTF8() == "Sprite" &&
                      sliced->get_transform()->get_parent() == go->get_transform(),
                  "AddSprite makes a sliced sprite of a bordered entry, a simple one otherwise");
    return harness.Finish();
}
// A 20 x 12 engine sprite trimmed by 1, 2, 3, 0 (left, bottom, right, top)
// out of a 32 x 32 texture, on a sprite renderer of a loaded prefab.
const char* const kTrimmedSprite =
    "bundle spritetest\nobject 2 GameObject\nset name Holder\nset active 1\nref component 3\nref component 4\n"
    "object 3 Transform\nobject 4 SpriteRenderer\nref sprite 5\n"
    "object 5 Sprite\nset name trimmed\nset rect 0 0 20 12\nset pixelsToUnits 1\n"
    "set vertices -0.5 -0.5 0 0.5 -0.5 0 -0.5 0.5 0 0.5 0.5 0\nset indices 0 1 2 2 1 3\nset padding 1 2 3 0\n"
    "ref texture 9\n"
    "object 9 Texture2D\nset solid 32 32 255 255 255 255\nasset Assets/Holder.prefab 2\n";

// What the three widgets draw into and the sizes they take to be pixel-perfect.
int RunSizes()
{
    // Start() is not used here because the bundle has to be built between Prepare and Launch.
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIAtlas>();
        Kelto::ClassOf<UISprite>();
        Kelto::ClassOf<UITexture>();
        Kelto::ClassOf<UI2DSprite>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kTrimmedSprite);
    if (!harness.Launch())
        return harness.Finish();
    LudraEngine::GameObject* holder = harness.Instantiate("spritetest", "Assets/Holder.prefab");
    // Each step allows for a null from the one before, so a failed load ends in the failed check
    // below and not in a crash.
    auto* renderer = holder != nullptr ? holder->GetComponent<LudraEngine::SpriteRenderer>() : nullptr;
    LudraEngine::Sprite* trimmed = renderer != nullptr ? renderer->get_sprite() : nullptr;
    harness.Check(trimmed != nullptr, "the trimmed sprite loads");
    if (trimmed == nullptr)
        return harness.Finish();

    // Paddings 1, 2, 3, 0 of a 20 x 12 sprite in 40 x 24: each doubled.
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Engine sprite"));
    auto* s2d = go->AddComponent<UI2DSprite>();
    s2d->set_sprite2D(trimmed);
    // The widget spans -20 to 20 and -12 to 12. The doubled trims of 2, 4, 6 and 0 move its edges
    // to -18, -8, 14 and 12.
    s2d->set_width(40);
    s2d->set_height(24);
    harness.Check(Near(s2d->get_drawingDimensions(), Vector4(-18, -8, 14, 12)), "the trim brought back: (-18, -8, 14, 12)");
    // Only the horizontal trims change places: the left edge moves in by 6 to -14, the right by 2
    // to 18.
    s2d->set_flip(UIBasicSprite::Flip::Horizontally);
    harness.Check(Near(s2d->get_drawingDimensions(), Vector4(-14, -8, 18, 12)), "flipped, the right trim on the left");
    // Back to unflipped, as the texture coordinates below are expected to run from left to right.
    s2d->set_flip(UIBasicSprite::Flip::Nothing);
    Quads q = FillOf(s2d);
    // The trimmed part spans x 1 to 20 - 3 = 17 and y 2 to 12, each divided by the texture's 32.
    harness.Check(q.Count() == 1 && Near(q.Uv(0), Vector4(1.0f / 32, 2.0f / 32, 17.0f / 32, 12.0f / 32)),
                  "it draws the sprite's texture rectangle");
    // The size includes the trimmed margin; the visible part alone would be 16 x 10.
    s2d->MakePixelPerfect();
    harness.Check(s2d->get_width() == 20 && s2d->get_height() == 12, "pixel-perfect: the sprite's whole 20 x 12");

    // Atlas sprites: a 31 x 20 entry padded 2 takes 35 x 24, made even.
    UIAtlas* atlas = NewAtlas("Sizes", 64);
    UISpriteData* padded = Entry("padded", 0, 0, 31, 20);
    padded->SetPadding(2, 2, 2, 2);
    UISpriteData* wide = Entry("wide", 0, 0, 20, 20);
    wide->SetPadding(3, 3, 3, 3);
    atlas->get_spriteList()->Add(padded);
    atlas->get_spriteList()->Add(wide);
    UISprite* sprite = WexoTools::AddSprite(go, atlas, Kelto::Str("padded"));
    sprite->MakePixelPerfect();
    harness.Check(sprite->get_width() == 36 && sprite->get_height() == 24, "an atlas sprite: 35 x 24 made 36 x 24");
    // Sliced at pixel size 2: the width counts 12 of padding, the height 6.
    atlas->set_pixelSize(2);
    sprite->set_spriteName(Kelto::Str("wide"));
    sprite->set_type(Type::Sliced);
    // The entry has no border, so the minimum comes from the padding alone: (3 + 3) x 2 = 12
    // across and 3 + 3 = 6 down.
    harness.Check(sprite->get_minWidth() == 12 && sprite->get_minHeight() == 6,
                  (std::string("sliced minimum ") + std::to_string(sprite->get_minWidth()) + " x " +
                   std::to_string(sprite->get_minHeight()))
                      .c_str());

    // A 33 x 21 texture: 34 x 22; a bordered sliced one keeps its size.
    UITexture* tex = NewTextureWidget(33, 21);
    tex->MakePixelPerfect();
    harness.Check(tex->get_width() == 34 && tex->get_height() == 22, "a texture: 33 x 21 made 34 x 22");
    tex->set_type(Type::Sliced);
    // Both the type and a border are needed: a sliced texture without borders would still be
    // resized.
    tex->set_border(Vector4(4, 4, 4, 4));
    // Moves the width away from the 34 set above, so that an unwanted resize would show.
    tex->set_width(100);
    tex->MakePixelPerfect();
    harness.Check(tex->get_width() == 100, "a bordered sliced texture keeps its size");
    return harness.Finish();
}

// Backwards at 10 frames a second over four frames: 0, 3, 2, 1, 0, one step
// a tenth of a second apart; without looping it stops after frame 0 and a
// later Play starts again from the last frame.
int RunFrameAnimation()
{
    ScreenHarness& harness = Start();
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Flipbook"));
    // Kept inactive during the setup, so the animation does not start before it has its rate and
    // frames.
    go->SetActive(false);
    go->AddComponent<UI2DSprite>();
    auto* anim = go->AddComponent<FrameWatch>();
    anim->SetFramerate(-10);
    // The four entries stay unset, as only the index is watched.
    anim->frames = Kelto::Array<LudraEngine::Sprite*>::New(4);
    go->SetActive(true);
    std::string seen = std::to_string(anim->Index());
    harness.RunUntil(
        [&] {
            // Comparing the last character is enough while every index has one digit; ten or more
            // frames would need another way.
            if (std::to_string(anim->Index()) != seen.substr(seen.size() - 1))
                seen += " " + std::to_string(anim->Index());
            // Five digits and four spaces make nine characters, the length of "0 3 2 1 0".
            return seen.size() >= 9;
        },
        "four frame changes", 600);
    harness.Check(seen == "0 3 2 1 0", (std::string("frames ") + seen).c_str());

    // The index is at 0 now, where the next backward step would wrap round to 3. The animator
    // disables itself instead, which is how the end is recognised.
    anim->loop = false;
    harness.RunUntil([&] { return !anim->get_enabled(); }, "the run without looping ends", 600);
    harness.Check(anim->Index() == 0, "it stops on frame 0");
    anim->Play();
    harness.Check(anim->Index() == 3 && anim->get_enabled(), "and starts again from frame 3");
    return harness.Finish();
}
// Atlas frames by prefix, in name order: however long a frame lasts, one
// frame a step; without looping the last name stays.
int RunSpriteNameAnimation()
{
    ScreenHarness& harness = Start();
    UIAtlas* atlas = NewAtlas("Frames", 64);
    // Added out of order and with a stranger among them, so both the sorting and the prefix filter
    // are put to the test.
    for (const char* name : {"walk2", "other", "walk0", "walk1"})
        atlas->get_spriteList()->Add(Entry(name, 0, 0, 8, 8));
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Walker"));
    auto* sprite = go->AddComponent<UISprite>();
    sprite->set_atlas(atlas);
    auto* anim = go->AddComponent<UISpriteAnimation>();
    anim->set_namePrefix(Kelto::Str("walk"));
    // A frame lasts only a millisecond, so an update usually covers several of them; stepping by
    // elapsed time would skip names.
    anim->set_framesPerSecond(1000);
    anim->set_loop(false);
    harness.RunFrames(1);
    harness.Check(anim->get_frames() == 3, "three frames share the prefix");
    // The first update already takes a step, so the name seen is walk1 and not walk0.
    const std::string first = sprite->get_spriteName()->ToUTF8();
    harness.RunFrames(1);
    const std::string second = sprite->get_spriteName()->ToUTF8();
    harness.Check(first == "walk1" && second == "walk2",
                  (std::string("one frame a step, in name order: ") + first + ", " + second).c_str());
    // The next step would wrap round to walk0; three updates leave ample room for that to show.
    harness.RunFrames(3);
    harness.Check(!anim->get_isPlaying() && sprite->get_spriteName()->ToUTF8() == "walk2",
                  "without looping it stops and the last name stays");
    return harness.Finish();
}
}  // namespace spritetest

TEST(UISpriteAnimation, FramesByPrefixStepOncePerUpdateAndStopWithoutLooping)
{
    // In this style the test program is started afresh for the child process, so the scenario does
    // not inherit a player or threads from other tests. Its exit code is what Finish returned, and
    // 0 is a pass.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(spritetest::RunSpriteNameAnimation()), ::testing::ExitedWithCode(0), "");
}

TEST(UI2DSpriteAnimation, BackwardsFramesStepOncePerPeriodAndStopWithoutLooping)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(spritetest::RunFrameAnimation()), ::testing::ExitedWithCode(0), "");
}

TEST(UI2DSprite, DrawingRectanglesAndPixelPerfectSizesOfTheThreeWidgets)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(spritetest::RunSizes()), ::testing::ExitedWithCode(0), "");
}

TEST(UIBasicSprite, FillsWriteTheirQuadsByTypeDirectionAndAmount)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(spritetest::RunFills()), ::testing::ExitedWithCode(0), "");
}

TEST(UIAtlas, ReplacementsLookupsPixelSizesAndTheOlderList)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(spritetest::RunAtlases()), ::testing::ExitedWithCode(0), "");
}
