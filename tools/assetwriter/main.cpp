// Writes a data folder from a small text description:
//
//   # comment
//   file mainData              starts a file, named relative to the output folder
//   version 15                 format version (0, 2 to 15; default 15)
//   byteorder little|big       default little
//   typetrees on|off           default off
//   external sharedassets0.assets
//   object <local id> <ClassName>
//
// Objects are produced through the class registry and written with their
// class's own transfer, so a class whose transfer is not built yet is written
// with no fields. Usage: assetwriter <description> <output folder>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/AssetWriter/SerializedFileWriter.h"

namespace
{
struct PendingFile
{
    std::string name;
    SerializedFileWriter writer;
    SerializedFileWriteOptions options;
    int objects = 0;
};

bool Flush(PendingFile& file, const std::string& folder)
{
    if (file.name.empty())
        return true;
    const std::string path = folder + "/" + file.name;
    if (!file.writer.WriteToFile(path.c_str(), file.options))
    {
        std::fprintf(stderr, "assetwriter: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %d objects, version %d, %s, type trees %s\n", file.name.c_str(), file.objects,
                file.options.version, file.options.bigEndian ? "big-endian" : "little-endian",
                file.options.typeTrees ? "on" : "off");
    return true;
}

bool SafeName(const std::string& name)
{
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: assetwriter <description> <output folder>\n");
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input)
    {
        std::fprintf(stderr, "assetwriter: cannot read %s\n", argv[1]);
        return 1;
    }
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();

    const std::string folder = argv[2];
    PendingFile file;
    std::string line;
    int lineNumber = 0;
    while (std::getline(input, line))
    {
        ++lineNumber;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#')
            continue;
        std::string argument;
        words >> argument;
        bool ok = true;
        if (keyword == "file")
        {
            if (!Flush(file, folder))
                return 1;
            file = PendingFile();
            file.options.typeTrees = false;
            file.name = argument;
            ok = SafeName(argument);
        }
        else if (file.name.empty())
            ok = false;
        else if (keyword == "version")
            file.options.version = std::atoi(argument.c_str());
        else if (keyword == "byteorder")
            file.options.bigEndian = argument == "big";
        else if (keyword == "typetrees")
            file.options.typeTrees = argument == "on";
        else if (keyword == "external")
        {
            FileIdentifier external;
            external.pathName = argument.c_str();
            file.writer.AddExternal(external);
        }
        else if (keyword == "object")
        {
            std::string className;
            words >> className;
            const int32_t classID = Object::StringToClassID(className.c_str());
            Object* object = classID >= 0 ? Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister) : nullptr;
            if (object == nullptr)
            {
                std::fprintf(stderr, "assetwriter: line %d: cannot make a %s\n", lineNumber, className.c_str());
                return 1;
            }
            file.writer.AddObject(std::stoll(argument), *object);
            ++file.objects;
            DestroySingleObject(object);
        }
        else
            ok = false;
        if (!ok)
        {
            std::fprintf(stderr, "assetwriter: line %d: cannot understand \"%s\"\n", lineNumber, line.c_str());
            return 1;
        }
    }
    return Flush(file, folder) ? 0 : 1;
}
