#include "Sdk/Sound/SoundDecoder.h"

#include <sndfile.h>

#include <cstring>

#include "Sdk/Sound/SoundBackend.h"

namespace Sdk {

namespace {

struct SSoundMemoryReader {
    const unsigned char* pData;
    sf_count_t iSize;
    sf_count_t iPos;
};

sf_count_t SoundMemLength(void* user) { return static_cast<SSoundMemoryReader*>(user)->iSize; }

sf_count_t SoundMemSeek(sf_count_t offset, int whence, void* user) {
    auto* r = static_cast<SSoundMemoryReader*>(user);
    sf_count_t pos = offset;
    if (whence == SEEK_CUR) pos = r->iPos + offset;
    else if (whence == SEEK_END) pos = r->iSize + offset;
    if (pos < 0 || pos > r->iSize) return -1;
    r->iPos = pos;
    return pos;
}

sf_count_t SoundMemRead(void* ptr, sf_count_t count, void* user) {
    auto* r = static_cast<SSoundMemoryReader*>(user);
    sf_count_t left = r->iSize - r->iPos;
    if (count > left) count = left;
    if (count > 0) std::memcpy(ptr, r->pData + r->iPos, static_cast<size_t>(count));
    r->iPos += count;
    return count;
}

sf_count_t SoundMemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t SoundMemTell(void* user) { return static_cast<SSoundMemoryReader*>(user)->iPos; }

// Mixes interleaved samples down to one channel.
void SoundMixDown(CSoundPcm& pcm) {
    if (pcm.iChannels <= 1) return;
    const size_t frames = pcm.samples.size() / pcm.iChannels;
    std::vector<int16_t> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        int32_t sum = 0;
        for (int c = 0; c < pcm.iChannels; ++c) sum += pcm.samples[f * pcm.iChannels + c];
        mono[f] = static_cast<int16_t>(sum / pcm.iChannels);
    }
    pcm.samples.swap(mono);
    pcm.iChannels = 1;
}

bool SoundReadAll(SNDFILE* file, const SF_INFO& info, bool mono, CSoundPcm& out, int& error) {
    if (file == nullptr) {
        error = SOUND_ERR_FORMAT;
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        error = SOUND_ERR_FORMAT;
        return false;
    }
    out.iChannels = info.channels;
    out.iRate = info.samplerate;
    out.samples.assign(static_cast<size_t>(info.frames) * info.channels, 0);
    const sf_count_t read = sf_readf_short(file, out.samples.data(), info.frames);
    sf_close(file);
    out.samples.resize(static_cast<size_t>(read < 0 ? 0 : read) * info.channels);
    if (mono || out.iChannels > 2) SoundMixDown(out);
    error = SOUND_OK;
    return true;
}

} // namespace

bool CSoundDecoder::DecodeFile(const std::string& path, bool mono, CSoundPcm& out, int& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        error = sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT ? SOUND_ERR_FORMAT : SOUND_ERR_FILE_NOTFOUND;
        // sf_open reports a missing file as a system error.
        FILE* probe = std::fopen(path.c_str(), "rb");
        if (probe != nullptr) {
            std::fclose(probe);
            error = SOUND_ERR_FORMAT;
        } else {
            error = SOUND_ERR_FILE_NOTFOUND;
        }
        return false;
    }
    return SoundReadAll(file, info, mono, out, error);
}

bool CSoundDecoder::DecodeMemory(const void* data, size_t size, bool mono, CSoundPcm& out, int& error) {
    if (data == nullptr || size == 0) {
        error = SOUND_ERR_INVALID_PARAM;
        return false;
    }
    SSoundMemoryReader reader{static_cast<const unsigned char*>(data), static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{SoundMemLength, SoundMemSeek, SoundMemRead, SoundMemWrite, SoundMemTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    return SoundReadAll(file, info, mono, out, error);
}

bool CSoundDecoder::DecodeRaw(const void* data, size_t size, int channels, int rate, bool mono, CSoundPcm& out,
                              int& error) {
    if (data == nullptr || channels <= 0 || rate <= 0) {
        error = SOUND_ERR_INVALID_PARAM;
        return false;
    }
    out.iChannels = channels;
    out.iRate = rate;
    const size_t frames = size / (sizeof(int16_t) * channels);
    out.samples.resize(frames * channels);
    std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(int16_t));
    if (mono || channels > 2) SoundMixDown(out);
    error = SOUND_OK;
    return true;
}

} // namespace Sdk
