#pragma once

// Short WAVE files synthesised for the sample installation: map music loops,
// player taunts and the about box's two sounds. 22,050 Hz, 16-bit mono PCM.

#include <string>

namespace kv::sample {

// A few bars of music; `seed` picks the key and the tempo, so maps differ.
std::string MusicWave(int seed);

// A short taunt whose pitch follows `seed`.
std::string TauntWave(int seed);

// A falling, wavering howl (the mail link).
std::string NightmareWave();

// A rising whistle (the web link).
std::string WhistleWave();

}  // namespace kv::sample
