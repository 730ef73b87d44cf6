// Description setters for particle systems (the legacy components'
// are in LegacyParticleDescription.h):
//   object <id> ParticleSystem
//     set lengthInSec, startDelay, speed <float>; set randomSeed <0..4294967295>
//     set looping, prewarm, playOnAwake, moveWithTransform 0|1
//     set module <module name> 0|1   a module's switch, by its stored name
//                                    (EmissionModule, ShapeModule, VelocityModule, ...)
//     set startLifetime, startSpeed, startSize, startRotation <float>
//     set startColor r g b a         bytes 0..255
//     set gravityModifier <float>; set maxNumParticles <0..1000000>
//     set emissionType 0|1 (time, distance); set rate <float>
//     set burst <time> <count>       adds one of at most four bursts
//     set shapeType 0..12; set radius, angle, length, arc <float>
//     set box x y z; set randomDirection 0|1
//     set velocity x y z; set force x y z       constants per axis
//     set limitVelocity <magnitude> <dampen>; set externalForces <multiplier>
//     set colorOverLifetime r g b a; set colorBySpeed r g b a
//     set sizeOverLifetime, sizeBySpeed, rotationOverLifetime, rotationBySpeed <float>
//     set colorBySpeedRange, sizeBySpeedRange, rotationBySpeedRange <min> <max>
//     set textureSheet <tilesX> <tilesY> <cycles>
//     ref subEmitterBirth, subEmitterBirth1, subEmitterCollision,
//         subEmitterCollision1, subEmitterDeath, subEmitterDeath1 <id>
//                                    another ParticleSystem in that slot
//   object <id> ParticleSystemRenderer
//     set renderMode 0..4 (billboard, stretched, horizontal, vertical, mesh)
//     set sortMode 0..3 (unsorted, by distance, oldest on top, youngest on top)
//     set maxParticleSize, cameraVelocityScale, velocityScale, lengthScale,
//         sortingFudge, normalDirection <float>
//     ref material <id>              fills the next material slot
//     ref mesh <id>                  fills the next of four mesh slots
// The modules' and the renderer's own consistency checks bound what the
// player reads.
#pragma once

void RegisterParticleDescriptionSetters();
