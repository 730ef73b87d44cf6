// Writes the files of an asset bundle: the main serialized file, named by the
// bundle naming rules, with the bundle object (class 142) at local identifier
// 1 and the bundle's prefabs (game objects, transforms, script behaviours and
// their scripts), and the streamed-resource files beside it.
//
// The bundle object and the prefab objects are laid out here from their
// stored forms, not through the engine's classes, so that the engine's readers
// meet an independent writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriteOptions.h"

// Declarations only: the tests of every loading library include this header.
class Object;
class SerializedFileWriter;
class TypeTree;
struct Quaternionf;
struct Vector3f;

// "CAB-" and a stable hash (hex MD5) of the bundle name.
std::string AssetBundleMainFileName(const std::string& bundleName);
// "BuildPlayer-" and the level name.
std::string AssetBundleSceneFileName(const std::string& level);
// Container keys are compared byte for byte: lower case ('A'..'Z' only), '/'.
std::string AssetBundleContainerKey(const std::string& path);

struct BundleObjectReference
{
    int32_t fileIndex = 0;
    int64_t localID = 0;
};

struct BundleAssetEntry
{
    std::string path;  // stored as AssetBundleContainerKey(path)
    BundleObjectReference asset;
    std::vector<BundleObjectReference> preload;
};

struct AssetBundleObjectDescription
{
    std::string name;  // m_Name and m_AssetBundleName
    std::vector<BundleAssetEntry> assets;
    std::string mainAsset;  // a path of assets, or empty
    std::vector<std::string> dependencies;
    bool scenes = false;
    int version = 3;  // 1, 2 or 3
    uint32_t runtimeCompatibility = 1;
};

// The stored bytes (native order) and the type tree of the bundle object.
bool WriteAssetBundleObject(const AssetBundleObjectDescription& description, dynamic_array<uint8_t>& bytes,
                            TypeTree& tree, std::string& error);

// A scene's preload data (class 150): the assets its shared-assets file
// brings in and the asset bundles whose preload data comes with them.
struct PreloadDataDescription
{
    std::string name;
    std::vector<BundleObjectReference> assets;
    std::vector<std::string> dependencies;
};
void WritePreloadDataObject(const PreloadDataDescription& description, dynamic_array<uint8_t>& bytes, TypeTree& tree);

// A value of a script field, in the streamed layout of script fields.
struct ScriptFieldValue
{
    enum class Kind
    {
        Int32,
        Float,
        Bool,
        String,
        Bytes,
        Reference,  // an engine object by local identifier (of the same file or an external one)
        // The engine's value types, from `vector`'s first 2, 3 or 4 numbers.
        Vector2,
        Vector3,
        Vector4,
        Color,  // r, g, b, a
        Rect,   // x, y, width, height
        // A list of plain stored objects of the class `elementClass`, each
        // element's fields in `elements[i].members`; every element has the
        // same fields (one layout per class).
        List,
        // One plain stored object of the class `elementClass` (a field of a
        // serializable class), its fields in `elements[0].members`; they may
        // hold references but no lists or objects.
        Object,
        // A list of engine objects of the class `referenceClass`: each
        // element is `elements[i].members[0]`, a Reference (0 for none).
        ReferenceList,
        // A GUI style, `styles[0]`, in the engine's stored form of styles.
        Style,
        // An array of GUI styles, `styles`.
        StyleList,
        // A list of 32-bit integers (an enumeration's members too), `int32s`.
        Int32List,
    };
    std::string name;
    Kind kind = Kind::Int32;
    int32_t int32 = 0;
    std::vector<int32_t> int32s;
    float real = 0;
    bool boolean = false;
    std::string text;
    std::vector<uint8_t> bytes;
    int64_t reference = 0;
    // 0: the object is of the same file; n: of the file's n-th external file.
    int32_t referenceFile = 0;
    std::string referenceClass = "Object";  // the field's class, which names the stored type
    float vector[4] = {0, 0, 0, 0};
    std::string elementClass;
    struct Element;
    std::vector<Element> elements;
    struct Style;
    std::vector<Style> styles;
};
struct ScriptFieldValue::Element
{
    std::vector<ScriptFieldValue> members;
};
// A GUI style's stored fields; its textures and font are references (of
// the same file or an external one, 0 for none).
struct ScriptFieldValue::Style
{
    Style();
    std::string name;
    // normal, hover, active, focused, then the four "on" states.
    ScriptFieldValue backgrounds[8];
    float textColors[8][4];
    // border, margin, padding, overflow: left, right, top, bottom.
    int32_t offsets[4][4] = {};
    ScriptFieldValue font;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    float contentOffset[2] = {0, 0};
    float fixedWidth = 0;
    float fixedHeight = 0;
    bool stretchWidth = true;
    bool stretchHeight = false;
};

// A style from "key=value" words: name=<text>, a state (normal, hover,
// active, focused, onNormal, onHover, onActive, onFocused) =<texture
// id>:r,g,b,a, an offset (border, margin, padding, overflow) =l,r,t,b,
// font=<id>, fontSize, fontStyle, alignment, textClipping, imagePosition
// (integers), wordWrap, richText, stretchWidth, stretchHeight (0 or 1),
// contentOffset=x,y, fixedWidth, fixedHeight. A texture or font id is a
// local identifier of the same file (0: none).
// False when a word is not one of these or its value does not fit.
bool ParseScriptStyle(const std::string& words, ScriptFieldValue::Style& style);

// The reference fields among `fields`, the fields of their objects, the
// elements of their reference lists and their styles' textures and fonts,
// in their order.
std::vector<const ScriptFieldValue*> ScriptFieldReferences(const std::vector<ScriptFieldValue>& fields);

// A field's value from its description words ("int 3", "float 0.5", "bool
// true", "string any text", "bytes 00ff", "vector2 1 2", "vector3 1 2 3",
// "vector4 1 2 3 4", "color 1 0.5 0 1", "rect 0 0 10 20", "ints 28 29" or
// "ints" alone for an empty list); references and
// lists are the caller's.
// False when the kind is unknown or the value does not fit it.
bool ParseScriptFieldValue(const std::string& kind, const std::string& value, ScriptFieldValue& field);

// The stored forms (native order) and type trees of a script record (class
// 115) and of a script behaviour (class 114) on the game object `gameObject`
// naming the script record `script`, both local identifiers of one file.
void WriteScriptRecordObject(const std::string& assembly, const std::string& nameSpace, const std::string& className,
                             int32_t executionOrder, dynamic_array<uint8_t>& bytes, TypeTree& tree);
void WriteScriptBehaviourObject(int64_t gameObject, int64_t script, bool enabled,
                                const std::vector<ScriptFieldValue>& fields, dynamic_array<uint8_t>& bytes,
                                TypeTree& tree);

// The stored fields of a script class as a reader without type trees reads
// a behaviour of it (what the script runtime's serializer lays out): the
// children of the tree's root, in order. False when the caller knows no such
// class.
using ScriptStoredFields = bool (*)(const std::string& assembly, const std::string& nameSpace,
                                    const std::string& className, TypeTree& fields);
// Tells the writers the stored fields of script classes (null, the default:
// they know none, as the writer program knows none).
void SetScriptStoredFields(ScriptStoredFields source);
// Without type trees a reader takes a behaviour's bytes for its class's
// stored fields, in order, so a field left out would shift the ones after it
// (and the reader past the object's end). Empty when `fields` describe every
// stored field of the class in its order (nested objects' and lists'
// elements' fields too); otherwise why they cannot be written so: the
// class's fields unknown, or the first field left out, foreign or out of
// order.
std::string CheckScriptFieldsWithoutTypeTrees(const std::string& assembly, const std::string& nameSpace,
                                              const std::string& className,
                                              const std::vector<ScriptFieldValue>& fields);

// Builds the main file of a bundle. Local identifier 1 is the bundle object;
// every other object gets the next free identifier.
class BundleFileBuilder
{
public:
    BundleFileBuilder();
    BundleFileBuilder(const BundleFileBuilder& other);
    BundleFileBuilder& operator=(const BundleFileBuilder& other);
    ~BundleFileBuilder();

    // A script record (class 115): assembly file, namespace, class name.
    int64_t AddScript(const std::string& assembly, const std::string& nameSpace, const std::string& className);
    // A game object with its transform, under parent (a game object) or at the root.
    int64_t AddGameObject(const std::string& name, int64_t parent = 0);
    // A script behaviour on a game object; fields in declaration order.
    int64_t AddBehaviour(int64_t gameObject, int64_t script, const std::vector<ScriptFieldValue>& fields);
    // A scriptable object: the stored form of a script behaviour on no game object.
    int64_t AddScriptableObject(int64_t script, const std::vector<ScriptFieldValue>& fields);
    // The script record's execution order (0 unless set); a behaviour stored disabled.
    void SetExecutionOrder(int64_t script, int32_t order);
    void SetEnabled(int64_t behaviour, bool enabled);
    // An engine object written through its own class's transfer (the bundle
    // manifest, class 290, for one); it must hold no references.
    int64_t AddEngineObject(Object& object);
    // An engine component of a game object, written through its own class's
    // transfer, its stored game object made to name gameObject; its other
    // references must be empty. 0, with error set, when the class's stored
    // form does not open with its game object.
    int64_t AddComponent(int64_t gameObject, Object& component, std::string& error);
    // The local position and scale of a game object's transform.
    void SetLocalPose(int64_t gameObject, const Vector3f& position, const Vector3f& scale);
    void SetLocalRotation(int64_t gameObject, const Quaternionf& rotation);
    // An asset of the bundle; its preload slice lists the objects it reaches.
    void AddAsset(const std::string& path, int64_t object);
    void SetMainAsset(const std::string& path) { m_Bundle.mainAsset = path; }
    AssetBundleObjectDescription& Bundle() { return m_Bundle; }

    // The objects an object reaches (itself included), ascending.
    std::vector<int64_t> ReachableFrom(int64_t object) const;
    int64_t TransformOf(int64_t gameObject) const;

    // The stored bytes (native order) and type tree of one object.
    bool ObjectBytes(int64_t id, dynamic_array<uint8_t>& bytes, TypeTree& tree, std::string& error) const;
    bool Build(SerializedFileWriter& writer, bool typeTrees, std::string& error) const;
    // The objects alone, without the bundle object (a scene in a player's file).
    bool AddObjectsTo(SerializedFileWriter& writer, std::string& error) const;
    bool Write(dynamic_array<uint8_t>& bytes, const SerializedFileWriteOptions& options, std::string& error) const;

private:
    // The objects by identifier, in the builder's own source.
    struct Node;
    struct NodeTable;
    int64_t Next() { return m_NextID++; }

    NodeTable* m_Nodes;
    AssetBundleObjectDescription m_Bundle;
    int64_t m_NextID = 2;
    int m_Scripts = 0;
};
