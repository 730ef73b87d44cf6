/*
 * Drives the script-side graphics API against live native objects and checks the outcome on both
 * sides. Static initialisation registers the native classes, then StartBridgeTestRuntime brings up
 * the script runtime, its internal calls and its assemblies. The fixtures add managers, a
 * recording device and, for cameras, a window rectangle, and destroy what a test made. Wrap leads
 * from a native object to its script wrapper, and ReadOnlyScriptingObjectOfType leads back.
 * Refused input shows up as a raised exception, read by class or message, or as a message counted
 * with CountEntries.
 */
#include "Runtime/Export/Graphics/GraphicsBindings.h"

#include <fstream>
#include <iterator>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/GUILayer.h"
#include "LudraEngine/GUIText.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/TextAsset.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraEngine/Texture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"
#include "Tests/Runtime/TextRendering/TextLayoutTestSupport.h"

// The graphics classes join the registry before the bridge's environment
// registers every class.
namespace
{
// The bool's value carries nothing; initialising it is what runs the registrations, once per
// process. Keeping it at namespace scope above the tests puts it ahead of their own registration
// in this file.
const bool gGraphicsClassesRegistered = [] {
    RegisterPlayerClasses();
    RegisterGraphicsClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterClass_Font();
    RegisterClass_GUIText();
    return true;
}();
}  // namespace

namespace bridgetest
{
// The game assembly has no classes here, hence the empty body, but it must be declared because
// MakeKeltoManager is given its name below.
void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {});
}
void SetRoutinesTarget(ScriptingObject*) {}

// The order matters: the runtime is initialised before internal calls are added to its table, and
// both assemblies are declared before MakeKeltoManager is asked for them by name.
void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterGraphicsInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace
{
using bridgetest::BridgeTest;
using bridgetest::CountEntries;
using Kelto::testing::RaisedClass;
namespace LE = LudraEngine;

// The message of what f raises, or "" when it raises nothing.
template <class F>
std::string RaisedMessage(F&& f)
{
    // Catches script exceptions and nothing else, so any other C++ exception still fails the test.
    // An exception with an empty message would look the same as none, so callers compare against
    // the full expected text.
    try
    {
        f();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        return e.Get()->get_Message()->ToUTF8();
    }
    return "";
}

// The queue tag is offset by 5 so that a material falling back to its shader reads 2005, which
// plain Geometry, 2000, would not give. _Color is the vector property and _MainTex the texture
// property that the material test addresses.
const char* const kShaderText =
    "Shader \"Tests/Plain\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _MainTex (\"t\", 2D) = \"white\" {} }\n"
    "SubShader { Tags { \"Queue\" = \"Geometry+5\" } Pass { } } }";

// The engine's managers the graphics calls reach, a recording device, and
// the objects a test makes (destroyed afterwards).
class GraphicsBindingsTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // Saved before the two overrides below, since the caps are a global that later tests
        // share; TearDown puts the copy back.
        m_Caps = gGraphicsCaps;
        // The script texture constructor does not follow this limit: a side of 16384 is accepted
        // further down while the device reports 4096.
        gGraphicsCaps.maxTextureSize = 4096;
        gGraphicsCaps.npot = 2;
        InstallRecordingGfxDevice();
        tags = Make<TagManager>();
        // Even with empty input the tag manager knows its built-in names. The tests lean on that
        // for the layers Default and UI and for tag 5.
        tags->ReadTags({});
        tags->ReadLayers(nullptr);
        SetManagerPtrInContext(ManagerContext::kTagManager, tags);
        resources = Make<ResourceManager>();
        SetManagerPtrInContext(ManagerContext::kResourceManager, resources);
        quality = Make<QualitySettings>();
        SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
    }
    void TearDown() override
    {
        // The managers leave the context before the loop destroys them, so the context is not left
        // pointing at deleted objects.
        SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
        SetManagerPtrInContext(ManagerContext::kResourceManager, nullptr);
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        // Ids are kept instead of pointers because a test may destroy an object itself, as the
        // shader variant test does. Such an id no longer resolves and is skipped, and so is an id
        // recorded twice.
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        BridgeTest::TearDown();
        // The device outlives the objects destroyed above, and the caps are restored last, once
        // neither is left to read them.
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
    }
    template <class T>
    T* Make()
    {
        // Objects get their defaults from Reset but no AwakeFromLoad, so a test that needs loading
        // behaviour, such as the font one, calls it itself after filling in the data.
        T* t = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        m_Made.push_back(t->GetInstanceID());
        return t;
    }
    // Destroyed with its game object.
    template <class T>
    T* AddComponent(GameObject& go)
    {
        T* t = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        go.AddComponentInternal(t);
        return t;
    }
    template <class S>
    S* Wrap(Object* object)
    {
        // An object keeps answering with the same wrapper, which is why tests may compare wrapper
        // pointers instead of instance ids.
        return Kelto::Cast<S>(Scripting::ScriptingWrapperFor(object));
    }
    Shader* MakeShader()
    {
        Shader* shader = Make<Shader>();
        // EXPECT does not leave the function, so a shader whose text failed to parse is still
        // returned and the test goes on with the failure recorded.
        EXPECT_TRUE(shader->SetScript(kShaderText));
        return shader;
    }
    template <class T>
    T* Keep(T* object)
    {
        // For objects born outside Make, such as those a script constructor or CreateMaterial
        // produces; without this they would outlive the test. The id is read at once, so object
        // must not be null.
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    static System::String* S(const char* text) { return System::String::FromUTF8(text); }
    // Null gets a text of its own, so an expected "" proves that an empty string came back and not
    // a null one.
    static std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

    TagManager* tags = nullptr;
    ResourceManager* resources = nullptr;
    QualitySettings* quality = nullptr;

private:
    GraphicsCaps m_Caps;
    std::vector<int32_t> m_Made;
};

TEST_F(GraphicsBindingsTest, ResourcesLoadByPathWithoutCaseAndLayersConvertBetweenNamesAndMasks)
{
    auto* icons = Make<TextAsset>();
    icons->SetName("icons");
    // The container's keys are written in lower case, and the load below with capitals finds this
    // entry because the requested path is folded, not the key.
    resources->m_Container.insert({"ui/icons", ResourceManager::Ref{icons->GetInstanceID()}});
    GameObject* holder = NewGameObject(true);
    auto* filter = AddComponent<MeshFilter>(*holder);
    resources->m_Container.insert({"prefabs/holder", ResourceManager::Ref{holder->GetInstanceID()}});

    System::Type* textType = LE::TypeOfClass<LE::TextAsset>();
    LE::Object* upper = LE::Resources::Load(S("UI/Icons"), textType);
    ASSERT_NE(upper, nullptr);
    // Both spellings lead to one native asset and so to one wrapper.
    EXPECT_EQ(upper, LE::Resources::Load(S("ui/icons"), textType));
    EXPECT_EQ(upper->GetInstanceID(), icons->GetInstanceID());
    EXPECT_EQ(LE::Resources::Load<LE::Mesh>(S("ui/icons")), nullptr);  // registered, but of another type
    EXPECT_EQ(LE::Resources::Load(S("ui/missing"), textType), nullptr);
    // A game object's entry answers for the components it carries.
    LE::MeshFilter* found = LE::Resources::Load<LE::MeshFilter>(S("Prefabs/Holder"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetInstanceID(), filter->GetInstanceID());
    // The path exists, so it is the null type alone that raises here.
    EXPECT_EQ(RaisedClass([&] { LE::Resources::Load(S("ui/icons"), nullptr); }), "NullReferenceException");

    auto* names = Kelto::Array<System::String*>::New(3);
    (*names)[0] = S("Default");
    (*names)[1] = S("Nowhere");
    (*names)[2] = S("UI");
    // Default is layer 0 and UI layer 5, so the mask is 1 + 32 = 33. The unknown name between them
    // adds no bit and does not stop the names after it.
    EXPECT_EQ(LE::LayerMask::GetMask(names), 33);
    auto* unknown = Kelto::Array<System::String*>::New(1);
    (*unknown)[0] = S("Nowhere");
    EXPECT_EQ(LE::LayerMask::GetMask(unknown), 0);
    EXPECT_EQ(LE::LayerMask::NameToLayer(S("UI")), 5);
    // An unknown name maps to -1, which no layer uses, so GetMask has to leave it out rather than
    // shift by it.
    EXPECT_EQ(LE::LayerMask::NameToLayer(S("Nowhere")), -1);
    EXPECT_EQ(Text(LE::LayerMask::LayerToName(5)), "UI");
    // Layers run from 0 to 31, so 32 is the first index outside; it gives an empty string and one
    // logged message instead of an exception.
    EXPECT_EQ(Text(LE::LayerMask::LayerToName(32)), "");
    EXPECT_EQ(CountEntries("Layer index out of bounds"), 1);
    EXPECT_EQ(RaisedClass([&] { LE::LayerMask::GetMask(nullptr); }), "NullReferenceException");
}

TEST_F(GraphicsBindingsTest, MaterialsAddressPropertiesByNumberAndFallBackToTheirShadersQueue)
{
    Shader* shader = MakeShader();
    auto* scriptShader = Wrap<LE::Shader>(shader);
    ASSERT_NE(scriptShader, nullptr);
    auto* material = Kelto::New<LE::Material>(scriptShader);
    Keep(ReadOnlyScriptingObjectOfType<Ludra::Material>(material).GetPtr());
    // The material was given no name of its own and reads as its shader's name.
    EXPECT_EQ(Text(material->get_name()), "Tests/Plain");

    EXPECT_EQ(LE::Shader::PropertyToID(nullptr), -1);
    // The two strings are separate objects, so equal ids show that the lookup goes by content.
    EXPECT_EQ(LE::Shader::PropertyToID(S("_Glow")), LE::Shader::PropertyToID(S("_Glow")));
    const int32_t queue = material->get_renderQueue();
    EXPECT_EQ(queue, 2005);
    material->set_renderQueue(3000);
    EXPECT_EQ(material->get_renderQueue(), 3000);
    // Setting -1 drops the override of 3000, and the queue reads 2005 from the shader again.
    material->set_renderQueue(-1);
    EXPECT_EQ(material->get_renderQueue(), queue);

    material->SetInt(S("_Color"), 7);  // the colour property is a vector: its numbers are its own
    // _Level is not declared by the shader, yet the material stores it; the integer 7 also reads
    // back through the float getter.
    material->SetInt(S("_Level"), 7);
    EXPECT_EQ(material->GetFloat(S("_Level")), 7.0f);
    // Written as a vector and read as a colour: both reach the same four numbers, and the later
    // checks for 0.25, 0.5 and 0.75 rest on this call.
    material->SetVector(S("_Color"), LE::Vector4(0.25f, 0.5f, 0.75f, 1.0f));
    const LE::Color color = material->get_color();
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_TRUE(material->HasProperty(S("_MainTex")));

    // The copy keeps its own values.
    auto* copy = Kelto::New<LE::Material>(material);
    Keep(ReadOnlyScriptingObjectOfType<Ludra::Material>(copy).GetPtr());
    EXPECT_EQ(copy->get_color().b, 0.75f);
    copy->set_color(LE::Color(1, 0, 0, 1));
    // Red was changed to 1 on the copy, so 0.25 here shows that the two materials do not share
    // their property values.
    EXPECT_EQ(material->get_color().r, 0.25f);

    // A null source is logged and otherwise ignored, so the copy keeps the red it was given above.
    copy->CopyPropertiesFromMaterial(nullptr);
    EXPECT_EQ(CountEntries("Trying to copy properties from null material."), 1);
    EXPECT_EQ(copy->get_color().r, 1.0f);

    // A removed shader reads as the default one, never null.
    ShaderAssetServices services;
    services.getBuiltinResource = [](int32_t, const char* name) -> Object* {
        // Made at the first request and then reused, because the default shader must stay one
        // object for the wrapper comparison below. It is not entered in m_Made, so TearDown leaves
        // it alone and the static pointer stays valid.
        static Shader* const error = [] {
            auto* made = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateAndRegister));
            made->Reset();
            made->SetScript("Shader \"Hidden/Error\" { SubShader { Pass { } } }");
            return made;
        }();
        // Other names get null, so the fake stands in for the error shader alone and cannot
        // satisfy an unrelated lookup.
        return std::string(name) == "Internal-ErrorShader.shader" ? error : nullptr;
    };
    SetShaderAssetServices(services);
    material->set_shader(nullptr);
    ASSERT_NE(Shader::GetDefault(), nullptr);
    EXPECT_EQ(material->get_shader(), Wrap<LE::Shader>(Shader::GetDefault()));
    // Empty services replace the fake before the test ends, since the setting is global. Find with
    // an unknown name then gives null and does not fall back to the default shader.
    SetShaderAssetServices(ShaderAssetServices());
    EXPECT_EQ(LE::Shader::Find(S("No/Such")), nullptr);
}

// A script's warm-up reaches the collection, once; a destroyed one raises.
TEST_F(GraphicsBindingsTest, AScriptWarmsUpAShaderVariantCollection)
{
    auto* collection = Make<ShaderVariantCollection>();
    auto* scriptCollection = Wrap<LE::ShaderVariantCollection>(collection);
    ASSERT_NE(scriptCollection, nullptr);
    // Checked first, so that the later true can be credited to the script's call and not to how
    // the collection was made.
    EXPECT_FALSE(collection->IsWarmedUp());
    scriptCollection->WarmUp();
    EXPECT_TRUE(collection->IsWarmedUp());
    DestroySingleObject(collection);
    EXPECT_EQ(RaisedClass([&] { scriptCollection->WarmUp(); }), "NullReferenceException");
}

TEST_F(GraphicsBindingsTest, ScriptTexturesAreCheckedWhenMadeAndStayReadableUntilTheySayOtherwise)
{
    auto* texture = Kelto::New<LE::Texture2D>(64, 32);
    auto* native = Keep(ReadOnlyScriptingObjectOfType<Texture2D>(texture).GetPtr());
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(native->IsReadable());
    EXPECT_EQ(native->GetDataFormat(), 5);
    // A 64 x 32 texture halves down to 1 x 1 at level 6, the level written below, so the short
    // constructor has to create mipmaps.
    EXPECT_GT(native->CountDataMipmaps(), 1);
    EXPECT_EQ(texture->get_width(), 64);
    EXPECT_EQ(texture->get_height(), 32);

    // The mip-level form writes the whole level, each side at least 1.
    auto* one = Kelto::Array<LE::Color>::New(1);
    (*one)[0] = LE::Color(1, 0, 0, 1);
    // At level 6 the width is 64 >> 6 = 1, while 32 >> 6 = 0 is raised to 1. The level is
    // therefore one pixel, and the one-element array fills it exactly.
    texture->SetPixels(one, 6);
    EXPECT_EQ(CountEntries("SetPixels"), 0);
    ColorRGBA32 last;
    // Read back on the native side, where the script's float red of 1 has become the byte 255.
    ASSERT_TRUE(native->GetPixels(0, 0, 1, 1, 6, &last, 0));
    EXPECT_EQ(last.r, 255);
    EXPECT_EQ(last.g, 0);

    struct Size
    {
        int32_t width, height;
        bool accepted;
    };
    // A side of 16384 passes the size check (Alpha8 without mips keeps the test's memory small).
    for (const Size& size : {Size{16384, 1, true}, Size{16385, 1, false}, Size{1, -1, false}})
    {
        // A refused size raises inside the constructor, so Keep is reached only for the accepted
        // one and RaisedMessage returns "" for it.
        std::string raised = RaisedMessage([&] {
            auto* made = Kelto::New<LE::Texture2D>(size.width, size.height, LE::TextureFormat::Alpha8, false);
            Keep(ReadOnlyScriptingObjectOfType<Texture2D>(made).GetPtr());
        });
        EXPECT_EQ(raised, size.accepted ? "" : "Failed to create texture because of invalid parameters.")
            << size.width << " x " << size.height;
    }
    // Counted over the whole loop: 16385 is one past the limit and -1 is negative, so each adds
    // one entry and 16384 adds none.
    EXPECT_EQ(CountEntries("Texture has out of range width / height"), 2);
    // 16384 x 16384 with mips passes every check the script constructor's
    // creation makes, its size counted in 64 bits; a texture the device
    // already holds keeps no pixels here, so nothing is allocated.
    auto* square = Make<Texture2D>();
    EXPECT_TRUE(square->InitTexture(16384, 16384, 5, Texture2D::kMipmapMask, 1, 1));
    EXPECT_EQ(square->GetDataWidth(), 16384);
    EXPECT_EQ(square->GetDataHeight(), 16384);
    // 99 lies outside the known formats. The small 4 x 4 size is valid, so the refusal comes from
    // the format, with one message and one exception.
    EXPECT_EQ(RaisedClass([&] { Kelto::New<LE::Texture2D>(4, 4, LE::TextureFormat(99), false); }), "LudraException");
    EXPECT_EQ(CountEntries("TextureFormat is invalid!"), 1);

    native->SetName("Tile");
    // The second argument gives up script access to the pixels, which is why the SetPixel that
    // follows raises. The name is set beforehand because the message quotes it.
    texture->Apply(true, true);
    EXPECT_EQ(RaisedMessage([&] { texture->SetPixel(0, 0, LE::Color(0, 0, 0, 1)); }),
              "Texture 'Tile' is not readable, the texture memory can not be accessed from scripts. You can make the "
              "texture readable in the Texture Import Settings.");
    // The built-in textures are global and must exist before the script asks for the white one;
    // they are cleaned up again below so that later tests start without them.
    builtintex::GenerateBuiltinTextures([](float) { return 1.0f; });
    LE::Texture2D* white = LE::Texture2D::get_whiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetInstanceID(), builtintex::GetWhiteTexture()->GetInstanceID());
    builtintex::CleanupBuiltinTextures();
}

// Clearing needs no script access; setting triangles on a mesh left without
// sub-meshes gives it one and recomputes its bounds.
TEST_F(GraphicsBindingsTest, ScriptClearSkipsTheAccessCheckAndTrianglesRecomputeTheBounds)
{
    auto* mesh = Kelto::New<LE::Mesh>();
    Mesh* native = Keep(ReadOnlyScriptingObjectOfType<Mesh>(mesh).GetPtr());
    auto* vertices = Kelto::Array<LE::Vector3>::New(3);
    (*vertices)[1] = LE::Vector3(4.0f, 0.0f, 0.0f);
    (*vertices)[2] = LE::Vector3(0.0f, 2.0f, 0.0f);
    // Element 0 is left at its zero default, so the triangle's corners are (0,0,0), (4,0,0) and
    // (0,2,0).
    mesh->set_vertices(vertices);
    // Bounds that fit none of the vertices are planted here, so a recomputation cannot be mistaken
    // for the box set_vertices may have left.
    native->SetBounds(AABB(Vector3f(9, 9, 9), Vector3f(1, 1, 1)));
    native->SetSubMeshCount(0, false);
    auto* triangles = Kelto::Array<int32_t>::New(3);
    (*triangles)[1] = 1;
    (*triangles)[2] = 2;
    mesh->set_triangles(triangles);
    EXPECT_EQ(native->GetSubMeshCount(), 1u);
    // The corners span 0 to 4 in x and 0 to 2 in y, so the centre is (2,1,0) and the planted
    // (9,9,9) is gone.
    EXPECT_EQ(native->GetLocalAABB().GetCenter(), Vector3f(2, 1, 0));

    // With access withdrawn, Clear must still empty the mesh and log nothing. The quotes in the
    // message are empty because this mesh has no name.
    native->SetIsReadable(false);
    mesh->Clear(false);
    EXPECT_EQ(native->GetVertexCount(), 0u);
    EXPECT_EQ(CountEntries("Not allowed to access vertices on mesh ''"), 0);
}

TEST_F(GraphicsBindingsTest, TheToolkitsMeshRefillTakesUpTo65535VerticesAndRenderersCopyTheirMaterialOnce)
{
    auto* mesh = Kelto::New<LE::Mesh>();
    auto* native = Keep(ReadOnlyScriptingObjectOfType<Mesh>(mesh).GetPtr());
    for (int32_t count : {4, 65535})
    {
        auto* vertices = Kelto::Array<LE::Vector3>::New(count);
        auto* uv = Kelto::Array<LE::Vector2>::New(count);
        auto* colors = Kelto::Array<LE::Color32>::New(count);
        auto* triangles = Kelto::Array<int32_t>::New(6);
        // The indices come out as 0, 3, 2, 1, 0, 3. They stay below 4, so the same triangles are
        // valid for the small mesh and the large one.
        for (int32_t i = 0; i < 6; ++i)
            (*triangles)[i] = (i * 7) % 4;
        // Clear comes before the new arrays and the vertices before the rest, since uv and colours
        // have to match the vertex count and triangles have to point at existing vertices.
        mesh->Clear();
        mesh->set_vertices(vertices);
        mesh->set_uv(uv);
        mesh->set_colors32(colors);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        EXPECT_EQ(mesh->get_vertexCount(), count);
        EXPECT_EQ(native->GetSubMeshCount(), 1u);
    }
    // 65536 is the first count refused. The mesh is left as it was, still holding the 65535
    // vertices of the last round.
    mesh->set_vertices(Kelto::Array<LE::Vector3>::New(65536));
    EXPECT_EQ(CountEntries("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."), 1);
    EXPECT_EQ(mesh->get_vertexCount(), 65535);

    GameObject* go = NewGameObject(true);
    auto* renderer = AddComponent<MeshRenderer>(*go);
    Shader* shader = MakeShader();
    Ludra::Material* shared = Keep(Ludra::Material::CreateMaterial(*shader, 0));
    shared->SetName("Skin");
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(shared, 0);
    auto* scriptRenderer = Wrap<LE::Renderer>(renderer);
    ASSERT_NE(scriptRenderer, nullptr);
    // The first read of material clones the shared one for this renderer, adds "(Instance)" to the
    // name and puts the clone in the slot. A second read finds the clone already there, and
    // sharedMaterial now returns it too.
    LE::Material* own = scriptRenderer->get_material();
    // The clone was made by the getter, so it has to be recorded for destruction separately from
    // the shared material.
    Keep(ReadOnlyScriptingObjectOfType<Ludra::Material>(own).GetPtr());
    EXPECT_EQ(scriptRenderer->get_material(), own);
    EXPECT_EQ(Text(own->get_name()), "Skin (Instance)");
    EXPECT_EQ(scriptRenderer->get_sharedMaterial(), own);

    scriptRenderer->set_sortingOrder(40000);
    // The order is held in a signed 16-bit value, so 40000 wraps to 40000 - 65536 = -25536.
    EXPECT_EQ(scriptRenderer->get_sortingOrder(), -25536);
    EXPECT_EQ(RaisedMessage([&] { scriptRenderer->set_materials(nullptr); }), "material array is null");
    auto* two = Kelto::Array<LE::Material*>::New(2);
    (*two)[0] = own;
    // Element 1 stays null on purpose of the check below: the renderer takes the array's length as
    // its slot count, and a null entry becomes an empty slot with instance id 0.
    scriptRenderer->set_sharedMaterials(two);
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
    EXPECT_EQ(renderer->GetMaterial(1).GetInstanceID(), 0);

    // Negative distances are raised to 0, while an ordinary value such as 80 comes back unchanged.
    LE::QualitySettings::set_shadowDistance(-5.0f);
    EXPECT_EQ(quality->GetShadowDistanceForRendering(), 0.0f);
    LE::QualitySettings::set_shadowDistance(80.0f);
    EXPECT_EQ(LE::QualitySettings::get_shadowDistance(), 80.0f);
}

TEST_F(GraphicsBindingsTest, SpriteCoordinatesFollowTheTextureRectangleBorderAndTrim)
{
    auto* texture = Make<Texture2D>();
    // The width of 256 and height of 128 are the divisors in the expected texture coordinates;
    // having them differ exposes a swapped axis.
    ASSERT_TRUE(texture->InitTexture(256, 128, 4, 0, 1));
    struct Case
    {
        const char* what;
        // In pixels of the texture, covering what was left after trimming; offset is how far that
        // part sits inside the full sprite rectangle.
        Rectf textureRect;
        Vector2f offset;
        // Ordered left, bottom, right, top, as are the padding values; outer and inner hold the
        // minimum corner and then the maximum one.
        Vector4f border;
        Vector4f outer, inner, padding;
        Vector2f minSize;
    };
    const Rectf rect(10, 20, 100, 50);
    // In the bordered case the inner edges move in by the border: 10 + 5 = 15, 20 + 6 = 26, 110 -
    // 7 = 103 and 70 - 8 = 62. The smallest size is what the borders alone take up, 5 + 7 = 12 by
    // 6 + 8 = 14.
    const Case cases[] = {
        {"plain", rect, Vector2f(0, 0), Vector4f(0, 0, 0, 0), Vector4f(10 / 256.f, 20 / 128.f, 110 / 256.f, 70 / 128.f),
         Vector4f(10 / 256.f, 20 / 128.f, 110 / 256.f, 70 / 128.f), Vector4f(0, 0, 0, 0), Vector2f(0, 0)},
        {"bordered", rect, Vector2f(0, 0), Vector4f(5, 6, 7, 8), Vector4f(10 / 256.f, 20 / 128.f, 110 / 256.f, 70 / 128.f),
         Vector4f(15 / 256.f, 26 / 128.f, 103 / 256.f, 62 / 128.f), Vector4f(0, 0, 0, 0), Vector2f(12, 14)},
        {"trimmed", Rectf(14, 23, 90, 40), Vector2f(4, 3), Vector4f(0, 0, 0, 0),
         Vector4f(14 / 256.f, 23 / 128.f, 104 / 256.f, 63 / 128.f), Vector4f(10 / 256.f, 20 / 128.f, 110 / 256.f, 70 / 128.f),
         Vector4f(4, 3, 6, 7), Vector2f(0, 0)},
    };
    for (const Case& c : cases)
    {
        auto* sprite = Make<Sprite>();
        sprite->SetRect(Rectf(0, 0, rect.width, rect.height));
        sprite->SetBorder(c.border);
        sprite->GetRenderData().texture = texture;
        // For the trimmed case the outer coordinates follow this 90 x 40 part, while the inner
        // ones go back to the full rectangle: 14 - 4 = 10 and 23 - 3 = 20, then 100 and 50 further
        // on. Padding is the trimmed margin: 4 and 3, then 100 - 90 - 4 = 6 and 50 - 40 - 3 = 7.
        sprite->GetRenderData().textureRect = c.textureRect;
        sprite->GetRenderData().textureRectOffset = c.offset;
        auto* script = Wrap<LE::Sprite>(sprite);
        ASSERT_NE(script, nullptr);
        // Adds the case and the kind of coordinate to a failure, because the same four checks run
        // for three cases and three calls.
        auto expect4 = [&](const LE::Vector4& got, const Vector4f& want, const char* which) {
            EXPECT_FLOAT_EQ(got.x, want.x) << c.what << " " << which;
            EXPECT_FLOAT_EQ(got.y, want.y) << c.what << " " << which;
            EXPECT_FLOAT_EQ(got.z, want.z) << c.what << " " << which;
            EXPECT_FLOAT_EQ(got.w, want.w) << c.what << " " << which;
        };
        expect4(LE::Sprites::DataUtility::GetOuterUV(script), c.outer, "outer");
        expect4(LE::Sprites::DataUtility::GetInnerUV(script), c.inner, "inner");
        expect4(LE::Sprites::DataUtility::GetPadding(script), c.padding, "padding");
        const LE::Vector2 minSize = LE::Sprites::DataUtility::GetMinSize(script);
        EXPECT_EQ(minSize.x, c.minSize.x) << c.what;
        EXPECT_EQ(minSize.y, c.minSize.y) << c.what;
    }
    auto* bare = Make<Sprite>();
    auto* script = Wrap<LE::Sprite>(bare);
    // Without a texture there is no size to divide by, and the sprite answers with the whole range
    // from 0 to 1.
    const LE::Vector4 whole = LE::Sprites::DataUtility::GetOuterUV(script);
    EXPECT_EQ(whole.x, 0.0f);
    EXPECT_EQ(whole.w, 1.0f);
    EXPECT_EQ(RaisedClass([&] { LE::Sprites::DataUtility::GetOuterUV(nullptr); }), "NullReferenceException");
}
// Records the last cast and answers with one game object.
class FakeRaycast : public IRaycast
{
public:
    // Keeps what the binding passed on, so tests can check the mask, distance and ray that arrive
    // after the camera's own processing.
    Ludra::GameObject* RaycastGameObject(const Ray& ray, float distance, uint32_t layerMask) override
    {
        ++casts;
        lastRay = ray;
        lastDistance = distance;
        lastMask = layerMask;
        return hit;
    }
    // Only the game-object cast is the camera's.
    int BatchIntersect(const dynamic_array<BatchedRaycast>&, dynamic_array<BatchedRaycastResult>&, uint32_t,
                       bool) override
    {
        return 0;
    }
    bool Raycast(const Ray&, float, int, RaycastHit&) override { return false; }
    void RaycastAll(const Ray&, float, int, dynamic_array<RaycastHit>&) override {}
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }
    // Lets a test tell a cast that was refused beforehand from one that reached the physics and
    // found nothing, since both give the script null.
    int casts = 0;
    Ray lastRay;
    float lastDistance = 0;
    uint32_t lastMask = 0;
    Ludra::GameObject* hit = nullptr;
};

class CameraBindingsTest : public GraphicsBindingsTest
{
protected:
    void SetUp() override
    {
        GraphicsBindingsTest::SetUp();
        // Later numbers rest on this 200 x 100 window: its centre is (100, 50), x = 250 lies
        // outside it, and half its width is 100 pixels.
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    }
    void TearDown() override
    {
        // Tests install a fake that lives on their stack and is gone by now, so the pointer is
        // cleared before the base class destroys objects.
        SetRaycastInterface(nullptr);
        GetRenderManager().SetCurrentCamera(nullptr);
        GraphicsBindingsTest::TearDown();
    }
    // An enabled camera on an active game object, in the render manager.
    Camera* MakeCamera(float depth, bool mainTag)
    {
        // The object starts inactive and is activated last, so the camera already has its depth
        // and tag when it joins the render manager.
        GameObject* go = NewGameObject(false);
        go->QueryComponentTransform()->Reset();
        auto* camera = AddComponent<Camera>(*go);
        camera->SetDepth(depth);
        if (mainTag)
            go->SetTag(5);  // "MainCamera"
        go->Activate();
        return camera;
    }
};

// A script asks the camera's GUI layer what lies under a screen point.
TEST_F(CameraBindingsTest, TheGUILayerFindsTheElementUnderAScreenPoint)
{
    Camera* camera = MakeCamera(0.0f, false);
    GUILayer* layer = AddComponent<GUILayer>(camera->GetGameObject());
    GameObject* go = NewGameObject(false);
    auto* element = AddComponent<GUITexture>(*go);
    // The element is placed in fractions of the window. Centred at 0.5 with a scale of 1 it covers
    // the full window, so any point inside should hit it.
    go->QueryComponentTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 1.0f));
    go->QueryComponentTransform()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    go->Activate();
    layer->RenderGUILayer();  // a drawing applies the elements queued since the last
    auto* script = Wrap<LE::GUILayer>(layer);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->HitTest(LE::Vector3{100.0f, 50.0f, 0.0f}), Wrap<LE::GUIElement>(element));
    // x = 250 is beyond the window's 200 pixels, so there is nothing to hit even though the
    // element fills the window.
    EXPECT_EQ(script->HitTest(LE::Vector3{250.0f, 50.0f, 0.0f}), nullptr);
}

TEST_F(CameraBindingsTest, PointerRayCastsUseTheCamerasMasksAndRefuseDegenerateRays)
{
    Camera* camera = MakeCamera(0.0f, false);
    // The culling mask lets every layer through, which leaves the event mask as the one that
    // narrows the cast.
    camera->SetCullingMask(0xFFFFFFFFu);
    camera->SetEventMask(0x25u);  // layers 0, 2 and 5
    auto* script = Wrap<LE::Camera>(camera);
    ASSERT_NE(script, nullptr);
    const LE::Ray forward(LE::Vector3(0, 0, 0), LE::Vector3(0, 0, 1));
    EXPECT_EQ(script->RaycastTry(forward, 10.0f, 0), nullptr);  // no physics: no hit, no raise

    FakeRaycast physics;
    GameObject* target = NewGameObject(true);
    physics.hit = target;
    SetRaycastInterface(&physics);
    LE::GameObject* hit = script->RaycastTry(forward, 10.0f, 0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetInstanceID(), target->GetInstanceID());
    // 0x25 has the bits 1, 4 and 32; dropping layer 2's bit 4 leaves 0x21. The 0 passed as the
    // script's mask would have given 0 had it been used.
    EXPECT_EQ(physics.lastMask, 0x21u);  // the given mask is not read; layer 2 never
    EXPECT_EQ(physics.lastDistance, 10.0f);

    struct Degenerate
    {
        const char* what;
        LE::Vector3 direction;
        float distance;
    };
    for (const Degenerate& d : {Degenerate{"zero distance", LE::Vector3(0, 0, 1), 0.0f},
                                Degenerate{"zero direction", LE::Vector3(0, 0, 0), 10.0f}})
    {
        // Filling in the fields directly puts the direction into the ray exactly as written,
        // including a zero vector.
        LE::Ray ray;
        ray.m_Origin = LE::Vector3(0, 0, 0);
        ray.m_Direction = d.direction;
        EXPECT_EQ(script->RaycastTry(ray, d.distance, -1), nullptr) << d.what;
    }
    // Still the one cast from above: both degenerate rays were turned away before the physics was
    // asked.
    EXPECT_EQ(physics.casts, 1);
    // A long direction reaches the physics normalised.
    LE::Ray longRay;
    longRay.m_Origin = LE::Vector3(1, 2, 3);
    longRay.m_Direction = LE::Vector3(0, 0, 4);
    script->RaycastTry(longRay, 5.0f, 0);
    // The length of 4 has been divided out, while the origin passes through unchanged.
    EXPECT_EQ(physics.lastRay.GetDirection().z, 1.0f);
    EXPECT_EQ(physics.lastRay.GetOrigin().y, 2.0f);
}

// Answers every 2D cast with one hit and that hit with one game object.
class FakePhysics2D : public IPhysics2D
{
public:
    void FixedUpdate() override {}
    void DynamicUpdate() override {}
    ScriptingObject* ConvertCollision2DToScripting(Collision2D*) override { return nullptr; }
    // Unlike the 3D fake, a cast here yields a hit record first, and the game object is asked for
    // in a second call. Both steps have to run before a script sees an object.
    bool Raycast(const Ray&, float distance, int layerMask, RaycastHit2D& hit) override
    {
        ++casts;
        lastDistance = distance;
        lastMask = uint32_t(layerMask);
        hit.distance = distance;
        return true;
    }
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D&) override { return hit; }
    int casts = 0;
    float lastDistance = 0;
    uint32_t lastMask = 0;
    Ludra::GameObject* hit = nullptr;
};

TEST_F(CameraBindingsTest, TwoDRayCastsAskTheHitsGameObjectAndRefuseTinyDistances)
{
    Camera* camera = MakeCamera(0.0f, false);
    camera->SetCullingMask(0xFFFFFFFFu);
    camera->SetEventMask(0x25u);
    auto* script = Wrap<LE::Camera>(camera);
    const LE::Ray forward(LE::Vector3(0, 0, 0), LE::Vector3(0, 0, 1));
    FakePhysics2D physics;
    GameObject* target = NewGameObject(true);
    physics.hit = target;
    // The previous interface is kept and put back at the end, because the fake lives on this
    // test's stack and the fixture's TearDown resets just the 3D one.
    IPhysics2D* before = GetIPhysics2D();
    SetIPhysics2D(&physics);
    LE::GameObject* hit = script->RaycastTry2D(forward, 10.0f, 0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetInstanceID(), target->GetInstanceID());
    EXPECT_EQ(physics.lastMask, 0x21u);
    // 1e-8 is above zero and still too short, so the check is against a small threshold. The cast
    // count stays at 1, showing that the physics was not reached.
    EXPECT_EQ(script->RaycastTry2D(forward, 1e-8f, 0), nullptr);
    EXPECT_EQ(physics.casts, 1);
    SetIPhysics2D(before);
}

// The camera is checked before the physics interface is looked for, so a
// destroyed camera raises whether or not a physics module is registered.
TEST_F(CameraBindingsTest, PointerRayCastsOnADestroyedCameraRaiseWithOrWithoutPhysics)
{
    Camera* camera = MakeCamera(0.0f, false);
    auto* script = Wrap<LE::Camera>(camera);
    ASSERT_NE(script, nullptr);
    // The script wrapper outlives the native camera, which gives the calls below a non-null
    // wrapper with nothing behind it.
    DestroyObjectHighLevel(camera);
    const LE::Ray forward(LE::Vector3(0, 0, 0), LE::Vector3(0, 0, 1));
    IRaycast* before3D = GetRaycastInterface();
    IPhysics2D* before2D = GetIPhysics2D();
    FakeRaycast physics3D;
    FakePhysics2D physics2D;
    // Without physics a live camera simply gives null, so the first round shows that the destroyed
    // camera is noticed before that early answer.
    for (bool withPhysics : {false, true})
    {
        SetRaycastInterface(withPhysics ? &physics3D : nullptr);
        SetIPhysics2D(withPhysics ? &physics2D : nullptr);
        EXPECT_EQ(RaisedClass([&] { script->RaycastTry(forward, 10.0f, 0); }), "NullReferenceException")
            << "physics " << withPhysics;
        EXPECT_EQ(RaisedClass([&] { script->RaycastTry2D(forward, 10.0f, 0); }), "NullReferenceException")
            << "physics " << withPhysics;
    }
    // In the second round the fakes were installed, and neither was reached before the exception.
    EXPECT_EQ(physics3D.casts + physics2D.casts, 0);
    SetRaycastInterface(before3D);
    SetIPhysics2D(before2D);
}

TEST_F(CameraBindingsTest, AllCamerasFillTheArrayAndTheMainCameraIsTheEnabledTaggedOne)
{
    // The depths are 0 and 1, and GetAllCameras is expected to list the two in that order.
    Camera* tagged = MakeCamera(0.0f, true);
    Camera* other = MakeCamera(1.0f, false);
    auto* scriptTagged = Wrap<LE::Camera>(tagged);
    EXPECT_EQ(LE::Camera::get_main(), scriptTagged);
    EXPECT_EQ(LE::Camera::get_allCamerasCount(), 2);

    // One slot cannot hold two cameras, and the call raises instead of filling in part of the
    // list.
    EXPECT_EQ(RaisedMessage([&] { LE::Camera::GetAllCameras(Kelto::Array<LE::Camera*>::New(1)); }),
              LE::Camera::kArrayTooSmallText);
    auto* longer = Kelto::Array<LE::Camera*>::New(4);
    (*longer)[3] = scriptTagged;  // stale contents are cleared
    // The return value is the number of cameras, not the array's length of 4; the slots after them
    // must read null.
    EXPECT_EQ(LE::Camera::GetAllCameras(longer), 2);
    EXPECT_EQ((*longer)[0], scriptTagged);
    EXPECT_EQ((*longer)[1], Wrap<LE::Camera>(other));
    EXPECT_EQ((*longer)[2], nullptr);
    EXPECT_EQ((*longer)[3], nullptr);
    EXPECT_EQ(RaisedClass([&] { LE::Camera::GetAllCameras(nullptr); }), "NullReferenceException");

    // Disabling is enough to lose the main camera, although the object keeps its tag and stays
    // active.
    tagged->SetEnabled(false);
    EXPECT_EQ(LE::Camera::get_main(), nullptr);  // the untagged camera is not the main one
}

TEST_F(CameraBindingsTest, ScreenRaysIgnoreDepthAndSettingsReachTheCamera)
{
    Camera* camera = MakeCamera(0.0f, false);
    auto* script = Wrap<LE::Camera>(camera);
    // Two points that differ in depth alone must give one ray, so its origin and direction are
    // compared for z = 0 and z = 100.
    const LE::Ray near = script->ScreenPointToRay(LE::Vector3(50, 40, 0));
    const LE::Ray far = script->ScreenPointToRay(LE::Vector3(50, 40, 100));
    EXPECT_EQ(near.m_Origin.x, far.m_Origin.x);
    EXPECT_EQ(near.m_Origin.z, far.m_Origin.z);
    EXPECT_EQ(near.m_Direction.y, far.m_Direction.y);

    script->set_fieldOfView(30.0f);
    EXPECT_EQ(camera->GetFov(), 30.0f);
    script->set_clearFlags(LE::CameraClearFlags::Depth);
    EXPECT_EQ(script->get_clearFlags(), LE::CameraClearFlags::Depth);
    script->set_rect(LE::Rect(0.5f, 0, 0.5f, 1));
    const LE::Rect pixels = script->get_pixelRect();
    // Half of the 200 pixel wide window set up by the fixture.
    EXPECT_EQ(pixels.m_Width, 100.0f);
    // A point half-way across the viewport maps back to where it came from.
    const LE::Vector3 world = script->ViewportToWorldPoint(LE::Vector3(0.5f, 0.5f, 10));
    // The third component is the distance from the camera, so 10 has to survive the round trip
    // along with the position. Projection and its inverse lose some precision, hence the
    // tolerances.
    const LE::Vector3 back = script->WorldToViewportPoint(world);
    EXPECT_NEAR(back.x, 0.5f, 1e-4f);
    EXPECT_NEAR(back.z, 10.0f, 1e-3f);

    DestroyObjectHighLevel(camera);
    EXPECT_EQ(RaisedClass([&] { script->get_depth(); }), "NullReferenceException");
}

// The camera module's culling reaches the script listeners with the camera.
TEST_F(CameraBindingsTest, CullingCallsTheScriptListenersWithTheCamera)
{
    Camera* camera = MakeCamera(0.0f, false);
    auto* script = Wrap<LE::Camera>(camera);
    LE::Camera::FireOnPreCull(script);  // nobody listens: nothing happens
    // The listener lambda has no captures and can report only through statics. Those survive from
    // one run of the test to the next, so they are reset before use.
    static LE::Camera* heard = nullptr;
    static int calls = 0;
    heard = nullptr;
    calls = 0;
    LE::Camera::onPreCull = LE::CameraCallback::FromLambda([](LE::Camera* cam) {
        heard = cam;
        ++calls;
    });
    CullResults results;
    // Goes through the native camera on purpose of reaching the callback that
    // RegisterCameraInternalCalls installed, not through the script's FireOnPreCull.
    camera->Cull(results);
    // The listener sits in a static member, so it is removed before the checks and cannot hear
    // cameras of later tests.
    LE::Camera::onPreCull = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard, script);
}
// A dynamic font renders what scripts ask for and reads each glyph back;
// its rebuilt texture reaches every listener and the font's own callback.
TEST_F(GraphicsBindingsTest, AScriptSetsAGUITextsTextAndNullEmptiesIt)
{
    auto* native = Make<TextRenderingPrivate::GUIText>();
    auto* script = Wrap<LE::GUIText>(native);
    ASSERT_NE(script, nullptr);
    // The accented letter takes one unit in the script's UTF-16 and two bytes in UTF-8, so a copy
    // without conversion would not compare equal.
    script->set_text(S("caption \u00e9"));
    EXPECT_EQ(native->GetText(), "caption \u00e9");
    script->set_text(nullptr);
    EXPECT_EQ(native->GetText(), "");
}

TEST_F(GraphicsBindingsTest, FontsRenderRequestedCharactersAndTellListenersOfRebuiltTextures)
{
    using NativeFont = TextRenderingPrivate::Font;
    NativeFont* font = Make<NativeFont>();
    Texture2D* atlas = Make<Texture2D>();
    // The expected measures below belong to this font file at size 32; with another file or size
    // the width of 24 and the ascent of 29 would not hold.
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    font->SetFontData(std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    font->SetConvertCase(NativeFont::kDynamicFont);
    font->SetFontSize(32);
    font->SetFontNames({"Arial"});
    font->SetTexture(PPtr<Texture>(atlas));
    // Runs after the data, size, names and texture are in place, because loading is the step that
    // takes them up.
    font->AwakeFromLoad(kDefaultAwakeFromLoad);

    auto* script = Wrap<LE::Font>(font);
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->get_dynamic());
    EXPECT_EQ(script->get_fontSize(), 32);
    EXPECT_EQ(script->get_material(), nullptr);
    Kelto::Array<System::String*>* names = script->get_fontNames();
    // One name was set but two come back: the family name found in the font data is put ahead of
    // the given ones.
    ASSERT_EQ(names->get_Length(), 2);
    EXPECT_EQ(Text((*names)[0]), "DejaVu Sans");
    EXPECT_EQ(Text((*names)[1]), "Arial");

    EXPECT_TRUE(script->HasCharacter(u'H'));
    LE::CharacterInfo info{};
    // A marker that no character has, used to show that a failed call leaves the caller's struct
    // alone.
    info.index = -5;
    // HasCharacter succeeded because the font has the glyph; this fails because the glyph has not
    // been rendered into the texture yet.
    EXPECT_FALSE(script->GetCharacterInfo(u'H', info, 0, LE::FontStyle::Normal));
    EXPECT_EQ(info.index, -5);  // left as it was
    script->RequestCharactersInTexture(S("Hi"), 0, LE::FontStyle::Normal);
    script->RequestCharactersInTexture(nullptr, 0, LE::FontStyle::Normal);
    ASSERT_TRUE(script->GetCharacterInfo(u'H', info, 0, LE::FontStyle::Normal));
    EXPECT_EQ(info.index, 'H');
    // A size of 0 renders at the font's own 32, which gives this width, while info.size still
    // reports the 0 that was asked for.
    EXPECT_EQ(info.width, 24.0f);
    EXPECT_EQ(info.size, 0);
    EXPECT_EQ(info.style, LE::FontStyle::Normal);
    EXPECT_FALSE(info.flipped);
    EXPECT_EQ(info.ascent, 29);
    EXPECT_GT(info.get_glyphWidth(), 10);
    EXPECT_EQ(info.get_maxY(), 29 + int32_t(info.vert.m_YMin));
    // The glyph exists in the texture at size 0 and normal style, which does not answer for size
    // 20 in bold.
    EXPECT_FALSE(script->GetCharacterInfo(u'H', info, 20, LE::FontStyle::Bold));

    static int listened = 0;
    static int own = 0;
    static LE::Font* heard = nullptr;
    listened = own = 0;
    auto* listener = LE::FontTextureRebuiltListener::FromLambda([](LE::Font* f) {
        heard = f;
        ++listened;
    });
    // Adding the same listener twice is intended: one notice must then reach it twice, and a later
    // removal must take away a single entry.
    LE::Font::add_textureRebuilt(listener);
    LE::Font::add_textureRebuilt(listener);
    // This lambda is a different delegate from the one added, so removing it must leave both
    // entries in place.
    LE::Font::remove_textureRebuilt(LE::FontTextureRebuiltListener::FromLambda([](LE::Font*) {}));
    script->m_FontTextureRebuildCallback = LE::FontTextureRebuildCallback::FromLambda([] { ++own; });
    // Starts on the native side and passes through InvokeTextureRebuilt, which acts because the
    // font was wrapped at the start of the test.
    font->InvokeFontTextureRebuiltCallback();
    EXPECT_EQ(listened, 2);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(heard, script);
    LE::Font::remove_textureRebuilt(listener);
    font->InvokeFontTextureRebuiltCallback();
    // One of the two entries was removed, so the second notice adds one call to the earlier two.
    // The last entry goes next, since the event is static and would outlive the test.
    EXPECT_EQ(listened, 3);
    LE::Font::remove_textureRebuilt(listener);

    DestroyObjectHighLevel(font);
    EXPECT_EQ(RaisedClass([&] { script->get_fontSize(); }), "NullReferenceException");
}
TEST_F(GraphicsBindingsTest, TextGeneratorsLayOutOnceForEqualSettingsAndFillTheCallersLists)
{
    using LE::TextGenerationSettings;
    using LE::TextGenerator;
    using Native = TextRenderingPrivate::ScriptingTextGenerator;
    using NativeFont = TextRenderingPrivate::Font;
    NativeFont* fixed = Make<NativeFont>();
    textlayouttest::FillFixedFont(*fixed);
    auto* font = Wrap<LE::Font>(fixed);
    // These names carry no parameter list, unlike the font's entries, and every one must resolve
    // before the generator is used.
    for (const char* member : {"Init", "Dispose_cpp", "INTERNAL_CALL_Populate_Internal_cpp", "get_rectExtents",
                               "get_vertexCount", "GetVerticesInternal", "GetVerticesArray", "get_characterCount",
                               "GetCharactersInternal", "GetCharactersArray", "get_lineCount", "GetLinesInternal",
                               "GetLinesArray", "get_fontSizeUsedForBestFit"})
        EXPECT_NE(Kelto::ResolveInternalCall((std::string("LudraEngine.TextGenerator::") + member).c_str()), nullptr)
            << member;

    TextGenerator* generator = Kelto::New<TextGenerator>();
    // A layout marks the native generator; a cache hit leaves the mark alone.
    auto native = [&] { return static_cast<Native*>(static_cast<void*>(generator->m_Ptr)); };
    auto laidOut = [&](System::String* text, const TextGenerationSettings& settings) {
        // Plants -1, a value a layout overwrites. If it is still there after Populate, the
        // generator kept its earlier result.
        native()->fontSizeUsedForBestFit = -1;
        generator->Populate(text, settings);
        return native()->fontSizeUsedForBestFit != -1;
    };
    TextGenerationSettings settings{};
    settings.font = font;
    settings.color = LE::Color(0.5f, 1, 1, 1);
    settings.lineSpacing = 1;
    settings.generationExtents = LE::Vector2(200, 100);
    settings.pivot = LE::Vector2(0, 1);
    System::String* text = S("abc");
    EXPECT_TRUE(laidOut(text, settings));
    // A new string with the same letters is a cache hit, so text is compared by content and not by
    // reference.
    EXPECT_FALSE(laidOut(S("abc"), settings));
    TextGenerationSettings other = settings;
    // Scaled to bytes, 0.5 gives 127.5 and 0.501 gives about 127.8, which land on the same value.
    other.color.r = 0.501f;  // the same 8-bit value
    EXPECT_FALSE(laidOut(text, other));
    // Differs from 1 by a single float step, so the spacing is compared with a tolerance; the 1.01
    // below is outside it.
    other.lineSpacing = 1.0000001f;
    EXPECT_FALSE(laidOut(text, other));
    // Changing this flag alone does not cause a new layout, so it takes no part in the comparison
    // of settings.
    other.generateOutOfBounds = true;
    EXPECT_FALSE(laidOut(text, other));
    other.lineSpacing = 1.01f;
    EXPECT_TRUE(laidOut(text, other));
    generator->Invalidate();
    EXPECT_TRUE(laidOut(text, other));

    // Three letters and the closing position make 4 characters, and with four vertices each that
    // gives 16. The visible count leaves the closing one out.
    EXPECT_EQ(generator->get_vertexCount(), 16);
    EXPECT_EQ(generator->get_characterCount(), 4);
    EXPECT_EQ(generator->get_lineCount(), 1);
    EXPECT_EQ(generator->get_characterCountVisible(), 3);
    EXPECT_EQ(generator->get_verts()->get_Count(), 16);
    EXPECT_EQ(generator->get_lines()->get_Item(0).height, 20);
    // The second cursor sits at 10, the advance of the first letter in the test font; a line is 20
    // high.
    EXPECT_EQ(generator->get_characters()->get_Item(1).cursorPos.x, 10.0f);
    EXPECT_EQ(generator->GetVerticesArray()->get_Length(), 16);
    EXPECT_EQ(generator->GetCharactersArray()->get_Length(), 4);
    EXPECT_EQ(generator->GetLinesArray()->get_Length(), 1);
    // Stopped after two characters: 8 vertices; a box lower than a line: none.
    settings.generationExtents = LE::Vector2(20, 20);
    generator->Populate(text, settings);
    // Two characters were laid out and one of them is not counted as visible, so 2 - 1 = 1.
    EXPECT_EQ(generator->get_characterCountVisible(), 1);
    settings.generationExtents = LE::Vector2(20, 5);
    generator->Populate(text, settings);
    // With no characters laid out the count stops at 0 and does not go down to -1.
    EXPECT_EQ(generator->get_characterCountVisible(), 0);
    EXPECT_EQ(generator->get_lineCount(), 0);
    generator->Populate(S(""), settings);
    EXPECT_EQ(generator->get_characterCountVisible(), 0);

    // Preferred sizes: the single line's width, the wrapped height.
    settings.generationExtents = LE::Vector2(50, 5);
    // Eight letters at 10 plus 4 for the space make 84. The box is 50 wide, so the preferred width
    // ignores it and measures a single line.
    EXPECT_EQ(generator->GetPreferredWidth(S("aaaa bbbb"), settings), 84.0f);
    // Here the width of 50 does count: "aaaa" takes 40, the second word moves to a new line, and
    // two lines of 20 make 40. The box height of 5 is ignored.
    EXPECT_EQ(generator->GetPreferredHeight(S("aaaa bbbb"), settings), 40.0f);

    // A fixed font takes no size: warned once while the settings repeat.
    const std::string warning = "Font size and style overrides are only supported for dynamic fonts.";
    settings.fontSize = 20;
    generator->Populate(text, settings);
    generator->Populate(text, settings);
    EXPECT_EQ(CountEntries(warning), 1);
    settings.resizeTextForBestFit = true;
    generator->Populate(text, settings);
    EXPECT_EQ(CountEntries("Best fit is only supported for dynamic fonts."), 1);

    // The caller's list keeps its array when it has room.
    auto* list = Kelto::New<TextGenerator::VertexList>(300);
    Kelto::Array<LE::UIVertex>* array = list->ItemArray();
    settings = TextGenerationSettings{};
    settings.font = font;
    settings.lineSpacing = 1;
    settings.generationExtents = LE::Vector2(500, 100);
    generator->Populate(S("123456789"), settings);
    generator->GetVertices(list);
    // Nine digits and the closing position, four vertices each. The count is set to what was
    // written, not to the capacity.
    EXPECT_EQ(list->get_Count(), 40);
    EXPECT_EQ(list->ItemArray(), array);
    // The opposite case: with no capacity at all, the list has to grow to take the one line.
    auto* small = Kelto::New<TextGenerator::LineList>(0);
    generator->GetLines(small);
    EXPECT_EQ(small->get_Count(), 1);
    EXPECT_EQ(RaisedMessage([&] { generator->GetVertices(nullptr); }), "The results list cannot be null");
    EXPECT_EQ(RaisedClass([&] { generator->GetCharacters(nullptr); }), "ArgumentException");

    // Freed once: a second Dispose and the finaliser find nothing to free.
    // The first goes through the interface, which a type test sees.
    ScriptingClass* disposable = Kelto::ClassOf<System::IDisposable>();
    EXPECT_TRUE(scripting_class_is_subclass_of(Kelto::ClassOf<TextGenerator>(), disposable));
    ScriptingException* thrown = nullptr;
    // Invoked through the backend, where an exception would be handed back in thrown instead of
    // being raised here.
    scripting_method_invoke(scripting_class_get_method_from_name(disposable, "Dispose", 0), generator, nullptr,
                            &thrown);
    EXPECT_EQ(thrown, nullptr);
    // Clearing the pointer is what makes the repeated Dispose and the finaliser harmless: they
    // find null and have nothing to release.
    EXPECT_EQ(generator->m_Ptr, nullptr);
    generator->Dispose();
    generator->Finalize();
    EXPECT_EQ(RaisedMessage([&] { generator->get_vertexCount(); }), "GetRef");
    // Invalidate works on a disposed generator without raising, while reading a count or laying
    // out text needs the native object and raises.
    generator->Invalidate();
    EXPECT_EQ(RaisedClass([&] { generator->Populate(text, settings); }), "NullReferenceException");
}

}  // namespace
