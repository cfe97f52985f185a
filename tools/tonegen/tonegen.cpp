// tonegen: writes the game's placeholder sounds. Each line of the list file
// names one sound:
//
//   <data path> <frequency Hz> <milliseconds> [channels]
//
// A path ending in ".ogg" is written as Ogg Vorbis, any other as 16-bit WAV.
// A path of the form "<archive>.zip:<entry>" puts the sound into that zip
// archive (created afresh) under the entry name. Blank lines and lines
// starting with "#" are skipped.
//
// Usage: tonegen <data folder> <list file>

#include <sndfile.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kToneRate = 22050;

// A tone with a short fade at both ends (no clicks), a quarter of full scale.
std::vector<float> MakeTone(double frequency, int milliseconds, int channels) {
    const size_t frames = static_cast<size_t>(kToneRate) * milliseconds / 1000;
    const size_t fade = std::min<size_t>(frames / 4, kToneRate / 100);
    std::vector<float> samples(frames * channels);
    for (size_t f = 0; f < frames; ++f) {
        double gain = 0.25;
        if (fade > 0 && f < fade) gain *= static_cast<double>(f) / fade;
        if (fade > 0 && frames - f < fade) gain *= static_cast<double>(frames - f) / fade;
        const float value = static_cast<float>(gain * std::sin(2.0 * M_PI * frequency * f / kToneRate));
        for (int c = 0; c < channels; ++c) samples[f * channels + c] = value;
    }
    return samples;
}

bool WriteTone(const std::string& path, double frequency, int milliseconds, int channels) {
    SF_INFO info{};
    info.samplerate = kToneRate;
    info.channels = channels;
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::cerr << "tonegen: cannot write " << path << ": " << sf_strerror(nullptr) << "\n";
        return false;
    }
    const std::vector<float> samples = MakeTone(frequency, milliseconds, channels);
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tonegen <data folder> <list file>\n";
        return 2;
    }
    const std::filesystem::path data = argv[1];
    std::ifstream list(argv[2]);
    if (!list) {
        std::cerr << "tonegen: cannot read " << argv[2] << "\n";
        return 1;
    }
    // Archive path -> (entry name, sound bytes).
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> archives;
    const std::filesystem::path scratch = data / ".tonegen";
    int count = 0;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path;
        double frequency = 0.0;
        int milliseconds = 0;
        int channels = 1;
        if (!(fields >> path >> frequency >> milliseconds)) {
            std::cerr << "tonegen: bad line: " << line << "\n";
            return 1;
        }
        fields >> channels;
        const size_t colon = path.find(".zip:");
        if (colon != std::string::npos) {
            const std::string archive = path.substr(0, colon + 4);
            const std::string entry = path.substr(colon + 5);
            const std::string temporary = (scratch / entry).string();
            if (!WriteTone(temporary, frequency, milliseconds, channels)) return 1;
            archives[archive].emplace_back(entry, ReadWhole(temporary));
        } else if (!WriteTone((data / path).string(), frequency, milliseconds, channels)) {
            return 1;
        }
        ++count;
    }
    for (auto& [archive, entries] : archives) {
        const std::string target = (data / archive).string();
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::remove(target);
        int error = 0;
        zip_t* zip = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (zip == nullptr) {
            std::cerr << "tonegen: cannot create " << target << "\n";
            return 1;
        }
        for (auto& [entry, bytes] : entries) {
            zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
            if (source == nullptr || zip_file_add(zip, entry.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
                if (source != nullptr) zip_source_free(source);
                std::cerr << "tonegen: cannot add " << entry << " to " << target << "\n";
                zip_discard(zip);
                return 1;
            }
        }
        if (zip_close(zip) != 0) {
            std::cerr << "tonegen: cannot write " << target << "\n";
            return 1;
        }
    }
    std::filesystem::remove_all(scratch);
    std::cout << "tonegen: " << count << " sounds\n";
    return 0;
}
