/*
 * Implements colour arithmetic, comparison, text and the conversion between float and byte
 * channels. Most of the arithmetic converts to the engine's ColorRGBAf, uses its operators and
 * converts back, so script and engine get the same results. Comparison by operator and hashing go
 * through Vector4 instead.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Color.h"

#include <cmath>

#include "LudraEngine/LudraString.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/ValueHash.h"
#include "Runtime/Math/Color.h"

namespace LudraEngine
{
// Compares total size and the place of the last channel, so a field added or widened on either
// side stops the build.
static_assert(sizeof(Color) == sizeof(ColorRGBAf) && offsetof(Color, a) == offsetof(ColorRGBAf, a));
static_assert(sizeof(Color32) == sizeof(ColorRGBA32) && offsetof(Color32, a) == offsetof(ColorRGBA32, a));

namespace
{
ColorRGBAf ToEngineC(Color c)
{
    return ColorRGBAf(c.r, c.g, c.b, c.a);
}
Color FromEngineC(ColorRGBAf c)
{
    return Color(c.r, c.g, c.b, c.a);
}
uint8_t ToByte(float channel)
{
    // NaN needs its own test: it fails both range comparisons and would reach the cast below,
    // where converting it to an integer is undefined.
    if (std::isnan(channel) || channel < 0.0f)
        return 0;
    if (channel > 1.0f)
        return 255;
    // Truncates, does not round: 0.5 gives 127.5 and so 127, and only 1.0 reaches 255.
    return static_cast<uint8_t>(channel * 255.0f);
}
}  // namespace

Color Color::Lerp(Color a, Color b, float t)
{
    // t is clamped first, so 1.5 acts as 1 and -0.2 as 0.
    return FromEngineC(::Lerp(ToEngineC(a), ToEngineC(b), Mathf::Clamp01(t)));
}
Color Color::op_Addition(Color a, Color b)
{
    return FromEngineC(ToEngineC(a) + ToEngineC(b));
}
Color Color::op_Subtraction(Color a, Color b)
{
    return FromEngineC(ToEngineC(a) - ToEngineC(b));
}
Color Color::op_Multiply(Color a, Color b)
{
    return FromEngineC(ToEngineC(a) * ToEngineC(b));
}
Color Color::op_Multiply(Color a, float b)
{
    return FromEngineC(ToEngineC(a) * b);
}
Color Color::op_Division(Color a, float b)
{
    return {a.r / b, a.g / b, a.b / b, a.a / b};
}
bool Color::op_Inequality(Color lhs, Color rhs)
{
    return Vector4::op_Inequality(op_Implicit(lhs), op_Implicit(rhs));
}
Vector4 Color::op_Implicit(Color c)
{
    return {c.r, c.g, c.b, c.a};
}
bool Color::Equals(System::Object* other) const
{
    // The class must match exactly: a boxed Color32 is never equal to a Color, even with matching
    // channels.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const Color& o = *Kelto::Unbox<Color>(other);
    return value::Same(r, o.r) && value::Same(g, o.g) && value::Same(b, o.b) && value::Same(a, o.a);
}
int32_t Color::GetHashCode() const
{
    return op_Implicit(*this).GetHashCode();
}
System::String* Color::ToString() const
{
    // Reads four floats starting at r, which relies on r, g, b and a lying next to each other in
    // that order.
    return LudraString::FormatFloats("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", &r, 4);
}

Color32 Color32::op_Implicit(Color c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
Color Color32::op_Implicit(Color32 c)
{
    // Dividing by a float keeps the fraction: 255 gives 1.0 and 51 gives 0.2.
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
System::String* Color32::ToString() const
{
    auto* args = Kelto::Array<System::Object*>::New(4);
    (*args)[0] = Kelto::Box(r);
    (*args)[1] = Kelto::Box(g);
    (*args)[2] = Kelto::Box(b);
    (*args)[3] = Kelto::Box(a);
    return LudraString::Format(System::String::FromUTF8("RGBA({0}, {1}, {2}, {3})"), args);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Color)

KELTO_DEFINE(LudraEngine::Color32)
