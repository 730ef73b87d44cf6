// Writes test content from a text description: asset bundles as web streams
// in a streaming-assets folder, with their information files and manifest.
//
//   # comment
//   bundle <name>                     starts a bundle, written as "<name>.assetbundle"
//   stream lzma|raw                   the web stream's payload (default lzma)
//   streamversion 1|2|3               default 3
//   dictionary <bytes>                the LZMA dictionary size (default 8 MiB)
//   layout 1|2|3                      the bundle object's layout (default 3)
//   compatibility 0|1                 m_RuntimeCompatibility (default 1)
//   typetrees on|off                  default on; off only where every behaviour
//                                     describes each stored field of its class
//                                     (SetScriptStoredFields, AssetBundleWriter.h)
//   dependency <bundle name>
//   prefab <asset path> <name>        a game object with its transform, an asset of the bundle
//   child <name>                      a game object under the last one
//   behaviour <assembly> <namespace> <class>
//                                     a script behaviour on the last game object
//   field <name> int|float|bool|string|bytes|ref <value>
//                                     a field of the last behaviour (bytes: hex; ref:
//                                     "gameobject" or "transform": the last game object or its transform)
//   main <asset path>                 the main asset
//   scene <scene path>                makes a scene bundle: the scene is a container key, the
//                                     main file is "BuildPlayer-" and the first scene's name
//   manifest [<name>]                 a bundle manifest object of the bundles described so
//                                     far (this one included), with their dependencies
//   resource <text>                   a streamed-resource file "<main file>.resS" holding the text
//   config <folder>                   the configuration prefab from the folder's .json
//                                     tables and .lua sources (relative to the description)
//
// The same description gives the same bytes.
#pragma once

#include <iosfwd>
#include <string>

struct ContentDescriptionResult
{
    std::string error;    // empty on success; names the line that failed
    std::string summary;  // one line per bundle
};

// folder must exist; baseFolder resolves the config folders.
bool WriteContentFromDescription(std::istream& description, const std::string& folder, const std::string& baseFolder,
                                 ContentDescriptionResult& result);
