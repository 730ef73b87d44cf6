/*
 * Keeps a material's saved values and moves them to and from a shader's property sheet.
 * AddNewVendraProps fills gaps from the sheet's defaults, AssignDefinedPropertiesTo pushes saved
 * values back for the names that sheet has, and Transfer stores the three maps. Saved values stay
 * as entered, and conversion to linear space happens only on the way into a sheet.
 */
#include "Runtime/Shaders/LudraPropertySheet.h"

#include <string>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyNameTransfer.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"

namespace
{
bool IsLinear()
{
    return Texture::GetActiveColorSpace() == kLinearColorSpace;
}

// The texture companions (_ST, _TexelSize, _HDR) are not colours of their own.
bool IsCompanion(const Vendra::PropertySheet& sheet, const Vector4f* vector)
{
    // Compares addresses, not values, so the caller must pass a reference into the sheet's own
    // vector map; a copy would never match.
    for (const auto& [name, prop] : sheet.GetTexEnvsMap())
        if (prop.scaleOffset == vector || prop.texelSize == vector || prop.hdrDecode == vector)
            return true;
    return false;
}
}  // namespace

float ToActiveColorSpace(float value)
{
    return IsLinear() ? GammaToLinearSpace(value) : value;
}

float FromActiveColorSpace(float value)
{
    return IsLinear() ? LinearToGammaSpace(value) : value;
}

template <class TransferFunction>
void LudraPropertySheet::LudraTexEnv::Transfer(TransferFunction& transfer)
{
    // This order is the stored layout in the streamed binary forms and differs from the order of
    // declaration; changing it would misread existing data.
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

template <class TransferFunction>
void LudraPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}

// The template bodies are visible only here, so each transfer type used elsewhere needs its own
// line or linking fails.
template void LudraPropertySheet::Transfer(StreamedBinaryWrite<false>&);
template void LudraPropertySheet::Transfer(StreamedBinaryRead<false>&);
template void LudraPropertySheet::Transfer(StreamedBinaryRead<true>&);
template void LudraPropertySheet::Transfer(RemapPPtrTransfer&);
template void LudraPropertySheet::Transfer(ProxyTransfer&);
template void LudraPropertySheet::Transfer(SafeBinaryRead&);

bool LudraPropertySheet::AddNewVendraProps(const Vendra::PropertySheet& sheet)
{
    bool added = false;
    // emplace leaves an existing entry alone and reports false, so saved values win over defaults.
    for (const auto& [name, value] : sheet.GetFloatsMap())
        added |= m_Floats.emplace(name, value).second;
    for (const auto& [name, value] : sheet.GetVectorMap())
        if (m_Colors.count(name) == 0 && !IsCompanion(sheet, &value))
        {
            m_Colors.emplace(name, ColorRGBAf(value.x, value.y, value.z, value.w));
            added = true;
        }
    for (const auto& [name, prop] : sheet.GetTexEnvsMap())
    {
        if (m_TexEnvs.count(name) != 0)
            continue;
        // Only the placement is taken over; the texture reference stays empty. Without an env the
        // scale stays 1, 1 and the offset 0, 0.
        LudraTexEnv env;
        if (prop.env != nullptr)
        {
            env.m_Scale = Vector2f(prop.env->GetScale()[0], prop.env->GetScale()[1]);
            env.m_Offset = Vector2f(prop.env->GetOffset()[0], prop.env->GetOffset()[1]);
        }
        m_TexEnvs.emplace(name, env);
        added = true;
    }
    return added;
}

void LudraPropertySheet::AssignDefinedPropertiesTo(Vendra::PropertySheet& sheet) const
{
    const bool linear = IsLinear();
    // Converts only values the sheet tags as gamma, and only in linear space: a tagged 0.5 becomes
    // about 0.2, an untagged one stays 0.5.
    auto convert = [&](Vendra::FastPropertyName name, float v) {
        return linear && sheet.GetGammaTag(name) ? GammaToLinearSpace(v) : v;
    };
    // Walks the sheet's names, not the saved ones, so values this shader does not use remain here
    // untouched for another.
    for (const auto& [name, value] : sheet.GetFloatsMap())
    {
        auto saved = m_Floats.find(name);
        if (saved != m_Floats.end())
            sheet.SetFloat(name, convert(name, saved->second));
    }
    for (const auto& [name, value] : sheet.GetVectorMap())
    {
        auto saved = m_Colors.find(name);
        if (saved == m_Colors.end())
            continue;
        const ColorRGBAf& c = saved->second;
        // Alpha is passed through unconverted, even for a tagged colour.
        sheet.SetVector(name, Vector4f(convert(name, c.r), convert(name, c.g), convert(name, c.b), c.a));
    }
    for (const auto& [name, prop] : sheet.GetTexEnvsMap())
    {
        auto saved = m_TexEnvs.find(name);
        if (saved == m_TexEnvs.end())
            continue;
        Texture* texture = saved->second.m_Texture;
        sheet.SetTextureWithPlacement(name, texture, saved->second.m_Scale, saved->second.m_Offset);
    }
}

// insert never overwrites, so on a shared name this object's value stays. A texture entry counts
// as a whole: its scale and offset are not merged separately.
void LudraPropertySheet::AddNewSerializedProps(const LudraPropertySheet& other)
{
    for (const auto& entry : other.m_TexEnvs)
        m_TexEnvs.insert(entry);
    for (const auto& entry : other.m_Floats)
        m_Floats.insert(entry);
    for (const auto& entry : other.m_Colors)
        m_Colors.insert(entry);
}

void LudraPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}
