// An asset listing, per shader, the variants (keyword sets of a pass type)
// the game will need, so that the driver compiles and uploads them before
// the first frame that draws with them: warming up applies each variant's
// pass and draws one degenerate triangle through it, once per object.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/sorted_vector.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

class Shader;
class DynamicVBO;
namespace Vendra
{
class Pass;
}

class ShaderVariantCollection final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_ShaderVariantCollection;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<ShaderVariantCollection>("ShaderVariantCollection", false); }
    static const ObjectTransferRedirects<ShaderVariantCollection> kTransferRedirects;
    // Pass types past the last light mode (meta, 11) name no pass.
    static constexpr int32_t kMaxPassType = 11;

    // Stored as the keyword names joined by spaces (sorted), then the pass type.
    struct VariantInfo
    {
        ShaderKeywordSet keywords;
        int32_t passType = 0;
        static const char* GetTypeString() { return "VariantInfo"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
        bool operator<(const VariantInfo& other) const;
        bool operator==(const VariantInfo& other) const
        {
            return passType == other.passType && keywords == other.keywords;
        }
    };
    struct ShaderInfo
    {
        // Kept sorted when added to; read back in the stored order.
        sorted_vector<VariantInfo> variants;
        static const char* GetTypeString() { return "ShaderInfo"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    using ShaderMap = std::map<PPtr<Shader>, ShaderInfo>;

    // Called for each variant that finds a pass; chunk is the warm-up's
    // filled dummy vertices.
    using WarmupFunction = void (*)(Shader& shader, int subShader, Vendra::Pass& pass, int passIndex,
                                    const ShaderKeywordSet& keywords, DynamicVBO* chunk, void* userData);

    ShaderVariantCollection(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ShaderMap& GetShaders() { return m_Shaders; }
    const ShaderMap& GetShaders() const { return m_Shaders; }
    bool IsWarmedUp() const { return m_WarmedUp; }

    // Only the first call does anything, also when the map changed since.
    void WarmupShaders();
    void WarmupShadersImpl(WarmupFunction function, DynamicVBO* chunk, void* userData) const;

private:
    ShaderMap m_Shaders;
    bool m_WarmedUp = false;
};

void RegisterClass_ShaderVariantCollection();
