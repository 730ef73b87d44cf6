#include "tools/assetwriter/AssetWriter/DataDescription.h"

#include <cstdlib>
#include <istream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Allocator/AllocatorLabels.h"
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

// The file being described and the object whose fields may still be set:
// an object is written when the next one starts or its file ends.
class PendingFile
{
public:
    ~PendingFile() { DropObject(); }

    std::string name;
    SerializedFileWriter writer;
    SerializedFileWriteOptions options;
    int objects = 0;
    std::set<int64_t> fileIDs;  // every local identifier of the file so far
    Object* object = nullptr;
    int64_t objectFileID = 0;

    void Start(const std::string& fileName)
    {
        DropObject();
        name = fileName;
        writer = SerializedFileWriter();
        options = SerializedFileWriteOptions();
        options.typeTrees = false;
        objects = 0;
        fileIDs.clear();
    }

    void AddPendingObject()
    {
        if (object == nullptr)
            return;
        writer.AddObject(objectFileID, *object);
        ++objects;
        DropObject();
    }

    void DropObject()
    {
        if (object != nullptr)
            DestroySingleObject(object);
        object = nullptr;
    }

    bool Flush(const std::string& folder, DataDescriptionResult& result)
    {
        if (name.empty())
            return true;
        AddPendingObject();
        const std::string path = folder + "/" + name;
        if (!writer.WriteToFile(path.c_str(), options))
        {
            result.error = "cannot write " + path;
            return false;
        }
        result.summary += name + ": " + std::to_string(objects) + " objects, version " +
                          std::to_string(options.version) + (options.bigEndian ? ", big-endian" : ", little-endian") +
                          ", type trees " + (options.typeTrees ? "on" : "off") + "\n";
        return true;
    }
};
}  // namespace

void SetDescriptionFieldSetter(const char* className, const char* field, DescriptionFieldSetter setter)
{
    Setters()[{className, field}] = setter;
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
            file.AddPendingObject();
            std::string className;
            words >> className;
            long long fileID = 0;
            const int32_t classID = Object::StringToClassID(className.c_str());
            if (!ParseDescriptionInt(argument, fileID) || fileID == 0)
                problem = "a local identifier";
            else if (!file.fileIDs.insert(fileID).second)
                problem = "a local identifier no other object of the file has";
            else if (classID < 0 ||
                     (file.object = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister)) == nullptr)
                problem = "a class that can be made, not \"" + className + "\"";
            file.objectFileID = fileID;
        }
        else if (keyword == "set")
        {
            std::string value;
            std::getline(words >> std::ws, value);
            if (file.object == nullptr)
                problem = "an \"object\" line before it";
            else
            {
                const char* className = Object::ClassIDToString(file.object->GetClassID());
                auto it = Setters().find({className != nullptr ? className : "", argument});
                if (it == Setters().end())
                    problem = "a field that can be set";
                else if (!it->second(*file.object, value))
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
