/*
 * Does the toolkit's arithmetic on plain values: indices and angles, colour packing, rectangle
 * conversion, springs, hit distances, pivots and density. The springs come in two families:
 * SpringDampen decays a velocity through Dampen and SpringDecay, while the SpringLerp overloads
 * step towards a target through SpringFactor. Both cut a frame to one second and round it to whole
 * milliseconds, so a frame that rounds to 0 moves nothing. The one piece of state kept between
 * calls is SpringDecay's last answer, held per thread.
 */
#include "vask/widgets/core/WexoMath.h"

#include <cmath>
#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Screen.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Mathf;

// Wraps by repeated addition or subtraction, so the cost grows with the distance from the range:
// -1 with max 4 gives 3, and 9 gives 1. A max below 1 must return first, since adding 0 would
// never end the loop.
int32_t WexoMath::RepeatIndex(int32_t val, int32_t max)
{
    if (max < 1)
        return 0;
    while (val < 0)
        val += max;
    while (val >= max)
        val -= max;
    return val;
}

float WexoMath::WrapAngle(float angle)
{
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

// Rounding down rather than towards zero keeps negative input in range: -0.25 has floor -1 and
// gives 0.75.
float WexoMath::Wrap01(float val)
{
    return val - static_cast<float>(Mathf::FloorToInt(val));
}

// Wrapping the difference picks the shorter way round: from 350 to 10 is -340, wrapped to 20, so a
// maxAngle of 5 gives 355. The sum is not wrapped again; with a maxAngle of 30 the result is 370.
float WexoMath::RotateTowards(float from, float to, float maxAngle)
{
    float d = WrapAngle(to - from);
    if (Mathf::Abs(d) > maxAngle)
        d = maxAngle * (d < 0.0f ? -1.0f : 1.0f);
    return from + d;
}

// A character that is no hex digit counts as 15, the same as F, so callers cannot tell bad input
// from a real F.
int32_t WexoMath::HexToDecimal(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    return 15;
}

// 48 is the code of '0', and 55 is the code of 'A' less 10, so 12 gives 67, which is 'C'.
char16_t WexoMath::DecimalToHexChar(int32_t num)
{
    if (num > 15)
        return u'F';
    return static_cast<char16_t>(num < 10 ? num + 48 : num + 55);
}

System::String* WexoMath::DecimalToHex8(int32_t num)
{
    return System::Int32::ToString(num & 0xFF, Kelto::Str(LudraLiterals::kWidgetHex8Format));
}

System::String* WexoMath::DecimalToHex24(int32_t num)
{
    return System::Int32::ToString(num & 0xFFFFFF, Kelto::Str(LudraLiterals::kWidgetHex24Format));
}

System::String* WexoMath::DecimalToHex32(int32_t num)
{
    return System::Int32::ToString(num, Kelto::Str(LudraLiterals::kWidgetHex32Format));
}

// Red takes the top byte and alpha the lowest: opaque red packs to 0xFF0000FF.
int32_t WexoMath::ColorToInt(Color c)
{
    // The channels are ORed unmasked, as the packing has always done; the
    // shifts are of unsigned values so that no sign bit moves.
    auto channel = [](float v) { return static_cast<uint32_t>(Mathf::RoundToInt(v * 255.0f)); };
    uint32_t packed = (channel(c.r) << 24) | (channel(c.g) << 16) | (channel(c.b) << 8) | channel(c.a);
    return static_cast<int32_t>(packed);
}

WexoMath::Color WexoMath::IntToColor(int32_t val)
{
    constexpr float kInv = 0.003921569f;
    // The top byte is taken from the unsigned copy because a right shift of a negative int would
    // drag the sign down; the other channels are masked after their shift, so the sign does not
    // reach them.
    uint32_t u = static_cast<uint32_t>(val);
    return Color{static_cast<float>(u >> 24) * kInv, static_cast<float>((val >> 16) & 0xFF) * kInv,
                 static_cast<float>((val >> 8) & 0xFF) * kInv, static_cast<float>(val & 0xFF) * kInv};
}

// Writes the highest requested bit first, with the separator ahead of bits 24, 16 and 8. The value
// 5 in 10 bits gives 00, the separator, then 00000101. The masked shift count stays below 32, as
// the language requires.
System::String* WexoMath::IntToBinary(int32_t val, int32_t bits)
{
    std::string text;
    for (int32_t i = bits; i > 0; --i)
    {
        if (i == 24 || i == 16 || i == 8)
            text += LudraLiterals::kWidgetBinarySeparator;
        text += ((static_cast<uint32_t>(val) >> ((i - 1) & 31)) & 1u) != 0 ? '1' : '0';
    }
    return System::String::FromUTF8(text);
}

// Texture coordinates count y from the other edge, so yMax yields the new yMin. In a 128 by 128
// texture, pixels x 0..64 and y 0..32 become x 0..0.5 and y 0.75..1. A zero dimension returns the
// rectangle as it came, which avoids the division.
WexoMath::Rect WexoMath::ConvertToTexCoords(Rect rect, int32_t width, int32_t height)
{
    if (width == 0 || height == 0)
        return rect;
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    return Rect::MinMaxRect(rect.get_xMin() / fw, 1.0f - rect.get_yMax() / fh, rect.get_xMax() / fw,
                            1.0f - rect.get_yMin() / fh);
}

WexoMath::Rect WexoMath::ConvertToPixels(Rect rect, int32_t width, int32_t height, bool round)
{
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    float x0 = rect.get_xMin() * fw;
    float x1 = rect.get_xMax() * fw;
    float y0 = (1.0f - rect.get_yMax()) * fh;
    float y1 = (1.0f - rect.get_yMin()) * fh;
    if (round)
    {
        x0 = Mathf::Round(x0);
        x1 = Mathf::Round(x1);
        y0 = Mathf::Round(y0);
        y1 = Mathf::Round(y1);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

WexoMath::Rect WexoMath::MakePixelPerfect(Rect rect)
{
    return Rect::MinMaxRect(Mathf::Round(rect.get_xMin()), Mathf::Round(rect.get_yMin()), Mathf::Round(rect.get_xMax()),
                            Mathf::Round(rect.get_yMax()));
}

WexoMath::Rect WexoMath::MakePixelPerfect(Rect rect, int32_t width, int32_t height)
{
    // The conversion is asked not to round, as the inner MakePixelPerfect rounds all four edges
    // itself.
    return ConvertToTexCoords(MakePixelPerfect(ConvertToPixels(rect, width, height, false)), width, height);
}

WexoMath::Vector2 WexoMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
{
    const float contentX = maxRect.x - minRect.x;
    const float contentY = maxRect.y - minRect.y;
    const float areaX = maxArea.x - minArea.x;
    const float areaY = maxArea.y - minArea.y;
    // Content larger than the area cannot fit, so the area is widened by the excess on both sides
    // and the content may slide as long as it still covers the original area. Content 120 wide
    // over an area of 0..100 gets -20..120: at 10..130 it is moved by -10, at -20..100 it stays.
    if (contentX > areaX)
    {
        const float d = contentX - areaX;
        minArea.x -= d;
        maxArea.x += d;
    }
    if (contentY > areaY)
    {
        const float d = contentY - areaY;
        minArea.y -= d;
        maxArea.y += d;
    }
    Vector2 offset(0.0f, 0.0f);
    if (minRect.x < minArea.x)
        offset.x += minArea.x - minRect.x;
    if (maxRect.x > maxArea.x)
        offset.x -= maxRect.x - maxArea.x;
    if (minRect.y < minArea.y)
        offset.y += minArea.y - minRect.y;
    if (maxRect.y > maxArea.y)
        offset.y -= maxRect.y - maxArea.y;
    return offset;
}

// Gives the factor left on the velocity (total = f^ms) and the integral of that decay over the
// frame (k). Strength 9 over 0.016 s has ms 16 and f 0.991, so total is about 0.865 and k about
// 14.9.
void WexoMath::SpringDecay(float strength, float deltaTime, float& total, float& k)
{
    if (deltaTime > 1.0f)
        deltaTime = 1.0f;
    const int32_t ms = Mathf::RoundToInt(deltaTime * 1000.0f);
    if (ms <= 0)
    {
        total = 1.0f;
        k = 0.0f;
        return;
    }
    const float f = 1.0f + strength * -0.001f;
    // The closed form divides by ln f: without damping (f = 1) its limit is
    // ms, and from a strength of 1000 up (f <= 0) the spring stops at once.
    // A negative strength is taken as none: its f above 1 would multiply the
    // velocity up every frame without bound.
    if (strength <= 0.0f)
    {
        total = 1.0f;
        k = static_cast<float>(ms);
        return;
    }
    if (f <= 0.0f)
    {
        total = 0.0f;
        k = 0.0f;
        return;
    }
    // Every view and spring of a frame asks with the same strength and frame
    // time: the last answer is kept rather than a power and a logarithm each.
    struct Last
    {
        float strength = 0.0f;
        int32_t ms = 0;
        float total = 1.0f;
        float k = 0.0f;
    };
    static thread_local Last last;
    // The initial entry can never match, because its ms is 0 and ms is above 0 here. With a single
    // entry, calls that alternate between two strengths compute each time.
    if (last.ms == ms && last.strength == strength)
    {
        total = last.total;
        k = last.k;
        return;
    }
    total = Mathf::Pow(f, static_cast<float>(ms));
    k = (total - 1.0f) / std::log(f);
    last = Last{strength, ms, total, k};
}

template <class V>
V WexoMath::Dampen(V& velocity, float strength, float deltaTime)
{
    float total = 0.0f;
    float k = 0.0f;
    SpringDecay(strength, deltaTime, total, k);
    // The step must be taken before the velocity is decayed: k already accounts for the decay
    // within this frame.
    V step = velocity * (k * 0.06f);
    velocity = velocity * total;
    return step;
}

LudraEngine::Vector3 WexoMath::SpringDampen(Vector3& velocity, float strength, float deltaTime)
{
    return Dampen(velocity, strength, deltaTime);
}

LudraEngine::Vector2 WexoMath::SpringDampen(Vector2& velocity, float strength, float deltaTime)
{
    return Dampen(velocity, strength, deltaTime);
}

// Closes the same share of the remaining gap each millisecond. Strength 100 gives a step of 0.1,
// so two milliseconds from 0 to 1 go to 0.1 and then 0.19.
float WexoMath::SpringFactor(float strength, float deltaTime, float from, float to)
{
    if (deltaTime > 1.0f)
        deltaTime = 1.0f;
    const int32_t ms = Mathf::RoundToInt(deltaTime * 1000.0f);
    const float step = strength * 0.001f;
    for (int32_t i = 0; i < ms; ++i)
        from = Mathf::Lerp(from, to, step);
    return from;
}

float WexoMath::SpringLerp(float strength, float deltaTime)
{
    return SpringFactor(strength, deltaTime, 0.0f, 1.0f);
}

float WexoMath::SpringLerp(float from, float to, float strength, float deltaTime)
{
    return SpringFactor(strength, deltaTime, from, to);
}

LudraEngine::Vector2 WexoMath::SpringLerp(Vector2 from, Vector2 to, float strength, float deltaTime)
{
    // The factor is computed once on 0..1 and applied to the whole vector, so the millisecond loop
    // does not run per component.
    return Vector2::Lerp(from, to, SpringLerp(strength, deltaTime));
}

LudraEngine::Vector3 WexoMath::SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime)
{
    return Vector3::Lerp(from, to, SpringLerp(strength, deltaTime));
}

LudraEngine::Quaternion WexoMath::SpringLerp(LudraEngine::Quaternion from, LudraEngine::Quaternion to, float strength,
                                             float deltaTime)
{
    return LudraEngine::Quaternion::Slerp(from, to, SpringLerp(strength, deltaTime));
}

// t is the position of the point's projection along the segment, 0 at a and 1 at b; outside that
// range the nearer end counts. With a (0,0) and b (10,0), the point (13,4) has t 1.3 and is 5 away
// from b. Coinciding ends return early, before the division by l2.
float WexoMath::DistancePointToLineSegment(Vector2 point, Vector2 a, Vector2 b)
{
    const Vector2 ab = b - a;
    const float l2 = ab.get_sqrMagnitude();
    if (l2 == 0.0f)
        return (point - a).get_magnitude();
    const float t = Vector2::Dot(point - a, ab) / l2;
    if (t < 0.0f)
        return (point - a).get_magnitude();
    if (t > 1.0f)
        return (point - b).get_magnitude();
    return (point - (a + ab * t)).get_magnitude();
}

float WexoMath::DistanceToRectangle(Kelto::Array<Vector2>* screenPoints, Vector2 mousePos)
{
    Kelto::Array<Vector2>& points = *Kelto::NotNull(screenPoints);
    bool inside = false;
    // RepeatIndex turns 4 into 0, so the first pass compares corner 0 with itself and counts
    // nothing; the other four passes take the edges 0-1, 1-2, 2-3 and 3-0.
    int32_t j = 4;
    for (int32_t i = 0; i < 5; ++i)
    {
        const Vector2 s = points[RepeatIndex(i, 4)];
        const Vector2 e = points[RepeatIndex(j, 4)];
        // Each edge crossed on one side of the point flips the flag, so an odd count means inside.
        // The first test also ensures that the two y values differ before they are divided by.
        if ((s.y > mousePos.y) != (e.y > mousePos.y) &&
            mousePos.x < (e.x - s.x) * (mousePos.y - s.y) / (e.y - s.y) + s.x)
            inside = !inside;
        j = i;
    }
    if (inside)
        return 0.0f;
    // A distance is never negative, so -1 marks that no edge has been measured yet.
    float closest = -1.0f;
    for (int32_t i = 1; i < 5; ++i)
    {
        const float d = DistancePointToLineSegment(mousePos, points[i - 1], points[i & 3]);
        if (d < closest || closest < 0.0f)
            closest = d;
    }
    return closest;
}

float WexoMath::DistanceToRectangle(Kelto::Array<Vector3>* worldPoints, Vector2 mousePos, LudraEngine::Camera* cam)
{
    Kelto::Array<Vector3>& points = *Kelto::NotNull(worldPoints);
    Kelto::Array<Vector2>* screen = Kelto::Array<Vector2>::New(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 p = cam->WorldToScreenPoint(points[i]);
        (*screen)[i] = Vector2(p.x, p.y);
    }
    return DistanceToRectangle(screen, mousePos);
}

WexoMath::Vector2 WexoMath::GetPivotOffset(Pivot pv)
{
    const int32_t p = static_cast<int32_t>(pv);
    // A value outside the enum gives (0, 0), the same offset as BottomLeft.
    if (p < 0 || p > 8)
        return Vector2(0.0f, 0.0f);
    // The enum runs row by row from the top, three to a row: Right is 5, column 2 and row 1, which
    // gives (1, 0.5).
    const int32_t column = p % 3;
    const int32_t row = p / 3;
    return Vector2(column * 0.5f, 1.0f - row * 0.5f);
}

// Compares exactly, so a coordinate other than 0 or 1 counts as the middle: (0.25, 1) gives Top.
Pivot WexoMath::GetPivot(Vector2 offset)
{
    const int32_t column = offset.x == 0.0f ? 0 : (offset.x == 1.0f ? 2 : 1);
    const int32_t row = offset.y == 0.0f ? 2 : (offset.y == 1.0f ? 0 : 1);
    return static_cast<Pivot>(row * 3 + column);
}

int32_t WexoMath::AdjustByDPI(float height)
{
    return AdjustByDPIAt(height, LudraEngine::Screen::get_dpi(), LudraEngine::Application::get_platform());
}

int32_t WexoMath::AdjustByDPIAt(float height, float dpi, int32_t platform)
{
    // A player that cannot tell the density reports 0 or below (the
    // headless one -1): either is unknown.
    if (dpi <= 0.0f)
        dpi = LudraEngine::PlatformIsOneOf(platform, LudraEngine::RuntimePlatform::IPhonePlayer,
                                           LudraEngine::RuntimePlatform::Android)
                  ? 160.0f
                  : 96.0f;
    const int32_t h = Mathf::RoundToInt(height * (96.0f / dpi));
    // An odd height goes up by one: 85 at 160 dots per inch scales to 51 and returns 52.
    return h + (h & 1);
}

KELTO_DEFINE_ENUM(Pivot, ::Kelto::kGameAssembly, "vask.widgets", "UIWidget/Pivot")
}  // namespace vask::widgets

