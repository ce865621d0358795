/*
 * Lists, sorts, measures and deletes the movies in the documents directory, and gives a finished
 * movie its name there. A listing runs from listNames through sortedLibraryNames to libraryFiles,
 * and loadVideoLibrary then keeps the files that generateThumbnail can draw. The names given by
 * claimFinishedMovie start with a time in seconds, which is what the sort reads to put the newest
 * first. No list is kept between calls, so a file added or removed shows up at the next listing.
 */
#include "library/video_library.h"

#include <algorithm>
#include <charconv>

#include "base/atomic_file.h"
#include "base/log.h"
#include "base/os.h"
#include "media/media_asset.h"
#include "media/movie_decoder.h"

namespace zanvio {
namespace fs = std::filesystem;

namespace {

// The number before the first "_", with an optional sign; nothing for any other text.
std::optional<int64_t> leadingNumber(const std::string& name) {
    std::string_view text(name);
    // Without a "_", find gives npos and the whole name is tried: "42" yields 42, while "42.mp4"
    // yields nothing.
    text = text.substr(0, text.find('_'));
    // from_chars takes a minus sign but no plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole prefix and fit in 64 bits: "12ab_x" stops at the "a" and
    // counts as a name without a number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The names of the regular files in the folder: a named pipe or a device is never opened, since
// opening one can wait for ever.
std::optional<std::vector<std::string>> listNames(const fs::path& folder, std::error_code& error) {
    std::vector<std::string> names;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kind;
        // A file whose kind cannot be read is left out; the separate error code keeps it from
        // ending the listing.
        if (entry->is_regular_file(kind)) {
            names.push_back(entry->path().filename().string());
        }
    }
    if (error) {
        return std::nullopt;
    }
    return names;
}

std::string describeNames(const std::vector<std::string>& names) {
    std::string text = "(";
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i ? ", " : "") + names[i];
    }
    return text + ")";
}

}  // namespace

std::vector<std::string> sortedLibraryNames(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return name.empty() || name.front() == '.'; });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto keyA = leadingNumber(a);
        const auto keyB = leadingNumber(b);
        // "x", "7_b" and "9_a" come out as "9_a", "7_b", "x". Equal numbers, as in "7_a" and
        // "+7_a", fall through to the comparison by name, so the result does not depend on the
        // order the folder was read in.
        if (keyA.has_value() != keyB.has_value()) {
            return keyA.has_value();
        }
        if (keyA && *keyA != *keyB) {
            return *keyA > *keyB;
        }
        return a < b;
    });
    return names;
}

std::optional<RgbaImage> generateThumbnail(const fs::path& video) {
    // Exceptions stop here, so one file that cannot be decoded costs loadVideoLibrary only that
    // entry.
    try {
        MovieDecoder decoder(video);
        decoder.decodeFrameAt(1.0 / 600.0);
        return decoder.picture();
    } catch (const std::exception& error) {
        logWarning(std::string("Error generating thumbnail: ") + error.what());
        return std::nullopt;
    }
}

std::vector<fs::path> libraryFiles() {
    std::vector<fs::path> files;
    const auto documents = OperatingSystem::documentsDirectory();
    if (!documents) {
        return files;
    }
    std::error_code error;
    const auto names = listNames(*documents, error);
    if (!names) {
        logError("Sorting and fetching error ");
        return files;
    }
    // The sort also drops names with a leading dot, which keeps kUnclaimedMovieFileName out of the
    // library.
    for (const std::string& name : sortedLibraryNames(*names)) {
        files.push_back(*documents / name);
    }
    return files;
}

std::optional<LibraryMovie> readLibraryMovie(const fs::path& file) {
    const MediaAsset asset(file, AssetReading::headerOnly);
    if (!asset.firstTrack(MediaType::video)) {
        logDebug(file.string() + " is not a movie: " + (asset.isReadable() ? "it holds no video" : asset.loadError()));
        return std::nullopt;
    }
    return LibraryMovie{file, asset.duration().seconds()};
}

VideoLibraryListing loadVideoLibrary() {
    VideoLibraryListing listing;
    for (const fs::path& video : libraryFiles()) {
        auto thumbnail = generateThumbnail(video);
        // Skipping before the first push keeps the three lists the same length, with one index
        // naming one movie in all of them.
        if (!thumbnail) {
            continue;
        }
        listing.arrPhotos.push_back(std::move(*thumbnail));
        listing.arrPhotosURLNames.push_back(video);
        listing.arrPhotoNamePrankletApp.push_back(video.string());
    }
    return listing;
}

bool deleteVideoFile(const fs::path& video) {
    const auto documents = OperatingSystem::documentsDirectory();
    if (!documents) {
        logWarning("Could not clear temp folder: no documents directory");
        return false;
    }
    std::error_code error;
    const auto names = listNames(*documents, error);
    if (!names) {
        logWarning("Could not clear temp folder: " + error.message());
        return false;
    }
    const std::string wanted = video.filename().string();
    if (std::find(names->begin(), names->end(), wanted) != names->end()) {
        const fs::path file = *documents / wanted;
        // The file can vanish after the listing. remove returns false for a missing file too, so
        // exists is asked first to keep that from counting as a failure.
        if (fs::exists(file, error) && !fs::remove(file, error)) {
            logWarning("Could not clear temp folder: " + error.message());
            return false;
        }
    }
    const auto remaining = listNames(*documents, error);
    if (!remaining) {
        logWarning("Could not clear temp folder: " + error.message());
        return false;
    }
    logDebug("all files in cache after deleting images: " + describeNames(*remaining));
    return true;
}

fs::path claimFinishedMovie(const fs::path& movie, const fs::path& documents, int64_t secondsSince1970) {
    // If 1700000000 is taken, the movie becomes "1700000001_Zanvio.mp4". The loop has no limit of
    // its own: it ends with a successful move or with the exception of a failed one.
    for (int64_t seconds = secondsSince1970;; ++seconds) {
        fs::path candidate = documents / (std::to_string(seconds) + "_Zanvio.mp4");
        if (moveUnlessTaken(movie, candidate)) {
            return candidate;
        }
    }
}

}  // namespace zanvio
