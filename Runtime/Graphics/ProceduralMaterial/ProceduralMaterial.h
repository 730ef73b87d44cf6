// A procedural material (class 185): a material whose textures are the
// outputs of a graph of a Substance package. It lists its output textures and
// its inputs with their values, limits and labels, says when its textures are
// made (its loading behaviour) and how much memory the engine may use for it.
// Linked into an engine handle, it is generated on the Substance system's
// thread, optionally through a disk cache, and its textures receive the
// pixels on the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Hash128.h"

class Image;
class ProceduralTexture;
class SubstanceArchive;
class Texture2D;
struct SubstanceHandle_;
struct SubstanceTexture_;
struct SubstanceTextureInput_;

// 0 64 MiB, 1 128 MiB, 2 256 MiB, 3 no limit, 4 and above 1 byte.
using ProceduralCacheSize = int32_t;
uint64_t GetProceduralMemoryBudget(ProceduralCacheSize size);

enum ProceduralLoadingBehavior : int32_t
{
    kGenerateOnDemand = 0,
    kGenerateAtLoad = 1,
    kBakedOnly = 3,
    kGenerateAtLoadAndCache = 4,
    kGenerateOnDemandAndCache = 5
};

struct SubstanceValue
{
    float scalar[4] = {0, 0, 0, 0};
    PPtr<Texture2D> texture;
    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;
    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SubstanceInput
{
    // flags
    enum
    {
        kNeverHint = 0x1,
        kChanged = 0x2,
        kHintEveryGeneration = 0x4,
        kPush = 0x8,
        kClamp = 0x10
    };
    std::string name;
    std::string label;
    std::string group;
    int32_t type = 0;  // 7 an enumeration, 8 a texture
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t shuffledIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = 0;
    float maximum = 1;
    float step = 0;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = 0;
    std::set<uint32_t> alteredTexturesUID;
    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The scalar components of an engine value type; 0 for images and the
// unsupported types 6 and 7.
int GetSubstanceValueComponentCount(int internalType);
bool IsSubstanceIntegerType(int internalType);
// Toward zero, as the engine takes integers; beyond int32 it saturates, NaN is 0.
int32_t TruncateSubstanceInteger(float v);

// The linked data and engine handle that the materials linked together share.
struct SubstanceData
{
    const uint8_t* data = nullptr;
    SubstanceHandle_* handle = nullptr;
    int32_t referenceCount = 0;
};

class ProceduralMaterial : public Ludra::Material
{
public:
    static constexpr int32_t kClassID = ClassID_ProceduralMaterial;
    using Super = Ludra::Material;
    static const ObjectTransferRedirects<ProceduralMaterial> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<ProceduralMaterial>("ProceduralMaterial", false); }

    enum Flags : uint32_t
    {
        kStoredLoadingBehavior = 0x1,
        kAnimated = 0x4,
        kClonePending = 0x8,
        kConstSizeAndSeed = 0x20,
        kGenerateWhenLinked = 0x40,
        kIsClone = 0x80,
        kBroken = 0x800,
        kReadable = 0x1000,
        kReleaseAfterGeneration = 0x2000,
        kDestroyed = 0x4000,
        kCacheWritten = 0x8000,
        kInputsChanged = 0x10000
    };

    // One image input's engine record, converted pixels and 16-bit buffer.
    struct TextureInput
    {
        Texture2D* inputTexture = nullptr;
        Image* image = nullptr;
        SubstanceTextureInput_* inputRecord = nullptr;
        uint8_t* buffer = nullptr;
    };

    ProceduralMaterial(MemLabelId label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // --- State ---
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    uint32_t GetFlags() const { return m_Flags; }
    int32_t GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int32_t behavior) { m_LoadingBehavior = behavior; }
    int32_t GetLoadOperationStamp() const { return m_LoadOperationStamp; }
    SubstanceHandle_* GetSubstanceHandle() const;
    SubstanceData* GetSubstanceData() const { return m_SubstanceData; }
    void SetSubstanceData(SubstanceData* data) { m_SubstanceData = data; }
    SubstanceArchive* GetSubstancePackage() const { return m_CachedPackage; }
    void SetSubstancePackage(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    // The data file the material was awoken from ("" when made in code):
    // a failure to pack it is that file's.
    const std::string& GetLoadedFrom() const { return m_LoadedFrom; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    std::vector<PPtr<ProceduralTexture>>& GetTextures() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetResolvedTextures() const { return m_ResolvedTextures; }
    // Guarded by GetInputMutex(), the innermost of the procedural locks: no
    // lock of the Substance system is taken while it is held.
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const SubstanceInput* FindInput(const std::string& name) const;
    std::vector<TextureInput>& GetTextureInputs() { return m_TextureInputs; }
    const Hash128& GetHash() const { return m_Hash; }
    void SetHash(const Hash128& hash) { m_Hash = hash; }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int32_t rate) { m_AnimationUpdateRate = rate; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    ProceduralCacheSize GetProceduralMemoryWorkBudget() const { return m_ProceduralMemoryWorkBudget; }
    void SetProceduralMemoryWorkBudget(ProceduralCacheSize size) { m_ProceduralMemoryWorkBudget = size; }
    ProceduralCacheSize GetProceduralMemorySleepBudget() const { return m_ProceduralMemorySleepBudget; }
    static Mutex& GetInputMutex();

    // --- Life ---
    void AwakeDependencies(bool unused = false);
    void FixAlphaSourcesUIDs();
    void RebuildTextures();
    ProceduralMaterial* Clone();
    void RebuildClone();
    void UpdateAnimation(float time);
    void SetSubstanceVector(const std::string& name, const Vector4f& value);
    // The one place where input values change.
    void Callback_SetSubstanceInput(const std::string& name, const SubstanceValue& value);
    static void ReloadAll(bool unload, bool load);
    void Clean();
    void ThreadedCleanup();

    // --- Linking (SubstanceArchive.cpp) ---
    static void PackSubstances(std::vector<ProceduralMaterial*>& materials);
    static ProceduralMaterial* GetPackedSubstance();

    // --- Generation (ProceduralGeneration.cpp) ---
    int ProcessTexturesThreaded(std::map<ProceduralTexture*, SubstanceTexture_>& results);
    void ApplyInputs(bool& changed, bool hints, std::set<uint32_t>& altered);
    void ApplyOutputs(bool& changed, bool hints, std::set<uint32_t>& altered, const std::set<uint32_t>& cached);
    void ApplyTextureInput(int inputIndex, const SubstanceTextureInput_& requested);
    void ReleaseTextureInputs();

    // --- Disk cache (ProceduralCache.cpp) ---
    std::string GetCacheFolder() const;
    static std::string GetCacheFilename(const ProceduralTexture& texture);
    bool ReadCachedTexture(std::string& path, std::map<ProceduralTexture*, SubstanceTexture_>& results,
                           const std::string& folder, ProceduralTexture& texture);
    bool WriteCachedTexture(std::string& path, const std::string& folder, ProceduralTexture& texture,
                            const SubstanceTexture_& result);
    bool PreProcess(std::set<uint32_t>& cached);
    void PostProcess(const std::map<ProceduralTexture*, SubstanceTexture_>& results, const std::set<uint32_t>& cached);

private:
    ProceduralCacheSize m_ProceduralMemoryWorkBudget = 0;
    ProceduralCacheSize m_ProceduralMemorySleepBudget = 4;
    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_CachedPackage = nullptr;
    SubstanceData* m_SubstanceData = nullptr;
    std::string m_PrototypeName;
    std::string m_LoadedFrom;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<TextureInput> m_TextureInputs;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = kGenerateAtLoad;
    int32_t m_LoadOperationStamp = 0;
};

void RegisterClass_ProceduralMaterial();
