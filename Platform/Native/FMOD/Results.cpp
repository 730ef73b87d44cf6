/*
 * Holds the services the rest of the kit shares: a text for each result code, the caller's memory
 * callbacks and the debug level. KitAlloc and KitFree use the callbacks when they are set and the
 * C heap otherwise, so FMOD_Memory_Initialize belongs before the first allocation. The Free
 * methods of decoded audio end in KitFree and leave their objects empty.
 */
#include <cstdlib>

#include "Platform/Native/FMOD/KitInternal.h"

namespace
{
// Indexed directly by the result code, so the order must follow the enum's values. Surplus entries
// would not compile, but too few would leave null pointers at the end, which FMOD_ErrorString
// would hand out as they are. A new code therefore needs its text at the matching place.
const char* const kResultTexts[FMOD_RESULT_COUNT] = {
    "No errors.",                                                                  // 0
    "Tried to call a function on a data type that does not allow this.",          // 1
    "Error trying to allocate a channel.",                                         // 2
    "The specified channel has been reused to play another sound.",               // 3
    "A call to a standard library function failed.",                              // 4
    "DMA failure.",                                                                // 5
    "DSP connection error.",                                                       // 6
    "DSP format error.",                                                           // 7
    "DSP unit not found.",                                                         // 8
    "DSP unit is of the wrong type for this operation.",                          // 9
    "Error initializing output device, or no free channel could be allocated.",   // 10
    "Error creating a hardware sound buffer.",                                     // 11
    "Error doing a bad call.",                                                     // 12
    "CDDA drive could not be opened.",                                             // 13
    "CDDA drive could not be read.",                                               // 14
    "No tracks in CDDA.",                                                          // 15
    "Error starting the playback.",                                                // 16
    "Error allocating memory for a bank.",                                         // 17
    "Error during file operation setup.",                                          // 18
    "Error loading file.",                                                         // 19
    "Couldn't perform seek operation.",                                            // 20
    "Media was ejected while reading.",                                            // 21
    "End of file unexpectedly reached while trying to read essential data.",      // 22
    "File not found.",                                                             // 23
    "Unwanted file access occurred.",                                              // 24
    "Unsupported file or audio format.",                                           // 25
    "A version mismatch occurred.",                                                // 26
    "A sound bank could not be read.",                                             // 27
    "A timeout occurred.",                                                         // 28
    "Error writing to an HTTP connection.",                                        // 29
    "HTTP proxy authentication failed.",                                           // 30
    "Initialization was already done.",                                            // 31
    "The system failed to initialize.",                                            // 32
    "An error occurred inside the sound kit that should not happen.",             // 33
    "The output for this type of sound is unsupported.",                           // 34
    "The stream cannot be seeked.",                                                // 35
    "An invalid object handle was used.",                                          // 36
    "An invalid parameter was passed to this function.",                          // 37
    "An invalid seek position was passed to this function.",                      // 38
    "An invalid speaker was passed to this function.",                            // 39
    "The syncpoint did not come from this sound handle.",                          // 40
    "The vectors passed in are not unit length.",                                  // 41
    "Reached the maximum number of buffered sounds.",                              // 42
    "Not enough memory or resources.",                                             // 43
    "Can't use FMOD_OPENMEMORY_POINT on non PCM source data.",                    // 44
    "Not enough memory or resources in the mixing buffer.",                        // 45
    "The channel needs to be 3D for this operation.",                              // 46
    "Tried to use a feature that requires hardware support.",                      // 47
    "Tried to use a feature that is not supported by the current output.",        // 48
    "Couldn't connect to the specified host.",                                     // 49
    "A socket error occurred.",                                                    // 50
    "The specified URL couldn't be resolved or a socket error occurred.",         // 51
    "Operation on a non-blocking socket could not complete immediately.",         // 52
    "The operation could not complete because of an output error.",               // 53
    "Operation could not be performed because the resource is not ready yet.",   // 54
    "Error initializing the output device: it is in use by another program.",    // 55
    "Error creating the output buffer.",                                           // 56
    "A call to the output failed.",                                                // 57
    "The output failed to initialize.",                                            // 58
    "Output does not support the requested format.",                               // 59
    "The output cannot hold any more hardware voices.",                            // 60
    "The output failed to create its mixing buffer.",                              // 61
    "The output lost its device.",                                                 // 62
    "Error initializing the output device.",                                       // 63
    "The output's device was removed.",                                            // 64
    "The output driver could not be found.",                                       // 65
    "An unrecoverable output error occurred.",                                     // 66
    "The specified tag could not be found.",                                       // 67
    "The sound created exceeds the allowable input channel count.",               // 68
    "The retrieved string is too long to fit in the supplied buffer.",            // 69
    "A DSP unit is in use by another object.",                                     // 70
    "The plugin is missing.",                                                      // 71
    "A plugin resource is missing.",                                               // 72
    "The plugin is of the wrong version.",                                         // 73
    "A reverb instance could not be created.",                                     // 74
    "Record disconnected.",                                                        // 75
    "The requested reverb is not active.",                                         // 76
    "The sound has subsounds and the operation needs one of them.",               // 77
    "The subsound is already in use by another parent.",                          // 78
    "This subsound cannot be shared between parents.",                            // 79
    "The operation is not allowed on a subsound.",                                // 80
    "The sound system is not initialized.",                                        // 81
    "A requested sub-sound index is out of range.",                                // 82
    "A compressed sound could not be played back at this point.",                 // 83
    "The output's channel count does not match.",                                  // 84
    "The sample rate is not supported.",                                           // 85
    "A sound could not be streamed from this source.",                            // 86
    "A bank table is damaged.",                                                    // 87
    "A bank offset lies outside the resource.",                                    // 88
    "The resource is larger than the kit accepts.",                                // 89
    "Error writing to the output file.",                                           // 90
    "The event was not found.",                                                    // 91
    "The event failed.",                                                           // 92
    "The event is playing.",                                                       // 93
    "The event's sound definition is missing.",                                    // 94
    "An event system error occurred.",                                             // 95
};

// Set as a pair by FMOD_Memory_Initialize: either both are null, which selects malloc and free, or
// both are the caller's. KitAlloc and KitFree each test only their own pointer and rely on that
// pairing.
FMOD_MEMORY_ALLOCCALLBACK gAlloc = nullptr;
FMOD_MEMORY_FREECALLBACK gFree = nullptr;
unsigned int gDebugLevel = 0;
}  // namespace

// Returns a pointer to static text, so the caller must not free it and may keep it for as long as
// the program runs.
const char* FMOD_ErrorString(FMOD_RESULT result)
{
    // The enum can carry a number that came from outside, so both ends are checked before it
    // becomes an index. Code 23 gives "File not found."; -1 gives the fallback text.
    if (result < 0 || result >= FMOD_RESULT_COUNT)
        return "Unknown error.";
    return kResultTexts[result];
}

// Accepts an allocate and free pair, or two nulls to return to the C heap. The realloc callback
// may be given but is not kept, since nothing here resizes a block in place.
FMOD_RESULT FMOD_Memory_Initialize(void* poolmem, int poollen, FMOD_MEMORY_ALLOCCALLBACK useralloc,
                                   FMOD_MEMORY_REALLOCCALLBACK userrealloc, FMOD_MEMORY_FREECALLBACK userfree,
                                   FMOD_MEMORY_TYPE)
{
    // A fixed pool is not offered; the callbacks are all or nothing.
    if (poolmem != nullptr || poollen != 0)
        return FMOD_ERR_INVALID_PARAM;
    // The two sides differ only when exactly one callback is missing. Accepting that would let
    // memory from one allocator be released by the other.
    if ((useralloc == nullptr) != (userfree == nullptr))
        return FMOD_ERR_INVALID_PARAM;
    (void)userrealloc;
    // Blocks carry no mark of who allocated them. A block obtained before this assignment would go
    // to the new free function afterwards, which is why the callbacks have to be set while no kit
    // memory is in use.
    gAlloc = useralloc;
    gFree = userfree;
    return FMOD_OK;
}

FMOD_RESULT FMOD_Debug_SetLevel(unsigned int level)
{
    gDebugLevel = level;
    return FMOD_OK;
}

// Returns uninitialised memory or null, so a caller has to test the result and fill the block
// itself. The type is only passed on to the caller's callback; malloc has no use for it.
void* FMOD::KitAlloc(size_t size, FMOD_MEMORY_TYPE type)
{
    // The callback takes its size as unsigned int. Without the upper limit a request of 4 GiB plus
    // 16 bytes would be cut to 16 on a 64-bit build and the block would be far too small. A size
    // of zero gives null on both paths.
    if (size == 0 || size > 0xFFFFFFFFu)
        return nullptr;
    if (gAlloc != nullptr)
        return gAlloc(static_cast<unsigned int>(size), type, "kit");
    return std::malloc(size);
}

// Counterpart of KitAlloc. Null is accepted and never reaches the caller's callback, so Free
// methods can call this without testing their pointers.
void FMOD::KitFree(void* pointer, FMOD_MEMORY_TYPE type)
{
    if (pointer == nullptr)
        return;
    if (gFree != nullptr)
        gFree(pointer, type, "kit");
    else
        std::free(pointer);
}

// Gives the samples back and clears the pointer and the frame count, so a second call finds null
// and does nothing. The channel count and the frequency stay as they were.
void FMOD::PcmData::Free()
{
    KitFree(samples, FMOD_MEMORY_SAMPLEDATA);
    samples = nullptr;
    frames = 0;
}

// Frees a decoded resource with its sub-sounds, at whatever depth they are nested. Sub-sounds that
// AttachDecoded has already handed to Sound objects are no longer in this list, so they are not
// freed twice.
void FMOD::DecodedSound::Free()
{
    pcm.Free();
    // The loop has to come before clear, because the samples are released here by explicit calls.
    // Taking the elements by reference matters as well: a copy would free the memory and leave the
    // old pointer in the vector.
    for (DecodedSound& sub : subsounds)
        sub.Free();
    subsounds.clear();
}
