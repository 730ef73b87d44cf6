// Description setters for the canvas interface's stored objects:
//   object <id> Canvas
//     set renderMode 0|1|2             overlay, camera, world space
//     ref camera <id>                   the camera of a camera canvas
//     set planeDistance <float>
//     set pixelPerfect, receivesEvents, overrideSorting, overridePixelPerfect 0|1
//     set sortingLayerID <int>; set sortingOrder <-32768..32767>
//   object <id> CanvasGroup
//     set alpha <0..1>; set interactable, blocksRaycasts, ignoreParentGroups 0|1
//   object <id> CanvasRenderer          (no fields: scripts fill it)
//   object <id> RectTransform           (a Transform's lines too: parent, position, scale)
//     set anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot <x> <y>
#pragma once

void RegisterCanvasDescriptionSetters();
