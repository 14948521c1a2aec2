// PhotoAlbum: the photos a child has taken, kept in the game's own folder "album/" inside the writable
// folder, beside (and apart from) the last photo and its stored key. Newest first, at most kLimit: the
// oldest goes when a new one comes.
//
// Files, all written atomically (temporary file, flush, rename):
//   photo_NNNNNN.png        a photo, numbered in the order taken (the number only grows)
//   photo_NNNNNN_thumb.png  its thumbnail, at most kThumbWidth x kThumbHeight
//   album.json              the index: {"photos": ["photo_000012.png", ...]}, newest first
// A photo is written before its thumbnail, and a thumbnail deleted before its photo, so a kill never
// leaves a thumbnail without its photo; the index is written last. The files are the truth: a missing,
// corrupt or stale index is rebuilt from them (read() shows the rebuilt list; tidy() writes it), a
// photo without its thumbnail gets one again at tidy().
//
// A plain value naming a folder; it holds nothing else. Every call works on the files at once, so the
// caller picks the thread: the game runs keep, remove and tidy on the stage's worker, one at a time,
// and read (cheap: the index and a folder listing) on the main thread.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/resources/ResourceFiles.h"

#include <string>
#include <vector>

namespace eng {
class Image;
}

struct AlbumPhoto {
    int number = 0;
    std::string photoPath; // full paths
    std::string thumbPath;
};

class PhotoAlbum {
public:
    static constexpr int kLimit = 60;
    static constexpr int kThumbWidth = 192;
    static constexpr int kThumbHeight = 320;
    static constexpr const char* kFolderName = "album";
    static constexpr const char* kIndexName = "album.json";

    // The album of the writable folder current now.
    static PhotoAlbum inWritableFolder();
    explicit PhotoAlbum(std::string folder);
    // With a trailing "/".
    const std::string& getFolder() const { return m_folder; }

    // Newest first. Index order for the photos it names that exist, then any photo it misses, by
    // number; without a readable index, all by number. Writes nothing.
    std::vector<AlbumPhoto> read() const;
    // Adds a photo (its PNG bytes; the picture for the thumbnail), then drops the oldest beyond kLimit.
    // False when the photo could not be written (nothing of it is left).
    bool keep(const eng::Image& picture, const eng::Bytes& png) const;
    // Removes a photo and its thumbnail. False when it was not in the album.
    bool remove(int number) const;
    // After a kill: removes temporary files, thumbnails without a photo and photos beyond the limit,
    // makes missing thumbnails, and writes the index when it is not what the files say.
    void tidy() const;

    // A picture from a file of the album, for showing: decoded here, so on the worker if called there.
    static eng::RefPtr<eng::Image> loadPicture(const std::string& path);
    // The picture shrunk to fit in kThumbWidth x kThumbHeight (never grown), an average of the pixels
    // each thumbnail pixel covers.
    static eng::RefPtr<eng::Image> makeThumbnail(const eng::Image& picture);

    static std::string photoName(int number);
    static std::string thumbName(int number);

private:
    // Numbers of the photo files present, in no order.
    std::vector<int> photosOnDisk() const;
    // The index's numbers in its order; false when it is missing or not readable.
    bool readIndex(std::vector<int>& numbers) const;
    bool writeIndex(const std::vector<AlbumPhoto>& photos) const;
    bool writeThumbnail(const eng::Image& picture, int number) const;
    void removeFiles(int number) const;
    AlbumPhoto entry(int number) const;

    std::string m_folder;
};
