// Fixed build settings for the channel SDK's tests: a salt, a scrambler
// key and alphabet of the tests' own and base addresses on 127.0.0.1
// (the port of a test server, or one nothing listens on).
#pragma once

#include <string>

#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"

namespace tarnweltest
{
inline const char kSalt[] = "qwerty42";
inline const char kKey[] = "k3y-8byt";
// The Base64 alphabet reversed, "+/" replaced by "-_".
inline const char kAlphabet[] = "_-9876543210zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA";

inline tarnwel::TarnwelBuildSettings Settings(int port = 9)
{
    tarnwel::TarnwelBuildSettings s;
    s.signatureSalt = kSalt;
    s.scramblerKey = kKey;
    s.scramblerAlphabet = kAlphabet;
    s.appKey = "test-app-key";
    s.baseURLString = "http://127.0.0.1:" + std::to_string(port) + "/";
    s.httpsBaseURLString = "https://127.0.0.1:" + std::to_string(port) + "/";
    return s;
}

inline void Install(int port = 9)
{
    tarnwel::TarnwelBuildSettings::Install(Settings(port));
}
}  // namespace tarnweltest
