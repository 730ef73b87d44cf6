/*
 * Drives a colour field widget whose horizontal axis picks a hue and whose vertical axis runs from
 * black through the pure hue to white. Start paints the field into a texture through Sample, and
 * picking uses the same function, so the reported colour follows the painted one. Pointer input
 * goes through Pick, while panning and code go through the Select overloads. Each route updates
 * mPos, moves the marker, stores value and then calls Notify, so listeners see the finished state.
 */
#include "vask/widgets/input/UIColorPicker.h"

#include <algorithm>
#include <limits>

#include "LudraEngine/AnimationCurve.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UITexture.h"

namespace vask::widgets
{
using LudraEngine::Color;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace
{
LudraEngine::AnimationCurve* PickerHueCurve(const float (&values)[8])
{
    // Eight keys are spread evenly over 0 to 1, so key i sits at i/7 and the last one at exactly
    // 1.
    auto* keys = Kelto::Array<LudraEngine::Keyframe>::New(8);
    for (int32_t i = 0; i < 8; ++i)
        keys->Elements()[i] = LudraEngine::Keyframe(static_cast<float>(i) / 7.0f, values[i]);
    return Kelto::New<LudraEngine::AnimationCurve>(keys);
}

// Where a field point of column x and row y samples: slightly below 0 on
// the first column and row, as the painted texture does.
Vector2 PickerSamplePoint(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // With a width of 100, column 0 gives -0.01 and column 99 gives 0.98.
    return Vector2(static_cast<float>(x - 1) / static_cast<float>(width), static_cast<float>(y - 1) / static_cast<float>(height));
}

float PickerClamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void UIColorPicker::Ctor()
{
    KeltoBehaviour::Ctor();
    value = Color(1, 1, 1, 1);
    onChange = Kelto::New<EventDelegate::List>();
}

Color UIColorPicker::Sample(float x, float y)
{
    // The three curves are built together on first use, so testing mRed covers them all.
    if (mRed == nullptr)
    {
        mRed = PickerHueCurve({1, 1, 0, 0, 0, 1, 1, 0.5f});
        mGreen = PickerHueCurve({0, 1, 1, 1, 0, 0, 0, 0.5f});
        mBlue = PickerHueCurve({0, 0, 0, 1, 1, 1, 0, 0.5f});
    }
    Color v(mRed->Evaluate(x), mGreen->Evaluate(x), mBlue->Evaluate(x), 1);
    // The lower half scales the hue towards black and the upper half blends it towards white,
    // meeting at the pure hue at 0.5. At x = 0 the hue is red: y = 0.25 gives (0.5, 0, 0) and y =
    // 0.75 gives (1, 0.5, 0.5).
    if (y < 0.5f)
    {
        const float dark = y * 2;
        v = Color(v.r * dark, v.g * dark, v.b * dark, 1);
    }
    else
        v = Color::Lerp(v, Color(1, 1, 1, 1), y * 2 - 1);
    v.a = 1;
    return v;
}

void UIColorPicker::Start()
{
    mTrans = get_transform();
    mUITex = GetComponent<UITexture>();
    mCam = UICamera::FindCameraForLayer(get_gameObject()->get_layer());
    if (Alive(mUITex))
    {
        // A prefab's size is bounded before the texture is made.
        mWidth = std::clamp(mUITex->get_width(), 1, kMaxSide);
        mHeight = std::clamp(mUITex->get_height(), 1, kMaxSide);
        auto* cols = Kelto::Array<Color>::New(mWidth * mHeight);
        for (int32_t y = 0; y < mHeight; ++y)
            for (int32_t x = 0; x < mWidth; ++x)
            {
                const Vector2 p = PickerSamplePoint(x, y, mWidth, mHeight);
                // Pixels are stored row by row, the same layout SetPixels reads.
                cols->Elements()[x + y * mWidth] = Sample(p.x, p.y);
            }
        mTex = Kelto::New<LudraEngine::Texture2D>(mWidth, mHeight, LudraEngine::TextureFormat::RGB24, false);
        mTex->SetPixels(cols);
        mTex->set_filterMode(LudraEngine::FilterMode::Trilinear);
        // Clamping keeps filtering from blending opposite edges of the field.
        mTex->set_wrapMode(LudraEngine::TextureWrapMode::Clamp);
        // SetPixels changes only the CPU copy; Apply uploads it for drawing.
        mTex->Apply();
        mUITex->set_mainTexture(mTex);
    }
    // Places the marker for the initial colour. With a live texture widget this also fires
    // onChange once at startup.
    Select(value);
}

void UIColorPicker::OnDestroy()
{
    // The texture was created in Start and belongs to this picker, so it must be destroyed
    // explicitly.
    if (mTex != nullptr)
        LudraEngine::Object::Destroy(mTex);
    mTex = nullptr;
}

void UIColorPicker::OnPress(bool pressed)
{
    // Controller presses are ignored here; OnPan moves the selection by a delta instead.
    if (get_enabled() && pressed && UICamera::get_currentScheme() != UICamera::ControlScheme::Controller)
        Pick();
}

void UIColorPicker::OnDrag(Vector2)
{
    if (get_enabled())
        Pick();
}

void UIColorPicker::OnPan(Vector2 delta)
{
    if (!get_enabled())
        return;
    mPos = Vector2(PickerClamp01(mPos.x + delta.x), PickerClamp01(mPos.y + delta.y));
    Select(mPos);
}

void UIColorPicker::Pick()
{
    if (!Alive(mCam) || !Alive(mUITex))
        return;
    const Vector2 at = UICamera::get_lastEventPosition();
    Vector3 local = mTrans->InverseTransformPoint(mCam->get_cachedCamera()->ScreenToWorldPoint(Vector3(at.x, at.y, 0)));
    Kelto::Array<Vector3>* corners = mUITex->get_localCorners();
    const Vector3 c0 = (*corners)[0];
    const Vector3 c2 = (*corners)[2];
    // Corners 0 and 2 are opposite, so this turns the local point into a 0 to 1 fraction. With
    // corners at -50 and 50, a local x of 25 gives 0.75. Clamping holds the selection at the edge
    // when a drag leaves the field.
    mPos = Vector2(PickerClamp01((local.x - c0.x) / (c2.x - c0.x)), PickerClamp01((local.y - c0.y) / (c2.y - c0.y)));
    PlaceMarker(local.z, false);
    value = Sample(mPos.x, mPos.y);
    Notify();
}

void UIColorPicker::PlaceMarker(float depth, bool flatten)
{
    if (!Alive(selectionWidget) || !Alive(mUITex) || !Alive(mCam))
        return;
    Kelto::Array<Vector3>* corners = mUITex->get_localCorners();
    const Vector3 c0 = (*corners)[0];
    const Vector3 c2 = (*corners)[2];
    const Vector3 local(WexoMath::Lerp(c0.x, c2.x, mPos.x), WexoMath::Lerp(c0.y, c2.y, mPos.y), depth);
    Vector3 world = mTrans->TransformPoint(local);
    if (flatten)
        world.z = 0;
    LudraEngine::Camera* cam = mCam->get_cachedCamera();
    WexoMath::OverlayPosition(selectionWidget->get_transform(), world, cam);
}

void UIColorPicker::Notify()
{
    // Handlers can read current to find the picker that called them; it is set only while they
    // run.
    current = this;
    EventDelegate::Execute(onChange);
    current = nullptr;
}

Vector2 UIColorPicker::Select(Color c)
{
    if (!Alive(mUITex))
    {
        // Without a live texture widget the colour is only stored: no search, no marker move and
        // no notification.
        value = c;
        return mPos;
    }
    // Tries every texel position for the smallest squared RGB distance, ignoring alpha. The strict
    // comparison keeps the first of equal matches. Cost grows with mWidth times mHeight, so avoid
    // frequent calls.
    float best = std::numeric_limits<float>::max();
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x)
        {
            const Vector2 p = PickerSamplePoint(x, y, mWidth, mHeight);
            const Color s = Sample(p.x, p.y);
            const float dr = s.r - c.r;
            const float dg = s.g - c.g;
            const float db = s.b - c.b;
            const float d = dr * dr + dg * dg + db * db;
            if (d < best)
            {
                best = d;
                mPos = p;
            }
        }
    PlaceMarker(0, false);
    // Keeps the exact colour requested, not the nearest one found on the field.
    value = c;
    Notify();
    return mPos;
}

void UIColorPicker::Select(Vector2 v)
{
    mPos = Vector2(PickerClamp01(v.x), PickerClamp01(v.y));
    PlaceMarker(0, true);
    value = Sample(mPos.x, mPos.y);
    Notify();
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIColorPicker)
