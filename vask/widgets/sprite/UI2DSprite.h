// A widget drawing an engine sprite (its rectangle of its texture, with the
// trimmed margin brought back as padding), and the two frame animators: one
// steps an atlas sprite through the entries sharing a name prefix, one steps
// a 2D sprite widget (or an engine sprite renderer) through engine sprites.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/sprite/UIBasicSprite.h"

namespace LudraEngine
{
// Pointers to these are enough for the declarations below, so their full headers need not be
// included here.
class Sprite;
class SpriteRenderer;
}  // namespace LudraEngine

namespace vask::widgets
{
class UISprite;

class UI2DSprite : public UIBasicSprite
{
    KELTO_SCRIPT_CLASS(UIBasicSprite)

private:
    KELTO_MEMBER(LudraEngine::Sprite*, mSprite, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Material*, mMat, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Shader*, mShader, WEXO_STORED);
    // Sides run x left, y bottom, z right, w top. The base class takes x and z along the width and
    // y and w along the height, and multiplies them by the pixel size before it builds its grid.
    KELTO_MEMBER(LudraEngine::Vector4, mBorder, WEXO_STORED);
    KELTO_MEMBER(bool, mFixedAspect, WEXO_STORED);
    KELTO_MEMBER(float, mPixelSize, WEXO_STORED);

public:
    // Shown from the next update on; cleared once taken.
    KELTO_MEMBER(LudraEngine::Sprite*, nextSprite);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(LudraEngine::Sprite*, sprite2D, { return mSprite; }, ;)

    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, OnUpdate, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Vector4, get_drawingDimensions, ()) override;
    // Hands out the stored material as it is, null included; the shader and the texture have
    // overrides of their own.
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override { return mMat; }
    KELTO_METHOD_DECL(void, set_material, (LudraEngine::Material * value)) override;
    KELTO_METHOD_DECL(LudraEngine::Texture*, get_mainTexture, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Shader*, get_shader, ()) override;
    KELTO_METHOD_DECL(void, set_shader, (LudraEngine::Shader * value)) override;
    KELTO_METHOD_DECL(void, MakePixelPerfect, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Vector4, get_border, ()) override { return mBorder; }
    KELTO_METHOD_DECL(void, set_border, (LudraEngine::Vector4 value)) override;
    KELTO_METHOD_DECL(void, OnFill,
                      (BetterList<LudraEngine::Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                       BetterList<LudraEngine::Color32>* cols)) override;
    KELTO_METHOD_DECL(bool, get_premultipliedAlpha, ()) override;
    // Scales both the border and the tile size in the base class: a border of 10 at pixel size 2
    // takes up 20 units. The value goes out unclamped, and the base class turns products that are
    // not finite into 0.
    KELTO_METHOD_DECL(float, get_pixelSize, ()) override { return mPixelSize; }

private:
    KELTO_MEMBER(int32_t, mPMA, WEXO_STATE);
    // The trimmed margin of the sprite (left, bottom, right, top), rounded.
    LudraEngine::Vector4 SpritePadding();
};

class UISpriteAnimation : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
protected:
    // Stored by framesPerSecond without a range check, so Update can meet 0 or a negative rate.
    KELTO_MEMBER(int32_t, mFPS, WEXO_STORED);
    KELTO_MEMBER(System::String*, mPrefix, WEXO_STORED);
    KELTO_MEMBER(bool, mLoop, WEXO_STORED);
    KELTO_MEMBER(bool, mSnap, WEXO_STORED);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    // The list may not exist yet when this is asked; that reads as 0 frames.
    KELTO_PROPERTY_GET_DECL(int32_t, frames, { return mSpriteNames == nullptr ? 0 : mSpriteNames->get_Count(); })
    KELTO_PROPERTY_DECL(int32_t, framesPerSecond, { return mFPS; }, { mFPS = value; })
    KELTO_PROPERTY_DECL(System::String*, namePrefix, { return mPrefix; }, ;)
    KELTO_PROPERTY_DECL(bool, loop, { return mLoop; }, { mLoop = value; })
    KELTO_PROPERTY_GET_DECL(bool, isPlaying, { return mActive; })
    KELTO_METHOD_DECL(void, Play, ()) { mActive = true; }
    // Clears the flag and nothing else: mIndex and mDelta stay as they are, so Play goes on from
    // there.
    KELTO_METHOD_DECL(void, Pause, ()) { mActive = false; }
    KELTO_METHOD_DECL(void, ResetToBeginning, ());
    KELTO_METHOD_DECL(void, RebuildSpriteList, ());

protected:
    // An override has to call RebuildSpriteList itself, or this Start, for the names to be
    // gathered at startup.
    KELTO_METHOD_DECL(virtual void, Start, ()) { RebuildSpriteList(); }
    KELTO_METHOD_DECL(virtual void, Update, ());

    KELTO_MEMBER(UISprite*, mSprite, WEXO_STATE);
    KELTO_MEMBER(float, mDelta, WEXO_STATE);
    KELTO_MEMBER(int32_t, mIndex, WEXO_STATE);
    KELTO_MEMBER(bool, mActive, WEXO_STATE);
    KELTO_MEMBER(System::Collections::Generic::List<System::String*>*, mSpriteNames, WEXO_STATE);

private:
    void Show(int32_t index);
};

// The play state here is the behaviour's own enabled flag, not a separate field as in
// UISpriteAnimation. Start calls Play, so the component begins by itself, and disabling it from
// elsewhere shows in isPlaying just as Pause does.
class UI2DSpriteAnimation : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
protected:
    // Frames per second; below 0 plays backwards.
    KELTO_MEMBER(int32_t, framerate, WEXO_STORED);

public:
    KELTO_MEMBER(bool, ignoreTimeScale);
    KELTO_MEMBER(bool, loop);
    // Public and replaceable during play; assigning another array does not touch mIndex, which
    // then counts into the new one.
    KELTO_MEMBER(Kelto::Array<LudraEngine::Sprite*>*, frames);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(bool, isPlaying, { return get_enabled(); })
    KELTO_PROPERTY_DECL(int32_t, framesPerSecond, { return framerate; }, { framerate = value; })
    KELTO_METHOD_DECL(void, Play, ());
    KELTO_METHOD_DECL(void, Pause, ()) { set_enabled(false); }
    KELTO_METHOD_DECL(void, ResetToBeginning, ());
    KELTO_METHOD_DECL(void, Start, ()) { Play(); }
    KELTO_METHOD_DECL(void, Update, ());

protected:
    KELTO_MEMBER(LudraEngine::SpriteRenderer*, mRenderer, WEXO_STATE);
    KELTO_MEMBER(UI2DSprite*, mWidget, WEXO_STATE);
    KELTO_MEMBER(int32_t, mIndex, WEXO_STATE);
    KELTO_MEMBER(float, mUpdate, WEXO_STATE);

private:
    void UpdateSprite();
    int32_t FrameCount() const;
    float Now() const;
};
}  // namespace vask::widgets
