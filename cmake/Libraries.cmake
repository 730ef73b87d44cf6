# The project's libraries, lowest layer first. Each owns the folders it names
# (relative to the top of the tree) and names the libraries it uses.

# The open texts both sides of a format or a protocol must spell alike, in
# one header at the bottom of the graph (engine, game, tools and tests).
ludra_library(ludra_literals
  FOLDERS
    Runtime/Literals
  PUBLIC
    Runtime/Literals)

# A small HTTP/1.1 server on 127.0.0.1 for the download tests and the fake
# servers (a tool library on POSIX sockets alone).
ludra_library(ludra_fake_http
  FOLDERS
    tools/fakeservers/HttpServer
  PUBLIC
    HttpServer.h
  DEPS Threads::Threads)

# Engine foundation: logging, threads, memory, containers, utilities.
ludra_library(ludra_core
  FOLDERS
    Runtime/Utilities
    Runtime/Allocator
    Runtime/Containers
    Runtime/Core
    Runtime/Threads
    Runtime/Jobs
    Runtime/Profiler
    Runtime/Testing
  PUBLIC
    Argv.h BatchDeleteObjects.h BitField.h CRC.h CopyPaste.h CpuFeatures.h DateTime.h DynamicLibrary.h GUID.h
    GlobalPreferences.h Hash128.h InitializeAndCleanup.h LogAssert.h LogUtility.h LogWriter.h MemoryPool.h MurmurHash2A.h
    PathNameUtility.h SpatialHash.h StartupPhases.h UTF8.h UniqueIDGenerator.h Version.h WeakPtr.h Word.h
    Runtime/Allocator/AllocatorLabels.h Runtime/Allocator/LinearAllocator.h Runtime/Allocator/MemoryManager.h
    Runtime/Allocator/MemoryReport.h
    Runtime/Allocator/STLAllocator.h Runtime/Containers/CommonStringBuffer.h
    Runtime/Containers/CommonStringTable.h Runtime/Containers/ConstantString.h
    Runtime/Containers/DenseHashMap.h Runtime/Containers/HashFunctions.h Runtime/Containers/LinkedList.h
    Runtime/Containers/LudraStr.h Runtime/Containers/ResizeTrimmed.h Runtime/Containers/StaticString.h
    Runtime/Containers/dynamic_array.h Runtime/Containers/dynamic_bitset.h Runtime/Containers/sorted_vector.h
    Runtime/Core/RenderStateVersion.h
    Runtime/Core/Callbacks Runtime/Threads/AtomicQueue.h Runtime/Threads/Mutex.h Runtime/Threads/Semaphore.h
    Runtime/Threads/Thread.h Runtime/Threads/ThreadSharedObject.h Runtime/Jobs/JobSystem.h
    Runtime/Jobs/JobTypes.h Runtime/Profiler
  DEPS Threads::Threads ludra_platform_common ludra_literals)

# The platform layer under the engine: the device's facts, the application's
# folders, the information dictionary and the player preferences. Uses
# nothing of ours (the foundation and the file system call it). libcrypto
# is not linked: CryptoLibrary.cpp opens it at the first digest, so that a
# start never loads it (its headers are needed, hence the package).
find_package(OpenSSL REQUIRED)
ludra_library(ludra_platform_common
  FOLDERS
    PlatformDependent/CommonApple
  PUBLIC
    CrashHandling.h DeviceSettings.h DisplayQueries.h InfoDictionary.h Keychain.h PlayerPrefs.h StoreFiles.h
    StringHelpers.h SystemLog.h UserDefaults.h
  DEPS Threads::Threads ${CMAKE_DL_LIBS})

# Virtual file system, files, asynchronous reads and the cached reader and writer.
ludra_library(ludra_files
  FOLDERS
    Runtime/VirtualFileSystem
    Runtime/File
  PUBLIC
    VirtualFileSystem.h AssetBundleFileSystem MemoryFileSystem/MemoryFileSystem.h
    Runtime/File/ApplicationSpecificPersistentDataPath.h Runtime/File/AsyncReadManagerThreaded.h
    Runtime/File/DataFileFailures.h Runtime/File/FileVFS.h Runtime/File/StreamedResource.h
    Runtime/File/SerializationCaching
  DEPS ludra_core ludra_platform_common)

# Web-stream archives: the header, the stored and LZMA payloads and the
# directory of contained files, read from a download's runs of bytes on each
# stream's decompression thread into files in memory.
find_package(LibLZMA REQUIRED)
ludra_library(ludra_webstream
  FOLDERS
    Runtime/WebStream
  PUBLIC
    CachingManager.h FileStream.h LudraWebStream.h LudraWebStreamHeader.h WebStreamReader.h
  DEPS ludra_core ludra_literals ludra_files ludra_platform_common LibLZMA::LibLZMA
  TEST_DEPS ludra_assetwriter)

# Transfer kinds, type trees, the safe reader, the remapper, blobs.
ludra_library(ludra_serialize
  FOLDERS
    Runtime/Serialize
  PUBLIC
    SerializationMetaFlags.h SerializeCurveTypes.h SerializeHash128.h SerializeMathTypes.h SerializeTraits.h
    StaticArrayTransfer.h TransferUtility.h TransferUtilityObject.h TypeTree.h Blobification
    TransferFunctions/ProxyTransfer.h TransferFunctions/RemapPPtrTransfer.h TransferFunctions/SafeBinaryRead.h
    TransferFunctions/SerializeTraitsMap.h TransferFunctions/StreamedBinaryRead.h
    TransferFunctions/StreamedBinaryWrite.h TransferFunctions/StreamedReadFromMemory.h
    TransferFunctions/TransferPPtr.h
  DEPS ludra_core ludra_files ludra_math)

# Serialized files, the persistent manager and the awake-from-load queue.
ludra_library(ludra_persistent
  FOLDERS
    Runtime/Serialize/Persistent
  PUBLIC
    AwakeFromLoadQueue.h LoadProgress.h PathNamePersistentManager.h PersistentManager.h SerializedFile.h
    SerializedFileFormats.h
  DEPS ludra_core ludra_files ludra_serialize ludra_baseclasses
  TEST_DEPS ludra_assetwriter)

# The writing side of serialized files, web streams, asset bundles and the
# streaming-assets folder, for the project's tools and tests.
find_package(LibLZMA REQUIRED)
find_package(OpenSSL REQUIRED)
ludra_library(ludra_assetwriter
  FOLDERS
    tools/assetwriter/AssetWriter
  PUBLIC
    AnimationDescription.h AssetBundleWriter.h AudioDescription.h DataDescription.h DescriptionLines.h
    BillboardDescription.h FontDescription.h GpuProgramDescription.h LightingDescription.h LineDescription.h MeshDescription.h Physics2DDescription.h PhysicsDescription.h PlayerDataFolder.h
    NavMeshDescription.h NetworkDescription.h ProceduralDescription.h RenderLayersDescription.h CanvasDescription.h
    SerializedFileWriter.h ShaderDescription.h SpriteDescription.h StreamingAssetsWriter.h TerrainDescription.h
    TextureDescription.h WebStreamWriter.h WidgetPrefabs.h GIDataWriter.h
  DEPS ludra_core ludra_literals ludra_serialize ludra_math ludra_baseclasses ludra_persistent ludra_player
       ludra_graphics ludra_mesh_asset ludra_shaders ludra_camera ludra_camera_renderers ludra_renderers ludra_dynamics
       ludra_physics2d ludra_audio
       ludra_text_rendering ludra_fmod ludra_baked_lighting ludra_animation ludra_cobrel ludra_particles ludra_particles_legacy ludra_procedural
       ludra_substance_kit ludra_image_files ludra_navigation ludra_terrain ludra_terrain_physics ludra_wind ludra_ui
       ludra_enlighten ludra_network LibLZMA::LibLZMA OpenSSL::Crypto
  TEST_DEPS ludra_gfxdevice ludra_gfxdevice_recording ludra_gfxdevice_gles ludra_eagl ludra_graphics_caps
             ludra_gfxdevice_metal ludra_metal)
# OpenSSL declares a global type UI, which the canvas interface's namespace
# meets in a batch with the writers that hash.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/tools/assetwriter/AssetWriter/CanvasDescription.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# Math value types, matrices, rotations, bounds, intersections, curves and
# gradients. Built without floating-point contraction so that products and
# sums round the same way in every build (the vector and plain matrix routines
# must agree to the bit).
find_package(Imath CONFIG REQUIRED)
ludra_library(ludra_math
  FOLDERS
    Runtime/Math
    Runtime/Geometry
  PUBLIC
    Runtime/Math Runtime/Geometry
  DEPS ludra_core Imath::Imath
  COPTS -ffp-contract=off -fno-fast-math)

# The animation-graph runtime under the animator: its allocator, offset-pointer
# records and four-lane math, value arrays, keywords, skeletons and joint
# solvers, and the clip constants. Free functions over plain records, built
# without floating-point contraction so that its approximations round alike
# in every build. zlib's CRC-32 checks the keyword table in its tests.
find_package(ZLIB REQUIRED)
ludra_library(ludra_cobrel
  FOLDERS
    Runtime/cobrel
  PUBLIC
    animation/AnimationSet.h animation/AnimatorMemory.h animation/AvatarConstant.h animation/AvatarEvaluation.h
    animation/AvatarInput.h animation/BlendTree.h animation/ClipMuscle.h animation/ClipMuscleEvaluation.h
    animation/ClipSampling.h animation/ControllerBinding.h animation/ControllerConstant.h
    animation/ControllerEvaluation.h animation/MotionOutput.h animation/MuscleChannels.h generic/Keywords.h
    generic/Math.h generic/Memory.h generic/ValueArray.h human/Hand.h human/Human.h human/HumanPose.h
    skeleton/Skeleton.h statemachine/StateMachine.h
  DEPS ludra_core ludra_math ludra_serialize
  TEST_DEPS ZLIB::ZLIB
  COPTS -ffp-contract=off -fno-fast-math)

# The module manager and the module interfaces (physics, audio, ray casts...),
# which speak in math types.
ludra_library(ludra_modules
  FOLDERS
    Runtime/Modules
    Runtime/Interfaces
  PUBLIC
    Runtime/Modules Runtime/Interfaces/IAnimation.h Runtime/Interfaces/IAnimationStateNetworkProvider.h
    Runtime/Interfaces/IAudio.h Runtime/Interfaces/IParticleSystem.h Runtime/Interfaces/IPhysics.h
    Runtime/Interfaces/IPhysics2D.h Runtime/Interfaces/IRaycast.h Runtime/Interfaces/ITerrainManager.h
    Runtime/Interfaces/ITerrainPhysics.h Runtime/Interfaces/ITextRendering.h Runtime/Interfaces/IUmbra.h Runtime/Interfaces/IEnlighten.h
  DEPS ludra_core ludra_math)

# Our stand-in for the 3D physics kit, over Bullet's collision world with a
# dynamic-tree broadphase (single precision).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
ludra_library(ludra_physics_kit
  FOLDERS
    Platform/Native/PhysicsKit
  PUBLIC
    PhysicsKit.h PhysicsKitCloth.h PhysicsKitController.h PhysicsKitJoints.h PhysicsKitVehicle.h
  DEPS PkgConfig::BULLET)

# Our stand-in for the multiplayer transport: the bit stream of the wire
# conventions, addresses, strings in call payloads and the peers over ENet.
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
ludra_library(ludra_net_transport
  FOLDERS
    Platform/Native/NetTransport
  PUBLIC
    BitStream.h LightweightDatabase.h NatPunchthrough.h SocketLayer.h StringCompressor.h SystemAddress.h
    TransportPeer.h
  DEPS PkgConfig::ENET Threads::Threads)

# Our stand-in for the triangle-strip builder, over meshoptimizer.
find_package(meshoptimizer CONFIG REQUIRED)
ludra_library(ludra_tristripper
  FOLDERS
    Platform/Native/Tristripper
  PUBLIC
    TriStripper.h
  DEPS meshoptimizer::meshoptimizer)

# Our stand-in for the baked occlusion-culling kit. No baker exists, so it
# refuses every tome; tests install a fake kit that answers from tables.
ludra_library(ludra_umbra
  FOLDERS
    Platform/Native/Umbra
  PUBLIC
    Umbra.h)

# Our stand-in for the realtime GI kit: precomputed blocks and their readers,
# input lights, the albedo update, debug points and the multithreaded update
# manager with its update worker and a plain solver (no visibility).
ludra_library(ludra_enlighten
  FOLDERS
    Platform/Native/Enlighten
  PUBLIC
    Enlighten.h
  DEPS Threads::Threads)

# Vertex storage and layouts shared by meshes and the graphics device, packed
# bit vectors, strips and welding, and the vertex kernels. Built without
# floating-point contraction: the kernels must equal their formulas to the bit.
ludra_library(ludra_mesh
  FOLDERS
    Runtime/Mesh
  PUBLIC
    BoneInfluence.h CompressedAnimationCurve.h IntermediateUsers.h MeshWelding.h PackedBitVector.h Stripify.h
    TransformVertices.h VertexData.h VertexKernels.h
  DEPS ludra_core ludra_math ludra_tristripper
  COPTS -ffp-contract=off -fno-fast-math)

# The graphics capability record, filled by the device's back end.
ludra_library(ludra_graphics_caps
  FOLDERS
    Runtime/GraphicsCaps
  PUBLIC
    GraphicsCaps.h
  DEPS ludra_core)

# The graphics device interface and what its back ends share: built-in shader
# parameters, GPU programs and their parameters, batching and immediate
# drawing, statistics, geometry jobs, texture identifiers, vertex
# declarations. It calls up into shaders and textures only through the
# services they install.
ludra_library(ludra_gfxdevice
  FOLDERS
    Runtime/GfxDevice
  PUBLIC
    BatchRendering.h BuiltinShaderParams.h ChannelAssigns.h DrawImmediate.h DynamicVBO.h GenericDynamicVBO.h
    GeometryJobs.h GfxBuffer.h GfxDevice.h GfxDeviceStats.h GfxDeviceTypes.h GlslAttributes.h GpuProgram.h
    TextureIdMap.h
  DEPS ludra_core ludra_math ludra_mesh ludra_graphics_caps)

# The back end that draws nothing and logs every call, for tests and the
# headless player.
ludra_library(ludra_gfxdevice_recording
  FOLDERS
    Runtime/GfxDevice/recording
  PUBLIC
    RecordingGfxDevice.h
  DEPS ludra_core ludra_gfxdevice ludra_shaders
  TEST_DEPS ludra_graphics_caps)

# Core objects: the object registry, game objects, components, messages,
# managers, tags and layers, behaviours and delayed calls, instantiation and
# destruction, component requirements, the transform hierarchy and queries.
ludra_library(ludra_baseclasses
  FOLDERS
    Runtime/BaseClasses
    Runtime/GameCode
  PUBLIC
    BaseClassesFwd.h BaseObject.h ClassIDs.h ClassRegistration.h ClassTable.h ComponentRequirement.h
    GameManager.h GameObject.h GameObjectUtility.h ManagerContext.h MessageHandler.h MessageIdentifier.h
    MessageIdentifiers.h MessageParameters.h NamedObject.h ObjectDefines.h ObjectTransfer.h PPtr.h
    PersistentManagerInterface.h
    ScriptingObjectBridge.h TagManager.h TextAsset.h TrackedReferenceBase.h TransformMessagesOff.h UserList.h RectTransform Transform
    Runtime/GameCode
  DEPS ludra_core ludra_math ludra_serialize)

# What the fuzz targets share: the log silenced, objects made, read from
# stored forms and written back, inputs cut into parts, components attached.
ludra_library(ludra_fuzz_support
  FOLDERS
    tools/fuzz/Support
  PUBLIC
    FuzzLog.h FuzzObjects.h FuzzScene.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses)

find_package(PkgConfig REQUIRED)
# Sprite meshes: alpha outlines traced on the corner grid, pre-fitted,
# pushed outward, simplified to a detail level and triangulated together on
# our adapter over the GLU tessellator.
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
ludra_library(ludra_sprite_mesh
  FOLDERS
    Runtime/Geometry/SpriteMesh
  PUBLIC
    PolygonTessellator.h SpriteMeshGenerator.h
  DEPS ludra_core ludra_math PkgConfig::GLU)

# The pixel-conversion kit images blit through (format conversion, scaling,
# clearing), our own in place of the platform's blitter.
ludra_library(ludra_prophecy
  FOLDERS
    Platform/Native/Prophecy
  PUBLIC
    Surface.h
  DEPS ludra_core ludra_math)

# Our stand-in for the Substance engine: the C calls procedural materials
# make (contexts, handles, the linker, outputs) over a package format of our
# own; the pixels are computed from the inputs, deterministically.
ludra_library(ludra_substance_kit
  FOLDERS
    Platform/Native/Substance
  PUBLIC
    SubstanceKit.h SubstancePackage.h)

# Textures and CPU images: formats and sizes, sampler settings, image buffers,
# software decompression (DXT through libsquish) and pixel access.
# Debian's libsquish.pc names a wrong include folder: find the files directly.
find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
find_library(SQUISH_LIBRARY squish REQUIRED)
if(NOT TARGET Squish::Squish)
  add_library(Squish::Squish UNKNOWN IMPORTED)
  set_target_properties(Squish::Squish PROPERTIES IMPORTED_LOCATION "${SQUISH_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SQUISH_INCLUDE_DIR}")
endif()
# The screen manager (the engine's screen state and its requests, in the
# device's form over the view information the shell reports) lives here too.
ludra_library(ludra_graphics
  FOLDERS
    Runtime/Graphics
  PUBLIC
    Cubemap.h GraphicsClasses.h Image.h PixelAccess.h RenderBufferManager.h RenderTexture.h ScreenManager.h
    ScreenManagerIPhone.h SharedTextureData.h SparseTexture.h Polygon2D.h Sprite.h Texture.h LowerResBlitTexture.h
    Texture2D.h Texture3D.h TextureDecompression.h TextureFormat.h TextureSettings.h TextureSizing.h
  DEPS ludra_core ludra_math ludra_baseclasses ludra_prophecy ludra_gfxdevice ludra_graphics_caps Squish::Squish
       ludra_platform_common ludra_serialize ludra_mesh ludra_persistent ludra_sprite_mesh
  TEST_DEPS ludra_gfxdevice_recording ludra_files)

# Image files: PNG and JPEG bytes into a Texture2D's pixels (the question
# mark when they cannot be decoded) and images into PNG bytes or files, over
# libpng and libjpeg-turbo, whose error jumps cross only its C files.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
ludra_library(ludra_image_files
  FOLDERS
    Runtime/Graphics/ImageFiles
  PUBLIC
    ImageConversion.h
  DEPS ludra_core ludra_files ludra_graphics ludra_graphics_caps PNG::PNG JPEG::JPEG
  TEST_DEPS ludra_baseclasses ludra_gfxdevice_recording ludra_gfxdevice)

# Texture atlases: textures packed by area into one texture with a binary
# tree, block-compressed copies kept where every source allows them.
ludra_library(ludra_texture_atlas
  FOLDERS
    Runtime/Geometry/TextureAtlas
  PUBLIC
    TextureAtlas.h
  DEPS ludra_core ludra_math ludra_graphics ludra_graphics_caps
  TEST_DEPS ludra_baseclasses ludra_gfxdevice_recording ludra_gfxdevice)

# Shaders: interned property names and tags, property sheets and the pass
# context, keywords, texture slots, program variants, render states, the
# per-frame built-in values and the error list. Above the textures, whose
# slots it implements.
ludra_library(ludra_shaders
  FOLDERS
    Runtime/Shaders
  PUBLIC
    ComputeShader.h GpuPrograms/ShaderVariantCollection.h GraphicsHelper.h Material.h MaterialPropertyBlock.h
    ScriptMapper.h Shader.h ShaderKeywordSet.h ShaderKeywords.h Parser/ShaderConversion.h Parser/ShaderParser.h ShaderImpl/FastPropertyName.h
    ShaderImpl/GlobalShaderProperties.h ShaderImpl/IntShader.h ShaderImpl/PropertySheet.h
    ShaderImpl/ShaderErrors.h ShaderImpl/ShaderPass.h ShaderImpl/ShaderPassContext.h ShaderImpl/ShaderProgram.h
    ShaderImpl/ShaderState.h ShaderImpl/ShaderTags.h ShaderImpl/TexEnv.h
  DEPS ludra_core ludra_math ludra_gfxdevice ludra_graphics_caps ludra_graphics ludra_baseclasses ludra_serialize
       ludra_mesh_asset
  TEST_DEPS ludra_gfxdevice_recording ludra_gfxdevice_gles ludra_eagl ludra_assetwriter)
# The Vendra scanner and grammar: generated code, whose tables and unused
# skeleton paths the project's warnings do not fit.
ludra_parser_sources(ludra_shaders FLEX Runtime/Shaders/Parser/VendraLexer.l BISON Runtime/Shaders/Parser/VendraGrammar.y
  COPTS -Wno-unused-function -Wno-sign-compare -Wno-unused-parameter -Wno-implicit-fallthrough)

# The textures the engine makes itself (plain colours, normal map, ramps,
# curves, dither masks, cube maps), bound into the device's built-in slots.
ludra_library(ludra_builtin_textures
  FOLDERS
    Runtime/Graphics/BuiltinTextures
  PUBLIC
    BuiltinTextures.h
  DEPS ludra_baseclasses ludra_gfxdevice ludra_graphics_caps ludra_graphics ludra_shaders
  TEST_DEPS ludra_gfxdevice_recording ludra_gfxdevice_gles ludra_eagl)

# Cameras: the camera component (class 20), the render manager and its
# camera lists, the camera utilities (pixel rectangles, projections, frustum
# planes, saved device matrices) and the quality levels cameras read.
ludra_library(ludra_camera
  FOLDERS
    Runtime/Camera
    Runtime/Graphics/QualitySettings
    Runtime/Graphics/CommandBuffer
  PUBLIC
    ActiveLights.h Camera.h CameraUtil.h CullResults.h GraphicsSettings.h Light.h LightManager.h LightmapSettingsInterface.h
    PerObjectLightCulling.h ReflectionProbe.h RenderManager.h RenderSettings.h Renderable.h SceneCulling.h
    SceneSettings.h ShadowCullData.h Skybox.h RenderLoops/BatchRenderer.h RenderLoops/ImageFilters.h
    RenderLoops/RenderLoopFrameCache.h RenderLoops/RenderLoopStats.h RenderLayers/GUIElement.h RenderLayers/GUILayer.h
    RenderLayers/GUITexture.h RenderLayers/HaloManager.h RenderLayers/Flare.h Projector.h IntermediateRequests.h OcclusionArea.h
    OcclusionPortal.h Runtime/Graphics/QualitySettings
    Runtime/Graphics/CommandBuffer
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_gfxdevice ludra_graphics_caps ludra_graphics
       ludra_platform_common ludra_builtin_textures ludra_shaders ludra_renderers ludra_mesh_asset ludra_modules
  TEST_DEPS ludra_gfxdevice_recording ludra_gfxdevice_gles ludra_eagl ludra_assetwriter ludra_files ludra_persistent)

# The occlusion-culling module: the engine's occlusion interface over the
# occlusion kit (baked data, portal queries, light and shadow-caster culling).
# Above the cameras, whose scene settings and portals it reads; the fronts
# install it.
ludra_library(ludra_umbra_module
  FOLDERS
    Runtime/Umbra
  PUBLIC
    UmbraModule.h
  DEPS ludra_core ludra_math ludra_baseclasses ludra_modules ludra_renderers ludra_camera ludra_umbra)

# Baked lighting: the light probe asset (class 258) with its tetrahedral
# interpolation, the light probe groups (class 220), the lightmap settings
# (class 157) with the GI settings and scene mapping. Above the cameras and
# renderers, whose per-renderer probe lookups and lightmap set-up it answers
# through the lightmap settings interface.
ludra_library(ludra_baked_lighting
  FOLDERS
    Runtime/Graphics/BakedLighting
  PUBLIC
    LightProbeGroup.h LightProbes.h LightmapSettings.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_graphics ludra_builtin_textures ludra_renderers
       ludra_camera
  TEST_DEPS ludra_assetwriter ludra_gfxdevice_recording)

# The mesh asset (class 43): its copy-on-write data and editing, stored and
# compressed forms, blend shapes, skinning data, device buffers, the shared
# vertex formats and the draw utilities; the CPU skinning work item and job.
# Above the device; the vertex storage it builds on stays below it in
# ludra_mesh.
ludra_library(ludra_mesh_asset
  FOLDERS
    Runtime/Graphics/Mesh/Asset
    Runtime/Graphics/Mesh
  PUBLIC
    BlendShapes.h DrawUtil.h Mesh.h MeshClasses.h MeshVertexFormat.h Runtime/Graphics/Mesh/SkinMeshInfo.h
    BlendShapes.h DrawUtil.h Mesh.h MeshClasses.h MeshVertexFormat.h
  DEPS ludra_core ludra_math ludra_mesh ludra_baseclasses ludra_serialize ludra_gfxdevice ludra_graphics_caps
       ludra_modules
  TEST_DEPS ludra_gfxdevice_recording ludra_persistent ludra_assetwriter ludra_gfxdevice_gles ludra_eagl)

# Particle systems: the particle store, main settings and simulation state,
# module curves, random values and colour gradients, and the modules (one
# source unit each) that start particles and update them over their lives;
# the renderer component, its quads and mesh particles through the device's
# dynamic buffer, sorting. Gravity comes through the physics interface; the
# mesh shape reads meshes; sizes are limited by the current camera.
ludra_library(ludra_particles
  FOLDERS
    Runtime/ParticleSystem
  PUBLIC
    ParticleSystem.h ParticleSystemGeometry.h ParticleSystemParticle.h ParticleSystemRenderer.h
    Modules/ClampVelocityModule.h Modules/ColorBySpeedModule.h Modules/ColorModule.h Modules/EmissionModule.h
    Modules/CollisionModule.h Modules/ExternalForcesModule.h Modules/ForceModule.h Modules/InitialModule.h
    Modules/RotationBySpeedModule.h Modules/RotationModule.h Modules/ShapeModule.h Modules/SizeBySpeedModule.h
    Modules/SizeModule.h Modules/UVModule.h Modules/VelocityModule.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_mesh ludra_mesh_asset ludra_modules ludra_input ludra_player
       ludra_renderers ludra_gfxdevice ludra_camera ludra_wind
  TEST_DEPS ludra_assetwriter ludra_gfxdevice_recording ludra_graphics_caps ludra_gfxdevice_gles ludra_eagl
            ludra_shaders ludra_graphics)

# The legacy particle components: emitters that own one game object's
# particles (started in ellipsoids or on meshes), their animator, world
# collider (rays through the physics interface) and renderer, updated once a
# frame by the player loop.
ludra_library(ludra_particles_legacy
  FOLDERS
    Runtime/ParticlesLegacy
  PUBLIC
    EllipsoidParticleEmitter.h MeshParticleEmitter.h ParticleAnimator.h ParticleEmitter.h ParticleRenderer.h
    ParticleStruct.h ParticlesLegacyModule.h WorldParticleCollider.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_input ludra_modules ludra_player
       ludra_mesh ludra_mesh_asset ludra_gfxdevice ludra_renderers ludra_camera ludra_dynamics)

# Renderers: the record culling sees, the scene renderer registry and the
# culling records it shares, the renderer components, the mesh filter and the
# mesh renderer, LOD groups and their manager, the sprite renderer.
ludra_library(ludra_renderers
  FOLDERS
    Runtime/Culling
    Runtime/Graphics/Renderer
    Runtime/Graphics/LOD
  PUBLIC
    Runtime/Culling Runtime/Graphics/Renderer/MeshFilter.h Runtime/Graphics/Renderer/MeshRenderer.h
    Runtime/Graphics/Renderer/Renderer.h Runtime/Graphics/Renderer/SkinnedMeshRenderer.h
    Runtime/Graphics/Renderer/SpriteRenderer.h Runtime/Graphics/LOD
  DEPS ludra_core ludra_math ludra_baseclasses ludra_serialize ludra_shaders ludra_mesh ludra_mesh_asset ludra_gfxdevice
       ludra_graphics ludra_modules ludra_graphics_caps
  TEST_DEPS ludra_gfxdevice_recording)

# The script runtime (collected heap, class registry) and its core library.
pkg_check_modules(BDWGC REQUIRED IMPORTED_TARGET bdw-gc)
# Script stack traces: symbols and lines of the native stack from the debug information.
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
ludra_library(ludra_kelto
  FOLDERS
    Runtime/Kelto
  PUBLIC
    Runtime/Kelto.h Runtime/KeltoContainers.h Runtime/KeltoDeclare.h Runtime/KeltoEnumMembers.h
    Runtime/KeltoFwd.h Runtime/KeltoMetadata.h Runtime/KeltoRefill.h Runtime/KeltoStackTrace.h Runtime/KeltoTraceText.h
    Runtime/KeltoUnclearedArray.h
    System/AsyncResult.h System/Attribute.h System/CorlibClasses.h System/DateTime.h System/Delegate.h
    System/Number.h System/Object.h System/Utf.h System/WeakReference.h System/Collections/ArrayList.h
    System/Collections/Hashtable.h System/Collections/IEnumerator.h System/Collections/Stack.h
    System/Collections/Generic/Comparer.h System/Collections/Generic/Dictionary.h
    System/Collections/Generic/LinkedList.h System/Collections/Generic/List.h System/Collections/Generic/Queue.h
    System/Collections/Generic/SortedList.h System/Diagnostics System/IO/File.h System/Net System/Security
    System/Text System/Threading
  DEPS ludra_core PkgConfig::BDWGC PkgConfig::LIBDW
  SCRIPT_CODE)

# The engine's road into the script runtime: the scripting backend, wrappers,
# raised exceptions, the assembly manager and the internal-call registration.
ludra_library(ludra_scripting
  FOLDERS
    Runtime/Scripting
    Runtime/Export
  PUBLIC
    EngineInternalCallNames.h KeltoManager.h ScriptHandleReleases.h Scripting.h ScriptingObjectModel.h
    ScriptingTypes.h Backend/ScriptingBackendApi.h Backend/ScriptingInvocation.h
    Backend/ScriptingMethodFiltering.h Backend/ScriptingStackTrace.h
  DEPS ludra_core ludra_kelto ludra_math ludra_platform_common)

# The script-facing engine classes (LudraEngine.dll): what game code calls.
# Its value types compute like the engine's math, so it builds with the same
# floating-point options as ludra_math (no contraction, no fast-math).
ludra_library(ludra_engine_api
  FOLDERS
    LudraEngine
  PUBLIC
    Animation.h AnimationCurve.h AnimationEvent.h Animator.h Application.h AssetBundle.h Attributes.h Audio.h
    Bounds.h Camera.h Color.h Component.h Debug.h Display.h Event.h Font.h GUI.h GUIContent.h GUILayer.h GUILayout.h
    GUILayoutEntry.h GUILayoutUtility.h GUISkin.h
    GUIStyle.h GUIText.h Gizmos.h GUIUtility.h GameObject.h Input.h KeyCode.h
    LudraEngineAssembly.h LudraException.h Material.h Mathf.h Matrix4x4.h Mesh.h Network.h Object.h ParticleSystem.h
    Physics.h Physics2D.h Plane.h PlayerPrefs.h Quaternion.h Random.h Ray.h Rect.h RectTransform.h Resources.h RoadWork.h Screen.h
    ScriptableObject.h ShakeReport.h Sprite.h TextAsset.h TextEditor.h TextGenerator.h Texture.h Time.h TouchScreenKeyboard.h
    TrackedReference.h Transform.h TweenReport.h UserAuthorizationDialog.h Vector2.h Vector3.h Vector4.h WWW.h YieldInstructions.h iOS
    SocialPlatforms/SocialPlatforms.h SocialPlatforms/Impl.h SocialPlatforms/GameCenter.h
    CanvasGroup.h Events ISerializationCallbackReceiver.h RectTransformUtility.h ICanvasRaycastFilter.h
    Canvas.h CanvasRenderer.h
  DEPS ludra_core ludra_literals ludra_kelto ludra_scripting ludra_math ludra_mesh
  TEST_DEPS ludra_platform_common
  COPTS -ffp-contract=off -fno-fast-math
  SCRIPT_CODE)

# Our tweening kit for screens and the stage (namespace TweenKit): property
# tweens of objects over a duration with delays, easing, completion
# callbacks and kills, on the script runtime and script-facing classes only.
ludra_library(ludra_tweenkit
  FOLDERS
    Platform/Script/TweenKit
  PUBLIC
    TweenKit.h
  DEPS ludra_kelto ludra_engine_api ludra_literals
  TEST_DEPS ludra_screen_harness)

# Our camera-shake kit for the stage (namespace CameraShakeKit): swings of the
# main camera about its resting place, weaker each swing, in game or real time.
ludra_library(ludra_camera_shake
  FOLDERS
    Platform/Script/CameraShake
  PUBLIC
    CameraShake.h
  DEPS ludra_engine_api
  TEST_DEPS ludra_screen_harness)

# The canvas UI library (namespaces LudraEngine.UI and LudraEngine.EventSystems):
# graphics, events and layout of canvases, over the script runtime and the
# script-facing engine alone.
ludra_library(ludra_canvas_ui
  FOLDERS
    LudraUI
  PUBLIC
    UI/Layout/LayoutGroup.h UI/Layout/GridLayoutGroup.h UI/Layout/LayoutElement.h
    UI/Layout/ContentSizeFitter.h UI/Layout/AspectRatioFitter.h UI/Layout/CanvasScaler.h
    UI/UIAssembly.h UI/Core/ObjectPool.h UI/Core/IndexedSet.h UI/Core/CanvasListPool.h
    UI/Core/ComponentListPool.h EventSystems/UIBehaviour.h
    UI/Core/CanvasUpdateRegistry.h UI/Core/CoroutineTween/ColorTween.h UI/Core/CoroutineTween/TweenRunner.h
    UI/Layout/LayoutInterfaces.h UI/Layout/LayoutRebuilder.h UI/Layout/LayoutUtility.h UI/Graphics/IVertexModifier.h
    UI/Graphics/FontData.h UI/Graphics/BaseVertexEffect.h UI/Graphics/Shadow.h
    UI/Graphics/RawImage.h UI/Graphics/Text.h
    UI/Core/Graphic.h UI/Core/GraphicRegistry.h UI/Core/SetPropertyUtility.h UI/Core/Misc.h UI/Core/IMaterialModifier.h
    UI/Core/ListSort.h EventSystems/EventData.h EventSystems/RaycastResult.h EventSystems/EventInterfaces.h
    EventSystems/ExecuteEvents.h EventSystems/EventSystem.h EventSystems/EventTrigger.h
    EventSystems/InputModules/BaseInputModule.h EventSystems/Raycasters/BaseRaycaster.h
    UI/Core/IMask.h UI/Core/MaskableGraphic.h UI/Core/Mask.h UI/Core/StencilMaterial.h UI/Graphics/Image.h
    UI/Graphics/ImageGeometry.h
    EventSystems/Raycasters/PhysicsRaycaster.h EventSystems/Raycasters/GraphicRaycaster.h
    EventSystems/InputModules/PointerInputModule.h EventSystems/InputModules/TouchInputModule.h
    EventSystems/InputModules/StandaloneInputModule.h
    UI/Controls/ScrollRect.h UI/Controls/Selectable.h UI/Controls/InputField.h UI/Controls/Button.h
    UI/Controls/Toggle.h UI/Controls/ToggleGroup.h UI/Controls/Slider.h UI/Controls/Scrollbar.h
  DEPS ludra_kelto ludra_engine_api PkgConfig::ICU
  TEST_DEPS ludra_gui_events ludra_player ludra_imgui_bindings ludra_core ludra_scripting ludra_baseclasses ludra_kelto_bridge ludra_object_bindings ludra_ui
            ludra_ui_bindings ludra_input ludra_platform_common ludra_graphics_bindings ludra_camera ludra_graphics
            ludra_shaders ludra_text_rendering ludra_builtin_textures ludra_assetwriter ludra_persistent
            ludra_dynamics ludra_physics_bindings
  SCRIPT_CODE)

# The standard utility behaviours (namespace LudraStandardAssets.Utility):
# waypoint routes, camera motion and object utilities that scenes and
# prefabs attach, entered into the game's assembly by the fronts.
ludra_library(ludra_standard_assets
  FOLDERS
    LudraStandardAssets/Utility
  PUBLIC
    UtilityAssembly.h
  DEPS ludra_kelto ludra_engine_api
  TEST_DEPS ludra_screen_harness ludra_gamekit
  SCRIPT_CODE)

# The kernel's generic classes (vask.core): so far events.
ludra_library(zuv_core
  FOLDERS
    vask/zuv/core
  PUBLIC
    AppContext.h Event.h ZuvCoreLiterals.h
  DEPS ludra_kelto ludra_literals)

# The top of the game's script tree (vask.zuv): so far the named loggers.
ludra_library(vask_zuv
  FOLDERS
    vask/zuv
  PUBLIC
    Logging.h ZuvClock.h
  DEPS ludra_kelto ludra_engine_api)

# The game core framework: results, the request-service base, the battle
# types the rows below the battle name.
ludra_library(zuv_basal
  FOLDERS
    vask/zuv/basal
  PUBLIC
    Area.h Attr.h BattleType.h Builder.h CResult.h Callbacks.h CommonUtil.h ED.h JRandom.h Position.h Properties.h
    Service.h Strings.h Times.h XEnum.h ZuvBasalLiterals.h
  DEPS ludra_literals ludra_kelto zuv_core vask_zuv)

# Lua rules (vask.core): the one sandboxed Lua 5.2 interpreter, classes,
# instances and calls, proxies of host objects, and the host library.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2)
ludra_library(zuv_lua
  FOLDERS
    vask/zuv/core/lua
  PUBLIC
    LuaAccessible.h LuaBinding.h LuaInterpreter.h VaskLib.h ZuvLuaLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_scripting PkgConfig::LUA)

# The game server's tag-based binary message format (vask.core) and the
# byte-segment list it writes into.
ludra_library(vask_core
  FOLDERS
    vask/core
  PUBLIC
    ArraySegment.h BytesList.h MessageMapping.h ProtoEx.h ProtoExTags.h ProtoHelper.h
  DEPS ludra_kelto ludra_engine_api)

# Small utilities of the game (vask.zuv.util): the player's local data,
# MD5 texts, JSON texts read into maps over RapidJSON.
ludra_library(zuv_util
  FOLDERS
    vask/zuv/util
  PUBLIC
    Enums.h JsonUtil.h LocalData.h NamedConstants.h ScriptMembers.h
  DEPS ludra_kelto ludra_engine_api)

# The main module (vask.zuv.main): so far the configuration store.
ludra_library(zuv_main
  FOLDERS
    vask/zuv/basal/config
  PUBLIC
    ZuvConfigManager.h ZuvMainLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_lua vask_core vask_zuv zuv_core)

# The message catalogue (namespace dto): the message base, the registry and
# the 145 message classes that dto_generator writes from one table. The
# generated class definitions are split over two files so that two cores
# share them; each class has a small header of its own.
file(STRINGS "${PROJECT_SOURCE_DIR}/vask/dto/DTOCatalogue.txt" _dto_classes REGEX "^class ")
set(_dto_files vask/dto/DTOFwd.h vask/dto/WithAlterDTO.h)
foreach(line IN LISTS _dto_classes)
  string(REGEX REPLACE "^class ([A-Za-z_0-9]+) .*$" "\\1" _dto_name "${line}")
  list(APPEND _dto_files "vask/dto/${_dto_name}.h")
endforeach()
set(_dto_chunks 2)
math(EXPR _dto_last "${_dto_chunks} - 1")
foreach(k RANGE ${_dto_last})
  list(APPEND _dto_files "vask/dto/DTOClasses${k}.cpp")
endforeach()
list(APPEND _dto_files vask/dto/DTOCodecs.h vask/dto/DTOCodecs.cpp vask/dto/LoginAnswer.proto)
ludra_library(vask_dto
  FOLDERS
    vask/dto
  PUBLIC
    vask/dto
  DEPS ludra_kelto ludra_engine_api vask_core)
# The class files hold only the registration of the classes, which runs once
# at start-up: the optimiser would spend half their compile time on it.
# The codecs (one file, every class's encoder and decoder) run for every
# message: they keep the build's optimisation, outside the batches as well.
ludra_generated_sources(vask_dto TOOL dto_generator INPUT vask/dto/DTOCatalogue.txt
  FILES ${_dto_files} ARGS ${_dto_chunks}
  COPTS "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1;-fno-var-tracking>"
  OPTIMISED vask/dto/DTOCodecs.cpp)

# The main module's shared types (vask.zuv and vask.zuv.main): its event set
# with the argument classes and the enumerations they carry, the bundle and
# sound names, the audio manager's interface, the check-key texts of message
# objects. Below the domain owners and the context, which fire its events.
ludra_library(zuv_main_shared
  FOLDERS
    vask/zuv/basal/shared
  PUBLIC
    AccessModels.h AccessTokens.h AudioManager.h ConfirmBoxManager.h IconManager.h MainAssetBundleName.h
    MainEvents.h MainTypes.h ZuvAudioName.h ZuvDTOs.h ZuvMainSharedLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_core zuv_util vask_dto
  TEST_DEPS ludra_object_bindings ludra_fake_servers)

# The connection to the game server (vask.zuv.basal and its netx part): the
# envelopes, the socket client and the frame codec.
ludra_library(zuv_netx
  FOLDERS
    vask/zuv/basal/netx
  PUBLIC
    DefaultCheckKeyCreater.h NetClient.h NetHandler.h ZuvCodec.h ZuvRequest.h ZuvResponse.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_core vask_core vask_zuv
  TEST_DEPS vask_dto ludra_fake_servers)

# Catchers (vask.zuv.basal): waiting once for an event, a response or the
# first of several catchers.
ludra_library(zuv_catcher
  FOLDERS
    vask/zuv/basal/catcher
  PUBLIC
    Catcher.h
  DEPS ludra_kelto zuv_core zuv_netx vask_zuv)

# Fibers (vask.zuv.basal): the game's cooperative tasks, each run as one
# engine coroutine of a host behaviour. Its tests run them on the engine's
# behaviours and frames (the object bindings and the script bridge).
ludra_library(zuv_fiber
  FOLDERS
    vask/zuv/basal/fiber
  PUBLIC
    Config.h Fiber.h FiberManager.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_catcher vask_zuv
  TEST_DEPS ludra_object_bindings)

# Asset storage (vask.zuv.basal): the bundle cache over the streaming assets,
# the manifest and bundle information files, assets and prefab prototypes
# loaded by name. What it needs of the context above is installed (AssetHost).
ludra_library(zuv_asset
  FOLDERS
    vask/zuv/basal/asset
  PUBLIC
    ABManager.h ABManifest.h AssetHost.h AssetStorage.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_fiber zuv_util
  TEST_DEPS ludra_screen_harness)

# The server connection above the socket client (vask.zuv.basal, and the
# request services of vask.zuv.server): the server object with its queues,
# time-out and operation handlers, the authorizer, the remote key-value store.
ludra_library(zuv_server
  FOLDERS
    vask/zuv/basal/server
  PUBLIC
    DTOHandler.h RemoteDBManager.h SOHandler.h Services.h ZuvAuthorizer.h ZuvServer.h
  DEPS ludra_kelto zuv_basal zuv_core zuv_netx vask_zuv vask_dto
  TEST_DEPS vask_core ludra_fake_servers)

# The shared domain models (vask.zuv.basal.domain): the item registry found
# by id, alias and kind with its table loaders, the resources with their
# recovery and purchase rules, and the domain accessors. What they need of the
# context above them is installed (DomainHost).
ludra_library(zuv_domain
  FOLDERS
    vask/zuv/basal/domain
  PUBLIC
    Awards.h BasePlayer.h DomainHost.h DomainUtil.h FuncSys.h ItemModel.h ItemModelOwner.h ItemTypes.h
    ModelPackage.h ResourceModel.h Resources.h Vocabularies.h ZuvActions.h ZuvProtoExIDs.h ZuvDomainLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_util zuv_lua zuv_server zuv_main_shared vask_core vask_dto vask_zuv
  TEST_DEPS zuv_netx ludra_fake_servers)

# The central context and the game's entry (vask.zuv): Zuv, GameInitiator,
# the domains. Its tests run on the engine's behaviours and frames.
ludra_library(zuv_context
  FOLDERS
    vask/zuv/context
  PUBLIC
    DomainPhase.h EventSets.h GameInitiator.h Zuv.h ZuvEventHandler.h ZuvContextLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_asset zuv_view zuv_main zuv_main_shared zuv_server zuv_util
       vask_core vask_zuv
  TEST_DEPS ludra_object_bindings)

# The player's event set (vask.zuv.player): below the fighters, which raise
# the level and power events, and the player's domain, which raises the rest.
ludra_library(zuv_player_events
  FOLDERS
    vask/zuv/basal/playerevents
  PUBLIC
    PlayerEvents.h
  DEPS zuv_core)

# The fighter and campaign rows (vask.zuv.fighter, vask.zuv.module.fighter,
# vask.zuv.campaign): fighter, growth, monster-team and campaign-level rows
# with their Lua rules, and the formation snapshots. Below the battle, which
# reads a fighter's skills from its row, and below every feature that reads
# them, so in the game's lower layers rather than in one feature's folder.
ludra_library(zuv_fighter_model
  FOLDERS
    vask/zuv/basal/rows
  PUBLIC
    CampaignEnums.h CampaignLevelsModel.h FighterFormation.h FighterModel.h FighterSkillInfo.h FormationRecords.h
    GrowthModel.h SkillModel.h ZuvCampaignLevelsModel.h ZuvFighterModel.h ZuvMonsterTeamModel.h ZuvFighterModelLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_lua zuv_util vask_core vask_dto)

# The inventory module (vask.zuv.package): goods rows and types, the stacks
# the player holds with the inventory and its sale copy, the equipment rows
# and worn pieces, the module's events. Above the fighter and campaign rows,
# which goods rows name. With the main city's module in vask/zuv/modules,
# below the features that read them and the screens above those.
ludra_library(zuv_package
  FOLDERS
    vask/zuv/modules/package
  PUBLIC
    Equip.h Goods.h GoodsModel.h GoodsTypes.h PackageConfig.h PackageEvents.h PackagesGoods.h ZuvPackageLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_context zuv_core zuv_domain zuv_fiber zuv_netx zuv_server
       zuv_util zuv_view zuv_main_shared zuv_manor zuv_fighter_model vask_core vask_dto vask_widgets
  TEST_DEPS ludra_fake_servers)

# The mission module (vask.zuv.mission): mission rows and their reward
# rules, the held missions with their conditions and packs, the panels'
# orders, the module's events and its operation handler.
ludra_library(zuv_mission
  FOLDERS
    vask/zuv/mission
  PUBLIC
    Mission.h MissionConfig.h MissionEventHandler.h MissionEvents.h MissionGoodsReward.h MissionModel.h MissionTypes.h ZuvMissionLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_context zuv_manor zuv_core zuv_domain zuv_fiber zuv_lua zuv_netx
       zuv_server zuv_util zuv_view zuv_asset vask_core vask_dto vask_zuv zuv_main_shared zuv_main_common_icon zuv_common
       vask_widgets
  TEST_DEPS ludra_fake_servers zuv_game_entry zuv_package ludra_screen_harness zuv_main_tips)

# The ware module's domain (vask.zuv.ware): ware rows with their obtain ways
# and rule formulas, worn wares, a fighter's slots and the material
# selection with its previews. Above the inventory, whose goods stand for
# unworn wares.
ludra_library(zuv_ware
  FOLDERS
    vask/zuv/ware
  PUBLIC
    Ware.h WareEvents.h WareModel.h WareSetModels.h WareStore.h ZuvWareLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_lua zuv_main_shared zuv_package
       zuv_util vask_dto)

# The ware module's head (vask.zuv.ware): its configuration and event
# handler, the strengthening results with the fighters they name, and the
# operation handler that updates the fighters from the ware replies. Above
# the fighters, which the replies update.
ludra_library(zuv_ware_module
  FOLDERS
    vask/zuv/ware/module
  PUBLIC
    WareConfig.h WareStrengthenResult.h ZuvWareModuleLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_context zuv_manor zuv_core zuv_domain zuv_fiber
       zuv_netx zuv_server zuv_util zuv_view zuv_ware zuv_fighter vask_dto
  TEST_DEPS ludra_fake_servers)

# The fighters (vask.zuv.fighter): the owned fighters and their roster, the
# batched experience and skill upgrades, the module with its reply handling,
# and the services the screens share (avatars, received fighters). Above the
# rows, the battle's skills, the inventory and the wares it joins; its tests
# run on the screen harness and against the fake game server.
ludra_library(zuv_fighter
  FOLDERS
    vask/zuv/fighter/module
  PUBLIC
    Fighter.h FighterAvatarManager.h FighterConfig.h FighterEventHandler.h FighterEvents.h FighterOwner.h
    FighterReceiveManager.h FighterUpgradeManager.h ZuvFighterLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_util zuv_domain zuv_lua zuv_fiber zuv_netx
       zuv_server zuv_asset zuv_view zuv_context zuv_main_shared zuv_fighter_model zuv_battle
       zuv_package zuv_ware zuv_player_events zuv_manor vask_dto
  TEST_DEPS ludra_screen_harness ludra_fake_servers)

# The fighter screens' pieces (vask.zuv.fighter): one fighter of a list or
# of the star-up box, and one line of the box's gains. Above the fighters
# it draws.
ludra_library(zuv_fighter_screens
  FOLDERS
    vask/zuv/fighter/screens
  PUBLIC
    FighterChipBox.h FighterCompositePanel.h FighterItem.h FighterPanels.h FighterReceiveView.h
    FighterSceneClasses.h FighterScreens.h FighterSkillPanel.h FighterTotemPanel.h ScreenParts.h ZuvFighterScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_domain zuv_view zuv_context zuv_common
       zuv_asset zuv_netx zuv_server zuv_main_shared zuv_main_ui zuv_fighter zuv_fighter_model zuv_package zuv_player
       zuv_battle zuv_battlestage zuv_campaign zuv_util vask_dto vask_widgets zuv_campaign_fighter_item
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_lua zuv_ware zuv_player_events)

# The goods icon (vask.zuv.package): one configured item in its quality
# frame with the optional count, name, level limit, stars, marks, buttons
# and red dot of its prefab. Above the fighters, whose roster the red dot
# asks.
ludra_library(zuv_package_icon
  FOLDERS
    vask/zuv/package/icon
  PUBLIC
    PackageIconController.h PackageIconManager.h ZuvPackageIconLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_asset zuv_domain zuv_view zuv_context zuv_main_shared
       zuv_fighter zuv_fighter_model zuv_package vask_widgets
  TEST_DEPS ludra_screen_harness)

# The inventory screens (vask.zuv.package): the inventory screen with its
# tabs, goods grid and sell mode, the three goods panes, the use, compose
# and batch-sell boxes and the sale pane. Above the goods icon and the
# mission module's goods pop-up, which a used box's awards show in.
ludra_library(zuv_package_screens
  FOLDERS
    vask/zuv/package/ui
  PUBLIC
    PackagePanelController.h GoodsDetails.h GoodsPanes.h PackageBoxes.h PackageSell.h PackageSceneClasses.h ZuvPackageScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_domain zuv_view zuv_context zuv_common
       zuv_netx zuv_server zuv_main_shared zuv_package zuv_package_icon zuv_mission zuv_campaign zuv_campaign_ui
       zuv_fighter_model zuv_fighter_screens zuv_util vask_dto vask_widgets
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_asset)

# The mission screens (vask.zuv.mission): the daily and goal panels with
# their rows, the go-to operations with the return to the panel, and the
# mission reward box. Above the campaign, shop, trial and VIP owners the
# go-to reads.
ludra_library(zuv_mission_screens
  FOLDERS
    vask/zuv/mission/ui
  PUBLIC
    MissionOperationTypes.h MissionPanel.h MissionRewardBox.h MissionSceneClasses.h ZuvMissionScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_core zuv_domain zuv_view zuv_context zuv_common
       zuv_netx zuv_server zuv_util zuv_asset zuv_main_shared zuv_main_ui zuv_main_common_icon zuv_mission zuv_campaign
       zuv_fighter_model zuv_shop zuv_trial zuv_player vask_widgets
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_package zuv_fiber zuv_lua vask_dto)

# The ware screens (vask.zuv.ware): the ware screen with its fighter list
# and four tabs, the slot and material icons, the strengthening panel, the
# wear-ware view with its get-way panel, the batch material panel, the
# enchanting and star-upgrade views and the fetters. Above the ware module,
# the fighter screens' parts and the goods icon.
ludra_library(zuv_ware_screens
  FOLDERS
    vask/zuv/ware/ui
  PUBLIC
    WareGrids.h WareIcons.h WareMaterials.h WareScreen.h WareScreensConfig.h WareStrengthenPanel.h WareWearBox.h ZuvWareScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_domain zuv_view zuv_context
       zuv_common zuv_asset zuv_fiber zuv_netx zuv_server zuv_util zuv_main_shared zuv_fighter zuv_fighter_model
       zuv_fighter_screens zuv_battlestage zuv_package zuv_package_icon zuv_shop zuv_ware zuv_ware_module zuv_main_ui
       vask_dto vask_widgets
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_lua zuv_core zuv_player_events zuv_battle)

# A lineup's fighter item (vask.zuv.campaign): portrait, quality frame and
# step mark, stars and level of a fighter row or snapshot.
ludra_library(zuv_campaign_fighter_item
  FOLDERS
    vask/zuv/campaign/fighteritem
  PUBLIC
    CampaignFighterItemController.h ZuvCampaignFighterItemLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_domain zuv_view zuv_context zuv_main_shared
       zuv_fighter_model zuv_util vask_widgets)

# The player module (vask.zuv.player): the local player's profile, the VIP
# level and the level rights, the reply and event handlers and the
# configuration. Above the fighters, whose lord gives the player's level.
ludra_library(zuv_player
  FOLDERS
    vask/zuv/player/module
  PUBLIC
    Player.h PlayerConfig.h PlayerEventHandler.h PlayerHeadController.h PlayerHeads.h PlayerSysSet.h
    PlayerSysSetScreen.h VIPOwner.h VIPScreen.h ZuvPlayerLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_util zuv_fiber zuv_netx zuv_server
       zuv_asset zuv_view zuv_context zuv_main_shared zuv_fighter zuv_fighter_model zuv_player_events vask_dto
       vask_widgets zuv_mission zuv_common
  TEST_DEPS ludra_fake_servers ludra_screen_harness zuv_main_common_icon)

# The campaign's client state (vask.zuv.campaign): per campaign type the
# chapters with their levels' states and star boxes, the map's place, the
# bonus and mop-up award records, the module's events, the game data's and
# the alteration block's campaign steps and the reply handler. Above the
# level rows of the fighter and campaign rows.
ludra_library(zuv_campaign
  FOLDERS
    vask/zuv/campaign/module
  PUBLIC
    CampaignEvents.h CampaignSOHandler.h CampaignState.h CampaignSync.h ZuvCampaignLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_core zuv_domain zuv_fighter_model zuv_netx zuv_server vask_dto
       zuv_package
  TEST_DEPS ludra_fake_servers)

# The lineups (vask.zuv.formation): the formation rows, one lineup per kind
# of battle with its placement rules, its power and the two messages that
# carry it to the server, the owner with the formation screen's edits, the
# kinds with their battle requests and the module's configuration. Above the
# fighters, whose roster it reads, the campaign's state, whose marks allow
# automatic battle, and the totem challenge, whose battle it names.
ludra_library(zuv_formation
  FOLDERS
    vask/zuv/formation
  PUBLIC
    Formation.h FormationConfig.h FormationEvents.h FormationIDS.h FormationLineup.h FormationModel.h
    FormationOwner.h FormationSceneClasses.h ZuvFormationLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_util zuv_main_shared zuv_fighter
       zuv_fighter_model zuv_campaign zuv_totemsecret zuv_context zuv_server zuv_netx zuv_view zuv_fiber zuv_asset
       zuv_battle zuv_common zuv_main_ui vask_dto vask_widgets
  TEST_DEPS zuv_lua zuv_package zuv_ware zuv_player_events zuv_trial ludra_fake_servers ludra_screen_harness)

# Role names (vask.zuv.role): the name tables, the random name and what the
# naming panels do with a typed name.
ludra_library(zuv_role
  FOLDERS
    vask/zuv/role
  PUBLIC
    PlayerChangedNamePanelController.h PlayerCreateNamePanelController.h RoleNameProvider.h ZuvRoleLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_util zuv_fiber zuv_netx zuv_server zuv_asset
       zuv_view zuv_context zuv_main_shared zuv_main_filter zuv_player_events zuv_player vask_widgets
  TEST_DEPS ludra_fake_servers ludra_screen_harness vask_dto)

# The player screen and its gift-code box (vask.zuv.player): the player's
# information with the energy's recovery times, the buttons to the head,
# name, settings, gift-code and handbook screens, and the code's sending.
# Above the player module and the naming panels.
ludra_library(zuv_player_screens
  FOLDERS
    vask/zuv/player/screens
  PUBLIC
    PlayerFightersPower.h PlayerScreens.h ZuvPlayerScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_server zuv_view zuv_context zuv_main_shared
       zuv_player zuv_player_events zuv_role zuv_util zuv_common zuv_asset zuv_fighter vask_widgets
  TEST_DEPS ludra_fake_servers ludra_screen_harness vask_dto zuv_fiber)

# The login (vask.zuv.login): the access server's client with its models and
# the channel table. Above the context, whose settings and fibers it uses.
# Its tests run against the fake access server on 127.0.0.1.
ludra_library(zuv_login
  FOLDERS
    vask/zuv/login
  PUBLIC
    AccessService.h AuthController.h ChannelTypes.h EntryControllers.h LoginProgress.h VaskBridge.h
    VaskSDKAuthController.h ZuvLoginIdentity.h ZuvLoginLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_catcher zuv_domain zuv_netx zuv_util zuv_context
       zuv_main_shared zuv_server zuv_view vask_zuv vask_widgets
  TEST_DEPS ludra_object_bindings ludra_graphics_bindings ludra_fake_servers)

# The system configuration (vask.zuv.main): the first configuration of every
# context, installed by the game's entry. Above the context it fills.
ludra_library(zuv_main_system
  FOLDERS
    vask/zuv/main/system
  PUBLIC
    SystemConfig.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_fiber zuv_netx zuv_server zuv_asset zuv_view
       zuv_context zuv_main_audio zuv_main_shared vask_core vask_dto vask_zuv
  TEST_DEPS ludra_screen_harness zuv_login ludra_fake_servers)

# The login scene's entry (vask.zuv.login): starts the kernel with the system
# configuration, loads the configuration tables, runs the main module's and
# the feature modules' configurations, and runs the channel's login. Above
# the login and every module whose configuration it starts.
ludra_library(zuv_login_entry
  FOLDERS
    vask/zuv/login/entry
  PUBLIC
    AuthEntry.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_netx zuv_server zuv_asset zuv_context zuv_main
       zuv_main_shared zuv_main_audio zuv_main_config zuv_main_system zuv_login vask_zuv vask_widgets
       zuv_fighter zuv_treasurebox zuv_shop zuv_mission zuv_package zuv_battle zuv_trial zuv_ranking zuv_ware_module zuv_ware_screens
       zuv_totemsecret zuv_activity zuv_player zuv_role zuv_content_tip zuv_fiber zuv_campaign_ui zuv_formation
       zuv_colosseo zuv_union zuv_union_ui zuv_expedition zuv_battlestage zuv_manor zuv_chat zuv_mail zuv_handbook zuv_drama zuv_guide
       zuv_ranking_screens zuv_colosseo_ui
  TEST_DEPS ludra_object_bindings zuv_domain zuv_view zuv_util zuv_player_events zuv_campaign zuv_main_demand zuv_ware vask_dto zuv_main_ui)

# The developer login (vask.zuv.login): the login controller of the channels
# without an account SDK and the developer scenes' login screen, both straight
# against a typed game server. Developer builds only (LUDRA_DEVELOPER_BUILD):
# a release configure claims its files and builds and links none of them.
if(LUDRA_DEVELOPER_BUILD)
  set(_ludra_developer_only)
else()
  set(_ludra_developer_only DISABLED)
endif()
ludra_library(zuv_login_dev ${_ludra_developer_only}
  FOLDERS
    vask/zuv/login/dev
  PUBLIC
    DevLoginController.h DevLoginForm.h DevLoginValues.h VaskAuthController.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_catcher zuv_domain zuv_netx zuv_util zuv_context zuv_main_shared
       zuv_server zuv_login zuv_login_entry vask_zuv vask_widgets vask_dto
  TEST_DEPS ludra_object_bindings ludra_graphics_bindings ludra_fake_servers)
# Its form in the real player, in a test binary of its own (the screen
# harness starts the engine once per process).
ludra_library(zuv_login_dev_screen ${_ludra_developer_only}
  FOLDERS
    vask/zuv/login/dev/screen
  TEST_DEPS zuv_login_dev zuv_context zuv_basal zuv_main_shared ludra_engine_api ludra_screen_harness)

# The developer scenes' scripts (vask.zuv.devscenes): immediate-mode buttons
# that try the framework by hand. Developer builds only, like the login above.
ludra_library(zuv_dev_scenes ${_ludra_developer_only}
  FOLDERS
    vask/zuv/devscenes
  PUBLIC
    DevSceneSamples.h DevSceneScripts.h TestController.h TestController2.h TestEntry.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_fiber zuv_asset zuv_view zuv_context zuv_main_shared zuv_util
       zuv_core zuv_battlestage vask_core vask_dto vask_widgets
  TEST_DEPS ludra_object_bindings)

# The blocked-word filter (vask.zuv.main): whether a player's text holds a
# blocked word, and the text with each one masked, from the word table.
ludra_library(zuv_main_filter
  FOLDERS
    vask/zuv/basal/filter
  PUBLIC
    ShieldWordUtil.h ZuvMainFilterLiterals.h
  DEPS ludra_kelto ludra_literals zuv_domain zuv_main_shared zuv_util vask_zuv)

# The audio manager (vask.zuv.main): music and sound effects by name over
# pooled engine audio sources, the music stack with its fades, the mutes and
# the speed that follows the game's time scale. Its tests play on the
# engine's audio module through the null output.
ludra_library(zuv_main_audio
  FOLDERS
    vask/zuv/main/audio
  PUBLIC
    ZuvAudioClip.h ZuvAudioManager.h ZuvMainAudioLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_context zuv_main_shared zuv_util vask_zuv zuv_core
  TEST_DEPS ludra_screen_harness)

# The demand types and system errors (vask.zuv.main): the table of what an
# action may lack, by id and by name, and the result codes' texts.
ludra_library(zuv_main_demand
  FOLDERS
    vask/zuv/basal/demand
  PUBLIC
    DemandTypes.h ZuvMainDemandLiterals.h
  DEPS ludra_kelto ludra_literals zuv_basal zuv_domain zuv_util vask_core)

# The main module's event handler (vask.zuv.main): failed requests as tips,
# reconnection behind the reconnect prompt, the back key's quit question,
# the main camera and the layers of the shared views.
ludra_library(zuv_main_handler
  FOLDERS
    vask/zuv/main/handler
  PUBLIC
    MainEventHandler.h ZuvMainHandlerLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_netx zuv_server zuv_domain
       zuv_view zuv_context zuv_main_demand zuv_main_shared zuv_main_ui zuv_battlestage zuv_content_tip zuv_player
       zuv_util vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers)

# The standard boxes behind the confirm box manager (vask.zuv.main): the
# default confirm box, the resource purchase box with its price query, the
# coin box with its purchase rows, the energy information box and the
# skill-unlock banner.
ludra_library(zuv_main_boxes
  FOLDERS
    vask/zuv/main/boxes
  PUBLIC
    ConfirmBoxes.h CoinBox.h ZuvMainBoxesLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_asset zuv_domain zuv_netx zuv_server zuv_view
       zuv_core zuv_context zuv_common zuv_main_shared zuv_main_ui zuv_battle zuv_player zuv_player_events zuv_util
       zuv_fighter zuv_fighter_screens ludra_tweenkit vask_dto vask_widgets vask_zuv zuv_fighter_model
  TEST_DEPS ludra_fake_servers zuv_lua ludra_screen_harness zuv_package zuv_ware)

# The item and fighter tips and the fighter handbook box (vask.zuv.main):
# the tip service loads a tip from the common bundle, fills it and asks for
# it as pop-up box 10; the box lists a fighter's skills and where its
# recruitment item is obtained. Above the goods icon and the lineup's
# fighter item they draw with, and the campaign whose levels they open.
ludra_library(zuv_main_tips
  FOLDERS
    vask/zuv/main/tips
  PUBLIC
    HandBookBox.h TipsTestSupport.h ToolTips.h ZuvMainTipsLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_asset zuv_domain zuv_view zuv_context zuv_main_shared
       zuv_util zuv_battle zuv_fighter zuv_fighter_model zuv_package zuv_package_icon zuv_campaign
       zuv_campaign_fighter_item vask_widgets
  TEST_DEPS ludra_screen_harness)

# The common item icon (vask.zuv.main): an award's quality frame, picture,
# amount badge, fighter stars and wearable-equipment red dot, which reward
# screens place; the award line of icons and amounts packed side by side;
# a screen header's resource counter with its buy button; and the
# recoloured progress bar.
ludra_library(zuv_main_common_icon
  FOLDERS
    vask/zuv/main/commonicon
  PUBLIC
    AwardItemList.h CommonIconController.h ZuvMainCommonIconLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_asset zuv_domain zuv_view zuv_context zuv_main_shared zuv_core
       zuv_fighter zuv_fighter_model zuv_package zuv_main_tips vask_widgets
  TEST_DEPS ludra_screen_harness)

# The icon manager (vask.zuv.main): items' sprite names by kind, goods'
# markers, world and interface icons.
ludra_library(zuv_main_icon
  FOLDERS
    vask/zuv/main/icon
  PUBLIC
    ZuvIconManager.h ZuvMainIconLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_main_shared zuv_fighter_model zuv_mission
       zuv_package vask_widgets zuv_main_common_icon zuv_core
  TEST_DEPS zuv_main_demand ludra_screen_harness zuv_asset zuv_context zuv_game_entry)

# The main module's configuration (vask.zuv.main): the shared domains and
# tables, its event handler, the purchase replies' handler, the blocked-word
# list and the shared views.
ludra_library(zuv_main_config
  FOLDERS
    vask/zuv/main/config
  PUBLIC
    MainConfig.h ZuvMainConfigLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_fiber zuv_netx zuv_server zuv_domain zuv_view
       zuv_context zuv_main_boxes zuv_main_demand zuv_main_filter zuv_main_handler zuv_main_shared zuv_util vask_dto zuv_activity zuv_main_ui
  TEST_DEPS ludra_object_bindings zuv_main vask_zuv)

# The battle simulation (vask.zuv.battle and vask.zuv.skill): ids, positions,
# camps and seeded draws, battler events and marks, buff status kinds and
# buff types, skills, buffs and the battle's entry from the server's reply
# to its settlement. One subtree, since battle and skill call each other;
# every battle formula lives in its sources, under one set of float options.
ludra_library(zuv_battle
  FOLDERS
    vask/zuv/battle
  PUBLIC
    BattleBuffPack.h BattleConfig.h BattleEnums.h BattleResultOwner.h BattleSkill.h BattleTables.h BattleTeam.h BattleUtil.h
    BattlefieldModel.h Battler.h BattlerMark.h DropAward.h FighterTypes.h FireBout.h LocalBattleService.h SkillFirer.h
    ZuvBattleBuff.h ZuvBattlefield.h ZuvBattler.h builder eventargs skill/BuffModel.h skill/BuffStatusType.h
    skill/EffectModel.h skill/SimpleSkill.h skill/SkillConfig.h skill/SkillEnums.h skill/SkillShake.h
    skill/TargetFilters.h skill/ZuvSkillModel.h ZuvBattleLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fighter_model zuv_lua zuv_main_shared
       zuv_util vask_core vask_dto zuv_context zuv_fiber zuv_netx zuv_server
  TEST_DEPS ludra_fake_servers zuv_view zuv_main
  COPTS -ffp-contract=off -fno-fast-math)

# The battle stage (vask.zuv.battlestage, and vask.zuv.battle for the report
# and motions in its battle folder): the playback of recorded motions through
# passages, branches and the stage's command catalogue, its shared values, drawing
# layers and depths, the stage grid's geometry, the element contract with
# the manager that loads and unloads elements, the scene's root, backdrops
# and effects over the asset storage, an effect play's parameters and the
# speed table. One subtree, since the
# stage and the report's motions call each other; it stands above the
# simulation, which never names it.
ludra_library(zuv_battlestage
  FOLDERS
    vask/zuv/battlestage
  PUBLIC
    Avatar.h AvatarTriggers.h AvatarUIController.h BattleDefeatScreen.h BattleResultScreens.h BattleSceneControllers.h
    BattleSceneEffects.h BattleSetting.h BattleStage.h BattleStageConfig.h BattleStageEvents.h
    BattleStageUtil.h BattlefieldRoot.h EffectControllerX.h Passage.h StageAssets.h StageBattlefield.h
    StageBattler.h StageCmds.h StageElementManager.h StageSkillBar.h battle/BattleMotions.h
    battle/BattleRecorder.h battle/BattleReport.h battle/BattleResult.h TotemSecretResultScreen.h ZuvBattlestageLiterals.h
  DEPS ludra_camera_shake ludra_kelto ludra_engine_api ludra_literals zuv_asset zuv_basal zuv_battle zuv_catcher
       zuv_context zuv_fiber zuv_netx zuv_util zuv_core zuv_domain zuv_fighter_model zuv_lua zuv_main_shared
       zuv_package zuv_view ludra_tweenkit vask_dto vask_widgets vask_zuv zuv_common zuv_main_ui zuv_fighter zuv_totemsecret
       zuv_trial
  TEST_DEPS zuv_server ludra_screen_harness ludra_fake_servers)

# The shop module (vask.zuv.shop): the shop types, the shop, shop-goods and
# shop-keeper rows with the shop rules, the seven shops' live state with
# their close-time count-downs, the module's events, its reply handler, its
# event handler and its configuration. Above the context, whose views,
# domains and fibers it uses.
ludra_library(zuv_shop
  FOLDERS
    vask/zuv/shop
  PUBLIC
    ShopConfig.h ShopEventHandler.h ShopEvents.h ShopModel.h ShopOwner.h ShopSOHandler.h ShopTypes.h ShopUtil.h ZuvShopLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_lua zuv_netx zuv_server
       zuv_util zuv_view zuv_context zuv_manor zuv_main_shared zuv_package vask_core vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers)

# The shop screens (vask.zuv.shop): the shop screen with its keeper, offers
# and count-down, the offer widget, the buy dialog, the auto-sell panel, and
# the exchange panel with its goods grid. Above the shop module, whose view
# openings they take over, and the goods icon.
ludra_library(zuv_shop_ui
  FOLDERS
    vask/zuv/shop/ui
  PUBLIC
    ExchangeController.h ShopSceneClasses.h ShopScreens.h ZuvShopUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_view zuv_context zuv_common zuv_asset
       zuv_netx zuv_server zuv_main_shared zuv_package zuv_package_icon zuv_player zuv_shop zuv_util vask_dto
       vask_widgets
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_lua)

# The treasure-box module (vask.zuv.treasurebox): the box kinds and rows,
# the four boxes with their free-draw cool-downs, the last draw's awards, the
# module's event, its reply handler, its event handler and its configuration.
ludra_library(zuv_treasurebox
  FOLDERS
    vask/zuv/treasurebox
  PUBLIC
    TreasureBox.h TreasureBoxConfig.h TreasureBoxEvents.h ZuvTreasureboxLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server
       zuv_util zuv_view zuv_context zuv_manor vask_core vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers)

# The treasure-box screens (vask.zuv.treasurebox): the box screen with its
# three boxes and the award screen that shakes and opens the box and flies
# the awards in, pausing for a newly received fighter. Above the box
# module, the fighters (the receive queue, soul stones, who wears what) and
# the goods.
ludra_library(zuv_treasurebox_ui
  FOLDERS
    vask/zuv/treasurebox/ui
  PUBLIC
    TreasureBoxScreens.h TreasureBoxSceneClasses.h ZuvTreasureboxUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_domain zuv_view zuv_context zuv_common
       zuv_asset zuv_server zuv_main_shared zuv_main_tips zuv_fighter zuv_fighter_model zuv_package zuv_player
       zuv_treasurebox zuv_util vask_widgets zuv_main_boxes
  TEST_DEPS ludra_screen_harness ludra_fake_servers vask_dto)

# The trial module (vask.zuv.trial): the trial families, grades and kinds,
# the trial rows with their grade-to-team tables, the trials of the family
# last asked for with their cool-downs, the fight test, the module's event,
# its reply handler, its event handler and its configuration.
ludra_library(zuv_trial
  FOLDERS
    vask/zuv/trial
  PUBLIC
    Trial.h TrialConfig.h TrialEvents.h TrialEventsHandler.h ZuvTrialLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server
       zuv_util zuv_view zuv_context zuv_manor zuv_main_shared zuv_fighter_model vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers)

# The totem challenge module (vask.zuv.totemsecret): the totem rows, each
# totem with its guard team's health, the owner updated in place by a
# fight's alteration, the module's event, its reply handler, its event
# handler and its configuration.
ludra_library(zuv_totemsecret
  FOLDERS
    vask/zuv/totemsecret
  PUBLIC
    TotemSecret.h TotemSecretConfig.h TotemSecretEventHandler.h TotemSecretEvents.h ZuvTotemsecretLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server
       zuv_view zuv_context zuv_manor zuv_fighter_model vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers zuv_trial)

# The totem challenge screens (vask.zuv.totemsecret): the totem screen with
# its row of totems, award preview, attempts and buttons, one totem of the
# row, and the rule pop-up. Above the totem module, the formation screen it
# opens and the goods icon.
ludra_library(zuv_totemsecret_ui
  FOLDERS
    vask/zuv/totemsecret/ui
  PUBLIC
    TotemSecretScreens.h TotemSecretSceneClasses.h ZuvTotemsecretUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_view zuv_context zuv_common zuv_asset
       zuv_server zuv_netx zuv_main_shared zuv_main_tips zuv_package_icon zuv_formation zuv_shop zuv_totemsecret
       zuv_util vask_dto vask_widgets zuv_fighter
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_fighter_model)

# The trial screens (vask.zuv.trial): the trial screen with the family's
# panel of trial items, their cool-downs and fight buttons, and the award
# preview with its level limits. Above the trial module, the formation
# screen it opens and the goods icon.
ludra_library(zuv_trial_ui
  FOLDERS
    vask/zuv/trial/ui
  PUBLIC
    TrialScreens.h TrialSceneClasses.h ZuvTrialUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_view zuv_context zuv_common zuv_main_shared
       zuv_main_tips zuv_package_icon zuv_formation zuv_trial zuv_util vask_widgets zuv_totemsecret
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_fighter_model zuv_asset vask_dto vask_zuv)

# The activity module's frame and growth funds (vask.zuv.activity): the
# activity kinds with their offer and red-dot tests, the fund tables and the
# two funds, the module's events, the reply routing, its event handler and
# its configuration. Above the mission module, whose owner decides the
# mission activities.
ludra_library(zuv_activity
  FOLDERS
    vask/zuv/activity
  PUBLIC
    ActivityConfig.h ActivityEventHandler.h ActivityEvents.h ActivitySOHandler.h ActivitySwitch.h ActivityTypes.h
    Announcement.h Fund.h Sign.h SwitchValue.h ZuvActivityLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server
       zuv_util zuv_view zuv_context zuv_manor zuv_main_shared zuv_mission zuv_player_events vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers zuv_game_entry zuv_shop zuv_treasurebox zuv_trial zuv_totemsecret zuv_lua zuv_chat zuv_guide zuv_main_handler)

# The widget toolkit (vask.widgets): lists, math, rects and anchors, widgets
# and their geometry, panels with clipping, pooled draw calls, utilities,
# event delegates and the screen-scaling root. Its end-to-end tests run on
# the headless screen harness.
ludra_library(vask_widgets
  FOLDERS
    vask/widgets
  PUBLIC
    core/WexoMath.h core/WexoTools.h input/UICamera.h input/UIEventListener.h input/UIInput.h localization/Localization.h
    interaction/UIButton.h interaction/UIButtonReactions.h interaction/UIGrid.h interaction/UIProgressBar.h
    interaction/UIScrollView.h interaction/UISlider.h interaction/UITable.h interaction/UIToggle.h
    interaction/UIWrapContent.h localization/ByteReader.h render/UIDrawCall.h render/UIPanel.h render/UIRoot.h render/UIWidget.h
    sprite/UI2DSprite.h sprite/UIAtlas.h sprite/UISprite.h sprite/UITexture.h text/BMFont.h text/UIFont.h
    text/UILabel.h text/WexoText.h tween/SpringPosition.h tween/UITweens.h VaskWidgetsLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals
  TEST_DEPS ludra_screen_harness ludra_assetwriter)

# Views (vask.zuv.basal): screens, panels, boxes and overlays opened and
# closed by the view manager, their panel depths by layer, and the engine
# object and screen utilities of the screens. What they need of the main
# module above is installed (ViewHost).
ludra_library(zuv_view
  FOLDERS
    vask/zuv/basal/view
  PUBLIC
    View.h ViewEvents.h ViewHost.h ViewManager.h ZuvLudraUtil.h ZuvScreenUtil.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_core zuv_util zuv_domain zuv_asset zuv_main_shared vask_widgets
  TEST_DEPS ludra_screen_harness zuv_fiber)

# Building blocks the feature screens share (vask.zuv.common): tab groups,
# the pop-up menu and the one-shot interface effect.
ludra_library(zuv_common
  FOLDERS
    vask/zuv/common
  PUBLIC
    LocalNotificationInfo.h MenuController.h ScreenSteps.h ZuvTab.h
  DEPS ludra_kelto ludra_engine_api zuv_context zuv_view zuv_main_shared vask_widgets
  TEST_DEPS ludra_screen_harness ludra_literals)

# The main module's screen hosts (vask.zuv.main): the pop-up box container
# and the confirm-box host, message boxes, the text tip, the tab registry
# and the interface root's panels.
# Beside the blocks the feature screens share, below the screens it hosts.
ludra_library(zuv_main_ui
  FOLDERS
    vask/zuv/common/hosts
  PUBLIC
    MainSceneClasses.h MessageBoxController.h PopBoxContainer.h ZuvUI.h ZuvMainUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_core zuv_asset zuv_view zuv_context
       zuv_main_shared zuv_common vask_widgets
  TEST_DEPS ludra_screen_harness ludra_assetwriter zuv_fiber)

# The main city (vask.zuv.manor): its buildings and menu entries, its event
# set, the domain of the timed menu entries and the module's configuration.
# In vask/zuv/modules: the features that read it lie below the city's scene,
# header and menu (vask/zuv/manor).
ludra_library(zuv_manor
  FOLDERS
    vask/zuv/modules/manor
  PUBLIC
    ManorActivityOwner.h ManorConfig.h ManorEvents.h ManorTypes.h ZuvManorLiterals.h
  DEPS ludra_kelto ludra_literals zuv_core zuv_fiber zuv_context zuv_domain zuv_player_events)

# Red dots (vask.zuv.contentTip): the notice kinds and their checks (over the
# shops, the campaign, the treasure boxes and the fighters), the two loops
# over them and the reminder reply.
ludra_library(zuv_content_tip
  FOLDERS
    vask/zuv/contentTip
  PUBLIC
    ContentTip.h ZuvContentTipLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_server zuv_netx
       zuv_context zuv_main_shared zuv_manor zuv_mission zuv_activity zuv_util vask_dto zuv_shop zuv_campaign
       zuv_treasurebox zuv_fighter)

# The activity screens (vask.zuv.activity): the hub with its tab buttons,
# red dots and counters, the announcement board, the switch tab, the sign-in
# calendar with its claim box, the opening gift, the mission activities and
# the first-charge screen. Above the activity module, the red dots, the
# mission screens' links and the common icon.
ludra_library(zuv_activity_ui
  FOLDERS
    vask/zuv/activity/ui
  PUBLIC
    ActivityScreens.h ActivitySceneClasses.h ZuvActivityUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_view zuv_context zuv_common
       zuv_asset zuv_server zuv_netx zuv_main_shared zuv_main_ui zuv_main_tips zuv_main_common_icon zuv_package_icon
       zuv_package zuv_mission zuv_mission_screens zuv_content_tip zuv_player zuv_manor zuv_activity zuv_util vask_widgets
       vask_zuv
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_fighter_model zuv_lua vask_dto zuv_union_ui)

# The main city's scene (vask.zuv.manor): its two scrolling layers, the
# fling, the buildings with their red dots.
ludra_library(zuv_manor_scene
  FOLDERS
    vask/zuv/manor/scene
  PUBLIC
    ManorController.h ZuvManorSceneLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_view zuv_context zuv_main_shared
       zuv_manor zuv_content_tip zuv_shop vask_widgets zuv_guide zuv_util zuv_formation zuv_package
  TEST_DEPS zuv_player_events ludra_screen_harness zuv_asset)

# The main city's header and resource counters (vask.zuv.manor): the
# player's name, level, portrait, VIP badge and power, and the counters'
# numbers with their boxes. Above the player and the fighters it shows.
ludra_library(zuv_manor_header
  FOLDERS
    vask/zuv/manor/header
  PUBLIC
    RoleInfoUIController.h ZuvManorHeaderLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_core zuv_domain zuv_asset zuv_view
       zuv_context zuv_main_shared zuv_fighter zuv_player zuv_player_events vask_widgets
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_game_entry zuv_role zuv_netx zuv_server zuv_util vask_dto)

# The main city's interface (vask.zuv.manor): the menu table, the menu
# entries, the main menu, the activity icons and the sections a view leaves
# shown over the city.
ludra_library(zuv_manor_ui
  FOLDERS
    vask/zuv/manor/ui
  PUBLIC
    ManorUI.h ZuvManorUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_domain zuv_view zuv_context
       zuv_main_shared zuv_manor zuv_manor_scene zuv_content_tip zuv_activity zuv_player_events vask_widgets
       zuv_guide zuv_battlestage
  TEST_DEPS ludra_screen_harness zuv_manor_header zuv_player)

# The campaign module's head and screens (vask.zuv.campaign): its
# configuration with the seven views, the event handler that opens the map
# and the challenge view, and the level challenge panel with what its buttons
# do. Above the lineups, whose formation screen the challenge opens.
ludra_library(zuv_campaign_ui
  FOLDERS
    vask/zuv/campaign/ui
  PUBLIC
    CampaignBoxPanel.h CampaignConfig.h CampaignDetailsPanel.h CampaignMapScreen.h CampaignMopUpPanel.h CampaignRankingPanel.h
    CampaignSceneClasses.h CampaignUIBtnController.h CampaignZuvAwardPanel.h ChallengePanelController.h ZuvCampaignUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_core zuv_domain zuv_netx zuv_server
       zuv_view zuv_context zuv_asset zuv_fiber zuv_main_shared zuv_manor zuv_package zuv_campaign zuv_fighter_model
       zuv_formation zuv_manor_ui zuv_common zuv_main_common_icon vask_widgets zuv_battlestage zuv_content_tip
       zuv_mission zuv_player zuv_ranking zuv_shop zuv_util zuv_campaign_fighter_item zuv_main_tips zuv_package_icon
  TEST_DEPS zuv_fighter zuv_lua zuv_ware zuv_battle zuv_player_events ludra_fake_servers ludra_screen_harness vask_dto
            zuv_main_icon zuv_game_entry)

# The story scenes (vask.zuv.drama): the drama-group and drama rows with their
# kind rows and parameter records, the action and criterion kind tables and
# kinds, the runtime that plays the groups once per account and saves its
# progress, the module's configuration with the scripted battles, and the
# dialogue and scene-effect boxes. Above the battle stage it drives.
ludra_library(zuv_drama
  FOLDERS
    vask/zuv/drama
  PUBLIC
    DramaActions.h DramaBoxes.h DramaConfig.h DramaCriterias.h DramaKinds.h DramaManager.h DramaModels.h ZuvDramaLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_server zuv_view
       zuv_context zuv_util zuv_player zuv_main_shared zuv_asset zuv_catcher zuv_battle zuv_battlestage zuv_main_ui
       zuv_formation zuv_player_events vask_widgets vask_dto zuv_fighter
  TEST_DEPS ludra_screen_harness ludra_fake_servers zuv_fighter_model zuv_lua)

# The tutorial guide (vask.zuv.basal in vask/zuv/guide): the guide and step
# rows with a guide's progress and rules, the saved progress text, the
# manager, the operation table that turns a step into an action of the game,
# and the story's two guide criteria. Above the formations, fighters, boxes,
# missions and the story it drives or asks.
ludra_library(zuv_guide
  FOLDERS
    vask/zuv/guide
  PUBLIC
    GuideCriterias.h GuideManager.h GuideModel.h GuideScreens.h ZuvOperation.h ZuvGuideLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_core zuv_domain zuv_util zuv_lua zuv_server
       zuv_view zuv_context zuv_catcher zuv_netx zuv_main_shared zuv_main_ui zuv_common zuv_treasurebox zuv_shop zuv_trial
       zuv_fighter zuv_fighter_model zuv_formation zuv_battle zuv_battlestage zuv_campaign zuv_player zuv_player_events
       zuv_drama vask_widgets
  TEST_DEPS ludra_fake_servers ludra_screen_harness)

# The ranking module's domain (vask.zuv.ranking): leaderboards by rank type,
# the ranking table's rows and the ranking screen's columns.
ludra_library(zuv_ranking
  FOLDERS
    vask/zuv/ranking
  PUBLIC
    Ranking.h RankingConfig.h RankingRecords.h ZuvRankingLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_context zuv_util vask_dto)

# The arena module (vask.zuv.colosseo): rank, cool-down and opponents, the
# lucky rankings, the records, the rank award table with its award rules,
# the replies and the rank change of the alteration block, the event
# handler, the main screen with its rows and the rank-rise box. Above the
# formation owner and the battle stage.
ludra_library(zuv_colosseo
  FOLDERS
    vask/zuv/colosseo
  PUBLIC
    Colosseo.h ColosseoConfig.h ColosseoController.h ColosseoEvents.h ColosseoRankHighController.h ColosseoSOHandler.h
    ColosseoSceneClasses.h ZuvColosseoLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_lua zuv_netx zuv_server
       zuv_util zuv_context zuv_fighter_model zuv_ranking zuv_view zuv_asset zuv_manor zuv_battlestage zuv_main_shared
       zuv_formation zuv_fighter zuv_player zuv_content_tip zuv_shop zuv_common zuv_main_common_icon vask_widgets vask_dto
       vask_zuv
  TEST_DEPS zuv_package zuv_ware zuv_battle zuv_player_events ludra_screen_harness ludra_fake_servers zuv_activity)

# The ranking module's screens and wiring (vask.zuv.ranking in
# vask/zuv/ranking/ui): the rank-list replies, the helpers other modules
# share (a page stored, a record made an entry, a ranked player's team for
# the arena's player view), the event handler, the configuration after the
# domain's and the ranking screen. Above the arena, whose player view a team
# fetch opens, and the lineups.
ludra_library(zuv_ranking_screens
  FOLDERS
    vask/zuv/ranking/ui
  PUBLIC
    RankingModule.h RankScreen.h ZuvRankingScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server
       zuv_view zuv_context zuv_ranking zuv_colosseo zuv_formation zuv_fighter zuv_fighter_model zuv_common
       zuv_main_shared zuv_main_ui zuv_manor vask_widgets vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers ludra_screen_harness zuv_asset)

# The mail view (vask.zuv.mail in vask/zuv/mail/ui): the list panel with its
# rows, the reading panel with the appendix and the claims. Above the mail
# module, the award lists and the reward pop-up.
ludra_library(zuv_mail_screens
  FOLDERS
    vask/zuv/mail/ui
  PUBLIC
    MailScreens.h ZuvMailScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server zuv_util
       zuv_view zuv_context zuv_mail zuv_common zuv_main_shared zuv_main_common_icon zuv_mission vask_widgets vask_zuv
  TEST_DEPS zuv_fighter zuv_fighter_model zuv_lua zuv_package zuv_ware zuv_battle zuv_player_events ludra_fake_servers
            ludra_screen_harness)

# The expedition module (vask.zuv.expedition): the chain of levels and its
# queries, the timed challenge levels with their count-downs and the revives
# left from the lord's expedition deaths, the replies, the alteration block's
# two expedition steps, the event handler, the configuration and the map
# screen. Above the fighters' roster and the battle stage.
ludra_library(zuv_expedition
  FOLDERS
    vask/zuv/expedition
  PUBLIC
    ExpeditionAwardScreens.h ExpeditionConfig.h ExpeditionMapScreen.h ExpeditionOwner.h ExpeditionRightConController.h
    ExpeditionSceneClasses.h ExpeditionSync.h ZuvExpeditionLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_core zuv_domain zuv_fighter_model
       zuv_fighter zuv_fiber zuv_context zuv_lua zuv_netx zuv_server zuv_util zuv_view zuv_asset zuv_manor zuv_battle
       zuv_battlestage zuv_formation zuv_main_shared zuv_main_tips zuv_common zuv_shop zuv_package_icon vask_widgets vask_zuv
       vask_dto zuv_campaign_fighter_item
  TEST_DEPS zuv_package zuv_ware zuv_player_events ludra_fake_servers ludra_screen_harness)

# The guild module (vask.zuv.union): the player's guild with its members,
# applicants, donation options and dissolution count-down, the guild-level
# rows, the guild's replies and reactions, the guild war with its castles
# and tables, the war's replies and alteration steps, the module's events and
# its configuration. Above the city's menus and the reward pop-up.
ludra_library(zuv_union
  FOLDERS
    vask/zuv/union
  PUBLIC
    UnionBuild.h UnionDomains.h UnionEvents.h UnionOwner.h UnionSOHandler.h UnionWar.h UnionWarSOHandler.h ZuvUnionLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_netx zuv_server zuv_util
       zuv_view zuv_context zuv_fighter_model zuv_player zuv_ranking zuv_manor zuv_mission vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers)

# The guild screens (the screens' classes in the global namespace): the
# guild panel, list, create box and applicants, the four tabs with the
# notice box, the member rows, action box and card, the donation rows, the
# feast and war rows, the war's view with its castles; the module's
# configuration and event handler, which opens them.
ludra_library(zuv_union_ui
  FOLDERS
    vask/zuv/union/ui
  PUBLIC
    UnionConfig.h UnionEventHandler.h UnionScreens.h UnionWarScreens.h UnionSceneClasses.h UnionScreenParts.h ZuvUnionUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_fiber zuv_netx zuv_server zuv_util
       zuv_view zuv_context zuv_asset zuv_common zuv_main_shared zuv_main_filter zuv_main_tips zuv_main_ui zuv_fighter_model
       zuv_formation zuv_player zuv_role zuv_ranking zuv_manor zuv_chat zuv_union vask_dto vask_widgets vask_zuv
  TEST_DEPS ludra_fake_servers ludra_screen_harness)

# The arena's ranking, card, record, share and rule screens (their classes in
# the global namespace) and the event handler that prepares them when their
# views open. Above the ranking screens, whose team fetch opens the card,
# and the guild screens, whose fighter slots the card shows.
ludra_library(zuv_colosseo_ui
  FOLDERS
    vask/zuv/colosseo/ui
  PUBLIC
    ColosseoRankScreens.h ColosseoRecordScreens.h ColosseoScreensConfig.h ZuvColosseoUiLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_domain zuv_fiber zuv_server
       zuv_view zuv_context zuv_asset zuv_common zuv_main_shared zuv_main_common_icon zuv_fighter_model zuv_player
       zuv_ranking zuv_ranking_screens zuv_chat zuv_colosseo zuv_union_ui vask_widgets vask_zuv
  TEST_DEPS ludra_fake_servers ludra_screen_harness)

# Rich text (vask.zuv.main): the content table's rows, the value paths
# into attribute records, the conversions of raw values into display text,
# the fixed parameters per record kind that mails take and the text
# operations. Above the guild (its positions), the campaign's and fighters'
# models and the missions' types it names.
ludra_library(zuv_main_text
  FOLDERS
    vask/zuv/main/text
  PUBLIC
    RichText.h ZuvMainTextLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_domain zuv_context zuv_util zuv_union zuv_fighter_model
       zuv_mission vask_dto zuv_core)

# The chat module (vask.zuv.chat): the channels and the notice table, the
# events, the configuration with its event handler, the channel replies and
# the texts a message shows. Above rich text and the word filter.
ludra_library(zuv_chat
  FOLDERS
    vask/zuv/chat
  PUBLIC
    ChatConfig.h ChatDomain.h ChatEvents.h ChatMessageProcessor.h ChatPromptsController.h ChatSOHandler.h ChatSceneClasses.h ZuvChatLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server zuv_util
       zuv_view zuv_context zuv_main_shared zuv_main_filter zuv_main_text zuv_content_tip vask_dto vask_widgets vask_zuv zuv_player
  TEST_DEPS ludra_fake_servers ludra_screen_harness)

# The chat screens (vask.zuv.chat): the chat screen with its tabs, rows and
# send panel, the message rows and their body layout, and the chat button
# other screens carry. Above the chat module and the player's portraits.
ludra_library(zuv_chat_screens
  FOLDERS
    vask/zuv/chat/ui
  PUBLIC
    ChatMessageLayout.h ChatMessageRows.h ChatScreen.h ChatScreenClasses.h ChatSendMessageController.h ChatUIController.h
  DEPS ludra_kelto ludra_engine_api zuv_basal zuv_core zuv_domain zuv_server zuv_view zuv_context
       zuv_main_shared zuv_common zuv_chat zuv_content_tip zuv_player vask_widgets vask_zuv
  TEST_DEPS ludra_fake_servers ludra_screen_harness vask_dto zuv_asset)

# The mail module (vask.zuv.mail): the mailbox and the template table, the
# events, the configuration with its event handler and the mailbox replies.
# Above rich text, the red dots, the city's events and the reward pop-up.
ludra_library(zuv_mail
  FOLDERS
    vask/zuv/mail
  PUBLIC
    MailDomain.h MailModule.h ZuvMailLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server zuv_util
       zuv_view zuv_context zuv_main_text zuv_content_tip zuv_manor zuv_mission vask_dto vask_zuv vask_widgets
  TEST_DEPS ludra_fake_servers)

# The handbook module (vask.zuv.handbook): the collected set, its event, the
# configuration with its event handler and the handbook replies.
ludra_library(zuv_handbook
  FOLDERS
    vask/zuv/handbook
  PUBLIC
    Handbook.h ZuvHandbookLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_fiber zuv_netx zuv_server
       zuv_view zuv_context vask_dto vask_zuv
  TEST_DEPS ludra_fake_servers)

# The handbook view (vask.zuv.handbook in vask/zuv/handbook/ui): the tabs,
# the list panel and its fighter and equipment cards. Above the handbook
# module, the roster and the inventory.
ludra_library(zuv_handbook_screens
  FOLDERS
    vask/zuv/handbook/ui
  PUBLIC
    HandbookScreens.h ZuvHandbookScreensLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals zuv_basal zuv_core zuv_domain zuv_server zuv_view zuv_context
       zuv_handbook zuv_fighter zuv_fighter_model zuv_fighter_screens zuv_package zuv_common zuv_main_shared zuv_main_tips
       zuv_asset vask_widgets
  TEST_DEPS ludra_fake_servers ludra_screen_harness zuv_fiber zuv_lua zuv_ware zuv_battle zuv_player_events)

# The game's entry after login (vask.zuv.main): the game data spread over
# every owner a section a frame, and the alteration block's steps that stand
# over several modules. Above every owner it fills.
ludra_library(zuv_game_entry
  FOLDERS
    vask/zuv/main/entry
  PUBLIC
    AlterationSteps.h EntryScene.h GameDataProcessor.h ZuvGameEntryLiterals.h
  DEPS ludra_kelto ludra_engine_api ludra_literals ludra_tweenkit zuv_basal zuv_domain zuv_server zuv_netx
       zuv_asset zuv_view zuv_context zuv_fighter zuv_mission zuv_package zuv_manor zuv_manor_scene zuv_manor_ui zuv_manor_header zuv_main_shared zuv_util vask_dto
       vask_widgets vask_zuv zuv_shop zuv_treasurebox zuv_activity zuv_player zuv_main_icon zuv_player_events zuv_campaign zuv_formation
       zuv_main_boxes zuv_role zuv_main_common_icon zuv_player_screens zuv_drama zuv_guide
  TEST_DEPS zuv_fighter_model zuv_colosseo zuv_expedition zuv_trial zuv_totemsecret zuv_union zuv_mail ludra_screen_harness)

# Test content from a text description: bundles in a streaming-assets folder
# and the configuration prefab, packed with the game's own message-format
# writers (a tool library, so it may use game code).
ludra_library(ludra_content
  FOLDERS
    tools/assetwriter/Content
  PUBLIC
    ContentDescription.h
  DEPS ludra_literals ludra_baseclasses ludra_player ludra_assetwriter ludra_kelto vask_core zuv_lua zuv_main zuv_core
  TEST_DEPS ludra_assetbundles ludra_webstream ludra_persistent ludra_files ludra_object_bindings ludra_kelto_bridge
            ludra_serialize zuv_domain zuv_fighter_model zuv_activity zuv_manor zuv_campaign_ui zuv_main_config)

# The canvas interface: hit tests and pixel snapping of rect transforms, and
# the batching of canvas elements into shared meshes.
ludra_library(ludra_ui
  FOLDERS
    Runtime/UI
  PUBLIC
    CanvasBatch.h CanvasGroup.h RectTransformUtility.h UIClasses.h UIVertex.h
    Canvas.h CanvasManager.h
    CanvasData.h CanvasRenderer.h
  DEPS ludra_core ludra_math ludra_baseclasses ludra_mesh_asset ludra_graphics ludra_shaders ludra_camera
       ludra_renderers ludra_gfxdevice ludra_player
  TEST_DEPS ludra_gfxdevice_recording)

# Copying objects and hierarchies: streams through the serialization layer and
# awakes the copies through the awake-from-load queue, hence its own library
# above the persistent one.
ludra_library(ludra_cloning
  FOLDERS
    Runtime/GameCode/Cloning
  PUBLIC
    CloneObject.h
  DEPS ludra_core ludra_files ludra_serialize ludra_baseclasses ludra_persistent)
# The GUI event queue and the input event record it holds: below the input
# manager, which queues the simulated mouse events, and the GUI, which
# dispatches them.
ludra_library(ludra_gui_events
  FOLDERS
    Runtime/IMGUI/Events
  PUBLIC
    GUIEventManager.h InputEvent.h
  DEPS ludra_math)


# The immediate-mode GUI: so far the stored forms of its styles and offsets,
# which script fields of the wrapping script classes hold.
ludra_library(ludra_imgui
  FOLDERS
    Runtime/IMGUI
  PUBLIC
    GUIStyle.h
  DEPS ludra_math ludra_serialize ludra_baseclasses)

# The immediate-mode GUI at run time: the GUI state, control IDs, the clip
# stack, windows, style drawing, the controls and the GUI manager. Nested
# under the stored styles, which the script serializer reads, so that
# those stay below the device and the text module.
ludra_library(ludra_imgui_runtime
  FOLDERS
    Runtime/IMGUI/Runtime
  PUBLIC
    GUIClip.h GUIControls.h GUIManager.h GUIState.h GUIStyleDrawing.h GUIWindows.h
  DEPS ludra_core ludra_math ludra_baseclasses ludra_modules ludra_scripting ludra_imgui ludra_gui_events
       ludra_gfxdevice ludra_graphics ludra_builtin_textures ludra_shaders ludra_mesh_asset ludra_camera ludra_input
       ludra_player ludra_text_rendering
  TEST_DEPS ludra_gfxdevice_recording ludra_renderers)

# The game clock (the time manager), the input manager with its axes and
# mouse simulation, and the platform input layer of touches and sensors.
ludra_library(ludra_input
  FOLDERS
    Runtime/Input
  PUBLIC
    InputManager.h KeyboardOnScreen.h TimeManager.h TouchInput.h
  DEPS ludra_core ludra_math ludra_baseclasses ludra_platform_common ludra_graphics ludra_gui_events
  TEST_DEPS ludra_serialize)

# Wind: the wind zone component and the wind manager's intrusive list of
# enabled zones, which the particles' external forces and the terrain's
# trees and SpeedTree wind read. The pulse reads the time manager.
ludra_library(ludra_wind
  FOLDERS
    Runtime/Wind
  PUBLIC
    WindManager.h WindZone.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_input
  TEST_DEPS ludra_assetwriter)

# Renderers that build their geometry for the drawing camera on every draw:
# the line builder, the line renderer (class 120) and the trail renderer
# (class 96). Above the cameras, whose current camera and matrices they read,
# and the time manager the trail stamps its points with.
ludra_library(ludra_camera_renderers
  FOLDERS
    Runtime/Graphics/CameraFacing
  PUBLIC
    BillboardAsset.h BillboardBatchManager.h BillboardRenderer.h CameraFacingClasses.h LineBuilder.h LineRenderer.h
    TrailRenderer.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_gfxdevice ludra_mesh_asset ludra_shaders
       ludra_renderers ludra_camera ludra_input
  TEST_DEPS ludra_gfxdevice_recording ludra_graphics_caps)

# The audio service over our sound kit: the audio manager and the audio
# module (Runtime/Audio), sound handles and channel instances
# (Runtime/Audio/sound).
ludra_library(ludra_audio
  FOLDERS
    Runtime/Audio
  PUBLIC
    AudioClip.h AudioCustomFilter.h AudioFilter.h AudioManager.h AudioModule.h AudioReverbZone.h
    AudioSource.h ReverbPresets.h mixer sound
  DEPS ludra_core ludra_math ludra_files ludra_baseclasses ludra_modules ludra_fmod ludra_platform_common
       ludra_input ludra_serialize ludra_www)

# The animation module: the clip asset (curves, compressed rotation curves,
# events, the muscle clip blob checked after reading), controllers and
# avatars (their blobs checked after reading), the components' stored forms,
# the generic binding cache and the animation-set bindings, over the
# animation-graph runtime.
ludra_library(ludra_animation
  FOLDERS
    Runtime/Animation
  PUBLIC
    Animation.h AnimationClip.h AnimationEvent.h AnimationManager.h AnimationSetBinding.h AnimationState.h
    AnimationStateNetworkProvider.h Animator.h AnimatorController.h AnimatorGenericBindings.h AnimatorManager.h
    AnimatorOverrideController.h Avatar.h CobrelAnimation.h GenericAnimationBindingCache.h
    StateMachineBehaviourPlayer.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_modules ludra_mesh ludra_cobrel ludra_cloning
       ludra_renderers ludra_shaders ludra_mesh_asset
  TEST_DEPS ludra_assetwriter ludra_persistent ZLIB::ZLIB)

# The player runtime: engine start-up and shutdown, the player loop, the
# preload manager and level loading, the player's settings and resources.
ludra_library(ludra_player
  FOLDERS
    Runtime/Player
  PUBLIC
    AssetBundleManifest.h AsyncOperation.h BuildSettings.h CaptureScreenshot.h Cursors.h GarbageCollectSharedAssets.h LevelLoading.h Player.h PlayerLoop.h
    PlayerLoopSteps.h PlayerSettings.h PlayerStandIns.h PlayerTransfer.h PreloadManager.h ProceduralLoadHooks.h
    ResourceManager.h
    RuntimeInitializeOnLoadManager.h
  DEPS ludra_core ludra_math ludra_files ludra_serialize ludra_modules ludra_baseclasses ludra_persistent ludra_graphics
       ludra_input ludra_audio ludra_platform_common ludra_gfxdevice ludra_graphics_caps ludra_shaders
       ludra_mesh_asset ludra_renderers ludra_camera ludra_camera_renderers ludra_baked_lighting ludra_animation
       ludra_image_files ludra_wind
  TEST_DEPS ludra_assetwriter ludra_gfxdevice_recording ludra_builtin_textures ludra_cobrel ludra_gfxdevice_gles ludra_eagl)

# Realtime GI: the GI scene manager and its change sets, the environment and
# light input, albedo and emission, the precomputed data, the runtime
# manager over the GI kit with its atlases, worker threads, debug views and
# repair. Above the baked lighting (its settings and scene mapping) and the
# player (its loop step); the fronts install it.
ludra_library(ludra_gi
  FOLDERS
    Runtime/GI
  PUBLIC
    Runtime/GI/GISceneManager.h Runtime/GI/SortedHashArray.h Runtime/GI/SpookyHash.h Runtime/GI/EnvironmentInput.h
    Runtime/GI/GIUtilities.h Runtime/GI/AlbedoRendering.h Runtime/GI/ChartMask.h
    Runtime/GI/Enlighten/EnlightenRuntimeManager.h Runtime/GI/Enlighten/RadiosityDataManager.h
    Runtime/GI/Enlighten/AtlasedSystem.h Runtime/GI/Enlighten/HLRTThreadGroup.h Runtime/GI/GIDebugOverlays.h
  DEPS ludra_core ludra_math ludra_files ludra_baseclasses ludra_modules ludra_gfxdevice ludra_graphics_caps
       ludra_graphics ludra_shaders ludra_renderers ludra_mesh_asset ludra_camera ludra_baked_lighting ludra_player
       ludra_enlighten ludra_platform_common
  TEST_DEPS ludra_assetwriter ludra_gfxdevice_recording)

# Text rendering: the font asset and its glyph cache, dynamic font faces
# over FreeType (allocating through the engine's memory manager) found by
# family and style among the font's own bytes and the system's font files,
# the atlas packing, and the module with its published interface. It hooks
# into the player loop, so it sits above the player and fronts install it.
find_package(Freetype REQUIRED)
ludra_library(ludra_text_rendering
  FOLDERS
    Runtime/TextRendering
  PUBLIC
    DynamicFace.h Font.h FontFaces.h FreeTypeLibrary.h GUIText.h GlyphAtlas.h NativeTextGenerator.h
    ScriptingTextGenerator.h TextFormatting.h TextMesh.h TextMeshGenerator.h TextRenderingModule.h
  DEPS ludra_core ludra_math ludra_baseclasses ludra_serialize ludra_modules ludra_graphics ludra_gfxdevice
       ludra_graphics_caps ludra_input ludra_player ludra_shaders ludra_mesh_asset ludra_renderers ludra_ui
       ludra_camera Freetype::Freetype
  TEST_DEPS ludra_gfxdevice_recording)

# 3D physics: the module and its manager over the physics kit, the collider
# base, box, sphere, capsule and mesh colliders, rigid bodies, constant
# forces, physic materials, the simulation step with its reports, mesh
# cooking and the scene queries behind the engine-wide ray-cast interface.
# It registers its steps into the player loop, so it sits above the player
# and fronts install it.
ludra_library(ludra_dynamics
  FOLDERS
    Runtime/Dynamics
  PUBLIC
    BoxCollider.h CapsuleCollider.h CharacterController.h CharacterJoint.h Cloth.h Collider.h ConfigurableJoint.h ConstantForce.h FixedJoint.h HingeJoint.h
    Joint.h MeshCollider.h MeshCooking.h PhysicMaterial.h PhysicsManager.h PhysicsModule.h Rigidbody.h
    SphereCollider.h SpringJoint.h WheelCollider.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_modules ludra_physics_kit ludra_player
       ludra_input ludra_mesh ludra_mesh_asset ludra_animation ludra_renderers
  TEST_DEPS ludra_gfxdevice ludra_gfxdevice_recording ludra_graphics_caps)

# The legacy multiplayer layer: view identifiers and their batches, the
# state packer, and above them the manager, views, calls and the master
# server interface over our transport.
ludra_library(ludra_network
  FOLDERS
    Runtime/Network
  PUBLIC
    BitstreamPacker.h ConnectionTester.h MasterServerInterface.h NetworkManager.h NetworkModule.h NetworkUtility.h NetworkView.h NetworkViewID.h NetworkViewIDAllocator.h StatePackers.h
  DEPS ludra_core ludra_math ludra_net_transport ludra_baseclasses ludra_modules ludra_input ludra_player
       ludra_animation ludra_dynamics ludra_serialize ludra_cloning ludra_kelto ludra_scripting ludra_kelto_bridge
  TEST_DEPS ludra_engine_api ludra_fake_net_services)

# Terrain: the terrain data asset with its heightmap (heights, normals,
# patch tables and the physics height field its colliders share), texture
# layers, detail and tree records, the patch renderer with its stitched
# index buffers, the terrain manager behind the module interface, and the
# SpeedTree wind (asset, simulation and the manager on the wind step).
ludra_library(ludra_terrain
  FOLDERS
    Runtime/Terrain
  PUBLIC
    DetailDatabase.h DetailRenderer.h Heightmap.h PerlinNoise.h SpeedTreeWind.h SpeedTreeWindManager.h
    SplatDatabase.h SplatMaterials.h Terrain.h TerrainData.h TerrainIndexGenerator.h TerrainManager.h
    TerrainRenderer.h Tree.h TreeDatabase.h TreeRenderer.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_modules ludra_graphics ludra_physics_kit
       ludra_mesh ludra_mesh_asset ludra_gfxdevice ludra_renderers ludra_camera ludra_shaders ludra_input ludra_player
       ludra_wind ludra_texture_atlas ludra_persistent ludra_baked_lighting ludra_camera_renderers
  TEST_DEPS ludra_dynamics ludra_assetwriter ludra_mesh_asset ludra_gfxdevice_recording)

# Terrain physics: the terrain collider (the heightmap's height field and the
# trees' static actors) and the module that attaches it to terrains.
ludra_library(ludra_terrain_physics
  FOLDERS
    Runtime/TerrainPhysics
  PUBLIC
    TerrainCollider.h TerrainPhysicsModule.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_modules ludra_dynamics ludra_terrain
  TEST_DEPS ludra_assetwriter ludra_mesh_asset ludra_physics_kit)

# 2D physics over Box2D: the settings and the manager with its fixed step,
# interpolation and contact filter, 2D rigid bodies, the box, circle, edge
# and polygon colliders (polygons split into convex pieces by the sprite
# meshes' tessellator), 2D materials and the 2D scene queries. Box2D's
# headers stay out of the public ones. It registers its steps into the
# player loop, so it sits above the player and fronts install it.
find_package(box2d CONFIG REQUIRED)
ludra_library(ludra_physics2d
  FOLDERS
    Runtime/Physics2D
  PUBLIC
    AreaEffector2D.h BoxCollider2D.h CircleCollider2D.h Collider2D.h Collision2D.h ConstantForce2D.h
    EdgeCollider2D.h Effector2D.h Joint2D.h Joints2D.h Physics2DManager.h Physics2DModule.h Physics2DSettings.h PhysicsMaterial2D.h PhysicsUpdateBehaviour2D.h
    PlatformEffector2D.h PointEffector2D.h PolygonCollider2D.h Rigidbody2D.h SurfaceEffector2D.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_modules ludra_player ludra_input
       ludra_animation ludra_sprite_mesh ludra_graphics ludra_renderers box2d::box2d)

# Navigation: tile blobs and the tiled mesh with its links and off-mesh
# connections, the queries over it (paths, straight paths, local queries),
# heights, corridors and the path queue, avoidance and the crowd with its
# update jobs. The core returns statuses and never logs.
ludra_library(ludra_navigation
  FOLDERS
    Runtime/AI
  PUBLIC
    Runtime/AI/Internal/NavMesh/NavMesh.h Runtime/AI/Internal/NavMesh/NavMeshAlloc.h
    Runtime/AI/Internal/NavMesh/NavMeshGeometry.h Runtime/AI/Internal/NavMesh/NavMeshNode.h
    Runtime/AI/Internal/NavMesh/NavMeshQuery.h
    Runtime/AI/Internal/NavMesh/NavMeshStatus.h Runtime/AI/Internal/NavMesh/NavMeshTile.h
    Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h
    Runtime/AI/Internal/HeightMesh/HeightMeshData.h Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h
    Runtime/AI/Internal/Obstacles/ObstacleShapes.h
    Runtime/AI/Internal/Crowd/Crowd.h Runtime/AI/Internal/Crowd/LocalBoundary.h
    Runtime/AI/Internal/Crowd/ObstacleAvoidance.h
    Runtime/AI/Internal/Crowd/PathCorridor.h Runtime/AI/Internal/Crowd/PathQueue.h
    Runtime/AI/Internal/Crowd/ProximityGrid.h Runtime/AI/NavMeshData.h
    Runtime/AI/NavMeshManager.h Runtime/AI/NavMeshModule.h Runtime/AI/NavMeshSettings.h
    Runtime/AI/Internal/Components/NavMeshAgent.h Runtime/AI/Internal/Components/NavMeshObstacle.h
    Runtime/AI/Internal/Components/OffMeshLink.h Runtime/AI/Internal/Obstacles/NavMeshCarveData.h
    Runtime/AI/Internal/Obstacles/NavMeshCarving.h Runtime/AI/Internal/Obstacles/NavMeshTileCarving.h
  DEPS ludra_core ludra_math ludra_serialize ludra_baseclasses ludra_modules ludra_player ludra_persistent
       ludra_input
  TEST_DEPS ludra_files)

# Asset bundles: the bundle object and its lookup by name, the registry of
# loaded bundles, extraction from a web stream, unloading, and loading assets
# at once or on the loading thread.
ludra_library(ludra_assetbundles
  FOLDERS
    Runtime/AssetBundles
  PUBLIC
    AssetBundle.h AssetBundleLoading.h WWWCached.h
  DEPS ludra_core ludra_literals ludra_files ludra_serialize ludra_baseclasses ludra_persistent ludra_player
       ludra_webstream ludra_www
  TEST_DEPS ludra_assetwriter ludra_platform_common ludra_fake_http)

# Downloads: the engine's download object and its hand-off to web streams,
# and the platform download (http and https over libcurl, application files).
# libcurl is not linked: CurlLibrary.cpp opens it at the first download, so
# that a start never loads it (its headers are needed, hence the package).
find_package(CURL REQUIRED)
ludra_library(ludra_www
  FOLDERS
    Runtime/WWW
  PUBLIC
    WWW.h WWWConnection.h
  DEPS ludra_core ludra_literals ludra_files ludra_webstream ludra_platform_common
  TEST_DEPS ludra_assetwriter ludra_fake_http)

# The device statistics report: once per installation, a form post of the
# device's hardware to the statistics endpoint (a setting, as its salt).
ludra_library(ludra_report_hardware
  FOLDERS
    Runtime/Utilities/ReportHardware
  PUBLIC
    ReportHardware.h
  DEPS ludra_core ludra_platform_common ludra_graphics ludra_graphics_caps ludra_player ludra_www
  TEST_DEPS ludra_fake_http ludra_baseclasses ludra_files)

# Procedural materials: the Substance system with its generation thread and
# queues, procedural textures and materials, the archive and its linking pass,
# the generation pass with image inputs and the disk cache, over our kit.
ludra_library(ludra_procedural
  FOLDERS
    Runtime/Graphics/ProceduralMaterial
  PUBLIC
    ProceduralCacheFile.h ProceduralMaterial.h ProceduralModule.h ProceduralTexture.h SubstanceArchive.h
    SubstanceSystem.h
  DEPS ludra_core ludra_math ludra_baseclasses ludra_serialize ludra_persistent ludra_graphics ludra_gfxdevice
       ludra_shaders ludra_substance_kit ludra_files ludra_webstream ludra_platform_common ludra_input ludra_player
  TEST_DEPS ludra_gfxdevice_recording ludra_graphics_caps)

# The script-field serializer: compiled command queues that transfer the
# serializable fields of script objects with the engine's transfer kinds.
ludra_library(ludra_kelto_serialization
  FOLDERS
    Runtime/Kelto/SerializationBackend_DirectMemoryAccess
  PUBLIC
    SerializationBackend.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_serialize ludra_baseclasses ludra_math ludra_imgui)

# The behaviour side of the script bridge: script records and their method
# caches, the script behaviour's life cycle, calls into scripts with one
# argument and messages, coroutines, delayed calls by name, thread attachment.
ludra_library(ludra_kelto_bridge
  FOLDERS
    Runtime/KeltoBridge
  PUBLIC
    CommonScriptingClasses.h ComponentSearch.h Coroutine.h DelayedInvoke.h KeltoBehaviour.h KeltoBridge.h
    KeltoManager.h KeltoScript.h KeltoScriptCache.h ScriptComponents.h ScriptingManager.h ScriptingMessages.h
    ScriptingWrappers.h ScriptStoredFields.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_baseclasses ludra_persistent ludra_cloning ludra_player
       ludra_serialize ludra_kelto_serialization ludra_input ludra_files ludra_graphics ludra_graphics_caps
       ludra_platform_common ludra_gui_events ludra_animation ludra_particles ludra_audio ludra_modules ludra_camera
       ludra_imgui_runtime
  TEST_DEPS ludra_engine_api ludra_assetwriter ludra_imgui ludra_imgui_bindings)

# The internal calls of the script-facing canvas interface: the rect
# transform utility's hit test, canvas groups, canvases and canvas renderers.
ludra_library(ludra_ui_bindings
  FOLDERS
    Runtime/Export/UI
  PUBLIC
    UIBindings.h
  DEPS ludra_core ludra_math ludra_kelto ludra_scripting ludra_baseclasses ludra_camera ludra_ui ludra_graphics
       ludra_shaders ludra_kelto_bridge
  TEST_DEPS ludra_engine_api ludra_object_bindings)

# The internal calls of the script-facing objects, game objects, components
# and transforms, and the object searches they need: above the bridge, whose
# wrappers and script records they use.
ludra_library(ludra_object_bindings
  FOLDERS
    Runtime/Export/Objects
  PUBLIC
    ObjectBindings.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_math ludra_baseclasses ludra_cloning ludra_player
       ludra_kelto_bridge
  TEST_DEPS ludra_engine_api)

# The internal calls of the script-facing graphics: resources, layers,
# lights, materials and shaders, textures, meshes, renderers, quality
# settings, sprites, cameras and fonts.
ludra_library(ludra_graphics_bindings
  FOLDERS
    Runtime/Export/Graphics
  PUBLIC
    GraphicsBindings.h
  DEPS ludra_core ludra_math ludra_kelto ludra_scripting ludra_baseclasses ludra_kelto_bridge ludra_player
       ludra_graphics ludra_shaders ludra_mesh_asset ludra_renderers ludra_camera ludra_builtin_textures ludra_modules
       ludra_text_rendering
  TEST_DEPS ludra_engine_api ludra_object_bindings ludra_gfxdevice ludra_gfxdevice_recording ludra_graphics_caps)

# The internal calls of the script-facing immediate-mode GUI (controls,
# events, styles, GUIUtility and GUIClip), over the engine's GUI state.
ludra_library(ludra_imgui_bindings
  FOLDERS
    Runtime/Export/IMGUI
  PUBLIC
    IMGUIBindings.h
  DEPS ludra_core ludra_kelto ludra_math ludra_scripting ludra_baseclasses ludra_imgui ludra_imgui_runtime
       ludra_gui_events ludra_input ludra_kelto_bridge ludra_player ludra_text_rendering
  TEST_DEPS ludra_engine_api)

# The internal calls of the script-facing downloads and asset bundles.
ludra_library(ludra_web_bindings
  FOLDERS
    Runtime/Export/Web
  PUBLIC
    WebBindings.h WebScripting.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_baseclasses ludra_kelto_bridge ludra_assetbundles ludra_www
       ludra_player
  TEST_DEPS ludra_engine_api ludra_object_bindings ludra_assetwriter ludra_player ludra_persistent ludra_files
            ludra_webstream ludra_platform_common ludra_literals ludra_fake_http)

# The internal calls of the script-facing physics classes.
ludra_library(ludra_physics_bindings
  FOLDERS
    Runtime/Export/Physics
  PUBLIC
    PhysicsBindings.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_math ludra_modules ludra_kelto_bridge ludra_dynamics
  TEST_DEPS ludra_engine_api ludra_baseclasses ludra_object_bindings)

# The internal calls of the script-facing 2D physics classes.
ludra_library(ludra_physics2d_bindings
  FOLDERS
    Runtime/Export/Physics2D
  PUBLIC
    Physics2DBindings.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_baseclasses ludra_kelto_bridge ludra_physics2d
  TEST_DEPS ludra_engine_api ludra_object_bindings)

# The internal calls of the script-facing local notifications, over the
# platform layer's wrapper of the application's.
ludra_library(ludra_ios_bindings
  FOLDERS
    Runtime/Export/iOS
  PUBLIC
    GameCenterBindings.h NotificationBindings.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_iphone_player ludra_gamecenter
  TEST_DEPS ludra_engine_api ludra_uikit ludra_platform_common)

# The native side of the scripts' Game Center, over our framework stand-in:
# requests, the bridge's answers to GameCenterPlatform by name, the queue
# the player loop empties one callback a frame.
ludra_library(ludra_gamecenter
  FOLDERS
    PlatformDependent/iPhonePlayer/GameCenter
  PUBLIC
    GameCenter.h
  DEPS ludra_core ludra_kelto ludra_scripting ludra_kelto_bridge ludra_baseclasses ludra_graphics ludra_image_files
       ludra_gamekit ludra_uikit
  TEST_DEPS ludra_engine_api ludra_screen_harness)

# Our stand-in for the platform's Game Center framework: the calls the Game
# Center bridge makes, answered by a scripted kit that tests install.
ludra_library(ludra_gamekit
  FOLDERS
    Platform/Native/GameKit
  PUBLIC
    GameKit.h)

# The internal calls of the script-facing audio source.
ludra_library(ludra_audio_bindings
  FOLDERS
    Runtime/Export/Audio
  PUBLIC
    AudioBindings.h
  DEPS ludra_core ludra_scripting ludra_kelto ludra_kelto_bridge ludra_audio
  TEST_DEPS ludra_engine_api ludra_baseclasses ludra_object_bindings ludra_files)

# The engine's side of the shell: its entry points, the platform events the
# player loop delivers, the system information it answers, the scripts'
# local notifications over the application's.
ludra_library(ludra_iphone_player
  FOLDERS
    PlatformDependent/iPhonePlayer
  PUBLIC
    LibEntryPoints.h LibEntryPointsGLES.h LibEntryPointsMetal.h LocalNotifications.h PlatformEvents.h
  DEPS ludra_core ludra_baseclasses ludra_player ludra_graphics ludra_platform_common ludra_gfxdevice
       ludra_gfxdevice_gles ludra_gfxdevice_metal ludra_metal ludra_input ludra_gui_events ludra_uikit
       ludra_graphics_caps ludra_camera)

# Our stand-in for the application framework: geometry, the application,
# screens, windows, views and view controllers, notifications, the main
# queue, the display link; hosts that run it headless or in an SDL2 window.
# SDL2 is not linked: SdlLibrary.cpp opens it at the first SDL call, so that
# a headless start never loads it (its headers are needed, hence the package).
find_package(SDL2 REQUIRED)
ludra_library(ludra_uikit
  FOLDERS
    Platform/Native/UIKit
  PUBLIC
    Animation.h Controls.h Geometry.h Gestures.h Graphics.h Host.h NavigationController.h Notifications.h
    DropDownMenu.h Motion.h Packages.h RunLoop.h ScrollViews.h Touches.h UIApplicationDelegate.h UIKit.h WebView.h
  DEPS ludra_core ludra_platform_common)

# The channel account SDK, its own tree over the UIKit stand-in: the HTTP
# transport to JSON replies, digests, the scrambler and the request
# signature, its settings and keychain account store, validators and message
# boxes, and the reply models. Nothing of the engine or the game: the game
# reaches it through a C bridge only.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
ludra_library(tarnwel_sdk
  FOLDERS
    TarnwelSDK
  PUBLIC
    Controller/Login/LoginScreens.h Controller/Login/NoticeDetailViewController.h
    Controller/Login/NoticeViewController.h Controller/Login/VerifiCodeView.h Controller/Login/ZQCheckBox.h
    Controller/Login/UserMsgCell.h Controller/Login/UsersTableController.h Controller/Login/UsersTableView.h
    Controller/Login/ZQRegisterSuccessVC.h
    Controller/Login/ZQRegisterVC.h Controller/MemberCenter/EmbeddedWebpageViewController.h
    Controller/MemberCenter/AccountSafeViewController.h Controller/MemberCenter/ChangePwdViewController.h
    Controller/MemberCenter/ChooseVerifyMethodViewController.h
    Controller/MemberCenter/MemberCenterScreens.h Controller/MemberCenter/MemberTableItemViewController.h
    Controller/MemberCenter/PhoneCodeForm.h Controller/MemberCenter/SettingViewController.h
    Controller/MemberCenter/SystemMessagesController.h Controller/MemberCenter/SystemMsgCell.h External/Encodings.h
    External/FlatPlist.h External/JsonValue.h Model Platform/ZQAssistiveTouch.h Platform/ZQAssistiveTouchButton.h
    Platform/ZQAssistiveTouchMenuViewController.h Platform/ZQPlatform.h TarnwelAPI/TarnwelAPI.h
    TarnwelAPI/TarnwelBuildSettings.h TarnwelAPI/TarnwelLog.h TarnwelAPI/ZQConnectionManager.h TarnwelAPI/ZQUtil.h
    TarnwelUIBase/UIButton+EnlargeArea.h TarnwelUIBase/ZQBaseViewController.h TarnwelUIBase/ZQMenuButton.h
  DEPS ludra_uikit ludra_platform_common OpenSSL::Crypto CURL::libcurl PkgConfig::ICU PkgConfig::UUID
  TEST_DEPS ludra_fake_http)

# The fake game, access and channel servers on 127.0.0.1, for tests and the
# program scripts/run starts: frames and envelopes of the game server, the
# scenario files that drive them (a tool library, so it may use game code).
# Only tests name it (TEST_DEPS); the layering check lets game tests do so.
ludra_library(ludra_fake_servers
  FOLDERS
    tools/fakeservers/FakeServers
  PUBLIC
    AccessFake.h ChannelFake.h ClientDownloads.h FakeServers.h FrameServer.h GameFake.h MessageText.h Scenario.h
  DEPS ludra_kelto vask_core vask_dto zuv_basal zuv_netx zuv_server zuv_main_shared tarnwel_sdk ludra_fake_http ludra_web_bindings ludra_www
       ludra_webstream ludra_platform_common OpenSSL::Crypto
  TEST_DEPS ludra_uikit)

# The multiplayer layer's outside services on 127.0.0.1 (the master server),
# for its tests and the network demo.
ludra_library(ludra_fake_net_services
  FOLDERS
    tools/fakeservers/NetServices
  PUBLIC
    FakeFacilitator.h FakeMasterServer.h FakeProxy.h
  DEPS ludra_net_transport)

# What the multiplayer demo's players play it with: its script
# class (on the demo's prefab) and a server's or a client's steps.
ludra_library(ludra_netdemo
  FOLDERS
    tools/netdemo/NetDemo
  PUBLIC
    NetDemoRole.h NetDemoScripts.h
  DEPS ludra_network ludra_net_transport ludra_engine_api ludra_kelto ludra_baseclasses ludra_math)

# Our sound kit: system, sounds, channels, groups, DSP units and the DSP
# clock, mixing float stereo on its own thread into an SDL2 audio device
# (opened at the first call, like the window host's), the null output or
# the recording output. Decodes WAV itself, Ogg Vorbis through libvorbisfile
# and MPEG through libmpg123.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# The tests encode their Ogg Vorbis sounds themselves (libvorbisenc, part of libvorbis-dev).
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
ludra_library(ludra_fmod
  FOLDERS
    Platform/Native/FMOD
  PUBLIC
    SoundBank.h fmod.h
  DEPS ludra_core Threads::Threads PkgConfig::VORBISFILE PkgConfig::MPG123
  TEST_DEPS PkgConfig::VORBISENC)

# Our stand-in for the platform's OpenGL ES context: EGL with Mesa, surfaceless.
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
ludra_library(ludra_eagl
  FOLDERS
    Platform/Native/EAGL
  PUBLIC
    EAGLContext.h
  DEPS PkgConfig::EGL PkgConfig::GLESV2)

# Our stand-in for the platform's GPU interface: devices, queues, command
# buffers and encoders that log what they are told, buffers and textures that
# keep their bytes, a library "compiler" that finds entry points.
ludra_library(ludra_metal
  FOLDERS
    Platform/Native/Metal
  PUBLIC
    Metal.h
  DEPS Threads::Threads)

# The fixed-function record and its GLSL and Metal generators.
ludra_library(ludra_gfxdevice_ffp
  FOLDERS
    Runtime/GfxDevice/ffp
  PUBLIC
    FFPState.h FfpShaderGeneratorGLES.h FfpShaderGeneratorMetal.h
  DEPS ludra_core ludra_gfxdevice ludra_shaders)

# The OpenGL ES back end's layers under its device: the function tables and
# their caching layer, the capabilities, the state cache and buffer pool,
# framebuffers and render surfaces, texture formats and uploads, readback.
ludra_library(ludra_gfxdevice_gles
  FOLDERS
    Runtime/GfxDevice/opengles
  PUBLIC
    ApiGLES.h BuffersGLES.h DeviceStateGLES.h FrameBufferGLES.h GfxDeviceGLES.h TexturesGLES.h
  DEPS ludra_core ludra_math ludra_files ludra_gfxdevice ludra_gfxdevice_ffp ludra_graphics_caps ludra_graphics ludra_shaders
       ludra_platform_common PkgConfig::EGL PkgConfig::GLESV2 ${CMAKE_DL_LIBS}
  TEST_DEPS ludra_eagl)

# The Metal back end over the stand-in: the device with its pipeline and
# depth-stencil caches, buffers and the constant ring, passes and readback,
# programs, textures and samplers, the fixed-function emulation.
ludra_library(ludra_gfxdevice_metal
  FOLDERS
    Runtime/GfxDevice/metal
  PUBLIC
    BuffersMetal.h GfxDeviceMetal.h GpuProgramMetal.h MetalContext.h RenderSurfaceMetal.h TexturesMetal.h
  DEPS ludra_core ludra_math ludra_gfxdevice ludra_gfxdevice_ffp ludra_graphics_caps ludra_graphics ludra_shaders
       ludra_metal)

# The application shell: the application controller, frame driving, views
# and view controllers, the splash screen (PNG launch images), the display
# manager's main display.
find_package(PNG REQUIRED)
find_package(X11 REQUIRED)
ludra_library(ludra_shell
  FOLDERS
    Classes
  PUBLIC
    LudraAppController.h Ludra/FrameImageFile.h Ludra/RecordingDeviceOption.h Ludra/RenderingSurfaceMTL.h PlayerConsole.h
    UI/Keyboard.h
  DEPS ludra_core ludra_player ludra_graphics ludra_platform_common ludra_iphone_player ludra_uikit ludra_eagl
       ludra_gfxdevice ludra_gfxdevice_recording ludra_gfxdevice_gles ludra_gfxdevice_metal ludra_metal
       ludra_graphics_caps ludra_input PkgConfig::GLESV2
       PNG::PNG ludra_camera ludra_image_files
  TEST_DEPS ludra_assetwriter X11::X11 ludra_files)

# The player's script start-up, installed by the fronts: above the bridge, the
# object bindings and the script-facing classes, reaching the player and the
# shell only through their installed slots.
ludra_library(ludra_player_scripts
  FOLDERS
    Classes/PlayerScripts
  PUBLIC
    PlayerScripts.h
  DEPS ludra_core ludra_scripting ludra_baseclasses ludra_player ludra_kelto_bridge ludra_object_bindings ludra_canvas_ui
       ludra_web_bindings ludra_graphics_bindings ludra_engine_api ludra_assetbundles ludra_www ludra_dynamics
       ludra_physics2d ludra_physics_bindings ludra_physics2d_bindings ludra_text_rendering ludra_audio_bindings ludra_particles ludra_ios_bindings
       ludra_gamecenter ludra_procedural ludra_umbra_module ludra_navigation ludra_imgui_runtime ludra_particles_legacy ludra_terrain ludra_terrain_physics
       ludra_imgui_bindings ludra_ui_bindings ludra_ui ludra_gi ludra_network
  TEST_DEPS ludra_kelto ludra_shell ludra_uikit ludra_assetwriter ludra_gui_events ludra_camera ludra_math
            ludra_gfxdevice_recording ludra_graphics_caps ludra_graphics ludra_screen_harness)

# The account bridge's native side: the C functions the game's scripts call,
# the native facade with the channel account's state and its delegate, and
# the words sent back to the script hub through the engine's message queue.
ludra_library(ludra_vask_sdk
  FOLDERS
    Classes/VaskSDK
  PUBLIC
    VaskLudraAPI.h VaskSDK.h VaskUtil.h
  DEPS ludra_core ludra_literals ludra_web_bindings)

# The channel glue on the application controller: launch hooks that make it
# the bridge's delegate and configure the channel platform, and the delegate
# between the bridge and the platform.
ludra_library(ludra_tarnwel_glue
  FOLDERS
    Classes/TarnwelSDK
  PUBLIC
    LudraAppController+ZQ.h
  DEPS ludra_shell ludra_vask_sdk tarnwel_sdk ludra_uikit
  TEST_DEPS ludra_platform_common ludra_literals)

# Test infrastructure: the real shell, engine and script runtime headless in
# a test, over a data folder the test writes, with input through the shell's
# own path and logs of what the scene heard. Only tests name it (TEST_DEPS).
ludra_library(ludra_screen_harness
  FOLDERS
    Tests/ScreenHarness
  PUBLIC
    GoldenFrames.h HeadlessPlayerData.h ScreenHarness.h ScreenLog.h
    CanvasQuads.h
  DEPS ludra_core ludra_baseclasses ludra_player ludra_kelto ludra_kelto_bridge ludra_engine_api ludra_dynamics ludra_canvas_ui
       ludra_physics2d ludra_assetwriter ludra_shell ludra_uikit ludra_iphone_player ludra_platform_common ludra_player_scripts
       ludra_math ludra_www ludra_webstream ludra_literals ludra_graphics_caps PNG::PNG ludra_audio ludra_fmod
       ludra_camera ludra_gfxdevice_recording ludra_shaders ludra_renderers ludra_input ludra_graphics
       ludra_navigation ludra_terrain ludra_terrain_physics ludra_network
  TEST_DEPS ludra_text_rendering ludra_mesh_asset ludra_gi ludra_baked_lighting ludra_netdemo ludra_gfxdevice)

# The process: the headless front, or the SDL2 window where a display exists.
ludra_tool(ludra_headless FOLDERS Classes/HeadlessPlayer
  DEPS ludra_shell ludra_player ludra_report_hardware ludra_uikit ludra_platform_common ludra_iphone_player ludra_persistent ludra_files ludra_core
       ludra_player_scripts ludra_standard_assets ludra_kelto_bridge ludra_engine_api ludra_audio ludra_vask_sdk ludra_tarnwel_glue tarnwel_sdk zuv_login
       zuv_login_entry zuv_main_ui zuv_game_entry zuv_campaign_ui zuv_campaign zuv_formation zuv_colosseo zuv_expedition zuv_view zuv_main_common_icon zuv_mission zuv_campaign_fighter_item zuv_fighter_model vask_dto zuv_domain zuv_manor_scene zuv_manor_header zuv_battle zuv_battlestage
       zuv_context zuv_main_shared vask_widgets ludra_graphics zuv_fighter zuv_fighter_screens zuv_manor_ui zuv_chat zuv_chat_screens
       zuv_package zuv_package_icon zuv_package_screens ludra_gfxdevice_metal zuv_mission_screens
       zuv_shop zuv_shop_ui zuv_treasurebox zuv_treasurebox_ui zuv_ware zuv_ware_screens zuv_mail_screens zuv_ranking_screens
       zuv_handbook zuv_handbook_screens zuv_player_screens zuv_union zuv_union_ui zuv_colosseo_ui ludra_kelto zuv_totemsecret zuv_totemsecret_ui zuv_trial_ui zuv_basal zuv_drama zuv_guide zuv_activity zuv_activity_ui ludra_www
       zuv_login_dev zuv_dev_scenes ludra_netdemo zuv_server zuv_netx zuv_main_tips zuv_main_boxes zuv_player)

# The multiplayer demo's fake master server on 127.0.0.1 (its players are
# headless players with a part of the demo).
ludra_tool(netdemo FOLDERS tools/netdemo
  DEPS ludra_fake_net_services)

# The navigation demo: a crowd crossing a grid of tiles stored as a
# NavMeshData asset, replayed with no workers and compared bit for bit.
ludra_tool(navdemo FOLDERS tools/navdemo
  DEPS ludra_navigation ludra_core ludra_baseclasses ludra_serialize ludra_files)
