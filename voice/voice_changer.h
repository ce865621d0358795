#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zanvio {

// The voice operations. Stateless: every render builds and releases its own engine.
class VoiceChanger {
public:
    using Completion = std::function<void(std::optional<std::filesystem::path>)>;

    // The processed voice's fixed file in the temporary directory, with the making's other
    // intermediate files and away from the library, which takes every file of the documents
    // directory for a movie.
    static constexpr const char* kOutputFileName = "mixLoopProcessed.m4a";

    // Renders the sound at source through the named voice into the fixed file, synchronously,
    // and calls completion exactly once on the main queue's next turn: with the file's location,
    // or with nothing when the source cannot be read, there is no temporary directory or the
    // file could not be written. A name that is not a voice renders as "Normal".
    static void renderVoice(const std::string& voiceName, const std::filesystem::path& source, Completion completion);

    // The voice's sample in the bundle, as URL text: the resource path, the name and ".m4a".
    // Nothing when there is no resource path or it is not valid URL text.
    static std::optional<std::string> previewFileURL(const std::string& voiceName);
};

}  // namespace zanvio
