// The stored property values of a material: textures with their placement,
// floats and colours by property name, independent of any shader, so that
// switching shaders back and forth loses nothing. Maps are ordered by the
// property id, that is by interning order within a run.
#pragma once

#include <map>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

namespace Vendra
{
class PropertySheet;
}

class LudraPropertySheet
{
public:
    struct LudraTexEnv
    {
        Vector2f m_Scale {1.0f, 1.0f};
        Vector2f m_Offset {0.0f, 0.0f};
        PPtr<Texture> m_Texture;

        static const char* GetTypeString() { return "LudraTexEnv"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    using TexEnvMap = std::map<Vendra::FastPropertyName, LudraTexEnv>;
    using FloatMap = std::map<Vendra::FastPropertyName, float>;
    using ColorMap = std::map<Vendra::FastPropertyName, ColorRGBAf>;

    // Takes over the sheet's defaults this one lacks; true when anything was added.
    bool AddNewVendraProps(const Vendra::PropertySheet& sheet);
    // Pushes the saved values of the names the sheet has into it.
    void AssignDefinedPropertiesTo(Vendra::PropertySheet& sheet) const;
    // Copies the entries of other whose names this one lacks.
    void AddNewSerializedProps(const LudraPropertySheet& other);
    void Clear();

    static const char* GetTypeString() { return "LudraPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;
};

// Gamma to linear of a value when the project renders in linear space.
float ToActiveColorSpace(float value);
// Linear to gamma of a value when the project renders in linear space.
float FromActiveColorSpace(float value);
