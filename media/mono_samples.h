#pragma once

#include <filesystem>
#include <vector>

namespace zanvio {

// Decodes the main sound stream of a file into mono samples at sampleRate. Throws MediaError.
std::vector<float> readMonoSamples(const std::filesystem::path& path, int sampleRate);

}  // namespace zanvio
