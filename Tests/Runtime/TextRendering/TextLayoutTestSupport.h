// A fixed font made from code for the layout tests: every glyph a box of
// its advance, so positions follow from the text alone; and the fixture of
// the text mesh cache's tests, with a time manager and game objects.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace textlayouttest
{
// Letters 10 wide, a space 4, 'W' 101, the CJK block's first 16 ideographs
// 16; size 16, line spacing 20, ascent 16.
inline void FillFixedFont(TextRenderingPrivate::Font& font)
{
    using TextRenderingPrivate::CharacterInfo;
    font.SetFontSize(16);
    font.SetLineSpacing(20);
    font.SetAscent(16);
    std::vector<CharacterInfo>& rects = font.GetCharacterRects();
    rects.clear();
    auto add = [&](unsigned int character, float advance) {
        CharacterInfo info;
        info.index = character;
        info.uv = Rectf(0.25f, 0.5f, 0.125f, 0.25f);
        info.vert = Rectf(0, 0, advance, -16);
        info.width = advance;
        rects.push_back(info);
    };
    for (unsigned int c = 33; c < 127; ++c)
        add(c, c == 'W' ? 101.0f : 10.0f);
    add(' ', 4);
    for (unsigned int c = 0x4E00; c < 0x4E10; ++c)
        add(c, 16);
    add(0xFFFD, 10);
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
}

inline std::u16string Text(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

inline int Logged(const std::string& text)
{
    const std::vector<std::string> lines = testlog::Lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// A text test program's start: meshes, renderers, game objects, the time
// manager and the text classes.
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterGraphicsClasses();
        RegisterShaderClasses();
        RegisterMeshClasses();
        RegisterRendererClasses();
        RegisterClass_TimeManager();
        RegisterClass_Font();
        RegisterClass_GUIText();
        RegisterClass_TextMesh();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
    }
};

// The cache is flushed and the game objects destroyed after each test.
class TextCacheTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        time = Make<TimeManager>();
        time->ResetTime(true);
        SetManagerPtrInContext(ManagerContext::kTimeManager, time);
        font = Make<TextRenderingPrivate::Font>();
        FillFixedFont(*font);
    }
    void TearDown() override
    {
        TextRenderingPrivate::TextMeshGenerator::Flush();
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DestroyMeshVertexFormatManager();
        DeviceTest::TearDown();
    }
    // Active, with a transform.
    GameObject& MakeGameObject()
    {
        GameObject* go =
            static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        Transform* transform =
            static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        go->Activate();
        objects.push_back(go);
        return *go;
    }
    template <class T>
    T& Add(GameObject& go)
    {
        T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        component->Reset();
        go.AddComponentInternal(component);
        return *component;
    }

    TimeManager* time = nullptr;
    TextRenderingPrivate::Font* font = nullptr;
    std::vector<GameObject*> objects;
};
}  // namespace textlayouttest
