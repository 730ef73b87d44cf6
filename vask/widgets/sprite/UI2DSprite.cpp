/*
 * Draws one engine sprite, or a material's texture when there is no sprite, and steps through
 * frames for animated widgets. The sprite's trimmed area in its texture selects the pixels, and
 * its padding places them inside the widget. Setters that change what the widget is batched by
 * leave the panel before the swap. One player writes atlas sprite names straight into a UISprite.
 * The other hands frames to a SpriteRenderer, or parks them in nextSprite, which the widget picks
 * up in its own update.
 */
#include "vask/widgets/sprite/UI2DSprite.h"

#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Time.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "vask/widgets/core/NameOrder.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Rect;
using LudraEngine::Vector4;
using System::String;

void UI2DSprite::Ctor()
{
    UIBasicSprite::Ctor();
    mPixelSize = 1.0f;
    // -1 means not worked out yet; get_premultipliedAlpha replaces it with 0 or 1 on first use.
    mPMA = -1;
}

void UI2DSprite::OnInit()
{
    // Stored numbers are cleaned before the base initialises from them. The fallbacks are no
    // border and a pixel size of 1, the constructor's value.
    mBorder = Vector4(Finite(mBorder.x, 0), Finite(mBorder.y, 0), Finite(mBorder.z, 0), Finite(mBorder.w, 0));
    mPixelSize = Finite(mPixelSize, 1.0f);
    UIBasicSprite::OnInit();
}

void UI2DSprite::set_sprite2D(LudraEngine::Sprite* value)
{
    if (Same(mSprite.Get(), value))
        return;
    RemoveFromPanel();
    mSprite = value;
    // Drops a frame still waiting from an animation, which would otherwise replace this sprite at
    // the next OnUpdate.
    nextSprite = nullptr;
    CreatePanel();
}

void UI2DSprite::set_material(LudraEngine::Material* value)
{
    if (Same(mMat.Get(), value))
        return;
    RemoveFromPanel();
    mMat = value;
    // The material's shader takes priority in get_shader, so the cached premultiplied answer may
    // no longer hold.
    mPMA = -1;
    MarkAsChanged();
}

LudraEngine::Shader* UI2DSprite::get_shader()
{
    if (Alive(mMat))
        return mMat->get_shader();
    // The default shader is looked up by name on first need and kept in mShader, so later calls
    // skip the search while it is alive.
    if (!Alive(mShader))
        mShader = LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader));
    return mShader;
}

void UI2DSprite::set_shader(LudraEngine::Shader* value)
{
    if (Same(mShader.Get(), value))
        return;
    RemoveFromPanel();
    mShader = value;
    if (mMat == nullptr)
    {
        mPMA = -1;
        MarkAsChanged();
    }
}

LudraEngine::Texture* UI2DSprite::get_mainTexture()
{
    if (Alive(mSprite))
        return mSprite->get_texture();
    return Alive(mMat) ? mMat->get_mainTexture() : nullptr;
}

bool UI2DSprite::get_premultipliedAlpha()
{
    if (mPMA == -1)
    {
        LudraEngine::Shader* sh = get_shader();
        // The answer comes from the shader's name, and a missing shader counts as not
        // premultiplied. The result is cached to avoid a string search on each call.
        mPMA = Alive(sh) && sh->get_name()->Contains(Kelto::Str(LudraLiterals::kWidgetPremultipliedMarker)) ? 1 : 0;
    }
    return mPMA == 1;
}

void UI2DSprite::set_border(Vector4 value)
{
    if (mBorder == value)
        return;
    mBorder = value;
    MarkAsChanged();
}

// Returns the trimmed margins as left, bottom, right, top. A 100x80 rect with a 90x70 texture rect
// at offset (4, 6) gives 4, 6, 6, 4. It dereferences mSprite, so callers check that it is alive
// first.
Vector4 UI2DSprite::SpritePadding()
{
    const Rect r = mSprite->get_rect();
    const Rect tr = mSprite->get_textureRect();
    const LudraEngine::Vector2 off = mSprite->get_textureRectOffset();
    return Vector4(static_cast<float>(Mathf::RoundToInt(off.x)), static_cast<float>(Mathf::RoundToInt(off.y)),
                   static_cast<float>(Mathf::RoundToInt(r.get_width() - tr.get_width() - off.x)),
                   static_cast<float>(Mathf::RoundToInt(r.get_height() - tr.get_height() - off.y)));
}

Vector4 UI2DSprite::get_drawingDimensions()
{
    const bool padded = Alive(mSprite) && get_type() != Type::Tiled;
    Vector4 padding(0, 0, 0, 0);
    float cw = 0;
    float ch = 0;
    if (padded)
    {
        padding = SpritePadding();
        const Rect r = mSprite->get_rect();
        cw = static_cast<float>(Mathf::RoundToInt(r.get_width()));
        ch = static_cast<float>(Mathf::RoundToInt(r.get_height()));
    }
    // A fixed aspect ignores the border; otherwise it is scaled, so a border of 10 at pixel size
    // 0.5 counts as 5.
    const Vector4 border = mFixedAspect ? Vector4(0, 0, 0, 0) : get_border() * get_pixelSize();
    return PaddedDimensions(padded, padding, cw, ch, border);
}

void UI2DSprite::OnUpdate()
{
    if (nextSprite != nullptr)
    {
        if (!Same(nextSprite.Get(), mSprite.Get()))
            set_sprite2D(nextSprite);
        // Needed when the pending sprite is already showing, since set_sprite2D is not called then
        // and cannot clear it.
        nextSprite = nullptr;
    }
    UIBasicSprite::OnUpdate();
    // Without a sprite there is no content size to keep: the draw region stays.
    if (mFixedAspect && Alive(get_mainTexture()) && Alive(mSprite))
    {
        const Vector4 pad = SpritePadding();
        const Rect r = mSprite->get_rect();
        FitDrawRegion(static_cast<float>(Mathf::RoundToInt(r.get_width())) + pad.x + pad.z,
                      static_cast<float>(Mathf::RoundToInt(r.get_height())) + pad.y + pad.w);
    }
}

void UI2DSprite::MakePixelPerfect()
{
    UIWidget::MakePixelPerfect();
    const Type t = get_type();
    // A material without a sprite has no size to take.
    if (t == Type::Tiled || !Alive(get_mainTexture()) || !Alive(mSprite))
        return;
    // A type that gets past the checks above but is neither simple nor filled keeps its size if it
    // has a border. The others take the sprite's full rect, made even.
    if (t == Type::Simple || t == Type::Filled || !get_hasBorder())
    {
        const Rect r = mSprite->get_rect();
        set_width(MakeEven(Mathf::RoundToInt(r.get_width())));
        set_height(MakeEven(Mathf::RoundToInt(r.get_height())));
    }
}

void UI2DSprite::OnFill(BetterList<LudraEngine::Vector3>* verts, BetterList<LudraEngine::Vector2>* uvs,
                        BetterList<LudraEngine::Color32>* cols)
{
    LudraEngine::Texture* tex = get_mainTexture();
    if (!Alive(tex))
        return;
    const float tw = static_cast<float>(tex->get_width());
    const float th = static_cast<float>(tex->get_height());
    if (tw <= 0 || th <= 0)
        return;
    // A sprite may cover just part of a shared texture, so its own rect is used. Without one the
    // whole texture is drawn.
    const Rect pixels = Alive(mSprite) ? mSprite->get_textureRect() : Rect(0, 0, tw, th);
    Rect outer;
    Rect inner;
    BorderedRects(pixels, get_border(), tw, th, outer, inner);
    // Taken before Fill, so the callback knows where this widget's vertices start: with 8 already
    // in the list, it receives 8.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}

// ---- Atlas sprite frames ------------------------------------------------------------

void UISpriteAnimation::Ctor()
{
    KeltoBehaviour::Ctor();
    mFPS = 30;
    mPrefix = String::Empty();
    mLoop = true;
    mSnap = true;
    mActive = true;
    mSpriteNames = Kelto::New<System::Collections::Generic::List<String*>>();
}

void UISpriteAnimation::set_namePrefix(String* value)
{
    if (String::Equals(mPrefix, value))
        return;
    mPrefix = value;
    RebuildSpriteList();
}

void UISpriteAnimation::RebuildSpriteList()
{
    if (mSprite == nullptr)
        mSprite = GetComponent<UISprite>();
    // Cleared before the early return, so a missing sprite or atlas leaves an empty list and
    // Update stays idle.
    mSpriteNames->Clear();
    if (mSprite == nullptr || !Alive(mSprite->get_atlas()))
        return;
    UIAtlas::SpriteList* list = mSprite->get_atlas()->get_spriteList();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (UISpriteData* sd = list->get_Item(i);
            sd != nullptr && sd->name != nullptr && (NoText(mPrefix) || sd->name->StartsWith(mPrefix)))
            mSpriteNames->Add(sd->name);
    // Sorted by name, stable.
    for (int32_t i = 1; i < mSpriteNames->get_Count(); ++i)
    {
        // Insertion sort: larger names shift up one slot until the gap fits the moving one. The
        // strict comparison keeps equal names in their atlas order.
        String* moving = mSpriteNames->get_Item(i);
        int32_t j = i;
        for (; j > 0 && CompareNames(mSpriteNames->get_Item(j - 1), moving) > 0; --j)
            mSpriteNames->set_Item(j, mSpriteNames->get_Item(j - 1));
        mSpriteNames->set_Item(j, moving);
    }
}

// The caller must pass an index within mSpriteNames and have mSprite set; neither is tested here.
void UISpriteAnimation::Show(int32_t index)
{
    mSprite->set_spriteName(mSpriteNames->get_Item(index));
    if (mSnap)
        mSprite->MakePixelPerfect();
}

void UISpriteAnimation::Update()
{
    if (!mActive || mSpriteNames->get_Count() < 2 || !LudraEngine::Application::get_isPlaying() || mFPS <= 0)
        return;
    mDelta += LudraEngine::Time::get_unscaledDeltaTime();
    const float rate = 1.0f / static_cast<float>(mFPS);
    if (!(mDelta > rate))
        return;
    // Keeps the remainder so the average rate holds. At 30 fps, 0.05 s shows one frame and carries
    // about 0.017 s over. At most one frame advances per update, so a long stall is caught up over
    // several.
    mDelta = rate > 0 ? mDelta - rate : 0.0f;
    if (++mIndex >= mSpriteNames->get_Count())
    {
        mIndex = 0;
        // Without looping, playback stops here with the index back at 0, but Show is skipped, so
        // the last frame stays visible.
        mActive = mLoop;
    }
    if (mActive)
        Show(mIndex);
}

void UISpriteAnimation::ResetToBeginning()
{
    mActive = true;
    mIndex = 0;
    if (mSprite != nullptr && mSpriteNames->get_Count() > 0)
        Show(0);
}

// ---- Engine sprite frames -----------------------------------------------------------

void UI2DSpriteAnimation::Ctor()
{
    KeltoBehaviour::Ctor();
    framerate = 20;
    ignoreTimeScale = true;
    loop = true;
}

int32_t UI2DSpriteAnimation::FrameCount() const
{
    return frames == nullptr ? 0 : frames->m_Length;
}

float UI2DSpriteAnimation::Now() const
{
    // mUpdate holds a time from this same clock, so comparisons with it must go through Now.
    return ignoreTimeScale ? LudraEngine::Time::get_unscaledTime() : LudraEngine::Time::get_time();
}

void UI2DSpriteAnimation::UpdateSprite()
{
    if (mRenderer == nullptr && mWidget == nullptr)
    {
        mRenderer = GetComponent<LudraEngine::SpriteRenderer>();
        mWidget = GetComponent<UI2DSprite>();
        if (mRenderer == nullptr && mWidget == nullptr)
        {
            set_enabled(false);
            return;
        }
    }
    if (framerate != 0)
        mUpdate = Now() + Mathf::Abs(1.0f / static_cast<float>(framerate));
    // Also catches the index of -1 that ResetToBeginning produces for reverse playback with no
    // frames.
    if (mIndex < 0 || mIndex >= FrameCount())
        return;
    LudraEngine::Sprite* frame = (*frames)[mIndex];
    if (mRenderer != nullptr)
        mRenderer->set_sprite(frame);
    else
        mWidget->nextSprite = frame;
}

void UI2DSpriteAnimation::Update()
{
    const int32_t count = FrameCount();
    if (count == 0)
    {
        set_enabled(false);
        return;
    }
    // A rate of zero holds the current frame but leaves the component enabled, so playback resumes
    // once the rate changes.
    if (framerate == 0)
        return;
    const float now = Now();
    if (!(now > mUpdate))
        return;
    mUpdate = now;
    const int32_t next = framerate > 0 ? mIndex + 1 : mIndex - 1;
    if (!loop && (next < 0 || next >= count))
    {
        // The index stays on the final frame, which is how Play later recognises a finished run.
        set_enabled(false);
        return;
    }
    // The second modulo handles reverse play, since % keeps the sign in C++. With 4 frames, -1
    // becomes 3 and 4 becomes 0.
    mIndex = ((next % count) + count) % count;
    UpdateSprite();
}

void UI2DSpriteAnimation::Play()
{
    const int32_t count = FrameCount();
    if (count == 0)
        return;
    // A finished one-shot run restarts from its first frame in play direction, while one stopped
    // midway continues from where it was.
    if (!get_enabled() && !loop)
    {
        const int32_t next = framerate > 0 ? mIndex + 1 : mIndex - 1;
        if (next < 0 || next >= count)
            mIndex = framerate < 0 ? count - 1 : 0;
    }
    set_enabled(true);
    UpdateSprite();
}

void UI2DSpriteAnimation::ResetToBeginning()
{
    // Reverse playback begins at the last frame. This shows the frame but does not enable the
    // component; Play does that.
    mIndex = framerate < 0 ? FrameCount() - 1 : 0;
    UpdateSprite();
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UI2DSprite)
KELTO_DEFINE(vask::widgets::UISpriteAnimation)
KELTO_DEFINE(vask::widgets::UI2DSpriteAnimation)
