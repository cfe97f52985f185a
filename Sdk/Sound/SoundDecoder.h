#pragma once
// Decoding of sound files to 16-bit PCM through libsndfile (WAV, OGG, FLAC
// and the other formats it reads). No device is touched: safe on any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

struct CSoundPcm {
    std::vector<int16_t> samples; // interleaved
    int iChannels = 0;
    int iRate = 0;
};

class CSoundDecoder {
public:
    // mono: mix the channels down to one (positional sounds). Files of more
    // than two channels are always mixed down to one. False when the file is
    // missing or cannot be decoded (error: a SOUND_ERR_ code).
    static bool DecodeFile(const std::string& path, bool mono, CSoundPcm& out, int& error);
    static bool DecodeMemory(const void* data, size_t size, bool mono, CSoundPcm& out, int& error);
    // Raw 16-bit PCM of the given layout.
    static bool DecodeRaw(const void* data, size_t size, int channels, int rate, bool mono, CSoundPcm& out,
                          int& error);
};

} // namespace Sdk
