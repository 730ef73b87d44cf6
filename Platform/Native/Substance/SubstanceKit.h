/* Our stand-in for the Substance engine: contexts with callbacks, handles
   made from linked data, the linker that builds outputs from a package's
   graphs, and the computation of outputs from their inputs. Every function
   answers 0 on success and one of the error codes below otherwise. The
   package format is the README's. */
#ifndef LUDRA_SUBSTANCE_KIT_H
#define LUDRA_SUBSTANCE_KIT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SubstanceContext_ SubstanceContext_;
typedef struct SubstanceHandle_ SubstanceHandle_;
typedef struct SubstanceLinkerContext_ SubstanceLinkerContext_;
typedef struct SubstanceLinkerHandle_ SubstanceLinkerHandle_;

enum
{
    kSubstanceOk = 0,
    kSubstanceInvalidArgument = 1,
    kSubstanceInvalidData = 2,
    kSubstanceUnknownIdentifier = 3,
    kSubstanceOutOfRange = 4,
    kSubstanceNoMemory = 5,
    kSubstanceBadVersion = 6
};

/* Callback kinds of substanceContextSetCallback. */
enum
{
    kSubstanceCallbackOutputCompleted = 2, /* (handle, output index, user data) */
    kSubstanceCallbackOutOfMemory = 3,     /* (handle, kind) */
    kSubstanceCallbackMalloc = 5,          /* (size, alignment) -> memory */
    kSubstanceCallbackFree = 6,            /* (memory) */
    kSubstanceCallbackInputImageLock = 9,  /* (handle, user data, input index, current, preferred) */
    kSubstanceCallbackInputImageUnlock = 10
};
/* Callback kind of substanceLinkerContextSetCallback: identifier collisions
   (linker handle, collision kind 0 output or 1 input, previous, new). */
enum
{
    kSubstanceLinkerCallbackUIDCollision = 4
};

/* Output pixel formats: 0 RGBA 8 bits, 7 PVRTC 4 bits per pixel (RGBA). */
enum
{
    kSubstanceFormatRGBA8 = 0,
    kSubstanceFormatPVRTC4 = 7
};

/* An output's pixels: every mip level back to back. */
typedef struct SubstanceTexture_
{
    void* buffer;
    uint16_t level0Width;
    uint16_t level0Height;
    uint8_t pixelFormat;
    uint8_t channelsOrder;
    uint8_t mipmapCount; /* 0: the whole chain */
    uint8_t pad;
} SubstanceTexture_;

/* An image input: its pixels, then what the engine asks for. */
typedef struct SubstanceTextureInput_
{
    SubstanceTexture_ mTexture;
    uint32_t level0Width;
    uint32_t level0Height;
    uint8_t pixelFormat;
    uint8_t mipmapCount;
} SubstanceTextureInput_;

typedef struct SubstanceInputDesc_
{
    uint32_t identifier;
    uint32_t type; /* the engine value type: 0-3 floats, 4 and 8-10 integers, 5 image */
    const char* name;
} SubstanceInputDesc_;

typedef struct SubstanceOutputDesc_
{
    uint32_t identifier;
    uint32_t format;
} SubstanceOutputDesc_;

/* Per processor whether it may compute (1 no, 9 yes), and the memory the
   handle may use while it computes (0 without limit). */
typedef struct SubstanceHardResources_
{
    uint8_t cpusUse[32];
    uint64_t systemMemoryBudget;
} SubstanceHardResources_;

/* One channel of a linked output: the source output, its channel, and the
   levels that map 0..1 to low..high when the output's levels apply. */
typedef struct SubstanceLinkerChannel_
{
    uint32_t sourceOutput;
    int32_t sourceChannel;
    float levelLow;
    float levelHigh;
} SubstanceLinkerChannel_;

int substanceContextInitImpl(SubstanceContext_** context, void* device, unsigned apiVersion, unsigned platform);
int substanceContextSetCallback(SubstanceContext_* context, int kind, void (*function)(void));
int substanceContextRelease(SubstanceContext_* context);

int substanceHandleInit(SubstanceHandle_** handle, SubstanceContext_* context, const void* linkedData, size_t size);
int substanceHandleRelease(SubstanceHandle_* handle);
int substanceHandleSwitchHard(SubstanceHandle_* handle, int flags, const SubstanceHardResources_* resources,
                              const void* reserved0, const void* reserved1);
int substanceHandleGetInputDesc(SubstanceHandle_* handle, unsigned index, SubstanceInputDesc_* description);
int substanceHandleGetOutputDesc(SubstanceHandle_* handle, unsigned index, SubstanceOutputDesc_* description);
/* flags 0x800: a hint, value ignored. */
int substanceHandlePushSetInput(SubstanceHandle_* handle, unsigned flags, unsigned index, unsigned type,
                                const void* value, void* userData);
int substanceHandlePushOutputs(SubstanceHandle_* handle, unsigned flags, const uint32_t* outputs, unsigned count);
/* Computes the pushed outputs at once, delivering each through the output
   callback; without pushed outputs it only applies a memory budget switch. */
int substanceHandleStart(SubstanceHandle_* handle, unsigned flags);
int substanceHandleFlush(SubstanceHandle_* handle);
/* The computed pixels of an output (option 2), handed over to the caller,
   who frees them through the free callback's allocator. */
int substanceHandleGetOutputs(SubstanceHandle_* handle, unsigned option, uint32_t output, unsigned count,
                              SubstanceTexture_* textures);

int substanceLinkerContextInit(SubstanceLinkerContext_** context, unsigned apiVersion, unsigned options);
int substanceLinkerContextSetCallback(SubstanceLinkerContext_* context, int kind, void (*function)(void));
int substanceLinkerContextRelease(SubstanceLinkerContext_* context);
int substanceLinkerHandleInit(SubstanceLinkerHandle_** handle, SubstanceLinkerContext_* context);
int substanceLinkerHandleRelease(SubstanceLinkerHandle_* handle);
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle_* handle, const void* package, size_t size);
int substanceLinkerHandleCreateOutput(SubstanceLinkerHandle_* handle, uint32_t* output, unsigned format,
                                      unsigned mipmaps, unsigned options, const SubstanceLinkerChannel_ channels[4],
                                      int levelsApply);
int substanceLinkerConstifyInput(SubstanceLinkerHandle_* handle, uint32_t input, const int32_t values[4]);
/* mode 2 with identifier 0 clears the selection; mode 1 selects an output, or
   every output made from a graph output. */
int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle_* handle, unsigned mode, uint32_t output);
/* The data stays the linker handle's until it is released. */
int substanceLinkerHandleLink(SubstanceLinkerHandle_* handle, const void** data, size_t* size);

#ifdef __cplusplus
}
#endif

#endif
