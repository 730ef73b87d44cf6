#include "tools/assetwriter/AssetWriter/DataDescription.h"

#include <cstdlib>
#include <istream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
std::map<std::pair<std::string, std::string>, DescriptionFieldSetter>& Setters()
{
    static std::map<std::pair<std::string, std::string>, DescriptionFieldSetter> setters;
    return setters;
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

// References within the file being written: an object of the file is stored
// as (0, its local identifier), anything else as null.
class FileReferences : public PersistentManagerInterface
{
public:
    std::map<int32_t, int64_t> fileIDs;  // instance identifier -> local identifier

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
            out.localIdentifierInFile = it->second;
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
    int64_t targetFileID;
    int lineNumber;
    std::string line;
};

// The file being described: its objects are kept until the file ends, so
// that references between them can be linked and written.
class PendingFile
{
public:
    ~PendingFile() { DropObjects(); }

    std::string name;
    SerializedFileWriter writer;
    SerializedFileWriteOptions options;
    std::vector<std::pair<int64_t, Object*>> objects;  // in description order
    std::map<int64_t, Object*> byFileID;
    std::vector<PendingReference> references;
    Object* object = nullptr;  // the one "set" lines apply to

    void Start(const std::string& fileName)
    {
        DropObjects();
        name = fileName;
        writer = SerializedFileWriter();
        options = SerializedFileWriteOptions();
        options.typeTrees = false;
    }

    void DropObjects()
    {
        // Components before their game objects, which they may still name.
        for (auto& entry : objects)
            if (entry.second->GetClassID() != GameObject::kClassID)
                DestroySingleObject(std::exchange(entry.second, nullptr));
        for (auto& entry : objects)
            if (entry.second != nullptr)
            {
                static_cast<GameObject*>(entry.second)->GetComponentContainerInternal().clear();
                DestroySingleObject(entry.second);
            }
        objects.clear();
        byFileID.clear();
        references.clear();
        object = nullptr;
    }

    bool Flush(const std::string& folder, DataDescriptionResult& result)
    {
        if (name.empty())
            return true;
        for (const PendingReference& reference : references)
        {
            auto target = byFileID.find(reference.targetFileID);
            if (target == byFileID.end() || !reference.setter(*reference.object, *target->second))
            {
                result.error = "line " + std::to_string(reference.lineNumber) + ": expected " +
                               (target == byFileID.end() ? "the local identifier of an object of the file"
                                                         : "an object the field can hold") +
                               " in \"" + Printable(reference.line) + "\"";
                return false;
            }
        }
        FileReferences fileReferences;
        for (const auto& entry : objects)
            fileReferences.fileIDs[entry.second->GetInstanceID()] = entry.first;
        PersistentManagerInterface* previous = GetPersistentManagerInterface();
        SetPersistentManagerInterface(&fileReferences);
        for (const auto& entry : objects)
            writer.AddObject(entry.first, *entry.second, kTransferFileLocalReferences);
        SetPersistentManagerInterface(previous);
        const std::string path = folder + "/" + name;
        if (!writer.WriteToFile(path.c_str(), options))
        {
            result.error = "cannot write " + path;
            return false;
        }
        result.summary += name + ": " + std::to_string(objects.size()) + " objects, version " +
                          std::to_string(options.version) + (options.bigEndian ? ", big-endian" : ", little-endian") +
                          ", type trees " + (options.typeTrees ? "on" : "off") + "\n";
        return true;
    }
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

// A game object's "active" flag, stored for the reader to awake it with.
bool SetGameObjectActive(Object& object, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    static_cast<GameObject&>(object).SetSelfActiveInternal(value == "1");
    return true;
}

DescriptionFieldSetter FindFieldSetter(const char* className, const std::string& field)
{
    if (field == "active" && className != nullptr && std::string(className) == "GameObject")
        return &SetGameObjectActive;
    auto it = Setters().find({className != nullptr ? className : "", field});
    return it == Setters().end() ? nullptr : it->second;
}

DescriptionReferenceSetter FindReferenceSetter(const char* className, const std::string& field)
{
    if (field == "component" && className != nullptr && std::string(className) == "GameObject")
        return &AttachComponent;
    auto it = ReferenceSetters().find({className != nullptr ? className : "", field});
    return it == ReferenceSetters().end() ? nullptr : it->second;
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

bool WriteDataFolderFromDescription(std::istream& input, const std::string& folder, DataDescriptionResult& result)
{
    result = DataDescriptionResult();
    PendingFile file;
    DescriptionLineReader lines(input);
    while (lines.Next())
    {
        const std::string& line = lines.Line();
        const std::string& keyword = lines.Keyword();
        const std::string& argument = lines.Argument();
        std::istringstream& words = lines.Words();
        std::string problem;
        if (keyword == "file")
        {
            if (!file.Flush(folder, result))
                return false;
            // The rest of the line: the built-in resource file's name has blanks.
            std::string name = argument, rest;
            std::getline(words, rest);
            name += rest;
            file.Start(name);
            if (!DescriptionNameInsideFolder(name))
                problem = "a file name inside the folder";
        }
        else if (file.name.empty())
            problem = "a \"file\" line first";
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
            file.options.typeTrees = argument == "on";
        else if (keyword == "external" && !WholeDescriptionName(argument))
            problem = "a whole file name";
        else if (keyword == "external")
        {
            FileIdentifier external;
            external.pathName = argument.c_str();
            file.writer.AddExternal(external);
        }
        else if (keyword == "object")
        {
            file.object = nullptr;
            std::string className;
            words >> className;
            long long fileID = 0;
            const int32_t classID = Object::StringToClassID(className.c_str());
            Object* made = nullptr;
            if (!ParseDescriptionInt(argument, fileID) || fileID == 0)
                problem = "a local identifier";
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
            else if ((setter = FindReferenceSetter(Object::ClassIDToString(file.object->GetClassID()), argument)) ==
                     nullptr)
                problem = "a reference field that can be set";
            else if (!ParseDescriptionInt(targetText, target) || target == 0 || !(words >> std::ws).eof())
                problem = "a local identifier";
            else
                file.references.push_back({file.object, setter, target, lines.LineNumber(), line});
        }
        else if (keyword == "set")
        {
            std::string value;
            std::getline(words >> std::ws, value);
            if (file.object == nullptr)
                problem = "an \"object\" line before it";
            else
            {
                DescriptionFieldSetter setter =
                    FindFieldSetter(Object::ClassIDToString(file.object->GetClassID()), argument);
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
            result.error =
                "line " + std::to_string(lines.LineNumber()) + ": expected " + problem + " in \"" + Printable(line) + "\"";
            return false;
        }
    }
    return file.Flush(folder, result);
}
