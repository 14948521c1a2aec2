/*
 * Keeps numbered photos, their thumbnails and an index in one folder, with the file names as the
 * record of what exists. Nothing is cached: each operation lists the folder again, and read()
 * merges that listing with the index into the ordered list that keep, remove and tidy work from.
 * Those three change the photo files first and write the index last, so an interruption leaves at
 * worst a stale index, which the next read() corrects in its result. Thumbnails are box averages
 * computed here from the decoded picture.
 */
#include "game/shell/PhotoAlbum.h"

#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Image.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// "photo_000012.png" -> 12; -1 for any other name.
int numberOf(const std::string& name) {
    // The whole name must match, so a thumbnail or temporary name gives -1. Exactly six digits
    // keep std::stoi within int range.
    static const std::regex pattern("photo_([0-9]{6})\\.png");
    std::smatch match;
    return std::regex_match(name, match, pattern) ? std::stoi(match[1].str()) : -1;
}

int thumbNumberOf(const std::string& name) {
    static const std::regex pattern("photo_([0-9]{6})_thumb\\.png");
    std::smatch match;
    return std::regex_match(name, match, pattern) ? std::stoi(match[1].str()) : -1;
}

// What an interrupted atomic write of one of our files leaves: ".NAME.tmp-XXXXXX".
bool isTemporaryName(const std::string& name) {
    // Limited to the album's own file names, so tidy() leaves other hidden or temporary files
    // alone.
    static const std::regex pattern("\\.(photo_[0-9]{6}(_thumb)?\\.png|album\\.json)\\.tmp-[A-Za-z0-9]{6}");
    return std::regex_match(name, pattern);
}

// symlink_status does not follow links, so a symbolic link does not count as a file. A failed
// query gives false instead of throwing.
bool isFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

} // namespace

PhotoAlbum PhotoAlbum::inWritableFolder() {
    return PhotoAlbum(eng::ResourceFiles::getInstance().getWritableFolder() + kFolderName + "/");
}

PhotoAlbum::PhotoAlbum(std::string folder)
    : m_folder(std::move(folder)) {
    // Paths are built by plain concatenation, so the separator has to be there: "album" becomes
    // "album/". An empty folder stays empty.
    if (!m_folder.empty() && m_folder.back() != '/') {
        m_folder += '/';
    }
}

std::string PhotoAlbum::photoName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "photo_%06d.png", number);
    return name;
}

std::string PhotoAlbum::thumbName(int number) {
    char name[40];
    std::snprintf(name, sizeof name, "photo_%06d_thumb.png", number);
    return name;
}

AlbumPhoto PhotoAlbum::entry(int number) const {
    return {number, m_folder + photoName(number), m_folder + thumbName(number)};
}

std::vector<int> PhotoAlbum::photosOnDisk() const {
    std::vector<int> numbers;
    std::error_code error;
    // The error_code forms keep a missing folder from throwing: the loop does not run and the list
    // is empty. An error part way ends the loop with the numbers found so far.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const int number = numberOf(it->path().filename().string());
        if (number >= 0 && isFile(it->path().string())) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

bool PhotoAlbum::readIndex(std::vector<int>& numbers) const {
    // No index yet is no failure worth a log line.
    if (!isFile(m_folder + kIndexName)) {
        return false;
    }
    const std::optional<std::string> text = eng::ResourceFiles::getInstance().readText(m_folder + kIndexName);
    if (!text) {
        return false;
    }
    const eng::JsonParseResult parsed = eng::parseJson(*text);
    const eng::Json* photos = parsed.ok() ? eng::findMember(parsed.value, "photos") : nullptr;
    if (photos == nullptr || !photos->is_array()) {
        return false;
    }
    // One entry that is not a photo name rejects the whole index, and numbers may by then hold the
    // entries before it. Duplicates and photos that no longer exist pass here; read() filters
    // them.
    for (const eng::Json& item : *photos) {
        const int number = item.is_string() ? numberOf(item.get<std::string>()) : -1;
        if (number < 0) {
            return false;
        }
        numbers.push_back(number);
    }
    return true;
}

std::vector<AlbumPhoto> PhotoAlbum::read() const {
    std::vector<int> onDisk = photosOnDisk();
    std::sort(onDisk.begin(), onDisk.end(), std::greater<>());
    std::vector<int> indexed;
    if (!readIndex(indexed)) {
        // A rejected index may have left its first entries behind; dropping them makes the order
        // purely by number.
        indexed.clear();
    }
    const std::set<int> present(onDisk.begin(), onDisk.end());
    std::vector<AlbumPhoto> photos;
    std::set<int> shown;
    for (int number : indexed) {
        // Skips photos whose file is gone, and a number listed twice: the second insert reports
        // false.
        if (present.count(number) && shown.insert(number).second) {
            photos.push_back(entry(number));
        }
    }
    // What the index misses (a kill before it was written, or no index at all), newest first, each
    // before the first listed photo older than it.
    for (int number : onDisk) {
        if (shown.count(number)) {
            continue;
        }
        // With index 5, 2 and files 7, 5, 3, 2, photo 7 goes before 5 and 3 before 2, giving 7, 5,
        // 3, 2. If no listed photo is older, the place is the end.
        const auto place = std::find_if(photos.begin(), photos.end(),
                                        [number](const AlbumPhoto& photo) { return photo.number < number; });
        photos.insert(place, entry(number));
    }
    return photos;
}

bool PhotoAlbum::writeIndex(const std::vector<AlbumPhoto>& photos) const {
    eng::Json names = eng::Json::array();
    // Only bare names are stored; entry() rebuilds the full paths from the current folder.
    for (const AlbumPhoto& photo : photos) {
        names.push_back(photoName(photo.number));
    }
    const eng::Json index = {{"photos", names}};
    return eng::ResourceFiles::getInstance().writeText(index.dump(1) + "\n", m_folder + kIndexName);
}

bool PhotoAlbum::writeThumbnail(const eng::Image& picture, int number) const {
    const eng::RefPtr<eng::Image> thumb = makeThumbnail(picture);
    // A picture without a size gives no thumbnail, hence no PNG, and the result is false with
    // nothing written.
    const std::optional<eng::Bytes> png = thumb ? thumb->encodePNG() : std::nullopt;
    return png && eng::ResourceFiles::getInstance().writeBytes(*png, m_folder + thumbName(number));
}

void PhotoAlbum::removeFiles(int number) const {
    // The thumbnail first: a kill in between leaves a photo without one, never the other way round.
    const eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    files.removeFile(m_folder + thumbName(number));
    files.removeFile(m_folder + photoName(number));
}

bool PhotoAlbum::keep(const eng::Image& picture, const eng::Bytes& png) const {
    const eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    // The folder is passed without its trailing "/".
    if (!files.createDirectory(m_folder.substr(0, m_folder.size() - 1))) {
        eng::log("album: cannot make %s", m_folder.c_str());
        return false;
    }
    // Read before the new file is written; otherwise read() would already list the photo and the
    // insert below would add it twice.
    std::vector<AlbumPhoto> photos = read();
    const std::vector<int> onDisk = photosOnDisk();
    // Taken from the files, not the index, so a stale index cannot lead to overwriting a photo:
    // files 3 and 7 give 8, an empty folder gives 1.
    const int number = onDisk.empty() ? 1 : *std::max_element(onDisk.begin(), onDisk.end()) + 1;
    if (!files.writeBytes(png, m_folder + photoName(number))) {
        eng::log("album: cannot keep a photo");
        return false;
    }
    // Not a failure of keep(): the photo is already stored, and tidy() tries the thumbnail again.
    if (!writeThumbnail(picture, number)) {
        eng::log("album: cannot make the thumbnail of %s", photoName(number).c_str());
    }
    photos.insert(photos.begin(), entry(number));
    // A full album has 61 entries at this point and loses its last one; the loop also shrinks an
    // album that was further over the limit.
    while (photos.size() > static_cast<std::size_t>(kLimit)) {
        removeFiles(photos.back().number);
        photos.pop_back();
    }
    // The result can be ignored: with the old index still in place, read() skips the removed
    // photos and inserts the new one by number.
    writeIndex(photos);
    return true;
}

bool PhotoAlbum::remove(int number) const {
    std::vector<AlbumPhoto> photos = read();
    const auto found = std::find_if(photos.begin(), photos.end(),
                                    [number](const AlbumPhoto& photo) { return photo.number == number; });
    // The list holds only photos with a file, so a number that only the index names also ends
    // here.
    if (found == photos.end()) {
        return false;
    }
    removeFiles(number);
    photos.erase(found);
    writeIndex(photos);
    return true;
}

void PhotoAlbum::tidy() const {
    std::error_code error;
    if (!fs::is_directory(m_folder, error)) {
        return;
    }
    // Names are gathered first, so that no file is deleted while the directory is still being
    // iterated.
    std::vector<std::string> names;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    const std::vector<int> onDisk = photosOnDisk();
    const std::set<int> present(onDisk.begin(), onDisk.end());
    // Only leftover temporary files and thumbnails without a photo are deleted here; names of any
    // other form are kept.
    for (const std::string& name : names) {
        const int thumbOf = thumbNumberOf(name);
        if (isTemporaryName(name) && isFile(m_folder + name)) {
            fs::remove(m_folder + name, error);
            eng::log("album: removed %s, left by an interrupted write", name.c_str());
        } else if (thumbOf >= 0 && !present.count(thumbOf) && isFile(m_folder + name)) {
            fs::remove(m_folder + name, error);
        }
    }
    std::vector<AlbumPhoto> photos = read();
    // Trimmed before thumbnails are made, so none is decoded and built for a photo about to go.
    while (photos.size() > static_cast<std::size_t>(kLimit)) {
        removeFiles(photos.back().number);
        photos.pop_back();
    }
    for (const AlbumPhoto& photo : photos) {
        if (!isFile(photo.thumbPath)) {
            // A photo that cannot be decoded stays in the album without a thumbnail.
            if (const eng::RefPtr<eng::Image> picture = loadPicture(photo.photoPath)) {
                writeThumbnail(*picture, photo.number);
            }
        }
    }
    // The index is read again because read() hides its gaps. The comparison includes order: index
    // 5, 2 against photos 7, 5, 2 differs and is rewritten, while an equal one leaves the file
    // untouched.
    std::vector<int> indexed;
    const bool readable = readIndex(indexed);
    std::vector<int> listed;
    for (const AlbumPhoto& photo : photos) {
        listed.push_back(photo.number);
    }
    if (!readable || indexed != listed) {
        // A missing index is rebuilt silently; only one that exists but was rejected is logged.
        if (!readable && fs::exists(m_folder + kIndexName, error)) {
            eng::log("album: the index was unreadable; rebuilt from the photos");
        }
        writeIndex(photos);
    }
}

eng::RefPtr<eng::Image> PhotoAlbum::loadPicture(const std::string& path) {
    const std::optional<eng::Bytes> bytes = eng::ResourceFiles::getInstance().readBytes(path);
    if (!bytes) {
        return nullptr;
    }
    auto picture = eng::RefPtr<eng::Image>::adopt(new eng::Image());
    if (!picture->initFromEncoded(bytes->data(), bytes->size())) {
        return nullptr;
    }
    return picture;
}

eng::RefPtr<eng::Image> PhotoAlbum::makeThumbnail(const eng::Image& picture) {
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // The tighter side decides, and 1.0 prevents growing: 1080 x 1920 gives min(1, 0.178, 0.167),
    // so the thumbnail is 180 x 320.
    const double scale =
        std::min({1.0, static_cast<double>(kThumbWidth) / width, static_cast<double>(kThumbHeight) / height});
    // At least one pixel each way: 4000 x 10 scales by 0.048, and its height of 0.48 would round
    // to 0.
    const int thumbWidth = std::max(1, static_cast<int>(width * scale + 0.5));
    const int thumbHeight = std::max(1, static_cast<int>(height * scale + 0.5));
    std::vector<uint8_t> pixels(static_cast<std::size_t>(thumbWidth) * thumbHeight * 4);
    const uint8_t* source = picture.getData();
    for (int ty = 0; ty < thumbHeight; ++ty) {
        // Integer bounds make neighbouring boxes meet without gap or overlap. Shrinking 500 to
        // 192, box 0 covers 0 to 1 and box 1 covers 2 to 4. The max keeps every box at least one
        // pixel wide, so count is never 0.
        const int y0 = ty * height / thumbHeight;
        const int y1 = std::max(y0 + 1, (ty + 1) * height / thumbHeight);
        for (int tx = 0; tx < thumbWidth; ++tx) {
            const int x0 = tx * width / thumbWidth;
            const int x1 = std::max(x0 + 1, (tx + 1) * width / thumbWidth);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                // Rows are tightly packed at four bytes a pixel; the cast comes before the
                // multiplication so the offset is not computed in int.
                const uint8_t* row = source + (static_cast<std::size_t>(y) * width + x0) * 4;
                for (int x = x0; x < x1; ++x, row += 4) {
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += row[c];
                    }
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            uint8_t* out = pixels.data() + (static_cast<std::size_t>(ty) * thumbWidth + tx) * 4;
            for (int c = 0; c < 4; ++c) {
                // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3, not
                // 2.
                out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    auto thumb = eng::RefPtr<eng::Image>::adopt(new eng::Image());
    // All four channels are averaged alike, so the thumbnail keeps the source's alpha form and
    // must carry the same flag.
    thumb->initFromPixels(pixels.data(), thumbWidth, thumbHeight, picture.hasPremultipliedAlpha());
    return thumb;
}
