/*
 * Turns description lines into the contents of shader variant collections and compute shaders.
 * Each setter splits its value into words, checks them and returns false to have the line refused.
 * Compute shader lines build on what came before: a kernel or constant buffer joins the last
 * variant, a binding joins the last kernel and a param joins the last constant buffer, so line
 * order decides ownership. Collection variants are also kept in a process-wide table by instance
 * ID, from which a shader reference takes its copy.
 */
#include "tools/assetwriter/AssetWriter/GpuProgramDescription.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace gpuprogramdescription
{
// Splits at whitespace, so runs of spaces and leading or trailing ones yield no empty words; a
// blank value gives an empty vector.
std::vector<std::string> Words(const std::string& value)
{
    std::istringstream in(value);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Writes out only when the number fits an int32_t. The wider long long lets the range be checked
// before the narrowing cast.
bool Int32(const std::string& word, int32_t& out)
{
    long long v;
    if (!ParseDescriptionIntIn(word, INT32_MIN, INT32_MAX, v))
        return false;
    out = int32_t(v);
    return true;
}

// The variants each collection lists, by the collection's identity: the
// references are set after every value line, so they are kept until then.
std::map<int32_t, sorted_vector<ShaderVariantCollection::VariantInfo>>& ListedVariants()
{
    // Built on first use and shared by the collections of the whole process; the instance ID key
    // keeps their lists apart.
    static std::map<int32_t, sorted_vector<ShaderVariantCollection::VariantInfo>> variants;
    return variants;
}

bool SetCollectionShader(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Shader))
        return false;
    auto& collection = static_cast<ShaderVariantCollection&>(object);
    // Indexing the table makes an empty list for a collection without variants, so its shader
    // still gets an entry. The assignment replaces what that entry held.
    collection.GetShaders()[PPtr<Shader>(&static_cast<Shader&>(target))].variants = ListedVariants()[object.GetInstanceID()];
    return true;
}

bool AddVariant(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    ShaderVariantCollection::VariantInfo variant;
    // Only the pass type is required: "0" alone is a variant without keywords.
    if (words.empty() || !Int32(words[0], variant.passType))
        return false;
    // Joins the remaining words with single spaces again: for "4 WRITTEN_B WRITTEN_A" the text is
    // "WRITTEN_B WRITTEN_A".
    std::string keywordText;
    for (size_t i = 1; i < words.size(); ++i)
        keywordText += (i > 1 ? " " : "") + words[i];
    keywords::StringToKeywordSet(keywordText, variant.keywords);
    ListedVariants()[object.GetInstanceID()].insert_one(variant);
    auto& collection = static_cast<ShaderVariantCollection&>(object);
    // Covers shaders the collection already refers to. With none yet, the loop does nothing and
    // the table entry above carries the variant to SetCollectionShader.
    for (auto& entry : collection.GetShaders())
        entry.second.variants.insert_one(variant);
    return true;
}

std::vector<ComputeShaderVariant>& Variants(Object& object)
{
    return static_cast<ComputeShader&>(object).GetVariants();
}

bool AddComputeVariant(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    ComputeShaderVariant variant;
    // Numbers are parsed into a local variant, so a bad second word leaves the object as it was.
    if (words.size() != 2 || !Int32(words[0], variant.targetRenderer) || !Int32(words[1], variant.targetLevel))
        return false;
    Variants(object).push_back(variant);
    return true;
}

bool AddKernel(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    // A kernel needs a name and an earlier "variant" line to belong to; back() on an empty list
    // would be undefined.
    if (words.empty() || Variants(object).empty())
        return false;
    ComputeShaderKernel kernel;
    kernel.name.Init(words[0].c_str());
    // Words after the name are decimal bytes, so 256 refuses the line. The kernel is appended only
    // after the loop, so a bad byte leaves no partial kernel behind. A name alone gives a kernel
    // with empty code.
    for (size_t i = 1; i < words.size(); ++i)
    {
        long long byte;
        if (!ParseDescriptionIntIn(words[i], 0, 255, byte))
            return false;
        kernel.code.push_back(uint8_t(byte));
    }
    Variants(object).back().kernels.push_back(kernel);
    return true;
}

// A named binding point of the last kernel, into the list `list` names.
template <std::vector<ComputeShaderResource> ComputeShaderKernel::*List>
bool AddResource(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    ComputeShaderResource resource;
    // The order of the tests matters: the last variant is looked into only once one is known to
    // exist, and its kernels must be non-empty before back() is used below.
    if (words.size() != 2 || Variants(object).empty() || Variants(object).back().kernels.empty() ||
        !Int32(words[1], resource.bindPoint))
        return false;
    resource.name.Init(words[0].c_str());
    (Variants(object).back().kernels.back().*List).push_back(resource);
    return true;
}

// Unlike a named resource, a sampler is given by two numbers: "2 5" stores sampler 2 at bind point
// 5.
bool AddSampler(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    ComputeShaderBuiltinSampler sampler;
    if (words.size() != 2 || Variants(object).empty() || Variants(object).back().kernels.empty() ||
        !Int32(words[0], sampler.sampler) || !Int32(words[1], sampler.bindPoint))
        return false;
    Variants(object).back().kernels.back().builtinSamplers.push_back(sampler);
    return true;
}

// The layout belongs to the variant, not to a kernel, so no kernel has to exist yet.
bool AddConstantBuffer(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    ComputeShaderCB buffer;
    if (words.size() != 2 || Variants(object).empty() || !Int32(words[1], buffer.byteSize))
        return false;
    buffer.name.Init(words[0].c_str());
    Variants(object).back().constantBuffers.push_back(buffer);
    return true;
}

// Takes exactly six words. "Radius 0 4 1 1 1" becomes type 0 at offset 4, array size 1, one row
// and one column, inside the constant buffer described last.
bool AddParam(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    ComputeShaderParam param;
    if (words.size() != 6 || Variants(object).empty() || Variants(object).back().constantBuffers.empty() ||
        !Int32(words[1], param.type) || !Int32(words[2], param.offset) || !Int32(words[3], param.arraySize) ||
        !Int32(words[4], param.rowCount) || !Int32(words[5], param.colCount))
        return false;
    param.name.Init(words[0].c_str());
    Variants(object).back().constantBuffers.back().params.push_back(param);
    return true;
}
}  // namespace gpuprogramdescription

// Has to run before a description with these fields is written. The four named resource lists
// share one template and differ only in the member pointer given to it.
void RegisterGpuProgramDescriptionSetters()
{
    using namespace gpuprogramdescription;
    SetDescriptionReferenceSetter("ShaderVariantCollection", "shader", &SetCollectionShader);
    SetDescriptionFieldSetter("ShaderVariantCollection", "variant", &AddVariant);
    SetDescriptionFieldSetter("ComputeShader", "variant", &AddComputeVariant);
    SetDescriptionFieldSetter("ComputeShader", "kernel", &AddKernel);
    SetDescriptionFieldSetter("ComputeShader", "kernelcb", &AddResource<&ComputeShaderKernel::cbs>);
    SetDescriptionFieldSetter("ComputeShader", "texture", &AddResource<&ComputeShaderKernel::textures>);
    SetDescriptionFieldSetter("ComputeShader", "inbuffer", &AddResource<&ComputeShaderKernel::inBuffers>);
    SetDescriptionFieldSetter("ComputeShader", "outbuffer", &AddResource<&ComputeShaderKernel::outBuffers>);
    SetDescriptionFieldSetter("ComputeShader", "sampler", &AddSampler);
    SetDescriptionFieldSetter("ComputeShader", "cbuffer", &AddConstantBuffer);
    SetDescriptionFieldSetter("ComputeShader", "param", &AddParam);
}
