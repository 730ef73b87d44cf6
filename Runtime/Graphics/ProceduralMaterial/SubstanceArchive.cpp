/*
 * Stores a Substance package, owns the shared Substance system, and links the packages of many
 * materials into one block of engine data. PackSubstances pushes each material's package into a
 * linker, creates its outputs, selects and links them, then opens an engine handle on the result.
 * Identifiers come in pairs: a base one from the package that stays fixed, and a shuffled one that
 * follows the linker's renaming. Each material that succeeds shares one reference-counted
 * SubstanceData, while one that fails is marked broken. A lone clone's linked block is kept in its
 * archive by prototype name, so later clones can skip the link.
 */
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"

#include <cstring>

#include "Platform/Native/Substance/SubstanceKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// Created by PostInitializeClass and deleted by CleanupClass. Users outside that span must expect
// null.
SubstanceSystem* SubstanceArchive::g_SubstanceSystem = nullptr;

namespace
{
// The linker's collision callback is given no material, so PackSubstances leaves the current one
// here before pushing and clears it after the loop.
ProceduralMaterial* gPackedSubstance = nullptr;

bool IsFixedInputName(const std::string& name)
{
    // These are the two inputs that kConstSizeAndSeed turns into constants. PackSubstances freezes
    // them and AssignInputIndices accepts their absence, so both must use the same test.
    return name == "$outputsize" || name == "$randomseed";
}

// A material that cannot be packed never shows its textures: the file it
// was loaded from did not load as it should, and a front end that plays on
// must say so rather than end well.
void Broken(ProceduralMaterial* material)
{
    // PackSubstances passes over materials with this flag, so a broken one is not tried again
    // while the flag is set.
    material->SetFlag(ProceduralMaterial::kBroken, true);
    if (!material->GetLoadedFrom().empty())
        RecordDataFileFailure(material->GetLoadedFrom(), "its procedural material " + std::string(material->GetName()) +
                                                             " cannot be packed from its substance data");
}

void BreakAll(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* m : materials)
        Broken(m);
}

void Fail(const char* message, const std::vector<ProceduralMaterial*>& materials)
{
    ErrorString(message);
    BreakAll(materials);
}

// The collision callback: new identifiers for the material being pushed.
void ProceduralHandleUIDConflict(SubstanceLinkerHandle_*, unsigned kind, uint32_t previous, uint32_t fresh)
{
    // The inputs are changed here without taking a lock, because PackSubstances already holds the
    // input mutex while it pushes.
    ProceduralMaterial* material = gPackedSubstance;
    if (material == nullptr)
        return;
    if (kind == 0)
    {
        // Matching uses the base identifier, and only the shuffled one changes: with previous 7
        // and fresh 19, a texture with base 7 keeps 7 and gets 19. There is no early exit because
        // several textures may use the same output, as colour or as alpha.
        for (ProceduralTexture* t : material->GetResolvedTextures())
        {
            if (t->GetSubstanceBaseUID() == previous)
                t->SetSubstanceShuffledUID(fresh);
            if (t->GetSubstanceAlphaBaseUID() == previous)
                t->SetSubstanceAlphaShuffledUID(fresh);
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == previous)
            {
                input.shuffledIdentifier = fresh;
                break;
            }
    }
}

// Owns the linker context and handle for one packing run, so that every early return releases
// them. Data returned by a link comes from this handle and has to be copied if it is to outlive
// the object.
struct Linker
{
    SubstanceLinkerContext_* context = nullptr;
    SubstanceLinkerHandle_* handle = nullptr;
    bool Open()
    {
        // A failure at any step may leave the context without a handle; the destructor tests each
        // pointer and copes with both cases.
        if (substanceLinkerContextInit(&context, 0x10001, 0x13) != 0)
            return false;
        if (substanceLinkerContextSetCallback(context, kSubstanceLinkerCallbackUIDCollision,
                                              reinterpret_cast<void (*)(void)>(&ProceduralHandleUIDConflict)) != 0)
            return false;
        return substanceLinkerHandleInit(&handle, context) == 0;
    }
    ~Linker()
    {
        // The handle was made from the context, so it goes first.
        if (handle != nullptr)
            substanceLinkerHandleRelease(handle);
        if (context != nullptr)
            substanceLinkerContextRelease(context);
    }
};

// Learns the package's input identifiers by linking it alone once.
bool LearnInputIdentifiers(ProceduralMaterial& material, SubstanceArchive& package)
{
    // A separate linker keeps this trial link out of the one that PackSubstances is filling.
    Linker linker;
    const void* data = nullptr;
    size_t size = 0;
    if (!linker.Open() ||
        substanceLinkerHandlePushAssemblyMemory(linker.handle, package.GetBufferData(), package.GetBufferSize()) != 0 ||
        substanceLinkerHandleLink(linker.handle, &data, &size) != 0)
        return false;
    SubstanceHandle_* handle = nullptr;
    if (substanceHandleInit(&handle, GetSubstanceSystem()->GetContext(), data, size) != 0)
        return false;
    // Before the first pack internalIndex is a position in the package linked on its own, so it
    // can be used to ask for the identifier. AssignInputIndices later overwrites it with a
    // position in the combined data. An input without a description keeps its old identifier.
    for (SubstanceInput& input : material.GetInputs())
    {
        SubstanceInputDesc_ description = {};
        if (substanceHandleGetInputDesc(handle, input.internalIndex, &description) == 0)
            input.internalIdentifier = description.identifier;
    }
    // The engine handle was opened on the linker's data, so it is released while the linker is
    // still alive.
    substanceHandleRelease(handle);
    return true;
}

int ProceduralShuffleOutputs(SubstanceLinkerHandle_* linker, const std::vector<ProceduralTexture*>& textures,
                             std::vector<SubstanceInput>& inputs)
{
    for (ProceduralTexture* t : textures)
    {
        // The push must already have happened, as this is the identifier after any collision. It
        // is saved because the texture's shuffled identifier is replaced below, while
        // SelectOutputs still needs the old one.
        const uint32_t source = t->GetSubstanceShuffledUID();
        t->SetSourceOutputUID(source);
        // Slots red, green, blue, alpha; ARGB32 uploads take alpha first.
        const bool argb = t->GetUploadFormat() == kTexFormatARGB32;
        // Maps a channel to its record. For ARGB32, red goes to record 1 and alpha to record 0;
        // for other formats, channel and record numbers agree.
        const int slot[4] = {argb ? 1 : 0, argb ? 2 : 1, argb ? 3 : 2, argb ? 0 : 3};
        SubstanceLinkerChannel_ records[4];
        int levels = 0;
        // The arguments are the channel to fill, the output and channel to read, and the values
        // for the low and high ends. 1 to 0 therefore inverts a channel, and levels is set to 1
        // whenever some record does so.
        const auto set = [&](int channel, uint32_t from, int index, float low, float high) {
            records[slot[channel]] = {from, index, low, high};
        };
        if (t->GetUsageMode() == 3)
        {
            for (int c = 0; c < 3; ++c)
                set(c, source, 1, 1.0f, 0.0f);
            set(3, source, 0, 0.0f, 1.0f);
            levels = 1;
        }
        else if (t->GetUsageMode() == 4)
        {
            set(0, source, 0, 0.0f, 1.0f);
            set(1, source, 1, 1.0f, 0.0f);
            set(2, source, 2, 0.0f, 1.0f);
            set(3, source, 3, 0.0f, 1.0f);
            levels = 1;
        }
        else
        {
            // Alpha comes from a separate output only if one is set and has an identifier;
            // otherwise the texture's own output supplies it. Each texture holds its own alpha
            // identifier, so replacing another texture's identifier in this loop does not redirect
            // it.
            const uint32_t alpha =
                t->GetAlphaSource() != 0 && t->GetSubstanceAlphaShuffledUID() != 0 ? t->GetSubstanceAlphaShuffledUID()
                                                                                   : source;
            // A grayscale source is read from its first channel, any other from its fourth.
            const int alphaChannel = t->GetAlphaSourceIsGrayscale() ? 0 : 3;
            if (t->GetAlphaSourceIsInverted())
            {
                for (int c = 0; c < 3; ++c)
                    set(c, source, c, 0.0f, 1.0f);
                set(3, alpha, alphaChannel, 1.0f, 0.0f);
                levels = 1;
            }
            else
            {
                for (int c = 0; c < 3; ++c)
                    set(c, source, c, 0.0f, 1.0f);
                set(3, alpha, alphaChannel, 0.0f, 1.0f);
            }
        }
        const int format = t->GetUploadFormat();
        const unsigned code = (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4) ? 7u : 0u;
        uint32_t made = 0;
        const int result =
            substanceLinkerHandleCreateOutput(linker, &made, code, unsigned(t->GetMipmapCount()), 2, records, levels);
        // The first failure ends the loop. Textures handled before it already carry new
        // identifiers, which is acceptable because the caller breaks the whole material.
        if (result != 0)
            return result;
        t->SetSubstanceShuffledUID(made);
        if (t->GetAlphaSource() != 0)
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(t->GetSubstanceAlphaBaseUID()) != 0)
                    input.alteredTexturesUID.insert(t->GetSubstanceBaseUID());
    }
    return 0;
}

// The batch members that linked: their textures' outputs selected.
bool SelectOutputs(SubstanceLinkerHandle_* linker, std::vector<ProceduralMaterial*>& batch)
{
    if (substanceLinkerHandleSelectOutputs(linker, 2, 0) != 0)
    {
        Fail("Failed to pack substances (substanceLinkerHandleSelectOutputs)", batch);
        return false;
    }
    // Walking backwards keeps the remaining indices valid when a failed material is erased. The
    // result can be true with an empty batch, which is why the caller tests the batch again.
    for (size_t i = batch.size(); i-- > 0;)
    {
        for (ProceduralTexture* t : batch[i]->GetResolvedTextures())
        {
            const int result = substanceLinkerHandleSelectOutputs(linker, 1, t->GetSourceOutputUID());
            if (result != 0)
            {
                ErrorString(Format("Failed to pack substance (Substance_Linker_Select_Select, %d)", result).c_str());
                Broken(batch[i]);
                batch.erase(batch.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    return true;
}

uint8_t* CopyLinkedData(const void* data, size_t size)
{
    // The copy outlives the linker. Whoever holds it must free it with free_alloc_internal under
    // kMemSubstance, and null means the allocation failed.
    uint8_t* copy = static_cast<uint8_t*>(malloc_internal(size, 32, kMemSubstance, 0, __FILE__, __LINE__));
    if (copy != nullptr)
        std::memcpy(copy, data, size);
    return copy;
}

// Indexes every input of the batch's materials in the new handle.
void AssignInputIndices(SubstanceData& record, std::vector<ProceduralMaterial*>& batch)
{
    for (ProceduralMaterial* material : batch)
    {
        bool lost = false;
        for (SubstanceInput& input : material->GetInputs())
        {
            // The largest unsigned value marks an input as not found, so an index from an earlier
            // pack cannot survive by accident.
            input.internalIndex = uint32_t(-1);
            SubstanceInputDesc_ description = {};
            // The handle is not asked for its input count; the first index without a description
            // ends the search.
            for (unsigned index = 0; substanceHandleGetInputDesc(record.handle, index, &description) == 0; ++index)
                if (description.identifier == input.shuffledIdentifier)
                {
                    input.internalIndex = index;
                    break;
                }
            // A constant size or seed is no longer an input of the linked data, so its absence is
            // expected. Any other missing input breaks the material.
            if (input.internalIndex == uint32_t(-1) &&
                !(material->HasFlag(ProceduralMaterial::kConstSizeAndSeed) && IsFixedInputName(input.name)))
                lost = true;
        }
        if (lost)
        {
            ErrorString("Failed to pack substances (SubstanceInputDesc)");
            Broken(material);
            continue;
        }
        material->SetSubstanceData(&record);
        // One reference per material that uses the record. Broken ones add none, and a count of
        // zero tells PackSubstances to free everything.
        ++record.referenceCount;
    }
}
}  // namespace

SubstanceArchive::SubstanceArchive(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PackageData(kMemSubstance)
{
}

SubstanceArchive::~SubstanceArchive()
{
    ThreadedCleanup();
}

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
}

const ObjectTransferRedirects<SubstanceArchive> SubstanceArchive::kTransferRedirects;

void SubstanceArchive::SetPackageData(const uint8_t* bytes, size_t size)
{
    m_PackageData.assign(bytes, bytes + size);
}

void SubstanceArchive::PostInitializeClass()
{
    if (g_SubstanceSystem == nullptr)
        g_SubstanceSystem = new SubstanceSystem();
}

void SubstanceArchive::CleanupClass()
{
    delete g_SubstanceSystem;
    g_SubstanceSystem = nullptr;
}

bool SubstanceArchive::SaveLinkedBinaryData(const std::string& prototype, const void* data, size_t size)
{
    // An existing block is not replaced, because a SubstanceData record may still point at it.
    if (m_LinkedBinaryData.count(prototype) != 0)
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    uint8_t* block = CopyLinkedData(data, size);
    if (block == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    m_LinkedBinaryData[prototype] = {block, size};
    return true;
}

bool SubstanceArchive::IsCloneDataAvailable(const std::string& prototype) const
{
    return m_LinkedBinaryData.count(prototype) != 0;
}

const uint8_t* SubstanceArchive::GetLinkedBinaryData(const std::string& prototype) const
{
    const auto found = m_LinkedBinaryData.find(prototype);
    // The block still belongs to the archive and is valid until ThreadedCleanup; callers must not
    // free it.
    return found != m_LinkedBinaryData.end() ? found->second.first : nullptr;
}

size_t SubstanceArchive::GetLinkedBinaryDataSize(const std::string& prototype) const
{
    const auto found = m_LinkedBinaryData.find(prototype);
    return found != m_LinkedBinaryData.end() ? found->second.second : 0;
}

void SubstanceArchive::ThreadedCleanup()
{
    // The system is told first, while the linked blocks it may be using still exist.
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->NotifyPackageDestruction(this);
    for (auto& [name, block] : m_LinkedBinaryData)
        free_alloc_internal(block.first, kMemSubstance);
    // Emptying the table keeps a second call, such as the one from the destructor, from freeing
    // the blocks twice.
    m_LinkedBinaryData.clear();
}

ProceduralMaterial* ProceduralMaterial::GetPackedSubstance()
{
    return gPackedSubstance;
}

// Links the given materials together. Trouble with one material breaks that one and the rest go
// on, while a failure of the shared link, allocation or engine handle breaks the whole batch.
void ProceduralMaterial::PackSubstances(std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty() || GetSubstanceSystemPtr() == nullptr)
        return;
    Linker linker;
    if (!linker.Open())
    {
        Fail("Failed to initialize substance linker", materials);
        return;
    }
    std::vector<ProceduralMaterial*> batch;
    for (ProceduralMaterial* m : materials)
    {
        SubstanceArchive* package = m->GetSubstancePackage();
        // Broken materials, those that only use baked pixels and those without a package are
        // skipped without being marked.
        if (m->HasFlag(kBroken) || m->GetLoadingBehavior() == kBakedOnly || package == nullptr)
            continue;
        // This and the reset of the shuffled identifiers must come before the push, since the push
        // may call back with replacements that a later reset would wipe out.
        gPackedSubstance = m;
        for (ProceduralTexture* t : m->GetResolvedTextures())
            t->SetSubstanceShuffledUID(t->GetSubstanceBaseUID());
        // Held to the end of this iteration, which covers the push with its callback, the output
        // creation and the early continues.
        Mutex::AutoLock inputs(GetInputMutex());
        // A zero identifier on the first input stands for all of them not having been learned yet.
        if (!m->m_Inputs.empty() && m->m_Inputs[0].internalIdentifier == 0 && !LearnInputIdentifiers(*m, *package))
        {
            ErrorString("Failed to initialize substance linker");
            Broken(m);
            continue;
        }
        for (SubstanceInput& input : m->m_Inputs)
            input.shuffledIdentifier = input.internalIdentifier;
        for (ProceduralTexture* t : m->GetResolvedTextures())
            t->SetSubstanceAlphaShuffledUID(t->GetSubstanceAlphaBaseUID());
        // Materials with different prototypes can share one push of a package, but a repeated
        // prototype needs its own copy. With prototypes A, B, A from one package, the first A
        // pushes, B reuses that push, and the second A pushes again and gets fresh identifiers
        // through the callback.
        if (!package->m_IsPushed || package->m_PushedPrototypes.count(m->m_PrototypeName) != 0)
        {
            if (substanceLinkerHandlePushAssemblyMemory(linker.handle, package->GetBufferData(), package->GetBufferSize()) != 0)
            {
                ErrorString("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
                Broken(m);
                continue;
            }
            package->m_IsPushed = true;
        }
        package->m_PushedPrototypes.insert(m->m_PrototypeName);
        const int shuffled = ProceduralShuffleOutputs(linker.handle, m->GetResolvedTextures(), m->m_Inputs);
        if (shuffled != 0)
        {
            ErrorString(Format("Failed to pack substance (ShuffleOutputs, %d)", shuffled).c_str());
            Broken(m);
            continue;
        }
        if (m->HasFlag(kConstSizeAndSeed))
            for (const SubstanceInput& input : m->m_Inputs)
                if (IsFixedInputName(input.name))
                {
                    // The stored floats are cut to integers, so 10.0 is passed as 10.
                    const int32_t values[4] = {int32_t(input.value.scalar[0]), int32_t(input.value.scalar[1]),
                                               int32_t(input.value.scalar[2]), int32_t(input.value.scalar[3])};
                    if (substanceLinkerConstifyInput(linker.handle, input.shuffledIdentifier, values) != 0)
                        break;
                }
        // Only materials that passed every step above join the batch that is selected and linked.
        batch.push_back(m);
    }
    gPackedSubstance = nullptr;
    if (batch.empty() || !SelectOutputs(linker.handle, batch) || batch.empty())
        return;
    SubstanceData* record =
        static_cast<SubstanceData*>(malloc_internal(sizeof(SubstanceData), 32, kMemSubstance, 0, __FILE__, __LINE__));
    if (record == nullptr)
    {
        Fail("Could not allocate memory for Substance data (PackSubstances)", batch);
        return;
    }
    *record = SubstanceData();
    const void* data = nullptr;
    size_t size = 0;
    // Set only when a clone is packed alone, the one case where the linked data depends on a
    // single prototype and can be cached in its archive.
    ProceduralMaterial* single = batch.size() == 1 && batch[0]->HasFlag(kIsClone) ? batch[0] : nullptr;
    SubstanceArchive* singlePackage = single != nullptr ? single->GetSubstancePackage() : nullptr;
    if (singlePackage != nullptr && singlePackage->IsCloneDataAvailable(single->m_PrototypeName))
    {
        // Handed over with its size: our engine reads the data it is given
        // and has no table of blocks it linked before.
        record->data = singlePackage->GetLinkedBinaryData(single->m_PrototypeName);
        size = singlePackage->GetLinkedBinaryDataSize(single->m_PrototypeName);
    }
    else
    {
        if (substanceLinkerHandleLink(linker.handle, &data, &size) != 0)
        {
            free_alloc_internal(record, kMemSubstance);
            Fail("Failed to pack substances (substanceLinkerHandleLink)", batch);
            return;
        }
        // When the block is cached the record borrows the archive's copy; otherwise it gets a copy
        // of its own.
        if (singlePackage != nullptr && singlePackage->SaveLinkedBinaryData(single->m_PrototypeName, data, size))
            record->data = singlePackage->GetLinkedBinaryData(single->m_PrototypeName);
        else
        {
            if (single != nullptr)
                WarningString(Format("Failed to save SBSBIN data for material %s", single->GetName()).c_str());
            record->data = CopyLinkedData(data, size);
        }
        if (record->data == nullptr)
        {
            free_alloc_internal(record, kMemSubstance);
            Fail("Could not allocate memory for Substance linked data", batch);
            return;
        }
    }
    for (ProceduralMaterial* m : materials)
        if (SubstanceArchive* package = m->GetSubstancePackage())
        {
            package->m_IsPushed = false;
            package->m_PushedPrototypes.clear();
        }
    // The handle is opened on record->data and not on the linker's buffer, because the linker is
    // released when this method returns.
    if (substanceHandleInit(&record->handle, GetSubstanceSystem()->GetContext(), record->data, size) != 0)
    {
        Fail("Failed to pack substances (substanceHandleInit)", batch);
        if (single == nullptr || !single->HasFlag(kIsClone))
            free_alloc_internal(const_cast<uint8_t*>(record->data), kMemSubstance);
        free_alloc_internal(record, kMemSubstance);
        return;
    }
    AssignInputIndices(*record, batch);
    // No material took the record, so nothing else would release it. A block cached for a clone
    // stays with its archive and is not freed here.
    if (record->referenceCount == 0)
    {
        substanceHandleRelease(record->handle);
        if (single == nullptr || !single->HasFlag(kIsClone))
            free_alloc_internal(const_cast<uint8_t*>(record->data), kMemSubstance);
        free_alloc_internal(record, kMemSubstance);
    }
}

void RegisterClass_SubstanceArchive()
{
    // The last two callbacks tie the Substance system's lifetime to this class: one creates it
    // after class initialization, the other deletes it at clean-up.
    RegisterInitializeClassCallback(ClassID_SubstanceArchive, &SubstanceArchive::RegisterClass,
                                    &SubstanceArchive::InitializeClass, &SubstanceArchive::PostInitializeClass,
                                    &SubstanceArchive::CleanupClass);
}

// RemapPPtrTransfer is listed here, unlike for ProceduralTexture, because the archive uses the
// general template for it.
template void SubstanceArchive::Transfer(StreamedBinaryWrite<false>&);
template void SubstanceArchive::Transfer(StreamedBinaryRead<false>&);
template void SubstanceArchive::Transfer(RemapPPtrTransfer&);
template void SubstanceArchive::Transfer(ProxyTransfer&);
template void SubstanceArchive::Transfer(StreamedBinaryRead<true>&);
template void SubstanceArchive::Transfer(SafeBinaryRead&);
