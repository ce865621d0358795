#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "media/picture_file.h"

namespace zanvio {

// The notification screens observe to re-list the library, and its user-info key.
inline constexpr const char* kHomePageDataUpdated = "homePageDataUpdated";
inline constexpr const char* kNotificationSourceKey = "source";

// The finished videos in display order, as three parallel lists.
struct VideoLibraryListing {
    std::vector<RgbaImage> arrPhotos;                    // thumbnails
    std::vector<std::filesystem::path> arrPhotosURLNames;  // the video files
    std::vector<std::string> arrPhotoNamePrankletApp;    // their full paths as text
};

// Lists the documents directory for a screen: every regular file a picture can be taken from,
// newest first, each with its thumbnail.
VideoLibraryListing loadVideoLibrary();

// The regular files of the documents directory in display order (sortedLibraryNames), as full
// paths; empty without the folder. Each is a candidate: whether it is a movie is not asked.
std::vector<std::filesystem::path> libraryFiles();

// A movie of the library as a list names it: its file and its length.
struct LibraryMovie {
    std::filesystem::path file;
    double seconds = 0.0;
};

// The file as a movie of the library, read from its header alone, no picture decoded: nothing
// (and a debug line) when it holds no video.
std::optional<LibraryMovie> readLibraryMovie(const std::filesystem::path& file);

// The picture of a video at 1/600 s; nothing (and a log line) when there is none.
std::optional<RgbaImage> generateThumbnail(const std::filesystem::path& video);

// Removes the documents-directory file named like the video. Returns false, after a log line,
// when the folder cannot be listed or the file cannot be removed; a file already gone is fine.
bool deleteVideoFile(const std::filesystem::path& video);

// Display order: names that start with a number before "_" first, largest number first; all
// other names after them, by name. Hidden names (a leading dot) are dropped.
std::vector<std::string> sortedLibraryNames(std::vector<std::string> names);

// A composed movie before it has its own name, beside the library.
inline constexpr const char* kUnclaimedMovieFileName = ".unclaimed_Zanvio.mp4";

// Moves a movie finished at a time to "<seconds>_Zanvio.mp4" in the folder (which holds it), taking
// the next free second when that name is taken, even by a file appearing meanwhile: no file is
// ever replaced. Returns the movie's new path; throws FileWriteError when it cannot be moved.
std::filesystem::path claimFinishedMovie(const std::filesystem::path& movie, const std::filesystem::path& documents,
                                         int64_t secondsSince1970);

}  // namespace zanvio
