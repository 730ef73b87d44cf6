// One camera's scene culling: the culling parameters over the scene's lists,
// the LOD data of every LOD group manager, and CullScene, which runs the
// renderer jobs, the light culling, the culling-output callbacks, the
// will-render messages and the visible-node copies.
#pragma once

struct CameraCullingParameters;
struct CullResults;
struct SceneCullingParameters;

// Fills the results' scene culling parameters for the camera of
// cameraParameters: the five renderer lists, the culling output, the camera's
// view, the occlusion state and the LOD data.
void PrepareSceneCullingParameters(const CameraCullingParameters& cameraParameters, int renderPath,
                                   CullResults& results);
// One LOD mask and fade per group of every LOD group manager, for the view of
// the results' scene culling parameters.
void PrepareLODCullingData(CullResults& results, bool skipTerrain);

// Culls parameters' lists into results (main thread). On return the visible
// indices, the visible nodes with their transform data and the will-render
// messages are done; per-object light culling may still run behind the
// results' per-object lights fence.
void CullScene(SceneCullingParameters& parameters, CullResults& results);

// The active lights of the view and the lights that cast shadows into it
// (main thread, while the renderer jobs run). Needs the results' shadow cull
// data; without it, or without lights, the active lights stay empty.
void CullLights(const SceneCullingParameters& parameters, CullResults& results);
