/*
 * Builds asset bundles from a line-based description and writes them into a folder. The first
 * phase reads line by line into a list of pending bundles, where each line acts on the last bundle
 * and often on its last game object or open behaviour, so line order carries meaning. The second
 * phase serializes each bundle in memory and wraps it in a web stream. The folder is written in
 * one call at the end, so a bad line or a bundle that fails to serialize stops the work before
 * that call.
 */
#include "tools/assetwriter/Content/ContentDescription.h"

#include <cstdlib>
#include <istream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Runtime/Player/AssetBundleManifest.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/StreamingAssetsWriter.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"
#include "tools/assetwriter/Content/ConfigPrefabWriter.h"
#include "vask/zuv/basal/config/ZuvMainLiterals.h"

namespace
{
// One bundle while its lines are being read. The builder holds the objects themselves; the rest is
// what the later lines and the writing phase need to remember.
struct PendingBundle
{
    std::string name;
    WebStreamOptions stream;
    SerializedFileWriteOptions file;
    std::unique_ptr<BundleFileBuilder> builder;
    // Each text becomes a separate file beside the main one, in this order.
    std::vector<std::string> resources;
    // Local ID and short name of each prefab, handed on to WriteStreamingAssets with the bundle's
    // bytes.
    std::vector<std::pair<int32_t, std::string>> assets;
    // The object that "child", "behaviour" and "ref" fields apply to; 0 until a "prefab" line has
    // been read.
    int64_t lastGameObject = 0;
    int64_t lastBehaviour = 0;
    std::vector<ScriptFieldValue> fields;
    // The script of the behaviour still collecting fields, or 0 when none is open.
    int64_t fieldsScript = 0;
    // When set, the main file is named after it instead of after the bundle.
    std::string firstScene;
};

// The last component of a path without its extension.
std::string AssetName(const std::string& path)
{
    // "Assets/Units/Hero.prefab" gives "Hero". Only the last extension goes, so "a.b.prefab" gives
    // "a.b".
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

bool WriteContentFromDescription(std::istream& input, const std::string& folder, const std::string& baseFolder,
                                 ContentDescriptionResult& result)
{
    // Clears what an earlier call left, so the summary and error describe this run alone.
    result = ContentDescriptionResult();
    std::vector<PendingBundle> bundles;
    std::set<std::string> names;
    DescriptionLineReader lines(input);
    // A behaviour's fields are complete when the next line is not a field.
    const auto closeBehaviour = [](PendingBundle& bundle) {
        // AddBehaviour takes all fields at once, so the behaviour is added only here. Resetting
        // the script afterwards makes a second call do nothing.
        if (bundle.fieldsScript != 0)
            bundle.lastBehaviour =
                bundle.builder->AddBehaviour(bundle.lastGameObject, bundle.fieldsScript, bundle.fields);
        bundle.fieldsScript = 0;
        bundle.fields.clear();
    };
    while (lines.Next())
    {
        const std::string& line = lines.Line();
        const std::string& keyword = lines.Keyword();
        const std::string& argument = lines.Argument();
        std::istringstream& words = lines.Words();
        std::string problem;
        // Points into the vector, so it holds only until the vector grows; it is taken anew for
        // each line.
        PendingBundle* bundle = bundles.empty() ? nullptr : &bundles.back();
        // Runs before the line is handled, so the behaviour lands on the object it was declared
        // for, before a "child" or "prefab" line moves lastGameObject on. A "bundle" line closes
        // the previous bundle's behaviour the same way.
        if (bundle != nullptr && keyword != "field")
            closeBehaviour(*bundle);
        long long number = 0;
        // The setting branches below test keyword and value together. A value out of range, such
        // as "streamversion 4", therefore matches no branch and is reported as not a known line.
        if (keyword == "bundle")
        {
            if (!DescriptionNameInsideFolder(argument) || argument.find('/') != std::string::npos)
                problem = "a bundle name inside the folder";
            else if (!names.insert(argument).second)
                problem = "a bundle name not used before";
            else
            {
                // Growing the vector can move its elements and leave the bundle pointer dangling,
                // so the new entry is reached through back().
                bundles.emplace_back();
                bundles.back().name = argument;
                bundles.back().builder = std::make_unique<BundleFileBuilder>();
                bundles.back().builder->Bundle().name = argument;
            }
        }
        else if (bundle == nullptr)
            problem = "a \"bundle\" line first";
        else if (keyword == "stream" && (argument == "lzma" || argument == "raw"))
            bundle->stream.compressed = argument == "lzma";
        else if (keyword == "streamversion" && ParseDescriptionInt(argument, number) && number >= 1 && number <= 3)
            bundle->stream.streamVersion = uint32_t(number);
        else if (keyword == "dictionary" && ParseDescriptionInt(argument, number) && number >= 4096 && number <= (1ll << 30))
            bundle->stream.dictionarySize = uint32_t(number);
        else if (keyword == "layout" && ParseDescriptionInt(argument, number) && number >= 1 && number <= 3)
            bundle->builder->Bundle().version = int(number);
        else if (keyword == "compatibility" && (argument == "0" || argument == "1"))
            bundle->builder->Bundle().runtimeCompatibility = argument == "1" ? 1 : 0;
        else if (keyword == "typetrees" && (argument == "on" || argument == "off"))
            bundle->file.typeTrees = argument == "on";
        else if (keyword == "dependency" && !argument.empty())
            bundle->builder->Bundle().dependencies.push_back(argument);
        else if (keyword == "prefab")
        {
            std::string name;
            // Reads a single word, so a game object name given here cannot contain spaces.
            words >> name;
            if (argument.empty() || name.empty())
                problem = "an asset path and a game object name";
            else
            {
                // The new root replaces the last object, so the lines that follow build under this
                // prefab.
                bundle->lastGameObject = bundle->builder->AddGameObject(name);
                bundle->builder->AddAsset(argument, bundle->lastGameObject);
                bundle->assets.emplace_back(int32_t(bundle->lastGameObject), AssetName(argument));
            }
        }
        else if (keyword == "child")
        {
            // Each child becomes the last object itself, so children nest: "prefab" A, "child" B,
            // "child" C gives A, then B under A, then C under B. Two siblings cannot be written
            // this way.
            if (bundle->lastGameObject == 0 || argument.empty())
                problem = "a name, after a \"prefab\" line";
            else
                bundle->lastGameObject = bundle->builder->AddGameObject(argument, bundle->lastGameObject);
        }
        else if (keyword == "behaviour")
        {
            // The words are split at spaces, so an empty namespace needs the "-" as a placeholder.
            // Testing the class alone is enough, since it stays empty when the namespace is
            // missing too.
            std::string nameSpace, className;
            words >> nameSpace >> className;
            if (bundle->lastGameObject == 0 || className.empty())
                problem = "an assembly, a namespace (or -) and a class, after a \"prefab\" line";
            else
                bundle->fieldsScript =
                    bundle->builder->AddScript(argument, nameSpace == "-" ? std::string() : nameSpace, className);
        }
        else if (keyword == "field")
        {
            std::string kind, value;
            words >> kind;
            // The value is the rest of the line without its leading spaces, so it may contain
            // spaces of its own.
            std::getline(words >> std::ws, value);
            ScriptFieldValue field;
            field.name = argument;
            // A field needs an open behaviour. After "behaviour", "child", "field" it is refused,
            // because the "child" line has closed the behaviour.
            bool ok = bundle->fieldsScript != 0 && !argument.empty();
            if (kind == "ref" && (value == "gameobject" || value == "transform"))
            {
                // References resolve to the object that carries the behaviour or to its transform;
                // that object cannot change while fields are being read.
                field.kind = ScriptFieldValue::Kind::Reference;
                field.reference = value == "gameobject" ? bundle->lastGameObject
                                                        : bundle->builder->TransformOf(bundle->lastGameObject);
            }
            else
                ok = ok && ParseScriptFieldValue(kind, value, field);
            if (!ok)
                problem = "a field name, a kind and a value that fits it, after a \"behaviour\" line";
            else
                bundle->fields.push_back(field);
        }
        else if (keyword == "scene" && !argument.empty())
        {
            // A scene bundle's container keys are its scenes; its main file is
            // named after the first.
            bundle->builder->Bundle().scenes = true;
            // The entry has a name but no objects, since the path serves as a key only.
            bundle->builder->Bundle().assets.push_back({argument, {}, {}});
            if (bundle->firstScene.empty())
                bundle->firstScene = AssetName(argument);
        }
        else if (keyword == "manifest")
        {
            // The bundles described so far, this one included, by their order.
            auto* manifest = static_cast<AssetBundleManifest*>(
                Object::Produce(AssetBundleManifest::kClassID, 0, kMemBaseObject, kCreateAndRegister));
            if (manifest == nullptr)
                problem = "a known line (the bundle manifest class is not registered)";
            else
            {
                // Positions in the list serve as bundle IDs. With bundles a, b depending on a, and
                // m holding this line, the names are 0 a, 1 b, 2 m, and the dependencies of 1 are
                // {0}. A dependency whose bundle has not been described yet is left out, and so
                // are "dependency" lines that come after this one.
                for (size_t i = 0; i < bundles.size(); ++i)
                {
                    manifest->m_AssetBundleNames.emplace_back(int32_t(i), bundles[i].name);
                    AssetBundleManifest::AssetBundleInfo info;
                    for (const std::string& dependency : bundles[i].builder->Bundle().dependencies)
                        for (size_t j = 0; j < bundles.size(); ++j)
                            if (bundles[j].name == dependency)
                                info.AssetBundleDependencies.insert(int32_t(j));
                    manifest->m_AssetBundleInfos.emplace_back(int32_t(i), info);
                }
                manifest->SetName(argument.empty() ? "AssetBundleManifest" : argument.c_str());
                bundle->builder->AddEngineObject(*manifest);
                // The manifest was made only to be added to the bundle and is released here, so
                // the builder must not need it after AddEngineObject returns.
                DestroySingleObject(manifest);
            }
        }
        else if (keyword == "main" && !argument.empty())
            bundle->builder->SetMainAsset(argument);
        else if (keyword == "resource")
        {
            std::string text;
            // Cut from the whole line rather than from the split words, so the text keeps its
            // inner spaces: "resource  a  b" gives "a  b".
            std::getline(std::istringstream(line.substr(line.find(keyword) + keyword.size())) >> std::ws, text);
            bundle->resources.push_back(text);
        }
        else if (keyword == "config")
        {
            std::vector<ConfigText> tables, lua;
            std::string error;
            // The name is checked before it is joined to baseFolder, so the folder read stays
            // below it. The error text comes from whichever of the two calls failed.
            if (!DescriptionNameInsideFolder(argument))
                problem = "a folder inside the description's folder";
            else if (!ReadConfigFolder(baseFolder + "/" + argument, tables, lua, error) ||
                     !AddConfigPrefab(*bundle->builder, tables, lua, Kelto::kGameAssembly, error))
                problem = "a configuration folder that packs (" + error + ")";
            else
                bundle->assets.emplace_back(int32_t(bundle->builder->Bundle().assets.back().asset.localID),
                                            LudraLiterals::kConfigPrefabName);
        }
        else
            problem = "a known line";
        if (!problem.empty())
        {
            result.error = "line " + std::to_string(lines.LineNumber()) + ": expected " + problem + " in \"" + line + "\"";
            return false;
        }
    }

    std::vector<StreamingBundle> written;
    for (PendingBundle& bundle : bundles)
    {
        // A behaviour at the very end of the description has no following line to close it. For
        // the earlier bundles this does nothing.
        closeBehaviour(bundle);
        dynamic_array<uint8_t> main(kMemTempAlloc);
        std::string error;
        if (!bundle.builder->Write(main, bundle.file, error))
        {
            result.error = "bundle " + bundle.name + ": " + error;
            return false;
        }
        const std::string mainName =
            bundle.firstScene.empty() ? AssetBundleMainFileName(bundle.name) : AssetBundleSceneFileName(bundle.firstScene);
        // The main file goes first and the resource files follow it in the stream.
        std::vector<WebStreamFile> files{{mainName, std::vector<uint8_t>(main.begin(), main.end())}};
        for (size_t i = 0; i < bundle.resources.size(); ++i)
        {
            const std::string& text = bundle.resources[i];
            // The first resource has no number: ".resS", then ".resS1", ".resS2" and so on.
            files.push_back({mainName + (i == 0 ? ".resS" : ".resS" + std::to_string(i)),
                             std::vector<uint8_t>(text.begin(), text.end())});
        }
        WebStreamResult stream;
        if (!WriteWebStream(files, bundle.stream, stream))
        {
            result.error = "bundle " + bundle.name + ": " + stream.error;
            return false;
        }
        written.push_back({bundle.name, std::move(stream.bytes), bundle.assets});
        // The size is read from the stored entry because the stream's bytes have just been moved
        // into it. Lines for earlier bundles stay in the summary if a later one fails.
        result.summary += bundle.name + LudraLiterals::kBundleFileSuffix + ": " + mainName + ", " +
                          std::to_string(bundle.builder->Bundle().assets.size()) + " assets, " +
                          std::to_string(written.back().file.size()) + " bytes, CRC-32 " +
                          std::to_string(stream.expectedCRC) + "\n";
    }
    std::string error;
    // Called once with all bundles, after each has been packed. With no "bundle" line it is still
    // called, with an empty list.
    if (!WriteStreamingAssets(folder, written, error))
    {
        result.error = error;
        return false;
    }
    return true;
}
