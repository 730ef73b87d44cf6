// Description setters for audio clips, sources and the audio manager:
//   object <id> AudioClip: set resource <path> (the sound file, read whole);
//     set loadType 0..2; set channels, frequency, bitsPerSample <int>;
//     set compression <int>; set preload 0|1; set legacy3D 0|1;
//     set subsound <index into a bank>
//   object <id> AudioSource: set volume, pitch, minDistance, maxDistance,
//     pan, dopplerLevel <float>; set priority <int>; set rolloffMode 0..2;
//     set loop, mute, playOnAwake 0|1; set spatialBlend <0..1> (one key);
//     ref clip <AudioClip id>
//   object <id> AudioManager: set volume, rolloffScale, dopplerFactor
//     <float>; set sampleRate, dspBufferSize, virtualVoices, realVoices <int>;
//     set disableAudio 0|1
//   object <id> AudioListener: no settings of its own
// Values go through the classes' own setters and bounds where they have them;
// the consistency check bounds the rest when the player loads them.
#pragma once

void RegisterAudioDescriptionSetters();
// The mixers', their groups' and snapshots', the filters' and reverb zones'
// (AudioMixerDescription.cpp); RegisterAudioDescriptionSetters calls it.
void RegisterAudioMixerDescriptionSetters();

#include <string>
#include <vector>

// Writes our sub-sound bank of the sound files to output (clips name a
// sub-sound by its index); false with the reason when an input cannot be read
// or the sounds do not fit a bank.
bool WriteSoundBankFile(const std::string& output, const std::vector<std::string>& inputs, std::string& error);
