// Description setters for the multiplayer layer's stored forms:
//   object <id> NetworkManager
//     set sendrate <float above 0>       state sends per second
//     set debugLevel <0..2>
//     set prefab <32 hex digits>         a prefab's asset GUID (as the
//                          engine prints GUIDs); the object's n-th "ref
//                          prefab" line names the game object of its n-th
//                          "set prefab" line (until then, and without one,
//                          the GUID names no prefab)
//     ref prefab <GameObject>
//   object <id> NetworkView
//     set stateSynchronization 0|1|2     off, reliable delta, unreliable
//     set sceneID <1..>                  a scene view's fixed identifier
//     ref observed <Component>           the component whose state it sends
#pragma once

void RegisterNetworkDescriptionSetters();
// The multiplayer layer's classes, for descriptions that make them (the
// player reads its managers' stored forms).
void RegisterNetworkDescriptionClass();
