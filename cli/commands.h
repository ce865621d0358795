#pragma once

#include <string>
#include <vector>

namespace zanvio::cli {

// Each command takes the words after its name and returns the exit status; mistakes in the
// words throw UsageError, failures of files and media throw their own errors.
int runStill(const std::vector<std::string>& words);
int runEffects(const std::vector<std::string>& words);
int runSheet(const std::vector<std::string>& words);
int runVoice(const std::vector<std::string>& words);
int runVoices(const std::vector<std::string>& words);
int runMake(const std::vector<std::string>& words);
int runClip(const std::vector<std::string>& words);
int runLibrary(const std::vector<std::string>& words);
int runCameras(const std::vector<std::string>& words);
int runMicrophones(const std::vector<std::string>& words);

}  // namespace zanvio::cli
