/*
 * Turns descriptions of bundles, scripts and scene objects into the serialized objects of an asset
 * bundle file. The Stored types mirror the engine's layouts, and Serialize runs their Transfer
 * twice, for the type tree and for the bytes, so the order of calls in a Transfer is the file
 * format. BundleFileBuilder keeps its objects as nodes that name each other by local identifier;
 * AddAsset walks those links to list preloads, so it comes after the objects it has to cover.
 * Write calls Build, which stores the bundle object, and then AddObjectsTo, which takes each node
 * through ObjectBytes.
 */
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <type_traits>
#include <utility>

#include "Runtime/Literals/LudraWebstreamLiterals.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Word.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"
#include "tools/assetwriter/AssetWriter/StreamingAssetsWriter.h"

namespace
{
// These numbers serve three ends: they tell the builder's nodes apart, they go into a game
// object's component pairs, and they are the type identifiers in the file, except for behaviours,
// whose type comes from their script (see AddObjectsTo).
constexpr int32_t kGameObjectClass = 1;
constexpr int32_t kTransformClass = 4;
constexpr int32_t kBehaviourClass = 114;
constexpr int32_t kScriptClass = 115;
constexpr int32_t kBundleClass = 142;

// A stored persistent reference: file index and local identifier, under the
// type name of the class it points to.
template <const char* const* TypeName>
struct StoredRef
{
    // File 0 is the file that holds the reference. Identifier 0 in file 0 is the empty reference,
    // which is what a default StoredRef writes.
    int32_t fileID = 0;
    int64_t pathID = 0;
    static const char* GetTypeString() { return *TypeName; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(fileID, "m_FileID", kHideInEditorMask);
        transfer.Transfer(pathID, "m_PathID", kHideInEditorMask);
    }
};
// A string literal cannot be a template argument, but the address of a named pointer can. Each
// type name therefore has its own constant, and StoredRef instances with different names are
// different types.
const char* const kObjectRef = "PPtr<Object>";
const char* const kGameObjectRef = "PPtr<GameObject>";
const char* const kComponentRef = "PPtr<Component>";
const char* const kTransformRef = "PPtr<Transform>";
const char* const kScriptRef = "PPtr<KeltoScript>";
using ObjectRef = StoredRef<&kObjectRef>;

// The file index stays 0, so the result points into the same file. Callers that refer to another
// file set fileID afterwards.
template <class Ref>
Ref Local(int64_t id)
{
    Ref ref;
    ref.pathID = id;
    return ref;
}

// A slice of the bundle's preload table, the entries from preloadIndex up to preloadIndex +
// preloadSize, with the asset they belong to. The table is one flat list for the whole bundle, so
// the two numbers mean nothing without it.
struct StoredAssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    ObjectRef asset;
    static const char* GetTypeString() { return "AssetInfo"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

// Versions 2 and 3 of the bundle object.
struct StoredBundle
{
    // Read by Transfer in both passes, so it must be set before Serialize and stay the same
    // between the tree and the bytes.
    int version = 3;
    std::string m_Name;
    std::vector<ObjectRef> m_PreloadTable;
    // Sorted by key, whatever order the assets were described in, and entries with equal keys are
    // all kept.
    std::multimap<std::string, StoredAssetInfo> m_Container;
    StoredAssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility = 1;
    std::string m_AssetBundleName;
    std::vector<std::string> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;
    static const char* GetTypeString() { return "AssetBundle"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_PreloadTable, "m_PreloadTable");
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_MainAsset, "m_MainAsset");
        // Version 2 has no such field. Leaving it out here drops it from the tree and the bytes
        // alike; dropping it from one of them would shift every field after it.
        if (version >= 3)
            transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
        transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
        transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
        // The flag before this takes one byte, so the object is padded to end on a 4-byte
        // boundary.
        transfer.Align();
    }
};

// The oldest layout maps a path straight to its object. It has no preload table, dependencies or
// scene flag, so those parts of a description do not reach a version 1 bundle.
struct StoredBundleV1
{
    std::string m_Name;
    std::multimap<std::string, ObjectRef> m_Container;
    ObjectRef m_MainAsset;
    static const char* GetTypeString() { return "AssetBundle"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_MainAsset, "m_MainAsset");
    }
};

// The class identifier of a component beside the reference to it, so the kind of a component can
// be told from the game object alone. ObjectBytes takes the number from the component's node.
struct StoredComponentPair
{
    int32_t first = 0;
    StoredRef<&kComponentRef> second;
    static const char* GetTypeString() { return "pair"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// Shared by a game object's component list and by the references that transforms and behaviours
// hold back to their game object.
constexpr uint32_t kOwnerReferenceFlags = 0x10041;

// The builder fills in only the name and the components, so its game objects are stored active, on
// layer 0 and with tag 0.
struct StoredGameObject
{
    std::vector<StoredComponentPair> m_Component;
    uint32_t m_Layer = 0;
    std::string m_Name;
    uint16_t m_Tag = 0;
    bool m_IsActive = true;
    static const char* GetTypeString() { return "GameObject"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(4);
        transfer.Transfer(m_Component, "m_Component", kOwnerReferenceFlags);
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Tag, "m_Tag");
        transfer.Transfer(m_IsActive, "m_IsActive");
    }
};

// Both directions of the hierarchy are stored, the father and the children, and they have to
// agree; AddGameObject records the two together. A root has an empty father reference.
struct StoredTransform
{
    StoredRef<&kGameObjectRef> m_GameObject;
    // Order x, y, z, w, so this is the identity rotation. With the position and scale below, a
    // transform nobody posed has no effect on its children.
    Quaternionf m_LocalRotation{0, 0, 0, 1};
    Vector3f m_LocalPosition{0, 0, 0};
    Vector3f m_LocalScale{1, 1, 1};
    std::vector<StoredRef<&kTransformRef>> m_Children;
    StoredRef<&kTransformRef> m_Father;
    static const char* GetTypeString() { return "Transform"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_GameObject, "m_GameObject", kOwnerReferenceFlags);
        transfer.Transfer(m_LocalRotation, "m_LocalRotation", 0x800);
        transfer.Transfer(m_LocalPosition, "m_LocalPosition", 0x800);
        transfer.Transfer(m_LocalScale, "m_LocalScale", 0x800);
        transfer.Transfer(m_Children, "m_Children", 0x10041);
        transfer.Transfer(m_Father, "m_Father", 0x10001);
    }
};

// The record that names a script class by assembly, namespace and class. WriteScriptRecordObject
// leaves the hash and the editor flag at their defaults.
struct StoredScript
{
    std::string m_Name;
    int32_t m_ExecutionOrder = 0;
    SerializedHash128 m_PropertiesHash;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
    static const char* GetTypeString() { return "KeltoScript"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(4);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
        transfer.Transfer(m_PropertiesHash, "m_PropertiesHash");
        transfer.Transfer(m_ClassName, "m_ClassName");
        transfer.Transfer(m_Namespace, "m_Namespace");
        transfer.Transfer(m_AssemblyName, "m_AssemblyName");
        transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
    }
};

// A GUI style as the engine's style stores itself (its states, offsets and
// references named and typed as the engine's own tree names them).
struct StoredStyleState
{
    // Both pointers lead into a ScriptFieldValue::Style owned by someone else, so a state lives no
    // longer than the Transfer call that builds it.
    ScriptFieldValue* background = nullptr;
    float* textColor = nullptr;
    template <class T>
    void Transfer(T& transfer);
};

struct StoredOffset
{
    // Four numbers in the order left, right, top, bottom. A description's border=1,2,3,4 is thus
    // stored with 1 as left, 2 as right, 3 as top and 4 as bottom.
    int32_t* values = nullptr;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(values[0], "m_Left");
        transfer.Transfer(values[1], "m_Right");
        transfer.Transfer(values[2], "m_Top");
        transfer.Transfer(values[3], "m_Bottom");
    }
};

// A style's texture or font, as the engine's persistent references of that class.
template <class T>
void TransferStyleReference(ScriptFieldValue& field, const char* name, const char* type, T& transfer)
{
    // The stored form is always the same two numbers; only the type name differs between a texture
    // and a font.
    ObjectRef ref = Local<ObjectRef>(field.reference);
    ref.fileID = field.referenceFile;
    // ProxyTransfer builds the type tree, where ObjectRef would appear under its own name,
    // PPtr<Object>. The wanted name is passed in for that pass only, since the writer of values
    // has no use for it.
    if constexpr (std::is_same_v<T, ProxyTransfer>)
        transfer.TransferWithTypeString(ref, name, type, 0);
    else
        transfer.Transfer(ref, name);
}

template <class T>
void StoredStyleState::Transfer(T& transfer)
{
    TransferStyleReference(*background, "m_Background", "PPtr<Texture2D>", transfer);
    // The four floats are copied into the engine's colour type so that the tree shows a colour and
    // not an array. Because it is a copy, this Transfer only writes: a value read through it would
    // not come back into the style.
    ColorRGBAf color(textColor[0], textColor[1], textColor[2], textColor[3]);
    transfer.Transfer(color, "m_TextColor");
}

struct StoredStyle
{
    // Borrowed, and it must be set before Transfer runs. The script field or the layout sample it
    // points to outlives this wrapper.
    ScriptFieldValue::Style* style = nullptr;
    template <class T>
    void Transfer(T& transfer)
    {
        // Index i here is index i of the style's backgrounds and textColors, and ParseScriptStyle
        // lists its words in the same order. Reordering one table alone would store a hover state
        // as another state.
        static const char* const kStates[] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                              "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
        static const char* const kOffsets[] = {"m_Border", "m_Margin", "m_Padding", "m_Overflow"};
        ScriptFieldValue::Style& s = *style;
        transfer.Transfer(s.name, "m_Name");
        transfer.Align();
        for (int i = 0; i < 8; ++i)
        {
            StoredStyleState state{&s.backgrounds[i], s.textColors[i]};
            if constexpr (std::is_same_v<T, ProxyTransfer>)
                transfer.TransferWithTypeString(state, kStates[i], "GUIStyleState", 0);
            else
                transfer.Transfer(state, kStates[i]);
        }
        for (int i = 0; i < 4; ++i)
        {
            StoredOffset offset{s.offsets[i]};
            if constexpr (std::is_same_v<T, ProxyTransfer>)
                transfer.TransferWithTypeString(offset, kOffsets[i], "RectOffset", 0);
            else
                transfer.Transfer(offset, kOffsets[i]);
        }
        TransferStyleReference(s.font, "m_Font", "PPtr<Font>", transfer);
        transfer.Transfer(s.fontSize, "m_FontSize");
        transfer.Transfer(s.fontStyle, "m_FontStyle");
        transfer.Transfer(s.alignment, "m_Alignment");
        transfer.Transfer(s.wordWrap, "m_WordWrap");
        transfer.Transfer(s.richText, "m_RichText");
        // The two flags above take one byte each, so two bytes of padding bring the next integer
        // back to a 4-byte boundary. The stretch flags at the end are followed by an Align for the
        // same reason.
        transfer.Align();
        transfer.Transfer(s.textClipping, "m_TextClipping");
        transfer.Transfer(s.imagePosition, "m_ImagePosition");
        Vector2f offset(s.contentOffset[0], s.contentOffset[1]);
        transfer.Transfer(offset, "m_ContentOffset");
        transfer.Transfer(s.fixedWidth, "m_FixedWidth");
        transfer.Transfer(s.fixedHeight, "m_FixedHeight");
        transfer.Transfer(s.stretchWidth, "m_StretchWidth");
        transfer.Transfer(s.stretchHeight, "m_StretchHeight");
        transfer.Align();
    }
};

// Script fields as the streamed writer of script fields lays them out,
// named and flagged as the engine's own type tree of script fields names
// them, so that a stored tree matches the generated one.
template <class T>
void TransferScriptFields(std::vector<ScriptFieldValue>& fields, T& transfer);

// One element of a list of plain stored objects: its fields in order.
struct StoredElement
{
    // Borrowed from a ScriptFieldValue. An element's fields may themselves be objects or lists,
    // which come back here through TransferScriptFields, so the recursion goes as deep as the
    // description nests.
    std::vector<ScriptFieldValue>* members = nullptr;
    template <class T>
    void Transfer(T& transfer)
    {
        TransferScriptFields(*members, transfer);
    }
};

// A value of as many floats as I counts, as Value (a vector, a colour, a
// rectangle) stores them.
template <class Value, class T, size_t... I>
void TransferFloats(T& transfer, const float* v, const char* name, uint32_t flags, std::index_sequence<I...>)
{
    // The index sequence spreads the array over the constructor's arguments: with three indices
    // and Vector3f this is Vector3f(v[0], v[1], v[2]). The value must have a constructor that
    // takes that many floats in order.
    Value value(v[I]...);
    transfer.Transfer(value, name, flags);
}

// A list field in a type tree, laid out as the engine's own vectors are:
// one element "data", a number of its own type, anything else of `type`.
template <class Element>
void TransferListLayout(ProxyTransfer& transfer, const char* name, uint32_t flags, Element& element, const char* type)
{
    // A tree describes the layout and not the contents, so the count is 0 however long the list
    // is.
    int32_t count = 0;
    transfer.BeginTransfer(name, Ludra::CommonString::gLiteral_vector, nullptr, flags);
    transfer.BeginArrayTransfer("Array", "Array", count, 0);
    // A number's type name comes from the transfer itself, so `type` is not read for it and may be
    // null, as the integer list passes it. For other elements it must be a real name.
    if constexpr (std::is_arithmetic_v<Element>)
        transfer.Transfer(element, "data");
    else
        transfer.TransferWithTypeString(element, "data", type, 0);
    // The array is closed before the field around it, the reverse of the order in which they were
    // opened.
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

// A list field's stored values: the count, then each element as `each`
// writes it.
template <class T, class List, class Each>
void TransferListValues(T& transfer, List& list, Each each)
{
    // Written ahead of the elements even for an empty list, which is then stored as a count of 0
    // and nothing more.
    int32_t count = int32_t(list.size());
    transfer.Transfer(count, "size");
    for (auto& element : list)
        each(element);
}

template <class T>
void TransferScriptFields(std::vector<ScriptFieldValue>& fields, T& transfer)
{
    constexpr uint32_t kScriptField = 0x800;
    constexpr uint32_t kScriptBoolean = 0x100;
    // The order of the vector is the order in the file, and names appear only in the tree. A
    // reader without type trees goes by position alone, which is why
    // CheckScriptFieldsWithoutTypeTrees compares the order as well as the names.
    for (ScriptFieldValue& field : fields)
    {
        const char* name = field.name.c_str();
        const float* v = field.vector;
        switch (field.kind)
        {
            case ScriptFieldValue::Kind::Int32: transfer.Transfer(field.int32, name, kScriptField); break;
            case ScriptFieldValue::Kind::Float: transfer.Transfer(field.real, name, kScriptField); break;
            case ScriptFieldValue::Kind::Bool:
            {
                // Stored as one byte and then padded to 4, so true takes the bytes 1, 0, 0, 0.
                // Without the Align the next field would start three bytes early.
                uint8_t byte = field.boolean ? 1 : 0;
                transfer.Transfer(byte, name, kScriptField | kScriptBoolean);
                transfer.Align();
                break;
            }
            case ScriptFieldValue::Kind::String: transfer.Transfer(field.text, name, kScriptField); break;
            case ScriptFieldValue::Kind::Bytes: transfer.Transfer(field.bytes, name, kScriptField); break;
            case ScriptFieldValue::Kind::Reference:
            {
                ObjectRef ref = Local<ObjectRef>(field.reference);
                ref.fileID = field.referenceFile;
                if constexpr (std::is_same_v<T, ProxyTransfer>)
                {
                    // The class name carries a dollar sign here: a field of class Door gets the
                    // type PPtr<$Door>. The references inside a style have no such sign.
                    const std::string type = "PPtr<$" + field.referenceClass + ">";
                    transfer.TransferWithTypeString(ref, name, type.c_str(), kScriptField);
                }
                else
                    transfer.Transfer(ref, name, kScriptField);
                break;
            }
            case ScriptFieldValue::Kind::Vector2:
                TransferFloats<Vector2f>(transfer, v, name, kScriptField, std::make_index_sequence<2>{});
                break;
            case ScriptFieldValue::Kind::Vector3:
                TransferFloats<Vector3f>(transfer, v, name, kScriptField, std::make_index_sequence<3>{});
                break;
            case ScriptFieldValue::Kind::Vector4:
                TransferFloats<Vector4f>(transfer, v, name, kScriptField, std::make_index_sequence<4>{});
                break;
            case ScriptFieldValue::Kind::Color:
                TransferFloats<ColorRGBAf>(transfer, v, name, kScriptField, std::make_index_sequence<4>{});
                break;
            case ScriptFieldValue::Kind::Rect:
                TransferFloats<Rectf>(transfer, v, name, kScriptField, std::make_index_sequence<4>{});
                break;
            case ScriptFieldValue::Kind::Object:
            {
                // An object without described contents still needs an element for front() to refer
                // to. This changes the field, which is why the fields come in non-const and why
                // WriteScriptBehaviourObject works on a copy. The tree pass adds the element, and
                // the pass for the bytes then finds it in place.
                if (field.elements.empty())
                    field.elements.emplace_back();
                StoredElement element{&field.elements.front().members};
                if constexpr (std::is_same_v<T, ProxyTransfer>)
                    transfer.TransferWithTypeString(element, name, field.elementClass.c_str(), kScriptField);
                else
                    transfer.Transfer(element, name, kScriptField);
                break;
            }
            case ScriptFieldValue::Kind::ReferenceList:
            {
                // Stored as the engine's own lists of references: a count, then
                // one persistent reference per element.
                if constexpr (std::is_same_v<T, ProxyTransfer>)
                {
                    const std::string type = "PPtr<$" + field.referenceClass + ">";
                    // An empty reference used only as a sample of the element's layout; its value
                    // is never stored.
                    ObjectRef element;
                    TransferListLayout(transfer, name, kScriptField, element, type.c_str());
                }
                else
                    TransferListValues(transfer, field.elements, [&](const ScriptFieldValue::Element& e) {
                        // An element of a reference list keeps its reference in its first member,
                        // so `members` must not be empty. AddScriptFieldReferences counts on the
                        // same rule.
                        ObjectRef ref = Local<ObjectRef>(e.members.front().reference);
                        ref.fileID = e.members.front().referenceFile;
                        transfer.Transfer(ref, "data");
                    });
                // Outside the branch on purpose: the tree pass and the pass for the bytes both
                // have to make this call, or the tree would describe a padding that differs from
                // the bytes.
                transfer.Align();
                break;
            }
            case ScriptFieldValue::Kind::Style:
            {
                // As for an object field, a style nobody described is stored as a default one: no
                // background, opaque black text.
                if (field.styles.empty())
                    field.styles.emplace_back();
                StoredStyle style{&field.styles.front()};
                if constexpr (std::is_same_v<T, ProxyTransfer>)
                    transfer.TransferWithTypeString(style, name, "GUIStyle", kScriptField);
                else
                    transfer.Transfer(style, name, kScriptField);
                break;
            }
            case ScriptFieldValue::Kind::StyleList:
            {
                if constexpr (std::is_same_v<T, ProxyTransfer>)
                {
                    // A style has the same layout whatever its values are, so a default one
                    // describes the element even when the list is empty.
                    ScriptFieldValue::Style layout;
                    StoredStyle element{&layout};
                    TransferListLayout(transfer, name, kScriptField, element, "GUIStyle");
                }
                else
                    TransferListValues(transfer, field.styles, [&](ScriptFieldValue::Style& style) {
                        StoredStyle element{&style};
                        transfer.Transfer(element, "data");
                    });
                transfer.Align();
                break;
            }
            case ScriptFieldValue::Kind::Int32List:
            {
                // The engine's own vector layout: a count, then the values.
                if constexpr (std::is_same_v<T, ProxyTransfer>)
                {
                    int32_t element = 0;
                    TransferListLayout(transfer, name, kScriptField, element, nullptr);
                }
                else
                    TransferListValues(transfer, field.int32s,
                                       [&](int32_t& value) { transfer.Transfer(value, "data"); });
                transfer.Align();
                break;
            }
            case ScriptFieldValue::Kind::List:
            {
                if constexpr (std::is_same_v<T, ProxyTransfer>)
                {
                    // The layout once, from the first element's fields.
                    std::vector<ScriptFieldValue> layout;
                    // One layout stands for all elements, so each element must have the same
                    // fields in the same order as the first. An empty list has no element to learn
                    // from, and its tree shows an element without fields.
                    if (!field.elements.empty())
                        layout = field.elements.front().members;
                    StoredElement element{&layout};
                    TransferListLayout(transfer, name, kScriptField, element, field.elementClass.c_str());
                }
                else
                    TransferListValues(transfer, field.elements, [&](ScriptFieldValue::Element& e) {
                        StoredElement element{&e.members};
                        transfer.Transfer(element, "data");
                    });
                transfer.Align();
                break;
            }
        }
    }
}

// The engine part of a script behaviour, then its script's fields as the
// streamed writer of script fields lays them out: 4-byte values, strings and
// byte arrays padded to 4, references as persistent references.
struct StoredBehaviour
{
    StoredRef<&kGameObjectRef> m_GameObject;
    uint8_t m_Enabled = 1;
    // The script record of the class. Its position among the file's scripts also decides the type
    // under which AddObjectsTo stores the behaviour.
    StoredRef<&kScriptRef> m_Script;
    // Must stay the last of the engine's fields: CheckScriptFieldsWithoutTypeTrees takes
    // everything after this node for the script's own fields.
    std::string m_Name;
    std::vector<ScriptFieldValue> fields;
    static const char* GetTypeString() { return "KeltoBehaviour"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_GameObject, "m_GameObject", kOwnerReferenceFlags);
        transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
        // One byte of flag and three of padding, so the script reference starts on a 4-byte
        // boundary.
        transfer.Align();
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();  // the engine's behaviour aligns after its name
        TransferScriptFields(fields, transfer);
    }
};

// The list a scene's shared-assets file keeps at local identifier 1.
struct StoredPreloadData
{
    std::string m_Name;
    // These references may point to other files, since WritePreloadDataObject takes the file index
    // from the description.
    std::vector<ObjectRef> m_Assets;
    std::vector<std::string> m_Dependencies;
    static const char* GetTypeString() { return "PreloadData"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Assets, "m_Assets");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
    }
};

// One Transfer yields both the tree and the bytes, so the two cannot drift apart as long as the
// stored object makes the same calls in both passes. Conditions inside a Transfer may depend on
// the object's state, but that state must not change between the two lines.
template <class T>
void Serialize(T& stored, dynamic_array<uint8_t>& bytes, TypeTree& tree)
{
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes, 0);
}

}  // namespace

// Copies the description one to one, keeping the order of the assets. There is no check on the
// references, so an empty one is stored as it is.
void WritePreloadDataObject(const PreloadDataDescription& description, dynamic_array<uint8_t>& bytes, TypeTree& tree)
{
    StoredPreloadData stored;
    stored.m_Name = description.name;
    for (const BundleObjectReference& asset : description.assets)
    {
        ObjectRef& ref = stored.m_Assets.emplace_back();
        ref.fileID = asset.fileIndex;
        ref.pathID = asset.localID;
    }
    stored.m_Dependencies = description.dependencies;
    Serialize(stored, bytes, tree);
}

// The object's own name is the class name without its namespace, so two classes of equal name in
// different namespaces are told apart by m_Namespace and not by m_Name.
void WriteScriptRecordObject(const std::string& assembly, const std::string& nameSpace, const std::string& className,
                             int32_t executionOrder, dynamic_array<uint8_t>& bytes, TypeTree& tree)
{
    StoredScript stored;
    stored.m_Name = className;
    stored.m_ExecutionOrder = executionOrder;
    stored.m_ClassName = className;
    stored.m_Namespace = nameSpace;
    stored.m_AssemblyName = assembly;
    Serialize(stored, bytes, tree);
}

// Both identifiers are local to the file being written. A `gameObject` of 0 stores the empty
// reference, which is how a scriptable object, belonging to no game object, gets its bytes.
void WriteScriptBehaviourObject(int64_t gameObject, int64_t script, bool enabled,
                                const std::vector<ScriptFieldValue>& fields, dynamic_array<uint8_t>& bytes,
                                TypeTree& tree)
{
    StoredBehaviour stored;
    stored.m_GameObject.pathID = gameObject;
    stored.m_Script.pathID = script;
    stored.m_Enabled = enabled ? 1 : 0;
    // A copy, because Transfer takes its fields non-const and may add a default element to an
    // empty object or style.
    stored.fields = fields;
    Serialize(stored, bytes, tree);
}

namespace
{
// One source for the whole process, null until SetScriptStoredFields is called. While it is null,
// CheckScriptFieldsWithoutTypeTrees refuses every behaviour.
ScriptStoredFields gScriptStoredFields = nullptr;

// Whether a node named `name` follows `node` among its siblings.
bool NamedLater(TypeTreeIterator node, const char* name)
{
    // Steps on before the first comparison, so `node` itself never counts as a match.
    for (node = node.Next(); node; node = node.Next())
        if (TypeTreeStringEqual(node.Name(), name))
            return true;
    return false;
}

// Where the described fields part from a class's stored ones, compared by
// name and in order, down into nested objects and lists' elements: empty
// where they agree.
std::string FirstDifference(TypeTreeIterator described, TypeTreeIterator stored, const std::string& outer)
{
    // Both lists advance in step, so every pair compared so far has had equal names. The loop ends
    // when both run out together or at the first mismatch, and only that one is reported.
    for (;; described = described.Next(), stored = stored.Next())
    {
        if (!described && !stored)
            return {};
        // Either side may have run out by now, and a name can be read only from a node that
        // exists. Both texts are therefore guarded, and each is used only where its node is known
        // to be there.
        const std::string field = described ? "field \"" + outer + described.Name() + "\"" : std::string();
        const std::string leftOut =
            stored ? "the class's stored field \"" + outer + stored.Name() + "\" is left out" : std::string();
        if (!stored)
            return field + " is none of the class's stored fields";
        if (!described)
            return leftOut;
        if (!TypeTreeStringEqual(described.Name(), stored.Name()))
        {
            // Say the class stores a, b, c. Described as a, c, the walk meets c against b, b does
            // not follow, and b is reported as left out. Described as a, x, b, c it meets x
            // against b; b follows but the class has no x, so x is the stranger. Described as a,
            // c, b it finds each name later on the other side, and c is out of order.
            const bool describedLater = NamedLater(described, stored.Name());
            if (describedLater && NamedLater(stored, described.Name()))
                return field + " comes before \"" + outer + stored.Name() + "\", out of the class's order";
            return describedLater ? field + " is none of the class's stored fields" : leftOut;
        }
        // An array's elements are its "data" node's fields.
        const bool array = std::strcmp(stored.Name(), "Array") == 0 || std::strcmp(stored.Name(), "data") == 0;
        // The path grows by field names only: a field x in the elements of a list `items` is
        // reported as items.x, with the Array and data levels passed over.
        const std::string nested =
            FirstDifference(described.Children(), stored.Children(), array ? outer : outer + stored.Name() + ".");
        if (!nested.empty())
            return nested;
    }
}
}  // namespace

// Replaces the earlier source. It has to be set before a file without type trees is built, as
// Build asks it about each behaviour whose script is in the file.
void SetScriptStoredFields(ScriptStoredFields source)
{
    gScriptStoredFields = source;
}

// Returns an empty string when the fields match, otherwise the rest of a sentence: Build puts the
// behaviour and its class in front of it.
std::string CheckScriptFieldsWithoutTypeTrees(const std::string& assembly, const std::string& nameSpace,
                                              const std::string& className,
                                              const std::vector<ScriptFieldValue>& fields)
{
    TypeTree stored(kMemTypeTree);
    // A class the source does not know is refused just like a source that was never set. On
    // success `stored` holds the class's own fields directly under its root, without the engine
    // part.
    if (gScriptStoredFields == nullptr || !gScriptStoredFields(assembly, nameSpace, className, stored))
        return "needs type trees on (\"typetrees off\" is refused): the writer does not know the class's stored "
               "fields, so it cannot tell a field the description leaves out, whose place a reader without type "
               "trees would take the next field's bytes for";
    TypeTree described(kMemTypeTree);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Only the tree matters here. The identifiers, the enabled flag and the bytes are thrown away,
    // so any values do.
    WriteScriptBehaviourObject(0, 0, true, fields, bytes, described);
    // The engine part of the behaviour comes first, its name last.
    TypeTreeIterator scriptFields = described.Root().Children();
    // The first m_Name is the engine's, as the engine part is written before the script's fields.
    // A script field of the same name comes later and is still compared.
    while (scriptFields && !TypeTreeStringEqual(scriptFields.Name(), "m_Name"))
        scriptFields = scriptFields.Next();
    if (scriptFields)
        scriptFields = scriptFields.Next();
    // Names and order are compared, not types: an integer described where the class stores a float
    // passes.
    const std::string difference = FirstDifference(scriptFields, stored.Root().Children(), "");
    return difference.empty() ? difference
                              : "does not describe every stored field of the class in its order, as a file without "
                                "type trees must: " +
                                    difference;
}

namespace
{
// Two digits make a byte, in either case: "0aFF" gives 10 and 255. An odd number of digits or any
// other character fails and leaves `bytes` as it was. Empty text is valid and gives no bytes.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    // HexStringToBytes reads any text as digits: check them first.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    bytes.assign(text.size() / 2, 0);
    HexStringToBytes(text.c_str(), bytes.size(), bytes.data());
    return true;
}
}  // namespace

namespace
{
// Walks depth first in field order, so the result follows the order in which the references are
// stored. Empty references are collected too, and telling them apart is left to the caller.
void AddScriptFieldReferences(const std::vector<ScriptFieldValue>& fields,
                              std::vector<const ScriptFieldValue*>& references)
{
    for (const ScriptFieldValue& field : fields)
    {
        if (field.kind == ScriptFieldValue::Kind::Reference)
            references.push_back(&field);
        else if (field.kind == ScriptFieldValue::Kind::Object && !field.elements.empty())
            AddScriptFieldReferences(field.elements.front().members, references);
        else if (field.kind == ScriptFieldValue::Kind::List)
            for (const ScriptFieldValue::Element& element : field.elements)
                AddScriptFieldReferences(element.members, references);
        else if (field.kind == ScriptFieldValue::Kind::ReferenceList)
            for (const ScriptFieldValue::Element& element : field.elements)
                references.push_back(&element.members.front());
        else if (field.kind == ScriptFieldValue::Kind::Style || field.kind == ScriptFieldValue::Kind::StyleList)
            for (const ScriptFieldValue::Style& style : field.styles)
            {
                // Nine entries for each style, eight backgrounds and then the font, whether or not
                // the description set them.
                for (const ScriptFieldValue& background : style.backgrounds)
                    references.push_back(&background);
                references.push_back(&style.font);
            }
    }
}
}  // namespace

// The pointers lead into `fields` itself. They hold only while that vector and the lists nested in
// it live on unchanged, so a temporary must not be passed and kept.
std::vector<const ScriptFieldValue*> ScriptFieldReferences(const std::vector<ScriptFieldValue>& fields)
{
    std::vector<const ScriptFieldValue*> references;
    AddScriptFieldReferences(fields, references);
    return references;
}

// Marks the backgrounds and the font as references from the start, so code that walks references
// can treat them like any other field. The type names in the stored tree do not come from these
// classes but from the Transfer functions of the stored style.
ScriptFieldValue::Style::Style()
{
    for (int i = 0; i < 8; ++i)
    {
        backgrounds[i].kind = Kind::Reference;
        backgrounds[i].referenceClass = "Texture2D";
        backgrounds[i].name = "m_Background";
        // Opaque black: the alpha of 1 keeps the text visible in a state whose colour nobody set.
        const float black[4] = {0, 0, 0, 1};
        std::copy(black, black + 4, textColors[i]);
    }
    font.kind = Kind::Reference;
    font.referenceClass = "Font";
    font.name = "m_Font";
}

namespace
{
// `count` comma-separated numbers.
template <class Number>
bool ParseNumberList(const std::string& text, int count, Number* out)
{
    // All words but the last end at a comma, and the last runs to the end of the line. For three
    // numbers "1,2" fails because the third read finds nothing, while "1,2,3,4" hands "3,4" to the
    // number parser as one word. A failure may leave the first entries of `out` already written.
    std::istringstream in(text);
    for (int i = 0; i < count; ++i)
    {
        std::string word;
        if (!std::getline(in, word, i + 1 < count ? ',' : '\n'))
            return false;
        if constexpr (std::is_same_v<Number, float>)
        {
            if (!ParseDescriptionFloat(word, out[i]))
                return false;
        }
        else
        {
            long long number = 0;
            if (!ParseDescriptionIntIn(word, INT32_MIN, INT32_MAX, number))
                return false;
            out[i] = Number(number);
        }
    }
    // Refuses anything after a line break; a single break at the very end is allowed.
    return in.peek() == std::char_traits<char>::eof();
}

// Takes exactly "0" or "1" and leaves `out` alone otherwise. This differs from a bool script
// field, whose words are true and false.
bool ParseFlag(const std::string& text, bool& out)
{
    if (text != "0" && text != "1")
        return false;
    out = text == "1";
    return true;
}

// Identifier 0 is accepted and means no object. The file index is set back to 0, so a style's
// texture or font given here lies in the same file.
bool ParseLocalReference(const std::string& text, ScriptFieldValue& field)
{
    long long id = 0;
    if (!ParseDescriptionIntIn(text, 0, INT64_MAX, id))
        return false;
    field.reference = id;
    field.referenceFile = 0;
    return true;
}
}  // namespace

// Reads words of the form key=value into a style that keeps its former values for keys not given.
// A key given twice takes the last value. On failure the words before the bad one have already
// been applied, so the caller should drop the style.
bool ParseScriptStyle(const std::string& words, ScriptFieldValue::Style& style)
{
    static const char* const kStates[] = {"normal",   "hover",   "active",   "focused",
                                          "onNormal", "onHover", "onActive", "onFocused"};
    static const char* const kOffsets[] = {"border", "margin", "padding", "overflow"};
    // Words are split at white space, so no value can hold a blank, not even the style's name.
    std::istringstream in(words);
    std::string word;
    while (in >> word)
    {
        // The first equals sign divides the word, so a value may contain further ones.
        const size_t equals = word.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string key = word.substr(0, equals);
        const std::string value = word.substr(equals + 1);
        // `known` says that a table has claimed the key and stops the later ones from trying it;
        // `ok` says that its value could be read. Both are needed, as a known key with a bad value
        // must fail and not fall through.
        bool known = false, ok = false;
        for (int i = 0; i < 8 && !known; ++i)
            if (key == kStates[i])
            {
                known = true;
                const size_t colon = value.find(':');
                // A state is <texture id>:<r>,<g>,<b>,<a>. For example hover=0:1,1,1,1 gives white
                // text and no background. The colour cannot be left out, nor can the identifier.
                ok = colon != std::string::npos && ParseLocalReference(value.substr(0, colon), style.backgrounds[i]) &&
                     ParseNumberList(value.substr(colon + 1), 4, style.textColors[i]);
            }
        for (int i = 0; i < 4 && !known; ++i)
            if (key == kOffsets[i])
            {
                known = true;
                ok = ParseNumberList(value, 4, style.offsets[i]);
            }
        const std::pair<const char*, int32_t*> integers[] = {{"fontSize", &style.fontSize},
                                                             {"fontStyle", &style.fontStyle},
                                                             {"alignment", &style.alignment},
                                                             {"textClipping", &style.textClipping},
                                                             {"imagePosition", &style.imagePosition}};
        for (const auto& [name, target] : integers)
            if (!known && key == name)
            {
                known = true;
                ok = ParseNumberList(value, 1, target);
            }
        const std::pair<const char*, bool*> flags[] = {{"wordWrap", &style.wordWrap},
                                                       {"richText", &style.richText},
                                                       {"stretchWidth", &style.stretchWidth},
                                                       {"stretchHeight", &style.stretchHeight}};
        for (const auto& [name, target] : flags)
            if (!known && key == name)
            {
                known = true;
                ok = ParseFlag(value, *target);
            }
        // The remaining keys need values of differing shapes. For a key that is none of these
        // either, `ok` is still false, so an unknown word fails the whole style.
        if (!known)
        {
            known = true;
            if (key == "name")
            {
                style.name = value;
                ok = true;
            }
            else if (key == "font")
                ok = ParseLocalReference(value, style.font);
            else if (key == "contentOffset")
                ok = ParseNumberList(value, 2, style.contentOffset);
            else if (key == "fixedWidth")
                ok = ParseNumberList(value, 1, &style.fixedWidth);
            else if (key == "fixedHeight")
                ok = ParseNumberList(value, 1, &style.fixedHeight);
        }
        if (!ok)
            return false;
    }
    return true;
}

// Sets the kind and the value; the field's name is the caller's to set. On failure the kind may
// already have changed, so the field is of use only when this returns true.
bool ParseScriptFieldValue(const std::string& kind, const std::string& value, ScriptFieldValue& field)
{
    if (kind == "int")
    {
        long long number = 0;
        field.kind = ScriptFieldValue::Kind::Int32;
        if (!ParseDescriptionIntIn(value, INT32_MIN, INT32_MAX, number))
            return false;
        field.int32 = int32_t(number);
        return true;
    }
    if (kind == "ints")
    {
        field.kind = ScriptFieldValue::Kind::Int32List;
        std::istringstream words(value);
        // Values are appended, so the field should start out empty. A value without any words is a
        // valid empty list.
        for (std::string word; words >> word;)
        {
            long long number = 0;
            if (!ParseDescriptionIntIn(word, INT32_MIN, INT32_MAX, number))
                return false;
            field.int32s.push_back(int32_t(number));
        }
        return true;
    }
    if (kind == "float")
    {
        field.kind = ScriptFieldValue::Kind::Float;
        return ParseDescriptionFloat(value, field.real);
    }
    // Any other word after "bool" skips this block, matches nothing below and ends in the false of
    // the last line.
    if (kind == "bool" && (value == "true" || value == "false"))
    {
        field.kind = ScriptFieldValue::Kind::Bool;
        field.boolean = value == "true";
        return true;
    }
    if (kind == "string")
    {
        field.kind = ScriptFieldValue::Kind::String;
        field.text = value;
        return true;
    }
    // The number beside each kind is how many floats it takes, all kept at the front of
    // `field.vector` in the order written. TransferScriptFields takes the same number back out.
    const std::pair<const char*, std::pair<ScriptFieldValue::Kind, int>> vectors[] = {
        {"vector2", {ScriptFieldValue::Kind::Vector2, 2}}, {"vector3", {ScriptFieldValue::Kind::Vector3, 3}},
        {"vector4", {ScriptFieldValue::Kind::Vector4, 4}}, {"color", {ScriptFieldValue::Kind::Color, 4}},
        {"rect", {ScriptFieldValue::Kind::Rect, 4}}};
    for (const auto& [word, shape] : vectors)
        if (kind == word)
        {
            field.kind = shape.first;
            std::istringstream numbers(value);
            for (int i = 0; i < shape.second; ++i)
            {
                std::string number;
                if (!(numbers >> number) || !ParseDescriptionFloat(number, field.vector[i]))
                    return false;
            }
            // Blanks at the end are allowed, a further number is not: "1 2 3" is a vector3, "1 2 3
            // 4" fails.
            return (numbers >> std::ws).eof();
        }
    field.kind = ScriptFieldValue::Kind::Bytes;
    // The last kind left, so a kind word that nothing above knows is refused here as well.
    return kind == "bytes" && ParseHexBytes(value, field.bytes);
}

// The digest covers the exact bytes of the name, so the same name always gives the same file name,
// and names that differ only in case are different input.
std::string AssetBundleMainFileName(const std::string& bundleName)
{
    return LudraLiterals::kBundleMainFilePrefix + StreamingAssetDigest(std::vector<uint8_t>(bundleName.begin(), bundleName.end()));
}

std::string AssetBundleSceneFileName(const std::string& level)
{
    return LudraLiterals::kSceneFilePrefix + level;
}

// Only A to Z and the backslash are changed, independent of locale, so bytes of other scripts pass
// through: Assets\Props\Box.PNG becomes assets/props/box.png. Paths that differ only in case or
// slashes get the same key.
std::string AssetBundleContainerKey(const std::string& path)
{
    std::string key = path;
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';
    }
    return key;
}

// On failure `error` is set and neither `bytes` nor `tree` has been touched, since each check
// comes before Serialize.
bool WriteAssetBundleObject(const AssetBundleObjectDescription& description, dynamic_array<uint8_t>& bytes,
                            TypeTree& tree, std::string& error)
{
    if (description.version < 1 || description.version > 3)
    {
        error = "a bundle object's version is 1, 2 or 3";
        return false;
    }
    const auto ref = [](const BundleObjectReference& r) {
        ObjectRef stored;
        stored.fileID = r.fileIndex;
        stored.pathID = r.localID;
        return stored;
    };
    // Points into description.assets, and paths are compared by their container keys, so case and
    // slashes do not matter. Where several assets share the key, the last one is the main asset.
    const BundleAssetEntry* main = nullptr;
    for (const BundleAssetEntry& entry : description.assets)
        if (!description.mainAsset.empty() &&
            AssetBundleContainerKey(entry.path) == AssetBundleContainerKey(description.mainAsset))
            main = &entry;
    // An empty name is no error: the bundle then has an empty main asset reference.
    if (!description.mainAsset.empty() && main == nullptr)
    {
        error = "the main asset \"" + description.mainAsset + "\" is no asset of the bundle";
        return false;
    }
    if (description.version == 1)
    {
        StoredBundleV1 stored;
        stored.m_Name = description.name;
        for (const BundleAssetEntry& entry : description.assets)
            stored.m_Container.emplace(AssetBundleContainerKey(entry.path), ref(entry.asset));
        if (main != nullptr)
            stored.m_MainAsset = ref(main->asset);
        Serialize(stored, bytes, tree);
        return true;
    }
    StoredBundle stored;
    stored.version = description.version;
    stored.m_Name = description.name;
    // Counted in 64 bits and checked before the entry is added, so the casts to int32_t below
    // cannot overflow.
    uint64_t preloads = 0;
    for (const BundleAssetEntry& entry : description.assets)
    {
        preloads += entry.preload.size();
        if (preloads > uint64_t(INT32_MAX))
        {
            error = "the preload table of a bundle must fit 32-bit indices";
            return false;
        }
        StoredAssetInfo info;
        // Taken before the entry's own preloads are appended, so it is where they will start. With
        // three preloads for the first asset and two for the second, the slices are index 0 size 3
        // and index 3 size 2. An object that two assets need is listed once for each.
        info.preloadIndex = int32_t(stored.m_PreloadTable.size());
        info.preloadSize = int32_t(entry.preload.size());
        info.asset = ref(entry.asset);
        for (const BundleObjectReference& object : entry.preload)
            stored.m_PreloadTable.push_back(ref(object));
        stored.m_Container.emplace(AssetBundleContainerKey(entry.path), info);
        // Compares addresses and not paths, so just the entry chosen above matches even if another
        // has an equal key. The main asset shares that entry's preload slice.
        if (&entry == main)
            stored.m_MainAsset = info;
    }
    stored.m_RuntimeCompatibility = description.runtimeCompatibility;
    stored.m_AssetBundleName = description.name;
    stored.m_Dependencies = description.dependencies;
    stored.m_IsStreamedSceneAssetBundle = description.scenes;
    Serialize(stored, bytes, tree);
    return true;
}

struct BundleFileBuilder::Node
{
    // Decides which of the other members count; ObjectBytes switches on it. A node left at 0
    // belongs to no class and cannot be written unless it carries an engine object's tree.
    int32_t classID = 0;
    std::string name;
    // Game objects: their components (transform first); transforms: the
    // game object, the father and the children; behaviours: the game
    // object and the script.
    std::vector<int64_t> components;
    // This and the links below are local identifiers, with 0 for none. Identifiers and not
    // pointers let the whole table be copied without mending links.
    int64_t gameObject = 0;
    int64_t father = 0;
    std::vector<int64_t> children;
    int64_t script = 0;
    std::vector<ScriptFieldValue> fields;
    std::string assembly, nameSpace, className;
    // The place of a script among the file's scripts, counted from 0 in the order of the AddScript
    // calls; -1 for nodes that are no script.
    int scriptIndex = -1;
    int32_t executionOrder = 0;
    bool enabled = true;
    Vector3f position{0, 0, 0};  // transforms: the local pose
    Vector3f scale{1, 1, 1};
    Quaternionf rotation{0, 0, 0, 1};
    // Copies of a builder share the tree. That works because it is filled once in AddEngineObject,
    // and ObjectBytes hands out a copy instead of the shared one.
    std::shared_ptr<TypeTree> tree;  // engine objects: their tree and bytes
    std::vector<uint8_t> bytes;
};

// Ordered by identifier, which fixes the order of the objects in the file. Adding a node never
// moves the others, so the Node references held by the Add functions stay valid while they add
// more.
struct BundleFileBuilder::NodeTable : std::map<int64_t, Node>
{
};

BundleFileBuilder::BundleFileBuilder() : m_Nodes(new NodeTable()) {}

// The copy has a table of its own with the same identifiers, so an identifier obtained from the
// original also works on the copy, and adding to one does not show in the other.
BundleFileBuilder::BundleFileBuilder(const BundleFileBuilder& other)
    : m_Nodes(new NodeTable(*other.m_Nodes)), m_Bundle(other.m_Bundle), m_NextID(other.m_NextID),
      m_Scripts(other.m_Scripts)
{
}

BundleFileBuilder& BundleFileBuilder::operator=(const BundleFileBuilder& other)
{
    if (this != &other)
    {
        *m_Nodes = *other.m_Nodes;
        m_Bundle = other.m_Bundle;
        m_NextID = other.m_NextID;
        m_Scripts = other.m_Scripts;
    }
    return *this;
}

BundleFileBuilder::~BundleFileBuilder()
{
    // The table belongs to this builder alone, as the copy constructor makes a new one and
    // assignment copies only the contents.
    delete m_Nodes;
}

// `script` must be an identifier that AddScript returned. The lookup creates a node for any other
// number, and ObjectBytes refuses such a blank node later.
void BundleFileBuilder::SetExecutionOrder(int64_t script, int32_t order)
{
    (*m_Nodes)[script].executionOrder = order;
}

// `behaviour` must come from AddBehaviour or AddScriptableObject; behaviours start out enabled.
void BundleFileBuilder::SetEnabled(int64_t behaviour, bool enabled)
{
    (*m_Nodes)[behaviour].enabled = enabled;
}


// Call it once for each class and use the identifier for all its behaviours: every call takes a
// new script index, and with it a new type in the file.
int64_t BundleFileBuilder::AddScript(const std::string& assembly, const std::string& nameSpace,
                                     const std::string& className)
{
    const int64_t id = Next();
    Node& node = (*m_Nodes)[id];
    node.classID = kScriptClass;
    node.name = className;
    node.assembly = assembly;
    node.nameSpace = nameSpace;
    node.className = className;
    node.scriptIndex = m_Scripts++;
    return id;
}

// Adds two objects, the game object and its transform, and returns the identifier of the first.
// `parent` is a game object too, not a transform, with 0 for a root, and has to be added before
// its children.
int64_t BundleFileBuilder::AddGameObject(const std::string& name, int64_t parent)
{
    const int64_t id = Next();
    const int64_t transform = Next();
    Node& object = (*m_Nodes)[id];
    object.classID = kGameObjectClass;
    object.name = name;
    // The transform must be the first component, since TransformOf takes the front of this list.
    object.components.push_back(transform);
    Node& t = (*m_Nodes)[transform];
    t.classID = kTransformClass;
    t.gameObject = id;
    if (parent != 0)
    {
        // The links run between transforms, so the parent's transform is looked up first. The
        // father and the entry in its children are set together to keep both directions in
        // agreement, and children keep the order in which they were added.
        const int64_t father = TransformOf(parent);
        t.father = father;
        (*m_Nodes)[father].children.push_back(transform);
    }
    return id;
}

// Gives 0 for an unknown identifier or one that is no game object. For a game object the list is
// never empty, as AddGameObject puts the transform in at once.
int64_t BundleFileBuilder::TransformOf(int64_t gameObject) const
{
    auto it = m_Nodes->find(gameObject);
    if (it == m_Nodes->end() || it->second.classID != kGameObjectClass)
        return 0;
    return it->second.components.front();
}

// `gameObject` must be one of this builder's game objects; the behaviour goes to the end of its
// component list. The script is not checked until the object is written, when ObjectBytes fails if
// it is no script of this file.
int64_t BundleFileBuilder::AddBehaviour(int64_t gameObject, int64_t script, const std::vector<ScriptFieldValue>& fields)
{
    const int64_t id = Next();
    Node& node = (*m_Nodes)[id];
    node.classID = kBehaviourClass;
    node.gameObject = gameObject;
    node.script = script;
    node.fields = fields;
    (*m_Nodes)[gameObject].components.push_back(id);
    return id;
}

// Stored like a behaviour but with an empty game object reference, and no component list names it.
// It can be reached only through a script field or as an asset itself.
int64_t BundleFileBuilder::AddScriptableObject(int64_t script, const std::vector<ScriptFieldValue>& fields)
{
    const int64_t id = Next();
    Node& node = (*m_Nodes)[id];
    node.classID = kBehaviourClass;
    node.script = script;
    node.fields = fields;
    return id;
}

// Takes a snapshot: the tree and bytes are made now and the object is not kept, so later changes
// to it do not reach the file.
int64_t BundleFileBuilder::AddEngineObject(Object& object)
{
    const int64_t id = Next();
    Node& node = (*m_Nodes)[id];
    node.classID = object.GetClassID();
    node.tree = std::make_shared<TypeTree>(kMemTypeTree);
    // A class without registered type information falls back to the size of the base Object.
    const Object::RTTI* rtti = Object::ClassIDToRTTI(node.classID);
    GenerateTypeTree(object, *node.tree, 0, rtti != nullptr ? rtti->size : int(sizeof(Object)));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(object, bytes, 0);
    node.bytes.assign(bytes.begin(), bytes.end());
    return id;
}

// Returns 0 and sets `error` on failure, leaving the table without the component. The component's
// bytes must open with the game object reference, which is patched in place because the engine
// object itself knows nothing of this file's identifiers.
int64_t BundleFileBuilder::AddComponent(int64_t gameObject, Object& component, std::string& error)
{
    auto owner = m_Nodes->find(gameObject);
    if (owner == m_Nodes->end() || owner->second.classID != kGameObjectClass)
    {
        error = "a component needs a game object of the same file";
        return 0;
    }
    // Added first because the check below needs the stored form; a component that fails it is
    // erased again.
    const int64_t id = AddEngineObject(component);
    Node& node = (*m_Nodes)[id];
    // A component's stored form opens with its game object's reference:
    // file 0 and the local identifier, which is written over the empty one.
    const TypeTreeIterator first = node.tree->Root().Children();
    // Twelve bytes are the whole reference, 4 of file index and 8 of identifier, so the copy below
    // stays inside the buffer.
    if (first.IsNull() || std::string(first.Name()) != "m_GameObject" || node.bytes.size() < 12)
    {
        m_Nodes->erase(id);
        error = "a stored component that does not open with its game object";
        return 0;
    }
    // Bytes 0 to 3 hold the file index and stay as written; bytes 4 to 11 take the identifier.
    std::memcpy(node.bytes.data() + 4, &gameObject, sizeof gameObject);
    node.gameObject = gameObject;
    (*m_Nodes)[gameObject].components.push_back(id);
    return id;
}

// `gameObject` must be a game object of this builder. The position and scale are replaced together
// and the rotation is kept.
void BundleFileBuilder::SetLocalPose(int64_t gameObject, const Vector3f& position, const Vector3f& scale)
{
    Node& transform = (*m_Nodes)[TransformOf(gameObject)];
    transform.position = position;
    transform.scale = scale;
}

void BundleFileBuilder::SetLocalRotation(int64_t gameObject, const Quaternionf& rotation)
{
    (*m_Nodes)[TransformOf(gameObject)].rotation = rotation;
}

// The preload list is fixed at this moment. Objects, children or components added afterwards are
// not in it, so call this once the asset's objects are complete.
void BundleFileBuilder::AddAsset(const std::string& path, int64_t object)
{
    BundleAssetEntry entry;
    entry.path = path;
    entry.asset.localID = object;
    // Includes the asset itself, as the walk starts there. File index 0 marks every preload as an
    // object of this file.
    for (int64_t id : ReachableFrom(object))
        entry.preload.push_back({0, id});
    m_Bundle.assets.push_back(entry);
}

// Follows links in both directions: from a child up to its father and from a component to its game
// object. Asking for any object of a hierarchy thus returns the whole hierarchy, with the scripts
// and the objects its script fields refer to.
std::vector<int64_t> BundleFileBuilder::ReachableFrom(int64_t object) const
{
    std::set<int64_t> seen;
    std::vector<int64_t> pending{object};
    while (!pending.empty())
    {
        const int64_t id = pending.back();
        pending.pop_back();
        auto it = m_Nodes->find(id);
        // Empty links and identifiers outside the table are dropped here, so the pushes below need
        // no checks. The visited set ends the loops that father and child, or object and
        // component, would otherwise run in.
        if (id == 0 || it == m_Nodes->end() || !seen.insert(id).second)
            continue;
        const Node& node = it->second;
        pending.insert(pending.end(), node.components.begin(), node.components.end());
        pending.insert(pending.end(), node.children.begin(), node.children.end());
        pending.push_back(node.gameObject);
        pending.push_back(node.father);
        pending.push_back(node.script);
        for (const ScriptFieldValue* field : ScriptFieldReferences(node.fields))
            if (field->referenceFile == 0)
                pending.push_back(field->reference);
    }
    // Ascending by identifier and without duplicates, so the result does not depend on the order
    // of the walk.
    return std::vector<int64_t>(seen.begin(), seen.end());
}

bool BundleFileBuilder::Build(SerializedFileWriter& writer, bool typeTrees, std::string& error) const
{
    AssetBundleObjectDescription bundle = m_Bundle;
    // The older layouts are read only through their type trees.
    if (bundle.version < 3 && !typeTrees)
    {
        error = "a bundle object older than version 3 needs type trees";
        return false;
    }
    // Runs before anything is given to the writer, so a refused behaviour leaves it empty. With
    // type trees there is nothing to compare; a behaviour whose script is not in the table is
    // passed over here and reported by ObjectBytes.
    for (const auto& [id, node] : *m_Nodes)
    {
        auto script = m_Nodes->find(node.script);
        if (typeTrees || node.classID != kBehaviourClass || script == m_Nodes->end())
            continue;
        const Node& record = script->second;
        const std::string problem =
            CheckScriptFieldsWithoutTypeTrees(record.assembly, record.nameSpace, record.className, node.fields);
        if (!problem.empty())
        {
            error = "behaviour " + std::to_string(id) + " of script class " +
                    (record.nameSpace.empty() ? std::string() : record.nameSpace + ".") + record.className + " " +
                    problem;
            return false;
        }
    }
    {
        TypeTree tree(kMemTypeTree);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (!WriteAssetBundleObject(bundle, bytes, tree, error))
            return false;
        writer.AddType(kBundleClass, &tree);
        // Local identifier 1 belongs to the bundle object in this file. The nodes follow under
        // their own identifiers.
        writer.AddObject(1, kBundleClass, kBundleClass, bytes.data(), bytes.size());
    }
    return AddObjectsTo(writer, error);
}

// Adds the nodes without a bundle object. After a failure the writer already holds the objects
// before the bad one and should be dropped.
bool BundleFileBuilder::AddObjectsTo(SerializedFileWriter& writer, std::string& error) const
{
    // The place of a script in the writer's list is what a behaviour's script index refers to.
    // Walking the nodes by ascending identifier must therefore meet the scripts in the order in
    // which AddScript numbered them.
    for (const auto& [id, node] : *m_Nodes)
    {
        if (node.classID != kScriptClass)
            continue;
        LocalSerializedObjectIdentifier script;
        script.localSerializedFileIndex = 0;
        script.localIdentifierInFile = id;
        writer.AddScriptReference(script);
    }
    for (const auto& [id, node] : *m_Nodes)
    {
        TypeTree tree(kMemTypeTree);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // Comes before the lookup of the script below: for a behaviour it has checked that the
        // script exists, so at() finds it.
        if (!ObjectBytes(id, bytes, tree, error))
            return false;
        // Each script class is a type of its own.
        const int scriptIndex = node.classID == kBehaviourClass ? m_Nodes->at(node.script).scriptIndex : -1;
        // Script types count down from -1, apart from the positive class identifiers: script 0
        // gives type -1 and script 1 gives -2, while a game object keeps type 1.
        const int32_t typeID = scriptIndex >= 0 ? -1 - scriptIndex : node.classID;
        // The first object of a type supplies the tree for all of them. Behaviours of one script
        // must therefore describe the same fields in the same order, as the trees of the later
        // ones are not stored.
        if (!writer.HasType(typeID))
            writer.AddType(typeID, &tree);
        writer.AddObject(id, node.classID, typeID, bytes.data(), bytes.size(), int16_t(scriptIndex));
    }
    return true;
}

// Works from the table alone and changes nothing in it, so the same identifier gives the same
// bytes until the builder is changed.
bool BundleFileBuilder::ObjectBytes(int64_t id, dynamic_array<uint8_t>& bytes, TypeTree& tree, std::string& error) const
{
    auto it = m_Nodes->find(id);
    if (it == m_Nodes->end())
    {
        error = "no object " + std::to_string(id);
        return false;
    }
    const Node& node = it->second;
    switch (node.classID)
    {
        case kGameObjectClass:
        {
            StoredGameObject stored;
            stored.m_Name = node.name;
            for (int64_t component : node.components)
            {
                StoredComponentPair pair;
                // Every identifier in a component list must be a node of the table, as at() throws
                // for one that is not.
                pair.first = m_Nodes->at(component).classID;
                pair.second.pathID = component;
                stored.m_Component.push_back(pair);
            }
            Serialize(stored, bytes, tree);
            return true;
        }
        case kTransformClass:
        {
            StoredTransform stored;
            stored.m_GameObject.pathID = node.gameObject;
            for (int64_t child : node.children)
                stored.m_Children.push_back(Local<StoredRef<&kTransformRef>>(child));
            stored.m_Father.pathID = node.father;
            stored.m_LocalPosition = node.position;
            stored.m_LocalScale = node.scale;
            stored.m_LocalRotation = node.rotation;
            Serialize(stored, bytes, tree);
            return true;
        }
        case kScriptClass:
            WriteScriptRecordObject(node.assembly, node.nameSpace, node.className, node.executionOrder, bytes, tree);
            return true;
        case kBehaviourClass:
        {
            auto script = m_Nodes->find(node.script);
            // The identifier must name a script record and not just any node, because its script
            // index decides the type of the behaviour.
            if (script == m_Nodes->end() || script->second.classID != kScriptClass)
            {
                error = "a script behaviour needs a script of the same file";
                return false;
            }
            WriteScriptBehaviourObject(node.gameObject, node.script, node.enabled, node.fields, bytes, tree);
            return true;
        }
        default:
            // Engine objects have many classes but are already serialized, so the tree tells them
            // apart from a node of no known class. Their stored form is copied and the node keeps
            // its own.
            if (node.tree != nullptr)
            {
                tree = *node.tree;
                bytes.assign(node.bytes.data(), node.bytes.data() + node.bytes.size());
                return true;
            }
            break;
    }
    error = "an object of an unknown class";
    return false;
}

// Uses a new writer for each call and leaves the builder unchanged, so one builder can be written
// several times, for example with and without type trees.
bool BundleFileBuilder::Write(dynamic_array<uint8_t>& bytes, const SerializedFileWriteOptions& options,
                              std::string& error) const
{
    SerializedFileWriter writer;
    if (!Build(writer, options.typeTrees, error))
        return false;
    if (!writer.Write(bytes, options))
    {
        error = "the bundle's serialized file cannot be laid out";
        return false;
    }
    return true;
}
