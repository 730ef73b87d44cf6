// Where a scene's renderers and terrains sit in its precomputed realtime GI
// data: the system (named by an input and a radiosity hash) each renderer
// belongs to, each system's place in its realtime lightmap atlas, each
// renderer's place in its system's lightmap, and terrains split into chunks
// that are systems of their own. Produced offline; at run time only read.
//
// Invariants of loaded data, checked by every reader (a mapping that breaks
// one logs once and reads as empty, so no lookup leaves its arrays):
// - every renderer's systemId names a system;
// - every system's renderer run lies inside the renderers and its atlasIndex
//   names an atlas;
// - every atlas's and terrain entry's firstSystemId names a system, and a
//   terrain's chunks (numChunksInX × numChunksInY, neither negative) are
//   systems from there on.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Hash128.h"

class BaseRenderer;
class Object;

struct EnlightenRendererInformation
{
    PPtr<Object> renderer;
    // Scale (x, y) and offset (z, w) into the system's lightmap.
    Vector4f dynamicLightmapSTInSystem = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    int32_t systemId = 0;
    Hash128 instanceHash;

    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemInformation
{
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 0;
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;

    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;

    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Chunk j of a terrain is system firstSystemId + j, at column j mod
// numChunksInX and row j div numChunksInX. The terrain is the renderer that
// system firstSystemId starts with.
struct EnlightenTerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class EnlightenSceneMapping
{
public:
    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    // Readers check the invariants and rebuild the renderer lookup table.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Takes the arrays when they keep the invariants, then rebuilds the
    // lookup table; otherwise logs once, holds nothing and returns false.
    bool SetData(dynamic_array<EnlightenRendererInformation> renderers,
                 dynamic_array<EnlightenSystemInformation> systems,
                 dynamic_array<EnlightenSystemAtlasInformation> atlases,
                 dynamic_array<EnlightenTerrainChunksInformation> terrainChunks);

    const dynamic_array<EnlightenRendererInformation>& GetRenderers() const { return m_Renderers; }
    const dynamic_array<EnlightenSystemInformation>& GetSystems() const { return m_Systems; }
    const dynamic_array<EnlightenSystemAtlasInformation>& GetSystemAtlases() const { return m_SystemAtlases; }
    const dynamic_array<EnlightenTerrainChunksInformation>& GetTerrainChunks() const { return m_TerrainChunks; }

    // Appends (instance id, index) for every renderer to the table (which is
    // not emptied first), sorts it stably and keeps the first of each id.
    void BuildRemapTables();

    // Null (and size 0) for a system index outside the systems.
    const EnlightenRendererInformation* GetRenderersBegin(int systemIndex) const;
    uint32_t GetRenderersSize(int systemIndex) const;

    const EnlightenRendererInformation* GetRendererInformation(int32_t instanceID) const;
    // The all-zero hash when the renderer is not mapped.
    Hash128 GetInstanceHash(int32_t instanceID) const;
    Hash128 GetInputSystemHash(int32_t instanceID) const;
    void GetRadiositySystemHashes(dynamic_array<Hash128>& out) const;

    bool GetTerrainMainChunkSystemId(int& systemId, int32_t terrainInstanceID, int* chunksInX = nullptr,
                                     int* chunksInY = nullptr) const;
    // Falls back to the plain renderer lookup when no terrain entry matches.
    Hash128 GetTerrainInstanceHash(int32_t terrainInstanceID) const;
    // Scale and offset of the chunk whose system has the input hash.
    bool GetTerrainChunkUVST(Vector4f& st, int32_t terrainInstanceID, const Hash128& inputSystemHash) const;
    bool GetTerrainNumChunks(int& chunksInX, int& chunksInY, const Hash128& inputSystemHash) const;

    // −1 when no system has the hash.
    int GetSystemIdFromInputSystemHash(const Hash128& hash) const;
    bool RadiositySystemExists(const Hash128& hash) const;
    const EnlightenSystemInformation* GetEnlightenSystemForInputSystemHash(const Hash128& hash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlasForInputSystemHash(const Hash128& hash) const;

    // A statically batched renderer's meshes carry lightmap coordinates
    // already scaled and offset by its baked lightmap transform, so the
    // entry's transform is composed with that transform's inverse.
    static Vector4f GetDynamicLightmapSTInSystem(const BaseRenderer* renderer,
                                                 const EnlightenRendererInformation& info);

private:
    // The terrain of a chunks entry: the renderer its first system starts with.
    int32_t TerrainInstanceID(const EnlightenTerrainChunksInformation& chunks) const;
    // False (logged, emptied) when the arrays break an invariant.
    bool DropInconsistentData();

    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    struct RendererIndex
    {
        int32_t instanceID;
        int32_t index;
    };
    // Sorted by instance id.
    dynamic_array<RendererIndex> m_RendererIndexByInstanceID;
};
