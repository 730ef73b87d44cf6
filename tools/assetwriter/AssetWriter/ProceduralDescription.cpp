/*
 * Turns the text lines of a data description into procedural material assets: substance archives,
 * the materials that run them and the textures they fill. Archive lines build a package kept in a
 * map shared by the archive setters, and each accepted line serialises the whole package again
 * into its archive, so a graph line must come before its inputs and outputs. Material and texture
 * lines write straight to the object, and reference lines check the target's class before linking
 * it. A setter returns false for a line it can't accept.
 */
#include "tools/assetwriter/AssetWriter/ProceduralDescription.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "Platform/Native/Substance/SubstancePackage.h"
#include "Runtime/Graphics/ImageFiles/ImageConversion.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// The package each archive of the description is building, rewritten into
// the archive after every line.
std::map<const Object*, substancekit::Package>& Packages()
{
    // Keyed by object address and kept for the life of the process, so later lines for the same
    // archive go on with the package that earlier ones started.
    static std::map<const Object*, substancekit::Package> packages;
    return packages;
}

// Reads the new bytes back before handing them over, so the archive keeps its previous data when
// the package doesn't parse. Since this runs after each line, a half-described package, such as a
// graph with no outputs yet, has to read back too.
bool StorePackage(Object& object, const substancekit::Package& package)
{
    const std::vector<uint8_t> bytes = substancekit::WritePackage(package);
    substancekit::Package check;
    if (!substancekit::ReadPackage(bytes.data(), bytes.size(), check))
        return false;
    static_cast<SubstanceArchive&>(object).SetPackageData(bytes.data(), bytes.size());
    return true;
}

// True when only white space is left: "3" and "3 " pass after reading one number, "3 x" does not.
bool NoMore(std::istringstream& in)
{
    return (in >> std::ws).eof();
}

// "<name>": a new graph.
bool AddGraph(Object& object, const std::string& value)
{
    substancekit::Package& package = Packages()[&object];
    substancekit::Graph graph;
    // The whole value is the name, so it may hold spaces, unlike an input's name, which is read as
    // one word.
    graph.name = value;
    package.graphs.push_back(graph);
    return StorePackage(object, package);
}

// "<id> <name> <type> d0 d1 d2 d3": an input of the last graph.
bool AddInput(Object& object, const std::string& value)
{
    substancekit::Package& package = Packages()[&object];
    std::istringstream in(value);
    substancekit::Input input;
    // The empty check comes first because back() below needs a graph to exist.
    if (package.graphs.empty() || !(in >> input.id >> input.name >> input.type) ||
        !(in >> input.defaults[0] >> input.defaults[1] >> input.defaults[2] >> input.defaults[3]) || !NoMore(in))
        return false;
    package.graphs.back().inputs.push_back(input);
    return StorePackage(object, package);
}

// "<id> solid|checker|gradient|image <log2 width> <log2 height> <input A> [<input B> [<tiles input>]]".
bool AddOutput(Object& object, const std::string& value)
{
    substancekit::Package& package = Packages()[&object];
    std::istringstream in(value);
    substancekit::Output output;
    std::string kind;
    int wl = 0, hl = 0;
    if (package.graphs.empty() || !(in >> output.id >> kind >> wl >> hl >> output.inputA))
        return false;
    in >> output.inputB >> output.inputTiles;
    const char* kinds[] = {"solid", "checker", "gradient", "image"};
    // 255 marks an unknown word; a match replaces it with the word's place in the list, so
    // "gradient" gives 2.
    output.kind = 255;
    for (uint8_t k = 0; k < 4; ++k)
        if (kind == kinds[k])
            output.kind = k;
    // Sizes are checked as int, before narrowing: 256 would otherwise wrap to 0 in a uint8_t. A
    // log2 of 8 means 256 pixels.
    if (output.kind == 255 || wl < 0 || hl < 0 || wl > substancekit::kMaxSizeLog2 || hl > substancekit::kMaxSizeLog2)
        return false;
    output.widthLog2 = uint8_t(wl);
    output.heightLog2 = uint8_t(hl);
    package.graphs.back().outputs.push_back(output);
    return StorePackage(object, package);
}

ProceduralMaterial& AsMaterial(Object& object)
{
    return static_cast<ProceduralMaterial&>(object);
}

bool SetPrototype(Object& object, const std::string& value)
{
    AsMaterial(object).SetPrototypeName(value);
    return !value.empty();
}

// "<name> <engine type> <index in the package> v0 v1 v2 v3 <altered output id>...":
// pushed at the first generation.
bool AddMaterialInput(Object& object, const std::string& value)
{
    std::istringstream in(value);
    SubstanceInput input;
    if (!(in >> input.name >> input.internalType >> input.internalIndex) ||
        !(in >> input.value.scalar[0] >> input.value.scalar[1] >> input.value.scalar[2] >> input.value.scalar[3]))
        return false;
    uint32_t altered = 0;
    // The list may be empty. The loop ends at the first failed read, and eof then tells a finished
    // list ("7 9") from a stray word ("7 x"), which is refused.
    while (in >> altered)
        input.alteredTexturesUID.insert(altered);
    if (!in.eof())
        return false;
    // The line carries neither flags nor maximum, so each input gets these same values.
    input.flags = SubstanceInput::kPush;
    input.maximum = 1024;
    AsMaterial(object).GetInputs().push_back(input);
    return true;
}

bool SetLoadingBehaviour(Object& object, const std::string& value)
{
    std::istringstream in(value);
    int behaviour = 0;
    // Accepts 0, 1, 3, 4 and 5.
    if (!(in >> behaviour) || !NoMore(in) || behaviour < 0 || behaviour > 5 || behaviour == 2)
        return false;
    AsMaterial(object).SetLoadingBehavior(behaviour);
    return true;
}

bool SetPackage(Object& object, Object& target)
{
    // The class check is what makes the static_cast below valid.
    if (!target.IsDerivedFrom(ClassID_SubstanceArchive))
        return false;
    AsMaterial(object).SetSubstancePackage(&static_cast<SubstanceArchive&>(target));
    return true;
}

bool AddOutputTexture(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_ProceduralTexture))
        return false;
    auto& texture = static_cast<ProceduralTexture&>(target);
    // Links both ways: the material lists the texture, in the order of the lines, and the texture
    // points back to its material.
    AsMaterial(object).GetTextures().push_back(&texture);
    texture.SetSubstanceMaterial(&AsMaterial(object));
    return true;
}

// "<package output id>": the output this texture shows.
bool SetTextureOutput(Object& object, const std::string& value)
{
    std::istringstream in(value);
    uint32_t id = 0;
    if (!(in >> id) || !NoMore(in) || id == 0)
        return false;
    // The id fills both halves of the 64-bit value: 3 becomes 0x0000000300000003. Widening comes
    // before the shift, as shifting a 32-bit value by 32 is undefined.
    static_cast<ProceduralTexture&>(object).SetSubstanceTextureUID(uint64_t(id) << 32 | id);
    return true;
}

// "<0-3>": 1 raw pixels, 0 and 2 PVRTC.
bool SetTextureFormat(Object& object, const std::string& value)
{
    std::istringstream in(value);
    int format = 0;
    if (!(in >> format) || !NoMore(in) || format < 0 || format > 3)
        return false;
    auto& texture = static_cast<ProceduralTexture&>(object);
    texture.SetSubstanceFormat(format);
    texture.SetMipmapCount(1);
    return true;
}

// "<hex bytes>": a PNG or JPEG file, decoded by the engine's loader.
bool SetTextureImageBytes(Object& object, const std::string& value)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(value);
    std::string hex;
    if (!(in >> hex) || !NoMore(in) || hex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        unsigned byte = 0;
        // Two digits make one byte, and the width in %2x stops the read from running into the next
        // pair: "8950" gives 137, then 80.
        if (std::sscanf(hex.c_str() + i, "%2x", &byte) != 1)
            return false;
        bytes.push_back(uint8_t(byte));
    }
    return LoadMemoryBufferIntoTexture(static_cast<Texture2D&>(object), bytes.data(), bytes.size(),
                                       kLoadImageUncompressed, false);
}
}  // namespace

void RegisterProceduralDescriptionSetters()
{
    // The same word can mean different things by class: "output" takes text on an archive or a
    // texture, but an object reference on a material.
    SetDescriptionFieldSetter("SubstanceArchive", "graph", &AddGraph);
    SetDescriptionFieldSetter("SubstanceArchive", "input", &AddInput);
    SetDescriptionFieldSetter("SubstanceArchive", "output", &AddOutput);
    SetDescriptionFieldSetter("ProceduralMaterial", "prototype", &SetPrototype);
    SetDescriptionFieldSetter("ProceduralMaterial", "input", &AddMaterialInput);
    SetDescriptionFieldSetter("ProceduralMaterial", "loading", &SetLoadingBehaviour);
    SetDescriptionReferenceSetter("ProceduralMaterial", "package", &SetPackage);
    SetDescriptionReferenceSetter("ProceduralMaterial", "output", &AddOutputTexture);
    SetDescriptionFieldSetter("ProceduralTexture", "output", &SetTextureOutput);
    SetDescriptionFieldSetter("ProceduralTexture", "format", &SetTextureFormat);
    SetDescriptionFieldSetter("Texture2D", "image", &SetTextureImageBytes);
}
