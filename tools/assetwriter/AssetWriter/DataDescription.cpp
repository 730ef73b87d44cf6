#include "tools/assetwriter/AssetWriter/DataDescription.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"
#include "tools/assetwriter/AssetWriter/StreamingAssetsWriter.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

namespace
{
std::map<std::pair<std::string, std::string>, DescriptionFieldSetter>& Setters()
{
    static std::map<std::pair<std::string, std::string>, DescriptionFieldSetter> setters;
    return setters;
}

std::map<std::string, DescriptionObjectCheck>& ObjectChecks()
{
    static std::map<std::string, DescriptionObjectCheck> checks;
    return checks;
}

// The line as it may be shown: control bytes (a NUL above all) as \xNN.
std::string Printable(const std::string& line)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (char c : line)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
        {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
        else
            out += c;
    }
    return out;
}

// References of the file being written: an object of the file is stored as
// (0, its local identifier), one of a described file that the file's n-th
// external line names as (n, its local identifier), anything else as null.
class FileReferences : public PersistentManagerInterface
{
public:
    std::map<int32_t, LocalSerializedObjectIdentifier> fileIDs;  // instance identifier -> its place

    Object* ReadObject(int32_t, AwakeFromLoadMode) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t, int) override {}
    Object* PreallocateObjectThreaded(int32_t) override { return nullptr; }
    Object* GetPartiallyLoadedObject(int32_t) override { return nullptr; }
    void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& out) override
    {
        out = LocalSerializedObjectIdentifier();
        auto it = fileIDs.find(instanceID);
        if (it != fileIDs.end())
            out = it->second;
    }
    int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier&) override { return 0; }
    void Lock() override {}
    void Unlock() override {}
    void GetAllFileIDsAndClassIDsFromPath(const char*, std::vector<int64_t>&, std::vector<int32_t>&) override {}
    int32_t GetInstanceIDFromPathAndFileID(const char*, int64_t) override { return 0; }
    void DoneLoadingManagers() override {}
};

// A "ref" line, resolved when its file ends so that it may name an object
// described after it.
struct PendingReference
{
    Object* object;
    DescriptionReferenceSetter setter;
    int32_t targetFile;  // 0: this file; n: the file its n-th external line names
    int64_t targetFileID;
    int lineNumber;
    std::string line;
    // "component" and "parent" link both ways in the stored forms.
    bool linksBack = false;
};

// A script behaviour: an engine behaviour stands in for it in its game
// object's component list, and its stored form is laid out from these.
struct PendingBehaviour
{
    std::string assembly, nameSpace, className;
    std::vector<ScriptFieldValue> fields;
    std::vector<int> referenceLines;  // per reference field, the line naming it
    bool enabled = true;
    // The open list and object fields, outermost first, each by its place
    // among the fields of the one before (of the behaviour for the first):
    // the innermost list's elements "item" and "field" lines describe, or the
    // innermost object's fields, until its "end" line.
    std::vector<size_t> open;
    // The innermost open list or object; null when none is open.
    ScriptFieldValue* Open()
    {
        ScriptFieldValue* field = nullptr;
        std::vector<ScriptFieldValue>* members = &fields;
        for (size_t at : open)
        {
            field = &(*members)[at];
            if (field->elements.empty())
                break;
            members = &field->elements.back().members;
        }
        return field;
    }
    // The fields the next "field" line goes into.
    std::vector<ScriptFieldValue>& Target()
    {
        ScriptFieldValue* field = Open();
        return field == nullptr ? fields : field->elements.back().members;
    }
};

std::string LineError(int lineNumber, const std::string& expected, const std::string& line)
{
    return "line " + std::to_string(lineNumber) + ": expected " + expected + " in \"" + Printable(line) + "\"";
}

// A file or bundle laid out in memory; nothing reaches the folder until the
// whole description has been read.
struct WrittenFile
{
    std::string name;
    dynamic_array<uint8_t> bytes{kMemTempAlloc};
};

// The file being described: its objects are kept until the file ends, so
// that references between them can be linked and written.
class PendingFile
{
public:
    ~PendingFile() { DropObjects(); }

    std::string name;
    bool bundle = false;
    SerializedFileWriter writer;
    SerializedFileWriteOptions options;
    bool typeTreesChosen = false;  // a "typetrees" line of the file's own
    std::vector<std::pair<int64_t, Object*>> objects;  // in description order
    std::map<int64_t, Object*> byFileID;
    std::vector<PendingReference> references;
    std::map<Object*, PendingBehaviour> behaviours;
    // Script records placed by "script" lines, by assembly, namespace and class.
    std::map<std::string, int64_t> scriptIDs;
    std::vector<std::string> externals;  // the "external" lines' names, in order
    Object* object = nullptr;  // the one "set", "ref" and "field" lines apply to
    // A bundle's assets (path, local identifier) and main asset.
    std::vector<std::pair<std::string, int64_t>> assets;
    std::vector<int> assetLines;
    std::string mainAsset;

    void Start(const std::string& fileName, bool isBundle)
    {
        DropObjects();
        name = fileName;
        bundle = isBundle;
        writer = SerializedFileWriter();
        externals.clear();
        options = SerializedFileWriteOptions();
        options.typeTrees = isBundle;
        typeTreesChosen = false;
        assets.clear();
        assetLines.clear();
        scriptIDs.clear();
        mainAsset.clear();
    }

    PendingBehaviour* Behaviour()
    {
        auto it = behaviours.find(object);
        return it == behaviours.end() ? nullptr : &it->second;
    }

    void DropObjects()
    {
        // Components before their game objects, which they may still name;
        // transforms forget their hierarchy first, and game objects their
        // components: a component's clean-up that walks its siblings would
        // otherwise reach ones already destroyed.
        for (auto& entry : objects)
            if (auto* transform = dynamic_cast<Transform*>(entry.second))
            {
                transform->GetChildrenInternal().clear();
                transform->SetFatherInternal(nullptr);
            }
        for (auto& entry : objects)
            if (entry.second->GetClassID() == GameObject::kClassID)
                static_cast<GameObject*>(entry.second)->GetComponentContainerInternal().clear();
        for (auto& entry : objects)
            if (entry.second->GetClassID() != GameObject::kClassID)
                DestroySingleObject(std::exchange(entry.second, nullptr));
        for (auto& entry : objects)
            if (entry.second != nullptr)
                DestroySingleObject(entry.second);
        objects.clear();
        byFileID.clear();
        references.clear();
        behaviours.clear();
        object = nullptr;
    }

    // The described file (not bundle) that the n-th external line names:
    // by its name, the built-in resources also by the path the player maps
    // to them.
    const PendingFile* ExternalFile(int32_t n, const std::vector<std::unique_ptr<PendingFile>>& described) const
    {
        if (n < 1 || size_t(n) > externals.size())
            return nullptr;
        const std::string& path = externals[size_t(n - 1)];
        for (const auto& other : described)
            if (!other->bundle && other.get() != this &&
                (other->name == path || path == "Library/" + other->name))
                return other.get();
        return nullptr;
    }

    // Sets every "ref" line's field, to an object of this file or of
    // another described one; run for every file before any is laid out, so
    // that each file's checks see the others' objects linked too.
    bool ResolveReferences(const std::vector<std::unique_ptr<PendingFile>>& described, DataDescriptionResult& result)
    {
        for (const PendingReference& reference : references)
        {
            const PendingFile* owner = this;
            if (reference.targetFile != 0 && (owner = ExternalFile(reference.targetFile, described)) == nullptr)
            {
                result.error = LineError(reference.lineNumber,
                                         "an external line naming a file of the description (\"" +
                                             externals[size_t(reference.targetFile - 1)] + "\" is none)",
                                         reference.line);
                return false;
            }
            auto target = owner->byFileID.find(reference.targetFileID);
            if (target == owner->byFileID.end() || !reference.setter(*reference.object, *target->second))
            {
                result.error =
                    LineError(reference.lineNumber,
                              target == owner->byFileID.end()
                                  ? "the local identifier of an object of " +
                                        (owner == this ? std::string("the file") : "\"" + owner->name + "\"")
                                  : "an object the field can hold",
                              reference.line);
                return false;
            }
        }
        return true;
    }

    bool Flush(const std::vector<std::unique_ptr<PendingFile>>& described, std::vector<WrittenFile>& files,
               std::vector<StreamingBundle>& bundles, DataDescriptionResult& result)
    {
        if (name.empty())
            return true;
        for (const auto& entry : objects)
        {
            auto check = ObjectChecks().find(entry.second->GetClassName());
            std::string reason;
            if (check != ObjectChecks().end() && !check->second(*entry.second, reason))
            {
                result.error = name + ": object " + std::to_string(entry.first) + " (" +
                               entry.second->GetClassName() + ") is " + reason;
                return false;
            }
        }
        FileReferences fileReferences;
        for (const auto& entry : objects)
            fileReferences.fileIDs[entry.second->GetInstanceID()] = {0, entry.first};
        for (int32_t n = 1; size_t(n) <= externals.size(); ++n)
            if (const PendingFile* other = ExternalFile(n, described))
                for (const auto& entry : other->objects)
                    fileReferences.fileIDs.emplace(entry.second->GetInstanceID(),
                                                   LocalSerializedObjectIdentifier{n, entry.first});
        // The writer knows no script class, so a behaviour's stored form holds
        // the described fields alone: the file's stored layouts let the reader
        // keep the defaults of the fields a description leaves out, where
        // without them it would read the next fields' bytes in their place.
        if (!behaviours.empty() && !typeTreesChosen)
            options.typeTrees = true;
        std::map<std::string, int64_t> scripts;
        if (!AddBehaviours(fileReferences, scripts, result))
            return false;
        if (bundle && !AddBundleObject(scripts, result))
            return false;
        PersistentManagerInterface* previous = GetPersistentManagerInterface();
        SetPersistentManagerInterface(&fileReferences);
        for (const auto& entry : objects)
            if (behaviours.count(entry.second) == 0)
                writer.AddObject(entry.first, *entry.second, kTransferFileLocalReferences);
        SetPersistentManagerInterface(previous);
        WrittenFile& file = files.emplace_back();
        file.name = name;
        if (!writer.Write(file.bytes, options))
        {
            result.error = "cannot lay out " + name;
            return false;
        }
        if (bundle)
            return AddStreamingBundle(files, bundles, result);
        result.summary += name + ": " + std::to_string(objects.size()) + " objects, version " +
                          std::to_string(options.version) + (options.bigEndian ? ", big-endian" : ", little-endian") +
                          ", type trees " + (options.typeTrees ? "on" : "off") + "\n";
        return true;
    }

private:
    // The next local identifier above every described one.
    int64_t FreeFileID() const
    {
        int64_t highest = bundle ? 1 : 0;
        for (const auto& entry : byFileID)
            highest = std::max(highest, entry.first);
        return highest + 1;
    }

    // The fields' names and kinds in order, with the fields of lists' and
    // objects' elements: what a class's stored layout in the file follows.
    static std::string Layout(const std::vector<ScriptFieldValue>& fields)
    {
        std::string text;
        for (const ScriptFieldValue& field : fields)
        {
            text += field.name + ":" + std::to_string(int(field.kind));
            if (field.kind == ScriptFieldValue::Kind::ReferenceList)
                text += "<" + field.referenceClass + ">";
            if (field.kind == ScriptFieldValue::Kind::List || field.kind == ScriptFieldValue::Kind::Object)
                text += "<" + field.elementClass + ">{" +
                        (field.elements.empty() ? std::string() : Layout(field.elements.front().members)) + "}";
            text += ";";
        }
        return text;
    }

    // One script record per script class, after the described objects, and
    // each behaviour's stored form with its game object and references. A
    // file keeps one stored layout per class, so every behaviour of a class
    // has the fields of the first, in its order (a reader would otherwise
    // read the others by the first's layout, past their ends).
    bool AddBehaviours(const FileReferences& fileReferences, std::map<std::string, int64_t>& scripts,
                       DataDescriptionResult& result)
    {
        std::map<std::string, int> scriptIndices;
        std::map<std::string, std::string> layouts;
        for (const auto& [fileID, placeholder] : objects)
        {
            auto it = behaviours.find(placeholder);
            if (it == behaviours.end())
                continue;
            PendingBehaviour& behaviour = it->second;
            const std::string className =
                (behaviour.nameSpace.empty() ? std::string() : behaviour.nameSpace + ".") + behaviour.className;
            const std::string layout = Layout(behaviour.fields);
            const auto [first, added] =
                layouts.emplace(behaviour.assembly + "\n" + behaviour.nameSpace + "\n" + behaviour.className, layout);
            if (!added && first->second != layout)
            {
                result.error = "expected behaviour " + std::to_string(fileID) + " to have the fields of the file's first " +
                               className + " behaviour, in its order (a file keeps one layout per class)";
                return false;
            }
            if (added && !options.typeTrees && !HasEveryStoredField(fileID, behaviour, className, result))
                return false;
            size_t nextReference = 0;
            for (const ScriptFieldValue* field : ScriptFieldReferences(behaviour.fields))
            {
                const int lineNumber = behaviour.referenceLines[nextReference++];
                if (field->referenceFile == 0 && field->reference != 0 && byFileID.count(field->reference) == 0)
                {
                    result.error = "line " + std::to_string(lineNumber) +
                                   ": expected the local identifier of an object of the file in field \"" +
                                   field->name + "\"";
                    return false;
                }
            }
            const std::string key = behaviour.assembly + "\n" + behaviour.nameSpace + "\n" + behaviour.className;
            if (scripts.count(key) == 0)
            {
                // Placed where a "script" line put it, else past every object and placed record.
                int64_t next = FreeFileID();
                for (const auto& entry : scriptIDs)
                    next = std::max(next, entry.second + 1);
                const auto placed = scriptIDs.find(key);
                if (placed != scriptIDs.end() && byFileID.count(placed->second) != 0)
                {
                    result.error = "expected the script record of " + className + " at " +
                                   std::to_string(placed->second) + " to take a local identifier no object has";
                    return false;
                }
                const int64_t scriptID = placed != scriptIDs.end() ? placed->second : next + int64_t(scripts.size());
                const int index = int(scripts.size());
                scripts[key] = scriptID;
                scriptIndices[key] = index;
                TypeTree tree(kMemTypeTree);
                dynamic_array<uint8_t> bytes(kMemTempAlloc);
                WriteScriptRecordObject(behaviour.assembly, behaviour.nameSpace, behaviour.className, 0, bytes, tree);
                if (!writer.HasType(kScriptRecordClass))
                    writer.AddType(kScriptRecordClass, &tree);
                writer.AddObject(scriptID, kScriptRecordClass, kScriptRecordClass, bytes.data(), bytes.size());
                LocalSerializedObjectIdentifier reference;
                reference.localIdentifierInFile = scriptID;
                writer.AddScriptReference(reference);
            }
            const auto* component = static_cast<Component*>(placeholder);
            int64_t owner = 0;
            if (GameObject* gameObject = component->GetGameObjectPtr())
                owner = fileReferences.fileIDs.at(gameObject->GetInstanceID()).localIdentifierInFile;
            TypeTree tree(kMemTypeTree);
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteScriptBehaviourObject(owner, scripts[key], behaviour.enabled, behaviour.fields, bytes, tree);
            const int index = scriptIndices[key];
            const int32_t typeID = -1 - index;
            if (!writer.HasType(typeID))
                writer.AddType(typeID, &tree);
            writer.AddObject(fileID, placeholder->GetClassID(), typeID, bytes.data(), bytes.size(), int16_t(index));
        }
        return true;
    }

    // Without the file's stored layouts the reader takes a behaviour's bytes
    // for its class's stored fields, in order (SetScriptStoredFields).
    bool HasEveryStoredField(int64_t fileID, const PendingBehaviour& behaviour, const std::string& className,
                             DataDescriptionResult& result) const
    {
        const std::string problem = CheckScriptFieldsWithoutTypeTrees(behaviour.assembly, behaviour.nameSpace,
                                                                      behaviour.className, behaviour.fields);
        if (problem.empty())
            return true;
        result.error = name + ": behaviour " + std::to_string(fileID) + " of script class " + className + " " + problem;
        return false;
    }

    // The objects an asset brings with it: what it names, and for game
    // objects and transforms, what names them back.
    std::vector<BundleObjectReference> Preload(int64_t asset, const std::map<std::string, int64_t>& scripts) const
    {
        std::map<int64_t, std::set<int64_t>> links;
        std::map<Object*, int64_t> fileIDs;
        for (const auto& entry : objects)
            fileIDs[entry.second] = entry.first;
        for (const PendingReference& reference : references)
        {
            const int64_t from = fileIDs.at(reference.object);
            links[from].insert(reference.targetFileID);
            if (reference.linksBack)
                links[reference.targetFileID].insert(from);
        }
        for (const auto& [placeholder, behaviour] : behaviours)
        {
            const int64_t from = fileIDs.at(placeholder);
            links[from].insert(scripts.at(behaviour.assembly + "\n" + behaviour.nameSpace + "\n" + behaviour.className));
            for (const ScriptFieldValue* field : ScriptFieldReferences(behaviour.fields))
                if (field->referenceFile == 0 && field->reference != 0)
                    links[from].insert(field->reference);
        }
        std::set<int64_t> seen;
        std::vector<int64_t> pending{asset};
        while (!pending.empty())
        {
            const int64_t id = pending.back();
            pending.pop_back();
            if (!seen.insert(id).second)
                continue;
            for (int64_t next : links[id])
                pending.push_back(next);
        }
        std::vector<BundleObjectReference> preload;
        for (int64_t id : seen)
            preload.push_back({0, id});
        return preload;
    }

    bool AddBundleObject(const std::map<std::string, int64_t>& scripts, DataDescriptionResult& result)
    {
        AssetBundleObjectDescription description;
        description.name = name;
        for (size_t i = 0; i < assets.size(); ++i)
        {
            if (byFileID.count(assets[i].second) == 0)
            {
                result.error = "line " + std::to_string(assetLines[i]) +
                               ": expected the local identifier of an object of the bundle for \"" + assets[i].first +
                               "\"";
                return false;
            }
            description.assets.push_back({assets[i].first, {0, assets[i].second}, Preload(assets[i].second, scripts)});
        }
        description.mainAsset = mainAsset;
        TypeTree tree(kMemTypeTree);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        std::string error;
        if (!WriteAssetBundleObject(description, bytes, tree, error))
        {
            result.error = "bundle " + name + ": " + error;
            return false;
        }
        writer.AddType(kBundleClass, &tree);
        writer.AddObject(1, kBundleClass, kBundleClass, bytes.data(), bytes.size());
        return true;
    }

    // The laid-out main file goes into a web stream of its own.
    bool AddStreamingBundle(std::vector<WrittenFile>& files, std::vector<StreamingBundle>& bundles,
                            DataDescriptionResult& result)
    {
        WrittenFile main = std::move(files.back());
        files.pop_back();
        WebStreamResult stream;
        if (!WriteWebStream({{AssetBundleMainFileName(name), std::vector<uint8_t>(main.bytes.begin(), main.bytes.end())}},
                            WebStreamOptions(), stream))
        {
            result.error = "bundle " + name + ": " + stream.error;
            return false;
        }
        StreamingBundle& written = bundles.emplace_back();
        written.name = name;
        written.file = std::move(stream.bytes);
        for (const auto& [path, fileID] : assets)
        {
            const size_t slash = path.find_last_of('/');
            std::string asset = path.substr(slash == std::string::npos ? 0 : slash + 1);
            asset = asset.substr(0, asset.find_last_of('.'));
            written.assets.emplace_back(int32_t(fileID), asset);
        }
        result.summary += name + LudraLiterals::kBundleFileSuffix + std::string(": ") + std::to_string(objects.size()) + " objects, " +
                          std::to_string(assets.size()) + " assets\n";
        return true;
    }

    static constexpr int32_t kScriptRecordClass = 115;
    static constexpr int32_t kBundleClass = 142;
};

std::map<std::pair<std::string, std::string>, DescriptionReferenceSetter>& ReferenceSetters()
{
    static std::map<std::pair<std::string, std::string>, DescriptionReferenceSetter> setters;
    return setters;
}

// A game object's "component" reference: the component joins its list.
bool AttachComponent(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(Component::kClassID) || static_cast<Component&>(target).GetGameObjectPtr() != nullptr)
        return false;
    GameObject::AddComponentInternal(static_cast<GameObject&>(object), static_cast<Component&>(target));
    return true;
}

// A transform's "parent": it joins the parent's children, in description order.
bool SetParentTransform(Object& object, Object& target)
{
    auto& child = static_cast<Transform&>(object);
    auto* parent = dynamic_cast<Transform*>(&target);
    if (parent == nullptr || parent == &child || child.GetParent() != nullptr)
        return false;
    for (Transform* above = parent; above != nullptr; above = above->GetParent())
        if (above == &child)
            return false;
    child.SetFatherInternal(parent);
    parent->GetChildrenInternal().push_back(&child);
    return true;
}

// A game object's "active" flag, stored for the reader to awake it with.
bool SetGameObjectActive(Object& object, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    static_cast<GameObject&>(object).SetSelfActiveInternal(value == "1");
    return true;
}

// A game object's layer, 0 to 31: the cameras that draw it and the input
// cameras whose rays reach it go by it.
bool SetGameObjectLayer(Object& object, const std::string& value)
{
    long long layer = 0;
    if (!ParseDescriptionIntIn(value, 0, 31, layer))
        return false;
    static_cast<GameObject&>(object).SetLayer(uint32_t(layer));
    return true;
}

// A game object's tag number (5 is the main camera's, by which the engine
// finds its main camera).
bool SetGameObjectTag(Object& object, const std::string& value)
{
    long long tag = 0;
    if (!ParseDescriptionIntIn(value, 0, 65535, tag))
        return false;
    static_cast<GameObject&>(object).SetTag(uint32_t(tag));
    return true;
}

bool SetObjectName(Object& object, const std::string& value)
{
    if (!WholeDescriptionName(value))
        return false;
    object.SetName(value.c_str());
    return true;
}

bool IsClass(const char* className, const char* name)
{
    return className != nullptr && std::string(className) == name;
}

// A class's setters serve the classes derived from it.
template <class Setter>
Setter FindSetterOfClassOrBase(int32_t classID, const std::string& field,
                               Setter (*find)(const char*, const std::string&))
{
    for (const Object::RTTI* type = Object::ClassIDToRTTI(classID); type != nullptr; type = type->base)
        if (Setter setter = find(type->className, field))
            return setter;
    return nullptr;
}

DescriptionFieldSetter FindFieldSetter(const char* className, const std::string& field)
{
    if (field == "active" && IsClass(className, "GameObject"))
        return &SetGameObjectActive;
    if (field == "layer" && IsClass(className, "GameObject"))
        return &SetGameObjectLayer;
    if (field == "tag" && IsClass(className, "GameObject"))
        return &SetGameObjectTag;
    auto it = Setters().find({className != nullptr ? className : "", field});
    if (it != Setters().end())
        return it->second;
    // Any object's name, where its class has no setter of its own.
    return field == "name" ? &SetObjectName : nullptr;
}

DescriptionReferenceSetter FindReferenceSetter(const char* className, const std::string& field)
{
    if (field == "component" && IsClass(className, "GameObject"))
        return &AttachComponent;
    if (field == "parent" && IsClass(className, "Transform"))
        return &SetParentTransform;
    auto it = ReferenceSetters().find({className != nullptr ? className : "", field});
    return it == ReferenceSetters().end() ? nullptr : it->second;
}

// A "behaviour" line: "<assembly> <namespace or -> <class>" after the local identifier.
std::string StartBehaviour(PendingFile& file, const std::string& argument, std::istringstream& words)
{
    std::string assembly, nameSpace, className;
    words >> assembly >> nameSpace >> className;
    long long fileID = 0;
    Object* made = nullptr;
    if (!ParseDescriptionInt(argument, fileID) || fileID == 0 || (file.bundle && fileID == 1))
        return file.bundle ? "a local identifier other than 0 and 1 (the bundle object's)" : "a local identifier";
    if (file.byFileID.count(fileID) != 0)
        return "a local identifier no other object of the file has";
    if (className.empty() || !(words >> std::ws).eof())
        return "an assembly, a namespace (or -) and a class";
    const int32_t classID = Object::StringToClassID("KeltoBehaviour");
    if (classID < 0 || (made = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister)) == nullptr)
        return "a known line (script behaviours need the script bridge's classes)";
    file.objects.emplace_back(fileID, made);
    file.byFileID[fileID] = made;
    file.object = made;
    PendingBehaviour& behaviour = file.behaviours[made];
    behaviour.assembly = assembly;
    behaviour.nameSpace = nameSpace == "-" ? std::string() : nameSpace;
    behaviour.className = className;
    return {};
}

// A reference's word: a local identifier of the file, "<n>:<local
// identifier>" of the file's n-th external file, or 0 for none.
bool ParseReferenceWord(const PendingFile& file, std::string word, ScriptFieldValue& field)
{
    long long fileID = 0, external = 0;
    const size_t colon = word.find(':');
    if (colon != std::string::npos)
    {
        if (!ParseDescriptionInt(word.substr(0, colon), external) || external < 1 ||
            size_t(external) > file.externals.size())
            return false;
        word = word.substr(colon + 1);
    }
    if (!ParseDescriptionInt(word, fileID) || (fileID == 0 && colon != std::string::npos))
        return false;
    field.kind = ScriptFieldValue::Kind::Reference;
    field.reference = fileID;
    field.referenceFile = int32_t(external);
    return true;
}

// A "field" line: "<name> <kind> <value>"; a reference names a local
// identifier of the file, or "<n>:<local identifier>" of the file's n-th
// external file, and, optionally, the class of the field; a reference list
// names the class of its elements and then its elements.
std::string AddField(PendingFile& file, const std::string& argument, std::istringstream& words, int lineNumber)
{
    PendingBehaviour* behaviour = file.Behaviour();
    if (behaviour == nullptr)
        return "a \"behaviour\" line before it";
    std::string kind, value;
    words >> kind;
    std::getline(words >> std::ws, value);
    ScriptFieldValue field;
    field.name = argument;
    const ScriptFieldValue* open = behaviour->Open();
    if (open != nullptr && open->elements.empty())
        return "an \"item\" line before the list's fields";
    std::vector<ScriptFieldValue>& target = behaviour->Target();
    for (const ScriptFieldValue& other : target)
        if (other.name == argument)
            return "a field name the behaviour has not used";
    const bool inList = open != nullptr;
    if (kind == "list" || kind == "object")
    {
        if (argument.empty() || value.empty() || value.find(' ') != std::string::npos)
            return "a field name, \"" + kind + "\" and the class of its " + (kind == "list" ? "elements" : "fields");
        field.kind = kind == "list" ? ScriptFieldValue::Kind::List : ScriptFieldValue::Kind::Object;
        field.elementClass = value;
        if (kind == "object")
            field.elements.emplace_back();
        behaviour->open.push_back(target.size());
    }
    else if (kind == "ref")
    {
        std::istringstream parts(value);
        std::string target, className;
        parts >> target >> className;
        if (argument.empty() || !ParseReferenceWord(file, target, field) || !(parts >> std::ws).eof())
            return "a field name, \"ref\", a local identifier (of the n-th external file: n:id; 0: none) and a "
                   "class name or nothing";
        if (!className.empty())
            field.referenceClass = className;
        behaviour->referenceLines.push_back(lineNumber);
    }
    else if (kind == "refs")
    {
        std::istringstream parts(value);
        std::string className, word;
        parts >> className;
        field.kind = ScriptFieldValue::Kind::ReferenceList;
        field.referenceClass = className;
        bool ok = !argument.empty() && !className.empty() &&
                  (className.front() < '0' || className.front() > '9');
        while (ok && parts >> word)
        {
            ScriptFieldValue element;
            element.name = argument;
            ok = ParseReferenceWord(file, word, element);
            field.elements.push_back({{element}});
        }
        if (!ok)
            return "a field name, \"refs\", the class of its elements and their local identifiers (of the n-th "
                   "external file: n:id; 0: none)";
        behaviour->referenceLines.insert(behaviour->referenceLines.end(), field.elements.size(), lineNumber);
    }
    else if (kind == "style" || kind == "styles")
    {
        field.kind = kind == "style" ? ScriptFieldValue::Kind::Style : ScriptFieldValue::Kind::StyleList;
        if (kind == "style")
            field.styles.emplace_back();
        if (argument.empty() || inList || (kind == "styles" && !value.empty()) ||
            (kind == "style" && !ParseScriptStyle(value, field.styles.front())))
            return "a field name and \"style\" with its key=value words, or \"styles\" alone (then a \"style\" "
                   "line for each element), outside lists and objects";
        // A style's eight textures and its font are references of that line.
        behaviour->referenceLines.insert(behaviour->referenceLines.end(), field.styles.size() * 9, lineNumber);
    }
    else if (argument.empty() || !ParseScriptFieldValue(kind, value, field))
        return "a field name, a kind (int, ints, float, bool, string, bytes, vector2, vector3, vector4, color, rect, "
               "ref, refs, list, object, style, styles) and a value that fits it";
    target.push_back(field);
    return {};
}

// A "style" line: the next element of the behaviour's last field, a
// "styles" one.
std::string AddStyleElement(PendingFile& file, const std::string& words, int lineNumber)
{
    PendingBehaviour* behaviour = file.Behaviour();
    if (behaviour == nullptr || behaviour->fields.empty() ||
        behaviour->fields.back().kind != ScriptFieldValue::Kind::StyleList)
        return "a \"field <name> styles\" line (and only style lines) before it";
    ScriptFieldValue::Style& style = behaviour->fields.back().styles.emplace_back();
    if (!ParseScriptStyle(words, style))
        return "key=value words of a style";
    behaviour->referenceLines.insert(behaviour->referenceLines.end(), 9, lineNumber);
    return {};
}

// An "item" line starts the next element of the open list; an "end" line
// closes the list or object. Every element has the first one's fields, in
// its order (a bundle keeps one layout per class).
std::string ListLine(PendingFile& file, const std::string& keyword)
{
    PendingBehaviour* behaviour = file.Behaviour();
    if (behaviour == nullptr || behaviour->open.empty())
        return keyword == "item" ? "a \"field <name> list <class>\" line before it"
                                 : "a \"field <name> list <class>\" or \"field <name> object <class>\" line before it";
    ScriptFieldValue& list = *behaviour->Open();
    if (list.kind == ScriptFieldValue::Kind::Object)
    {
        if (keyword == "item")
            return "\"field\" or \"end\" lines inside an object field";
        behaviour->open.pop_back();
        return {};
    }
    if (!list.elements.empty())
    {
        const std::vector<ScriptFieldValue>& first = list.elements.front().members;
        const std::vector<ScriptFieldValue>& last = list.elements.back().members;
        bool same = first.size() == last.size();
        for (size_t i = 0; same && i < first.size(); ++i)
            same = first[i].name == last[i].name && first[i].kind == last[i].kind;
        if (!same)
            return "the previous element's fields to be the first element's, in its order";
    }
    if (keyword == "item")
        list.elements.emplace_back();
    else
        behaviour->open.pop_back();
    return {};
}

bool SetBehaviourEnabled(PendingBehaviour& behaviour, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    behaviour.enabled = value == "1";
    return true;
}

// Writes what was laid out: the files, then the bundles into "Raw" with their
// information files and manifest.
bool WriteLaidOut(const std::string& folder, const std::vector<WrittenFile>& files,
                  const std::vector<StreamingBundle>& bundles, DataDescriptionResult& result)
{
    for (const WrittenFile& file : files)
    {
        const std::string path = folder + "/" + file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
        if (!out)
        {
            result.error = "cannot write " + path;
            return false;
        }
    }
    if (bundles.empty())
        return true;
    const std::string raw = folder + "/Raw";
    mkdir(raw.c_str(), 0755);
    std::string error;
    if (!WriteStreamingAssets(raw, bundles, error))
    {
        result.error = error;
        return false;
    }
    return true;
}
}  // namespace

void SetDescriptionFieldSetter(const char* className, const char* field, DescriptionFieldSetter setter)
{
    Setters()[{className, field}] = setter;
}

void SetDescriptionReferenceSetter(const char* className, const char* field, DescriptionReferenceSetter setter)
{
    ReferenceSetters()[{className, field}] = setter;
}

void SetDescriptionObjectCheck(const char* className, DescriptionObjectCheck check)
{
    ObjectChecks()[className] = check;
}

namespace
{
bool ReadDescription(std::istream& input, const std::string& folder, bool write, DataDescriptionResult& result)
{
    result = DataDescriptionResult();
    // Every file is kept until the description ends: a reference may name
    // an object of a file described after its own.
    std::vector<std::unique_ptr<PendingFile>> described;
    PendingFile none;
    PendingFile* current = &none;
    std::vector<WrittenFile> files;
    std::vector<StreamingBundle> bundles;
    std::set<std::string> names;
    DescriptionLineReader lines(input);
    while (lines.Next())
    {
        const std::string& line = lines.Line();
        const std::string& keyword = lines.Keyword();
        const std::string& argument = lines.Argument();
        std::istringstream& words = lines.Words();
        PendingFile& file = *current;
        std::string problem;
        PendingBehaviour* listOwner = file.name.empty() ? nullptr : file.Behaviour();
        if (listOwner != nullptr && !listOwner->open.empty() && keyword != "field" && keyword != "item" &&
            keyword != "end")
            problem = "an \"end\" line closing the open list or object first";
        else if (keyword == "file" || keyword == "bundle")
        {
            // The rest of the line: the built-in resource file's name has blanks.
            std::string name = argument, rest;
            std::getline(words, rest);
            name += rest;
            current = described.emplace_back(std::make_unique<PendingFile>()).get();
            current->Start(name, keyword == "bundle");
            if (!DescriptionNameInsideFolder(name) || (keyword == "bundle" && name.find_first_of("/ ") != std::string::npos))
                problem = keyword == "bundle" ? "a bundle name without blanks or slashes" : "a file name inside the folder";
            else if (!names.insert(keyword + " " + name).second)
                problem = "a name no other " + keyword + " of the description has";
        }
        else if (file.name.empty())
            problem = "a \"file\" or \"bundle\" line first";
        else if (keyword == "version")
        {
            long long version = 0;
            if (!ParseDescriptionInt(argument, version) || version < 0 || version > kCurrentSerializedFileVersion)
                problem = "a format version";
            else
                file.options.version = int32_t(version);
        }
        else if (keyword == "byteorder" && (argument == "big" || argument == "little"))
            file.options.bigEndian = argument == "big";
        else if (keyword == "typetrees" && (argument == "on" || argument == "off"))
        {
            file.options.typeTrees = argument == "on";
            file.typeTreesChosen = true;
        }
        else if (keyword == "external")
        {
            // The rest of the line, as for "file": "Library/ludra default resources".
            std::string name = argument, rest;
            std::getline(words, rest);
            name += rest;
            if (!WholeDescriptionName(name))
                problem = "a whole file name";
            else
            {
                FileIdentifier external;
                external.pathName = name.c_str();
                file.writer.AddExternal(external);
                file.externals.push_back(name);
            }
        }
        else if (keyword == "asset" || keyword == "main")
        {
            long long fileID = 0;
            std::string target;
            words >> target;
            if (!file.bundle)
                problem = "a \"bundle\" line before it";
            else if (argument.empty())
                problem = "an asset path";
            else if (keyword == "main")
                file.mainAsset = argument;
            else if (!ParseDescriptionInt(target, fileID) || fileID == 0 || !(words >> std::ws).eof())
                problem = "an asset path and a local identifier";
            else
            {
                file.assets.emplace_back(argument, fileID);
                file.assetLines.push_back(lines.LineNumber());
            }
        }
        else if (keyword == "behaviour")
            problem = StartBehaviour(file, argument, words);
        else if (keyword == "script")
        {
            long long fileID = 0;
            std::string assembly, nameSpace, className;
            words >> assembly >> nameSpace >> className;
            if (!ParseDescriptionInt(argument, fileID) || fileID <= 0 || className.empty() || !(words >> std::ws).eof())
                problem = "a local identifier, an assembly, a namespace (or -) and a class";
            else
                file.scriptIDs[assembly + "\n" + (nameSpace == "-" ? std::string() : nameSpace) + "\n" + className] =
                    fileID;
        }
        else if (keyword == "field")
            problem = AddField(file, argument, words, lines.LineNumber());
        else if (keyword == "style")
        {
            std::string rest;
            std::getline(words, rest);
            problem = AddStyleElement(file, argument + rest, lines.LineNumber());
        }
        else if ((keyword == "item" || keyword == "end") && argument.empty())
            problem = ListLine(file, keyword);

        else if (keyword == "object")
        {
            file.object = nullptr;
            std::string className;
            words >> className;
            long long fileID = 0;
            const int32_t classID = Object::StringToClassID(className.c_str());
            Object* made = nullptr;
            if (!ParseDescriptionInt(argument, fileID) || fileID == 0 || (file.bundle && fileID == 1))
                problem = file.bundle ? "a local identifier other than 0 and 1 (the bundle object's)"
                                      : "a local identifier";
            else if (file.byFileID.count(fileID) != 0)
                problem = "a local identifier no other object of the file has";
            else if (classID < 0 || (made = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister)) == nullptr)
                problem = "a class that can be made, not \"" + className + "\"";
            else
            {
                // A component starts from its defaults, as one added from code does
                // (a transform's unit scale above all).
                if (made->IsDerivedFrom(Component::kClassID))
                    made->Reset();
                file.objects.emplace_back(fileID, made);
                file.byFileID[fileID] = made;
                file.object = made;
            }
        }
        else if (keyword == "ref")
        {
            long long target = 0;
            std::string targetText;
            words >> targetText;
            DescriptionReferenceSetter setter = nullptr;
            if (file.object == nullptr)
                problem = "an \"object\" line before it";
            else if ((setter = FindSetterOfClassOrBase(file.object->GetClassID(), argument, &FindReferenceSetter)) ==
                         nullptr ||
                     file.Behaviour() != nullptr)
                problem = "a reference field that can be set";
            else
            {
                // "<n>:<local identifier>": an object of the file the n-th external line names.
                long long external = 0;
                const size_t colon = targetText.find(':');
                const bool linksBack = argument == "component" || argument == "parent";
                if (colon != std::string::npos &&
                    (!ParseDescriptionInt(targetText.substr(0, colon), external) || external < 1 ||
                     size_t(external) > file.externals.size() || linksBack || file.bundle))
                    problem = file.bundle || linksBack
                                  ? "a local identifier of the file (a bundle's references, and components and "
                                    "parents, stay within their file)"
                                  : "a local identifier, or n:<local identifier> of the file's n-th external file";
                else if (!ParseDescriptionInt(colon == std::string::npos ? targetText : targetText.substr(colon + 1),
                                              target) ||
                         target == 0 || !(words >> std::ws).eof())
                    problem = "a local identifier";
                else
                    file.references.push_back({file.object, setter, int32_t(external), target, lines.LineNumber(),
                                               line, linksBack});
            }
        }
        else if (keyword == "set")
        {
            std::string value;
            std::getline(words >> std::ws, value);
            PendingBehaviour* behaviour = file.Behaviour();
            if (file.object == nullptr)
                problem = "an \"object\" line before it";
            else if (behaviour != nullptr)
            {
                if (argument != "enabled")
                    problem = "a field that can be set (a behaviour's fields are \"field\" lines)";
                else if (!SetBehaviourEnabled(*behaviour, value))
                    problem = "a value that fits the field";
            }
            else
            {
                DescriptionFieldSetter setter = FindSetterOfClassOrBase(file.object->GetClassID(), argument, &FindFieldSetter);
                if (setter == nullptr)
                    problem = "a field that can be set";
                else if (!setter(*file.object, value))
                    problem = "a value that fits the field";
            }
        }
        else
            problem = "a known line";
        if (!problem.empty())
        {
            result.error = LineError(lines.LineNumber(), problem, line);
            return false;
        }
    }
    if (PendingBehaviour* open = current->name.empty() ? nullptr : current->Behaviour();
        open != nullptr && !open->open.empty())
    {
        result.error = std::string("the description ends inside ") +
                       (open->Open()->kind == ScriptFieldValue::Kind::List ? "a list" : "an object") +
                       ": expected its \"end\" line";
        return false;
    }
    for (const auto& file : described)
        if (!file->ResolveReferences(described, result))
            return false;
    for (const auto& file : described)
        if (!file->Flush(described, files, bundles, result))
            return false;
    return !write || WriteLaidOut(folder, files, bundles, result);
}
}  // namespace

bool WriteDataFolderFromDescription(std::istream& input, const std::string& folder, DataDescriptionResult& result)
{
    return ReadDescription(input, folder, true, result);
}

bool CheckDataDescription(std::istream& input, DataDescriptionResult& result)
{
    return ReadDescription(input, std::string(), false, result);
}
