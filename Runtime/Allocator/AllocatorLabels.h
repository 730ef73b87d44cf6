// Memory labels: every engine allocation names one. The numbers are fixed
// (allocators, statistics and typed allocators carry them), so the list is
// append-only and its order must never change.
#pragma once

#include <cstdint>

using MemLabelId = int32_t;

// Built-in labels are 0..102; identifiers from 103 name custom-allocator slots.
inline constexpr MemLabelId kMemLabelCount = 103;

// Zero is a real label, so a zero-initialised MemLabelId names this one and not "no label". The
// labels are separate constants and not an enum with running values: two of them given the same
// number would compile without a complaint.
inline constexpr MemLabelId kMemDefault = 0;
// A label that falls out of use keeps its number. Were 1 given to something else, whatever still
// carries a 1 would silently be filed under the new meaning.
inline constexpr MemLabelId kMemPermanent = 1;
inline constexpr MemLabelId kMemNewDelete = 2;
inline constexpr MemLabelId kMemMallocFree = 3;
inline constexpr MemLabelId kMemThread = 4;
inline constexpr MemLabelId kMemPVS = 5;
inline constexpr MemLabelId kMemManager = 6;
inline constexpr MemLabelId kMemDynamicGeometry = 7;
inline constexpr MemLabelId kMemVertexData = 8;
inline constexpr MemLabelId kMemImmediateGeometry = 9;
inline constexpr MemLabelId kMemGeometry = 10;
inline constexpr MemLabelId kMemBatchedGeometry = 11;
inline constexpr MemLabelId kMemParticles = 12;
// The stress test reads the block count of this label's allocator beside that of kMemDefault and
// expects both back at their starting values once its threads are done.
inline constexpr MemLabelId kMemTexture = 13;
inline constexpr MemLabelId kMemShader = 14;
inline constexpr MemLabelId kMemTextureCache = 15;
// MemLabelId is an alias of int32_t, so the compiler takes any integer for a label. An alignment
// of 16 passed in the label's place would be read as this one.
inline constexpr MemLabelId kMemGfxDevice = 16;
inline constexpr MemLabelId kMemGfxThread = 17;
inline constexpr MemLabelId kMemAnimation = 18;
inline constexpr MemLabelId kMemAudio = 19;
inline constexpr MemLabelId kMemAudioData = 20;
inline constexpr MemLabelId kMemAudioProcessing = 21;
inline constexpr MemLabelId kMemAudioTemp = 22;
inline constexpr MemLabelId kMemFMOD = 23;
inline constexpr MemLabelId kMemFMODStream = 24;
inline constexpr MemLabelId kMemFMODSample = 25;
inline constexpr MemLabelId kMemFMODExtraDSP = 26;
// MemLabelName gives "Font" for 27: the display name drops the kMem prefix.
inline constexpr MemLabelId kMemFont = 27;
inline constexpr MemLabelId kMemPhysics = 28;
inline constexpr MemLabelId kMemPhysics2D = 29;
inline constexpr MemLabelId kMemSerialization = 30;
inline constexpr MemLabelId kMemInput = 31;
inline constexpr MemLabelId kMemIO = 32;
inline constexpr MemLabelId kMemIO2 = 33;
inline constexpr MemLabelId kMemThreadStack = 34;
inline constexpr MemLabelId kMemJobScheduler = 35;
inline constexpr MemLabelId kMemTextAsset = 36;
inline constexpr MemLabelId kMemGarbageCollector = 37;
inline constexpr MemLabelId kMemGLib = 38;
inline constexpr MemLabelId kMemGLibImage = 39;
inline constexpr MemLabelId kMemKelto = 40;
inline constexpr MemLabelId kMemKeltoCode = 41;
inline constexpr MemLabelId kMemScriptingNativeRuntime = 42;
inline constexpr MemLabelId kMemBaseObject = 43;
inline constexpr MemLabelId kMemResource = 44;
inline constexpr MemLabelId kMemRenderer = 45;
inline constexpr MemLabelId kMemTransform = 46;
inline constexpr MemLabelId kMemFile = 47;
inline constexpr MemLabelId kMemNetwork = 48;
inline constexpr MemLabelId kMemWebCam = 49;
inline constexpr MemLabelId kMemProfiler = 50;
inline constexpr MemLabelId kMemMemoryProfiler = 51;
inline constexpr MemLabelId kMemMemoryProfilerString = 52;
inline constexpr MemLabelId kMemCulling = 53;
inline constexpr MemLabelId kMemSkinning = 54;
inline constexpr MemLabelId kMemTerrain = 55;
inline constexpr MemLabelId kMemTerrainPhysics = 56;
inline constexpr MemLabelId kMemShadow = 57;
inline constexpr MemLabelId kMemSTL = 58;
inline constexpr MemLabelId kMemString = 59;
inline constexpr MemLabelId kMemStaticString = 60;
inline constexpr MemLabelId kMemDynamicArray = 61;
inline constexpr MemLabelId kMemUTF16String = 62;
inline constexpr MemLabelId kMemUtility = 63;
inline constexpr MemLabelId kMemCurl = 64;
inline constexpr MemLabelId kMemPoolAlloc = 65;
inline constexpr MemLabelId kMemAI = 66;
inline constexpr MemLabelId kMemAssetServerCache = 67;
inline constexpr MemLabelId kMemTypeTree = 68;
inline constexpr MemLabelId kMemScriptManager = 69;
inline constexpr MemLabelId kMemSubstance = 70;
inline constexpr MemLabelId kMemSprites = 71;
inline constexpr MemLabelId kMemGI = 72;
inline constexpr MemLabelId kMemTovnet = 73;
inline constexpr MemLabelId kMemClusterRenderer = 74;
inline constexpr MemLabelId kMemClusterInput = 75;
inline constexpr MemLabelId kMemGPUMemory = 76;
inline constexpr MemLabelId kMemEditorGui = 77;
inline constexpr MemLabelId kMemEditorUtility = 78;
inline constexpr MemLabelId kMemVersionControl = 79;
// No condition surrounds the labels named after the editor or a platform, so each number exists in
// every build and a table indexed by label needs 103 entries everywhere.
inline constexpr MemLabelId kMemUndoBuffer = 80;
inline constexpr MemLabelId kMemUndo = 81;
inline constexpr MemLabelId kMemAssetDatabase = 82;
inline constexpr MemLabelId kMemStreamingManager = 83;
inline constexpr MemLabelId kMemPreviewImage = 84;
inline constexpr MemLabelId kMemAssetImporter = 85;
inline constexpr MemLabelId kMemFBXImporter = 86;
inline constexpr MemLabelId kMemEditorGi = 87;
inline constexpr MemLabelId kMemYaml = 88;
inline constexpr MemLabelId kMemCADImporter = 89;
// The stress test frees blocks under this label on the thread that made them, mostly newest first,
// and all of them before its ThreadCleanup call.
inline constexpr MemLabelId kMemTempAlloc = 90;
// The stress test casts this label's allocator to ThreadsafeLinearAllocator, so serving the label
// with another type breaks that cast. Its blocks may be freed by a thread other than the one that
// made them.
inline constexpr MemLabelId kMemTempJobAlloc = 91;
inline constexpr MemLabelId kMemTempOverflow = 92;
inline constexpr MemLabelId kMemPS3VideoMemory = 93;
inline constexpr MemLabelId kMemPS3RingBuffers = 94;
inline constexpr MemLabelId kMemPS3RSXBuffers = 95;
inline constexpr MemLabelId kMemPS3DelayedRelease = 96;
inline constexpr MemLabelId kMemPSP2GXMBuffers = 97;
inline constexpr MemLabelId kMemPSP2GXMVertexData = 98;
inline constexpr MemLabelId kMemWinRTTLS = 99;
inline constexpr MemLabelId kMemXboxOneGpuMemory = 100;
inline constexpr MemLabelId kMemGIS = 101;
// Equals kMemLabelCount - 1, so a test for label < kMemLabelCount accepts it; code that wants to
// refuse it has to compare with it by name. A label appended after it would take 103 and raise
// kMemLabelCount to 104, which also moves the first custom-allocator slot: a 103 kept from before
// would then name the new label.
inline constexpr MemLabelId kMemInvalidAlloc = 102;

// The label's display name ("Default", "Font", ...), "Custom" above the built-in range.
const char* MemLabelName(MemLabelId label);

// Called by the memory manager when it is first created. The identifiers are
// compile-time constants here, so this only checks the name table once.
void InitializeMemoryLabels();
