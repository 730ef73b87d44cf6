/*
 * Resolves a loaded material's references, carries input changes to it and queues its generation.
 * AwakeFromLoad runs AwakeDependencies, which fills the raw pointers the other methods use, then
 * queues the material unless it generates on demand. A new value travels from SetSubstanceVector
 * through the system's queue to Callback_SetSubstanceInput, which marks the input for the next
 * generation. Clone works in two steps, with RebuildClone making the textures later. Clean drops
 * the shared engine data and marks every input to be sent again. The input mutex guards m_Inputs
 * and is released before any call that takes the system's locks.
 */
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Native/Substance/SubstanceKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Serialize/SerializeHash128.h"
#include "Runtime/Serialize/SerializeTraits.h"

namespace
{
// Changing one of these while kConstSizeAndSeed is set makes Callback_SetSubstanceInput link the
// material afresh.
bool IsFixedInput(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

}  // namespace

// Drops the fraction: 3.7 gives 3 and -3.7 gives -3. NaN is tested first because it fails both
// range comparisons and would otherwise reach the cast, which is undefined for it.
int32_t TruncateSubstanceInteger(float v)
{
    // Stored values are outside data: a float beyond int32's range (or NaN)
    // has no int32 value, so it saturates.
    if (std::isnan(v))
        return 0;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    // The limit is 2 to the power 31, which a float holds exactly, while INT32_MAX has no exact
    // float. The largest float below it, 2147483520, converts normally.
    if (v >= 2147483648.0f)
        return INT32_MAX;
    return int32_t(v);
}

int GetSubstanceValueComponentCount(int internalType)
{
    // The index is the engine type: 0 to 3 are one to four floats, 4 is one integer, and 8 to 10
    // are two to four integers. A result of 0, also given outside the table, tells
    // Callback_SetSubstanceInput that there are no scalars to store.
    static const int kCounts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return internalType >= 0 && internalType < 11 ? kCounts[internalType] : 0;
}

bool IsSubstanceIntegerType(int internalType)
{
    return internalType == 4 || internalType == 8 || internalType == 9 || internalType == 10;
}

template <class TransferFunction>
void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

template <class TransferFunction>
void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
    transfer.Align();
}

// Each string is followed by an alignment, as its length can leave the stream off a boundary. The
// field shuffledIdentifier is not transferred, so a load does not restore it.
template <class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Align();
    transfer.Transfer(label, "label");
    transfer.Align();
    transfer.Transfer(group, "group");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
}

// Records the system's load counter at construction; without a system the stamp stays 0.
ProceduralMaterial::ProceduralMaterial(MemLabelId label, ObjectCreationMode mode) : Material(label, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        m_LoadOperationStamp = system->LoadOperationCounter();
}

// Frees just the image input entries. The engine handle is released earlier, by Clean in
// MainThreadCleanup.
ProceduralMaterial::~ProceduralMaterial()
{
    ThreadedCleanup();
}

// One mutex serves all materials, so holding it for one blocks input changes on every other.
Mutex& ProceduralMaterial::GetInputMutex()
{
    static Mutex mutex;
    return mutex;
}

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Data up to version 2 has a single size for both sides: a stored 10 gives width 10 and
        // height 10.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            int32_t maximum = m_Width;
            transfer.Transfer(maximum, "m_MaximumSize");
            m_Width = m_Height = maximum;
        }
        else
        {
            transfer.Transfer(m_Width, "m_Width");
            transfer.Transfer(m_Height, "m_Height");
        }
        m_GenerateMipmaps = true;
    }
    else
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
    }
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    // Bit 0 of the stored flags doubles as a loading behaviour: 0 is on demand, 1 is at load. The
    // value set here is what the m_LoadingBehavior transfer below starts from. Flags 0x10005 give
    // behaviour 1 and leave 0x4, since kInputsChanged is not kept across a load.
    if constexpr (TransferFunction::kIsReading)
    {
        m_LoadingBehavior = int32_t(m_Flags & kStoredLoadingBehavior);
        m_Flags &= ~uint32_t(kStoredLoadingBehavior | kInputsChanged);
    }
    else
        m_Flags &= ~uint32_t(kInputsChanged);
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    // Needs the name read by Super::Transfer. Clone copies this field, so a clone carries its
    // source's prototype name.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
}

// Visits only the object references, including the texture inside each input. A new PPtr member
// has to be added here as well as in the general Transfer, or it will not be remapped.
template <>
void ProceduralMaterial::Transfer(RemapPPtrTransfer& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    for (SubstanceInput& input : m_Inputs)
        transfer.Transfer(input.value.texture, "texture");
    m_Flags &= ~uint32_t(kInputsChanged);
}

const ObjectTransferRedirects<ProceduralMaterial> ProceduralMaterial::kTransferRedirects;

// Null while no shared data is set, as after Clean.
SubstanceHandle_* ProceduralMaterial::GetSubstanceHandle() const
{
    return m_SubstanceData != nullptr ? m_SubstanceData->handle : nullptr;
}

// Takes no lock itself. The result points into m_Inputs, so the caller must hold the input mutex
// for as long as it uses the pointer.
const SubstanceInput* ProceduralMaterial::FindInput(const std::string& name) const
{
    for (const SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

void ProceduralMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (PersistentManager* persistent = GetPersistentManagerPtr())
    {
        m_LoadedFrom = persistent->GetAbsolutePathOfObject(GetInstanceID()).c_str();
        // An object without a path of its own falls back to the file being awoken.
        if (m_LoadedFrom.empty() && !GetFileBeingAwoken().empty())
            m_LoadedFrom = persistent->RemapToAbsolutePath(GetFileBeingAwoken().c_str()).c_str();
    }
    AwakeDependencies(false);
    // Must follow AwakeDependencies, which fills the resolved textures it searches.
    FixAlphaSourcesUIDs();
    SubstanceSystem* system = GetSubstanceSystemPtr();
    if (system == nullptr)
        return;
    // Only the two on-demand behaviours are held back; a baked-only material is queued too.
    if (m_LoadingBehavior != kGenerateOnDemand && m_LoadingBehavior != kGenerateOnDemandAndCache)
        system->QueueSubstance(this);
    if (HasFlag(kAnimated))
        system->NotifySubstanceCreation(this);
}

// Turns references into raw pointers and sets up the image input entries. A failure sets kBroken
// and returns early; nothing here clears that flag, so a later successful call does not repair the
// material.
void ProceduralMaterial::AwakeDependencies(bool)
{
    if (m_Textures.empty())
    {
        SetFlag(kBroken, true);
        return;
    }
    // A missing package is accepted only for a baked-only material.
    m_CachedPackage = m_SubstancePackage;
    if (m_CachedPackage == nullptr)
    {
        m_SubstancePackage = PPtr<SubstanceArchive>();
        if (m_LoadingBehavior != kBakedOnly)
        {
            SetFlag(kBroken, true);
            return;
        }
    }
    size_t image = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != 5)
            continue;
        // Entries follow the order of the image inputs in m_Inputs, the numbering that generation
        // relies on. A repeated call finds the entries present and refreshes only their texture,
        // so no record is allocated twice.
        if (m_TextureInputs.size() <= image)
        {
            m_TextureInputs.resize(image + 1);
            m_TextureInputs[image].inputRecord = new SubstanceTextureInput_();
        }
        m_TextureInputs[image].inputTexture = input.value.texture;
        if (m_TextureInputs[image].inputTexture == nullptr)
            input.value.texture = PPtr<Texture2D>();
        ++image;
    }
    // New slots start null, and the return below can leave some that way, which is why
    // FixAlphaSourcesUIDs and ReloadAll test each pointer.
    m_ResolvedTextures.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        m_ResolvedTextures[i] = m_Textures[i];
        if (m_ResolvedTextures[i] == nullptr)
        {
            m_Textures[i] = PPtr<ProceduralTexture>();
            SetFlag(kBroken, true);
            return;
        }
        m_ResolvedTextures[i]->SetOwner(this);
    }
}

// Turns an alpha source given as a texture type into the base UID of the first texture of that
// type. With alpha source 3 and a type 3 texture of UID 40, the alpha UID becomes 40. A UID
// already set is kept, so a second call changes nothing.
void ProceduralMaterial::FixAlphaSourcesUIDs()
{
    for (ProceduralTexture* t : m_ResolvedTextures)
    {
        if (t == nullptr || t->GetAlphaSource() == 0 || t->GetSubstanceAlphaBaseUID() != 0)
            continue;
        for (ProceduralTexture* u : m_ResolvedTextures)
            if (u != nullptr && u->GetType() == t->GetAlphaSource())
            {
                t->SetSubstanceAlphaBaseUID(u->GetSubstanceBaseUID());
                break;
            }
    }
}

void ProceduralMaterial::RebuildTextures()
{
    // A pending clone gets its own textures before it is queued, so that it does not generate into
    // those of its source.
    if (HasFlag(kClonePending))
        RebuildClone();
    if (IsWorldPlaying() && m_LoadingBehavior == kBakedOnly)
        return;
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->QueueSubstance(this);
}

// Makes a clone that still refers to the source's textures; kClonePending leaves their copying to
// RebuildClone. Source flags 0x24 become 0x8C: kConstSizeAndSeed is dropped, kAnimated stays, and
// kClonePending and kIsClone are added. Returns null if no object could be produced.
ProceduralMaterial* ProceduralMaterial::Clone()
{
    auto* clone = static_cast<ProceduralMaterial*>(
        Object::Produce(ClassID_ProceduralMaterial, 0, kMemBaseObject, kCreateAndRegister));
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    // Runs while the clone is still empty, so it cannot resolve anything yet.
    clone->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_PrototypeName = m_PrototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    {
        // The source's inputs may be changed by another thread, so they are copied under the lock.
        Mutex::AutoLock lock(GetInputMutex());
        clone->m_Inputs = m_Inputs;
    }
    clone->m_LoadingBehavior = m_LoadingBehavior;
    // The source's flags replace what the empty clone's awakening set
    // (broken, for want of textures); a broken source stays broken.
    clone->m_Flags = (m_Flags & ~uint32_t(kClonePending | kConstSizeAndSeed | kIsClone)) | kClonePending | kIsClone;
    // Resolves the references copied above, which the earlier awakening could not see.
    clone->AwakeDependencies(false);
    return clone;
}

// Second step of Clone: replaces the texture references with copies owned by this material. In
// play a baked-only clone returns early and goes on using the source's textures.
void ProceduralMaterial::RebuildClone()
{
    SetFlag(kClonePending, false);
    if (IsWorldPlaying() && m_LoadingBehavior == kBakedOnly)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        ProceduralTexture* source = reference;
        // A missing source or a failed copy leaves a null reference, which AwakeDependencies then
        // answers with kBroken.
        ProceduralTexture* clone = source != nullptr ? source->Clone(this) : nullptr;
        reference = clone;
    }
    {
        Mutex::AutoLock lock(GetInputMutex());
        // The copied values count as unchanged, so they are marked to be sent to the clone's
        // handle all the same.
        for (SubstanceInput& input : m_Inputs)
            input.flags |= SubstanceInput::kPush;
    }
    // Dropped first, so that no pointer to a texture of the source survives the new resolution.
    m_ResolvedTextures.clear();
    AwakeDependencies(false);
    // On-demand materials are not queued at load, so the flag records that this one is to be
    // generated once linked.
    if (m_LoadingBehavior == kGenerateOnDemand || m_LoadingBehavior == kGenerateOnDemandAndCache)
        SetFlag(kGenerateWhenLinked, true);
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is in milliseconds: at 42, a step taken at 10.0 s is followed by one after 10.042
    // s. A time earlier than the last one also triggers a step, so a clock that restarts does not
    // stall the animation.
    if (time < m_LastAnimationTime || time > m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f)
    {
        m_LastAnimationTime = time;
        SetSubstanceVector("$time", Vector4f(time, 0, 0, 0));
        RebuildTextures();
    }
}

void ProceduralMaterial::SetSubstanceVector(const std::string& name, const Vector4f& value)
{
    {
        // Released before the system's queues are asked: their locks come
        // before this one (SubstanceSystem.h), and the generation thread
        // sets inputs under them.
        Mutex::AutoLock lock(GetInputMutex());
        // Unknown names are dropped here, so they take no place in the queue.
        if (FindInput(name) == nullptr)
            return;
    }
    SubstanceValue v;
    v.scalar[0] = value.x;
    v.scalar[1] = value.y;
    v.scalar[2] = value.z;
    v.scalar[3] = value.w;
    // With a system the value waits in its queue; without one it is applied at once on the calling
    // thread.
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->QueueInput(this, name, v);
    else
        Callback_SetSubstanceInput(name, v);
}

// Brings a value into the input's allowed form, stores it if it differs and marks the input for
// generation. Adjustments are made on a copy, so the comparison is with what would really be
// stored.
void ProceduralMaterial::Callback_SetSubstanceInput(const std::string& name, const SubstanceValue& value)
{
    Mutex::AutoLock lock(GetInputMutex());
    SubstanceInput* input = nullptr;
    for (SubstanceInput& candidate : m_Inputs)
        if (candidate.name == name)
            input = &candidate;
    if (input == nullptr)
        return;
    SubstanceValue stored = value;
    const int count = GetSubstanceValueComponentCount(input->internalType);
    const bool enumeration = input->type == 7 && !input->enumValues.empty();
    if (enumeration)
    {
        // A value that is not listed falls back to the first item: with items 1, 2 and 4, a 3
        // becomes 1. The fraction is ignored in the match, so 2.9 counts as 2.
        const int32_t wanted = TruncateSubstanceInteger(stored.scalar[0]);
        bool listed = false;
        for (const SubstanceEnumItem& item : input->enumValues)
            listed = listed || item.value == wanted;
        if (!listed)
            stored.scalar[0] = float(input->enumValues[0].value);
    }
    else if (count > 0)
    {
        const bool integers = IsSubstanceIntegerType(input->internalType);
        const bool clamp = (input->flags & SubstanceInput::kClamp) != 0;
        // The limits are rounded like the value, so whole numbers are compared: a maximum of 7.5
        // becomes 8, and a value of 2.6 becomes 3.
        const float minimum = integers ? float(TruncateSubstanceInteger(input->minimum + 0.5f)) : input->minimum;
        const float maximum = integers ? float(TruncateSubstanceInteger(input->maximum + 0.5f)) : input->maximum;
        for (int i = 0; i < count; ++i)
        {
            float x = integers ? float(TruncateSubstanceInteger(stored.scalar[i] + 0.5f)) : stored.scalar[i];
            // One pair of limits applies to every component.
            if (clamp)
                x = x < minimum ? minimum : (x > maximum ? maximum : x);
            stored.scalar[i] = x;
        }
    }
    bool changed = false;
    // Assigning a texture counts as a change even if it is the same one. Scalars are compared
    // after clamping, so setting 12 on an input already at its maximum of 10 changes nothing.
    if (input->type == 8)
    {
        input->value.texture = stored.texture;
        changed = true;
    }
    else if (count > 0 && std::memcmp(input->value.scalar, stored.scalar, sizeof(float) * size_t(count)) != 0)
    {
        std::memcpy(input->value.scalar, stored.scalar, sizeof(float) * size_t(count));
        changed = true;
    }
    if (!changed)
        return;
    input->flags |= SubstanceInput::kChanged;
    // Only the caching behaviours need to know that the inputs have moved away from their loaded
    // values.
    if (m_LoadingBehavior == kGenerateAtLoadAndCache || m_LoadingBehavior == kGenerateOnDemandAndCache)
        SetFlag(kInputsChanged, true);
    if (HasFlag(kConstSizeAndSeed) && IsFixedInput(name))
    {
        // While this flag is set ApplyInputs skips the size and seed, so the new value would not
        // reach the engine. The flag goes first, then the old handle, and linking provides a new
        // one.
        SetFlag(kConstSizeAndSeed, false);
        // Clean locks the input mutex that this method already holds, so the mutex must let its
        // owner lock it again. It also marks every input kPush, as the new handle needs all the
        // values.
        Clean();
        std::vector<ProceduralMaterial*> alone = {this};
        PackSubstances(alone);
    }
}

// Unloads and reloads the textures of every procedural material, as the two arguments ask.
void ProceduralMaterial::ReloadAll(bool unload, bool load)
{
    std::vector<Object*> materials;
    Object::FindObjectsOfType(ClassID_ProceduralMaterial, &materials);
    if (materials.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystemPtr();
    // Generation must have finished before the textures are touched, since it runs on another
    // thread.
    if (system != nullptr)
        system->WaitFinished(nullptr);
    for (Object* object : materials)
    {
        ProceduralMaterial& material = static_cast<ProceduralMaterial&>(*object);
        bool reload = load;
        if (unload)
            for (ProceduralTexture* texture : material.m_ResolvedTextures)
            {
                if (texture == nullptr)
                    continue;
                const int state = texture->GetUploadState();
                // Only uploaded textures are unloaded. One in any other state turns off the reload
                // for the whole material.
                if (state == ProceduralTexture::kUploadedBaked || state == ProceduralTexture::kUploadedGenerated)
                {
                    texture->Invalidate();
                    texture->UnloadFromGfxDevice(false);
                }
                else
                    reload = false;
            }
        if (!(reload && load))
            continue;
        // A baked-only material uploads the pixels it has; the others are queued for generation.
        if (material.m_LoadingBehavior == kBakedOnly)
        {
            for (ProceduralTexture* texture : material.m_ResolvedTextures)
                if (texture != nullptr)
                    texture->UploadToGfxDevice();
        }
        else
            material.RebuildTextures();
    }
    // Waits again, so the generations queued above are done when the call returns.
    if (system != nullptr)
        system->WaitFinished(nullptr);
}

// Gives up this material's share of the linked data. With two materials linked the count is 2: the
// first call lowers it to 1, the second releases the handle and the structure.
void ProceduralMaterial::Clean()
{
    if (m_SubstanceData != nullptr)
    {
        if (m_SubstanceData->referenceCount <= 1)
        {
            substanceHandleRelease(m_SubstanceData->handle);
            if (!HasFlag(kIsClone))
                free_alloc_internal(const_cast<uint8_t*>(m_SubstanceData->data), kMemSubstance);
            free_alloc_internal(m_SubstanceData, kMemSubstance);
        }
        else
            --m_SubstanceData->referenceCount;
    }
    m_SubstanceData = nullptr;
    Mutex::AutoLock lock(GetInputMutex());
    // The next handle knows none of the current values, so all of them have to be sent again.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kPush;
}

void ProceduralMaterial::MainThreadCleanup()
{
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
    {
        // Expects the caller to hold the object creation lock, which is let go for this call and
        // taken back after it. The system is told first, before Clean releases the handle it may
        // be using.
        UnlockObjectCreation();
        system->NotifySubstanceDestruction(this);
        LockObjectCreation();
    }
    // Looked up by identifier: a texture deleted before its material is no
    // longer there to be told.
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
    {
        Object* object = Object::IDToPointer(reference.GetInstanceID());
        // The type is checked because the identifier yields a plain Object, and the cast below
        // does no checking of its own.
        if (object != nullptr && object->IsDerivedFrom(ClassID_ProceduralTexture))
            static_cast<ProceduralTexture*>(object)->ForgetOwner(this);
    }
    Clean();
    Super::MainThreadCleanup();
}

// Deletes what each entry owns: record, image and buffer. The input texture is only referenced, so
// it is left alone. Clearing the list makes a second call harmless.
void ProceduralMaterial::ThreadedCleanup()
{
    for (TextureInput& entry : m_TextureInputs)
    {
        delete entry.inputRecord;
        delete entry.image;
        free_alloc_internal(entry.buffer, kMemSubstance);
        entry = TextureInput();
    }
    m_TextureInputs.clear();
}

// Frees only the images. A null image makes ApplyTextureInput treat the next request as new, so it
// builds the image again and renews the record's pixel pointer.
void ProceduralMaterial::ReleaseTextureInputs()
{
    for (TextureInput& entry : m_TextureInputs)
    {
        delete entry.image;
        entry.image = nullptr;
    }
}

void RegisterClass_ProceduralMaterial()
{
    RegisterInitializeClassCallback(ClassID_ProceduralMaterial, &ProceduralMaterial::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

// The template's body is in this file alone, so a transfer type used elsewhere needs its line
// here. RemapPPtrTransfer has none because it is specialized above.
template void ProceduralMaterial::Transfer(StreamedBinaryWrite<false>&);
template void ProceduralMaterial::Transfer(StreamedBinaryRead<false>&);
template void ProceduralMaterial::Transfer(ProxyTransfer&);
template void ProceduralMaterial::Transfer(StreamedBinaryRead<true>&);
template void ProceduralMaterial::Transfer(SafeBinaryRead&);
