/*
 * Writes the GI files of a system or probe set as packed binary records, each file named after a
 * digest and placed in a subfolder. The core bytes are built first, since their digest names every
 * other file of the same system. A change to the workspace, albedo or mask alone therefore keeps
 * the names, and a second system with equal core bytes writes over the first one's files. Values
 * are stored in the byte order of the host.
 */
#include "tools/assetwriter/AssetWriter/GIDataWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <openssl/evp.h>

namespace
{
// Appends the object's memory as it stands, so T has to be trivially copyable, and any padding
// inside it is written too. The argument's type sets the width on disk, which is why sizes are
// cast to uint32_t before they come here.
template <class T>
void Put(std::vector<uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void WriteFile(const std::string& folder, const std::string& relative, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = std::filesystem::path(folder) / relative;
    // The path includes the two-digit hash folder, which may not exist yet, and opening an
    // ofstream does not create folders. An existing folder is no error.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Any 128-bit digest of the content names its files; the runtime only
// reads the names, so the writer takes the one libcrypto has.
Hash128 ContentHash(const std::vector<uint8_t>& bytes)
{
    Hash128 hash;
    unsigned int length = 0;
    // MD5 gives 16 bytes, which fill the 128-bit hash exactly.
    EVP_Digest(bytes.data(), bytes.size(), hash.bytes, &length, EVP_md5(), nullptr);
    return hash;
}
}  // namespace

// Fills the unit square at y = 0 with one sample and one point per output texel, all facing up.
// The sizes and the instances have to be set before the call, as everything here is derived from
// them; calling it again replaces the earlier lists.
void GISystemFixture::MakeFlatPlane()
{
    samples.clear();
    points.clear();
    for (int32_t y = 0; y < outputHeight; ++y)
    {
        for (int32_t x = 0; x < outputWidth; ++x)
        {
            // Takes the centre of the texel: with an output of 4 by 2, texel (0, 0) lies at x
            // 0.125, z 0.25 and texel (3, 1) at x 0.875, z 0.75.
            const float px = (x + 0.5f) / outputWidth, pz = (y + 0.5f) / outputHeight;
            samples.push_back(Enlighten::RadSample {{px, 0.0f, pz}, {0.0f, 1.0f, 0.0f}, x, y});
            points.push_back(Enlighten::PointSample {{px, 0.0f, pz}, {0.0f, 1.0f, 0.0f}});
        }
    }
    // Every albedo texel belongs to the first instance, or to none (-1) when the list is empty.
    texelInstances.assign(size_t(albedoWidth) * albedoHeight, instances.empty() ? -1 : 0);
}

// "scenes/Main.scene" gives "scenes/GI/Main": a folder beside the scene, named without its last
// extension.
std::string GIFolderForScene(const std::string& scenePath)
{
    const std::filesystem::path path(scenePath);
    return (path.parent_path() / "GI" / path.stem()).string();
}

// A hash that starts with 3f lands in folder "3f", under its full hex name. The extension comes
// without a leading dot and may hold one inside, as "rsc.neo" does.
std::string GIHashFilePath(const Hash128& hash, const std::string& extension)
{
    const std::string hex = Hash128ToString(hash).c_str();
    return hex.substr(0, 2) + "/" + hex + "." + extension;
}

std::vector<uint8_t> RadSystemCoreBytes(const GISystemFixture& s)
{
    std::vector<uint8_t> out;
    Put(out, Enlighten::kRadSystemCoreMagic);
    Put(out, Enlighten::kPlatformIndex);
    Put(out, s.guid);
    // The five values are all int32_t, as the braced list requires, and their order here is their
    // order in the file.
    for (int32_t v : {s.outputWidth, s.outputHeight, s.environmentResolution, s.albedoWidth, s.albedoHeight})
        Put(out, v);
    Put(out, s.outputFlags);
    // The count comes from the list itself, not from width times height, so it matches the samples
    // that follow even if the fixture was filled by hand.
    Put(out, uint32_t(s.samples.size()));
    for (const Enlighten::RadSample& sample : s.samples)
        Put(out, sample);
    return out;
}

Hash128 WriteGISystem(const std::string& folder, const GISystemFixture& s)
{
    const std::vector<uint8_t> core = RadSystemCoreBytes(s);
    const Hash128 hash = ContentHash(core);
    WriteFile(folder, GIHashFilePath(hash, "rsc.neo"), core);

    std::vector<uint8_t> workspace;
    Put(workspace, Enlighten::kInputWorkspaceMagic);
    Put(workspace, Enlighten::kPlatformIndex);
    Put(workspace, s.guid);
    Put(workspace, uint32_t(s.points.size()));
    for (const Enlighten::PointSample& point : s.points)
        Put(workspace, point);
    WriteFile(folder, GIHashFilePath(hash, "iws.neo"), workspace);

    std::vector<uint8_t> visibility;
    Put(visibility, uint32_t(4));
    Put(visibility, uint32_t(0));
    WriteFile(folder, GIHashFilePath(hash, "vis"), visibility);

    std::vector<uint8_t> albedo;
    Put(albedo, Enlighten::kAlbedoWorkspaceMagic);
    Put(albedo, s.guid);
    Put(albedo, s.albedoWidth);
    Put(albedo, s.albedoHeight);
    Put(albedo, uint32_t(s.instances.size()));
    for (const Geo::GeoGuid& instance : s.instances)
        Put(albedo, instance);
    // Works on a copy, since the fixture is const. A list that is too short is padded with -1 and
    // one that is too long is cut, so the number of texels written always agrees with the width
    // and height stored above.
    std::vector<int32_t> texels = s.texelInstances;
    texels.resize(size_t(s.albedoWidth) * s.albedoHeight, -1);
    for (int32_t texel : texels)
        Put(albedo, texel);
    WriteFile(folder, GIHashFilePath(hash, "taw"), albedo);

    if (s.writeNormalTexture)
    {
        std::vector<uint8_t> normals;
        Put(normals, s.outputWidth);
        Put(normals, s.outputHeight);
        for (int32_t i = 0; i < s.outputWidth * s.outputHeight; ++i)
            Put(normals, uint32_t(0xFF80FF80u));  // (128, 255, 128, 255): straight up
        WriteFile(folder, GIHashFilePath(hash, "rnt"), normals);
    }

    std::vector<uint8_t> mask;
    Put(mask, s.chartMaskWidth);
    Put(mask, s.chartMaskHeight);
    for (int32_t i = 0; i < s.chartMaskWidth * s.chartMaskHeight; ++i)
        Put(mask, uint32_t(1));
    WriteFile(folder, GIHashFilePath(hash, "ecm"), mask);
    return hash;
}

// Positions are flat x, y, z triples, so the length has to be a multiple of three: six floats are
// stored as a count of 2 followed by all six values.
std::vector<uint8_t> RadProbeSetCoreBytes(const Geo::GeoGuid& guid, int32_t environmentResolution,
                                          const std::vector<float>& positions)
{
    std::vector<uint8_t> out;
    Put(out, Enlighten::kRadProbeSetCoreMagic);
    Put(out, Enlighten::kPlatformIndex);
    Put(out, guid);
    Put(out, environmentResolution);
    Put(out, uint32_t(positions.size() / 3));
    for (float v : positions)
        Put(out, v);
    return out;
}

// A probe set is this one file, and the returned hash is what leads back to it through
// GIHashFilePath.
Hash128 WriteGIProbeSet(const std::string& folder, const Geo::GeoGuid& guid, int32_t environmentResolution,
                        const std::vector<float>& positions)
{
    const std::vector<uint8_t> core = RadProbeSetCoreBytes(guid, environmentResolution, positions);
    const Hash128 hash = ContentHash(core);
    WriteFile(folder, GIHashFilePath(hash, "rpc.neo"), core);
    return hash;
}
