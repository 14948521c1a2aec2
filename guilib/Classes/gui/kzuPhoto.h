// Saving a node as a photo: the toolkit renders the node into an off-screen texture, writes it as a PNG
// into the writable folder, remembers the file under the stored key "preSaveImageFile" and, on request,
// copies it into the device's photo album and tells the player whether that worked.
//
// At most one photo made here stays on disk: once the new file is written and the key names it, the
// previous one (the file the key named) is deleted -- only if it lies inside the writable folder, is a
// regular file, carries a photo name and is not the new file. A failed write keeps the previous photo
// and the key, and still runs the completion. Caller names and prefixes that are absolute or climb out
// with ".." are refused.
//
// Main thread only. The node is held still (paused, shown as it stands at the call) while a picture of
// it is made over the next frames, a band a frame (eng::BandedCapture), so no frame draws or copies the
// whole photo. Turning it upright, encoding and writing the file run on the stage's worker
// while the game goes on; the completion, the album copy and the tip come on the main thread once the
// file is whole.
#pragma once

#include "engine/platform/CalendarTime.h"

#include "engine/resources/ResourceFiles.h"

#include <functional>
#include <string>

namespace eng {
class Call;
class Image;
class Node;
} // namespace eng

// "%d_%d_%d_%d_%d_%d.png": year, month from 0, day, hour, minute, second, no leading zeros.
std::string kzu_PhotoFileName(const eng::CalendarTime& time);

// The album copy of the platform: (full path, file name) -> whether the picture reached the album.
// Until one is set, every copy fails.
using kzuAlbumCopier = std::function<bool(const std::string& fullPath, const std::string& fileName)>;
void kzu_SetAlbumCopier(kzuAlbumCopier copier);
// A copier that is plain file work may run on the worker, right after the photo is written: asked for on
// the main thread as each photo is read back; when it gives an empty one, the copier above runs on the
// main thread as usual.
void kzu_SetWorkerAlbumCopier(std::function<kzuAlbumCopier()> maker);
// A second home for each photo written (the game's album). The keeper is asked on the main thread as a
// photo is read back; `keep` then runs on the worker once the photo file is whole (the picture,
// premultiplied, and its PNG bytes), and `done` on the main thread before the completion, with whether
// the photo file was written. Either may be empty. Until a keeper is set, photos are kept nowhere else.
struct kzuPhotoKeeping {
    std::function<void(const eng::Image& picture, const eng::Bytes& png)> keep;
    std::function<void(bool written)> done;
};
using kzuPhotoKeeper = std::function<kzuPhotoKeeping()>;
void kzu_SetPhotoKeeper(kzuPhotoKeeper keeper);

// At launch, before any photo: removes what killed saves left in the writable folder -- temporary
// files of photo names, and photos the key "preSaveImageFile" does not name (a kill between a photo's
// rename and the key).
void kzu_RemovePhotoLeftovers();

// The clock of the photo names; the local time until one is set (an empty function restores it).
void kzu_SetPhotoClock(std::function<eng::CalendarTime()> clock);

// The game's form. The completion action (retained until it has run) runs once the save is over, also
// after a failed write. An empty name gives the time-stamped name.
void kzu_SaveToFile(eng::Node* node, eng::Call* completion, const std::string& fileName, bool copyToAlbum,
                    bool showTip);
// The same without a completion; the prefix goes in front of the name unchanged (still relative to the
// writable folder).
void kzu_SaveToFile(eng::Node* node, const std::string& fileName, bool copyToAlbum, bool showTip,
                    const std::string& prefix);
