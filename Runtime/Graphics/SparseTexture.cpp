/*
 * Loads and saves a sparse texture's description and manages the end of its device texture.
 * Cleanup, unloading and destruction share one delete function, and the created flag makes
 * repeated calls harmless.
 */
#include "Runtime/Graphics/SparseTexture.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"

SparseTexture::SparseTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}

SparseTexture::~SparseTexture()
{
    DeleteDeviceTexture();
}

void SparseTexture::MainThreadCleanup()
{
    // Deletes while the base class has not yet cleaned up; the destructor's later call then finds
    // the flag cleared.
    DeleteDeviceTexture();
    Super::MainThreadCleanup();
}

void SparseTexture::DeleteDeviceTexture()
{
    // The device may already be gone, in which case only the flag is cleared.
    if (m_Created && IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Created = false;
}

template <class TransferFunction>
void SparseTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of these calls is the order in the stream. The created flag is not stored, as it
    // describes device state.
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MipCount, "m_MipCount");
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

void RegisterClass_SparseTexture()
{
    RegisterInitializeClassCallback(ClassID_SparseTexture, &SparseTexture::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<SparseTexture> SparseTexture::kTransferRedirects;
template void SparseTexture::Transfer(StreamedBinaryWrite<false>&);
template void SparseTexture::Transfer(StreamedBinaryRead<false>&);
template void SparseTexture::Transfer(RemapPPtrTransfer&);
template void SparseTexture::Transfer(ProxyTransfer&);
template void SparseTexture::Transfer(StreamedBinaryRead<true>&);
template void SparseTexture::Transfer(SafeBinaryRead&);
