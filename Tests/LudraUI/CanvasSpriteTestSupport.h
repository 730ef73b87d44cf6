// Shared by the tests of masks and images: materials over small shaders
// with and without the stencil and colour-mask properties, readable
// textures and sprites cut from them, all destroyed after each test.
#pragma once

#include <string>
#include <vector>

#include "LudraEngine/Material.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Texture.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace canvasuitest
{
// A shader that declares what masks write, and one that declares nothing.
inline constexpr const char* kStencilShaderText =
    "Shader \"Tests/Stencilled\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} _StencilComp (\"c\", Float) = 8 "
    "_Stencil (\"s\", Float) = 0 _ColorMask (\"m\", Float) = 15 } SubShader { Pass { } } }";
inline constexpr const char* kPlainShaderText =
    "Shader \"Tests/Unstencilled\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} } SubShader { Pass { } } }";

class CanvasSpriteTest : public CanvasUITest
{
protected:
    void TearDown() override
    {
        for (int32_t id : m_Made)
            if (::Object* object = ::Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Made.clear();
        CanvasUITest::TearDown();
    }

    template <class T>
    T* Make()
    {
        T* t = static_cast<T*>(::Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        m_Made.push_back(t->GetInstanceID());
        return t;
    }
    template <class S>
    static S* Wrap(::Object* object)
    {
        return Kelto::Cast<S>(Scripting::ScriptingWrapperFor(object));
    }
    // A script material (named `name`) over a new shader of the text.
    LudraEngine::Material* NewMaterial(const char* shaderText, const char* name)
    {
        Shader* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript(shaderText));
        auto* material = Kelto::New<LudraEngine::Material>(Wrap<LudraEngine::Shader>(shader));
        material->set_name(Kelto::Str(name));
        Track(material);
        return material;
    }
    // Destroys a script-made engine object after the test.
    void Track(LudraEngine::Object* object) { m_Made.push_back(object->GetInstanceID()); }

    // A readable RGBA texture whose pixels are `alpha(x, y)` in alpha, white
    // otherwise.
    template <class Alpha>
    Texture2D* MakeTexture(int width, int height, Alpha alpha)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, 4, 0, 1));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texture->SetPixel(0, x, y, ColorRGBAf(1, 1, 1, alpha(x, y)));
        return texture;
    }
    // A sprite of `size` pixels at the corner of `texture`, with a border
    // (left, bottom, right, top) and transparent padding cut off by packing
    // (the sprite's pixels then start at padding's left and bottom).
    LudraEngine::Sprite* MakeSprite(Texture2D* texture, Vector2f size, Vector4f border = Vector4f(0, 0, 0, 0),
                                    Vector4f padding = Vector4f(0, 0, 0, 0), float pixelsPerUnit = 100.0f)
    {
        auto* sprite = Make<Sprite>();
        sprite->SetRect(Rectf(0, 0, size.x, size.y));
        sprite->SetBorder(border);
        sprite->SetPixelsToUnits(pixelsPerUnit);
        SpriteRenderData& data = sprite->GetRenderData();
        data.texture = texture;
        data.textureRect = Rectf(0, 0, size.x - padding.x - padding.z, size.y - padding.y - padding.w);
        data.textureRectOffset = Vector2f(padding.x, padding.y);
        return Wrap<LudraEngine::Sprite>(sprite);
    }

private:
    std::vector<int32_t> m_Made;
};
}  // namespace canvasuitest
