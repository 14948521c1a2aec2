/*
 * Turns property list sheets into AtlasFrame objects and finds them by name. addSheet reads the
 * sheet, settles which texture it uses and passes both to addSheetFrames, which checks each entry
 * and stores it through insert. Two maps work together: _frames holds the entries under each name,
 * the last one winning, and _namesBySheet remembers which names a sheet added so that removeSheet
 * can find them. The sets of reported names only limit logging and outlive the removal of frames.
 */
#include "engine/sprites/FrameAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/ResourceBytes.h"
#include "engine/scene/Stage.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
// Made by the first getInstance, deleted by the shutdown hook registered there. It is reset to
// null on deletion, so a later getInstance makes a new one.
FrameAtlas* g_frameCache = nullptr;

// "{x,y}" -> the two numbers; tolerant of spaces.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Characters that cannot start a number are stepped over, so nested braces do not matter:
    // "{{2,4},{30,10}}" with count 4 gives 2, 4, 30, 10. A sign or dot without digits ends the
    // parse with false, and numbers past count are ignored.
    int found = 0;
    const char* p = text.c_str();
    while (*p != '\0' && found < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            out[found++] = std::strtof(p, &end);
            if (end == p) {
                return false;
            }
            p = end;
        } else {
            ++p;
        }
    }
    return found == count;
}

Vec2 parseVec2(const PlistValue& value) {
    float n[2] = {0, 0};
    // The result is not checked: numbers that are missing stay 0, here and in the two parsers
    // below.
    parseNumbers(value.asString(), n, 2);
    return {n[0], n[1]};
}

Size parseSize(const PlistValue& value) {
    float n[2] = {0, 0};
    parseNumbers(value.asString(), n, 2);
    return {n[0], n[1]};
}

Rect parseRect(const PlistValue& value) {
    float n[4] = {0, 0, 0, 0};
    parseNumbers(value.asString(), n, 4);
    return {n[0], n[1], n[2], n[3]};
}

// Keeps the slash so that a file name can be appended directly: "ui/icons.plist" gives "ui/". A
// path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Adding, asking for and removing a sheet must all use this key, or a sheet would not be found
// again.
std::string sheetKeyFor(const std::string& plist) {
    return resourceKey(plist);
}

// Reads one frame description; false for an unknown format or a malformed entry.
bool readFrame(const PlistDict& d, int format, Rect& rect, bool& rotated, Vec2& offset, Size& original) {
    rotated = false;
    switch (format) {
    case 0:
        rect = {plistGet(d, "x").asFloat(), plistGet(d, "y").asFloat(), plistGet(d, "width").asFloat(),
                plistGet(d, "height").asFloat()};
        offset = {plistGet(d, "offsetX").asFloat(), plistGet(d, "offsetY").asFloat()};
        original = {plistGet(d, "originalWidth").asFloat(), plistGet(d, "originalHeight").asFloat()};
        break;
    case 1:
    case 2:
        rect = parseRect(plistGet(d, "frame"));
        // Format 1 shares the keys of format 2 but is never read as rotated.
        rotated = format == 2 && plistGet(d, "rotated").asBool();
        offset = parseVec2(plistGet(d, "offset"));
        original = parseSize(plistGet(d, "sourceSize"));
        break;
    case 3: {
        const Size spriteSize = parseSize(plistGet(d, "spriteSize"));
        const Rect textureRect = parseRect(plistGet(d, "textureRect"));
        // Only the position comes from textureRect; the size is that of spriteSize.
        rect = {textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height};
        rotated = plistGet(d, "textureRotated").asBool();
        offset = parseVec2(plistGet(d, "spriteOffset"));
        original = parseSize(plistGet(d, "spriteSourceSize"));
        break;
    }
    default:
        return false;
    }
    // Without a usable source size the frame counts as untrimmed.
    if (original.width <= 0 || original.height <= 0) {
        original = rect.size;
    }
    // A zero size passes; a negative or NaN one makes the entry malformed.
    return rect.size.width >= 0 && rect.size.height >= 0;
}
// The frame's pixels, as stored (a rotated frame lies turned in the texture), inside the texture.
bool liesInside(const Rect& rect, bool rotated, const Texture* texture) {
    // Width and height swap for a rotated frame: one of 30 x 10 covers 10 x 30 texture pixels, so
    // at x 90 it still fits a texture 100 wide, while unrotated it would not.
    const float width = rotated ? rect.size.height : rect.size.width;
    const float height = rotated ? rect.size.width : rect.size.height;
    const float right = rect.origin.x + width;
    const float top = rect.origin.y + height;
    // NaN fails every comparison, so it lies outside too.
    return rect.origin.x >= 0.0f && rect.origin.y >= 0.0f &&
           right <= static_cast<float>(texture->getPixelWidth()) &&
           top <= static_cast<float>(texture->getPixelHeight());
}
} // namespace

FrameAtlas& FrameAtlas::getInstance() {
    if (g_frameCache == nullptr) {
        g_frameCache = new FrameAtlas();
        Stage::getInstance().addShutdownHook([] { FrameAtlas::destroyInstance(); });
    }
    return *g_frameCache;
}

void FrameAtlas::destroyInstance() {
    delete g_frameCache;
    g_frameCache = nullptr;
}

bool FrameAtlas::addSheet(const std::string& plist) {
    return addSheet(plist, "");
}

bool FrameAtlas::addSheet(const std::string& plist, const std::string& textureFile) {
    // A missing file is logged (once) by the file utilities.
    const std::optional<Bytes> data = readResourceFile(plist);
    // Each failure in this method returns before addSheetFrames, so frames already loaded from the
    // sheet stay as they were.
    if (!data) {
        return false;
    }
    const std::optional<PlistDict> sheet = parsePropertyList(std::string(data->begin(), data->end()));
    if (!sheet) {
        // insert reports whether the name was new, so a sheet is logged once however often it is
        // tried. The set is shared by the failures below: a sheet logged for one reason is not
        // logged again for another.
        if (_reportedBroken.insert(plist).second) {
            log("sprite frames: \"%s\" is not a property list", plist.c_str());
        }
        return false;
    }
    // The order of choice is the caller's file, realTextureFileName, textureFileName, then the
    // sheet's own name. For "ui/icons.plist" a metadata name "big.png" gives "ui/big.png", and no
    // name at all gives "ui/icons.png".
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        const PlistDict& metadata = plistGet(*sheet, "metadata").asDict();
        std::string name = plistGet(metadata, "realTextureFileName").asString();
        if (name.empty()) {
            name = plistGet(metadata, "textureFileName").asString();
        }
        if (!name.empty()) {
            // Applies to names from the metadata only; a texture file passed by the caller is used
            // as given.
            if (!ResourceFiles::isNameBesideFile(name)) {
                if (_reportedBroken.insert(plist).second) {
                    log("sprite frames: refused texture name \"%s\" of sheet \"%s\": not beside the sheet",
                        name.c_str(), plist.c_str());
                }
                return false;
            }
            texturePath = folderOf(plist) + name;
        } else {
            const std::size_t dot = plist.find_last_of('.');
            texturePath = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
        }
    }
    Texture* texture = TextureStore::getInstance().loadTexture(texturePath);
    if (texture == nullptr) {
        if (_reportedBroken.insert(plist).second) {
            log("sprite frames: no texture \"%s\" for sheet \"%s\"", texturePath.c_str(), plist.c_str());
        }
        return false;
    }
    return addSheetFrames(*sheet, texture, sheetKeyFor(plist));
}

bool FrameAtlas::addSheetFrames(const PlistDict& sheet, Texture* texture, const std::string& sheetKey) {
    if (texture == nullptr) {
        return false;
    }
    const PlistDict& metadata = plistGet(sheet, "metadata").asDict();
    const int format = static_cast<int>(plistGet(metadata, "format").asInt(0));
    // Checked before the old frames are removed, so an unsupported format does not cost the sheet
    // its earlier ones.
    if (format < 0 || format > 3) {
        log("sprite frames: sheet format %d is not supported", format);
        return false;
    }
    // Re-adding a sheet replaces what it added before.
    if (!sheetKey.empty() && _namesBySheet.count(sheetKey) != 0) {
        removeSheet(sheetKey);
    }
    // Taken after the removal above, which erases the element under this key. The element exists
    // from here on even if no frame is accepted, so hasSheet is true for such a sheet.
    std::vector<std::string>& names = _namesBySheet[sheetKey];
    std::vector<std::string> outside;
    for (const auto& [name, value] : plistGet(sheet, "frames").asDict()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        // A malformed entry is dropped alone; the rest of the sheet still loads and the result
        // stays true.
        if (!readFrame(value.asDict(), format, rect, rotated, offset, original)) {
            continue;
        }
        if (!liesInside(rect, rotated, texture)) {
            // Collected rather than logged at once, so that a single message can give the number
            // and the first name.
            outside.push_back(name);
            continue;
        }
        AtlasFrame* frame = AtlasFrame::createWithTexture(texture, rect, rotated, offset, original);
        insert(name, sheetKey, frame);
        names.push_back(name);
        if (format == 3) {
            for (const PlistValue& alias : plistGet(value.asDict(), "aliases").asArray()) {
                // An alias shares the same AtlasFrame object, and its name is recorded too so that
                // removeSheet finds it.
                insert(alias.asString(), sheetKey, frame);
                names.push_back(alias.asString());
            }
        }
    }
    if (!outside.empty() && _reportedOutside.insert(sheetKey).second) {
        log("sprite frames: %zu frames of \"%s\" lie outside its %d x %d texture and are left out "
            "(the first: \"%s\")",
            outside.size(), sheetKey.c_str(), texture->getPixelWidth(), texture->getPixelHeight(),
            outside.front().c_str());
    }
    return true;
}

// Keeps at most one entry per sheet under a name and puts the new one last, where lookups take it.
// If sheets A and B both list "hero" and were added in that order, B's is found; adding A again
// moves A's to the end, and removing A brings B's back.
void FrameAtlas::insert(const std::string& name, const std::string& sheet, AtlasFrame* frame) {
    std::vector<Entry>& entries = _frames[name];
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.sheet == sheet; }),
        entries.end());
    entries.push_back({sheet, frame});
}

void FrameAtlas::addFrame(AtlasFrame* frame, const std::string& name) {
    if (frame != nullptr) {
        insert(name, "", frame);
    }
}

bool FrameAtlas::hasSheet(const std::string& plist) const {
    return _namesBySheet.count(sheetKeyFor(plist)) != 0;
}

// The pointer comes without a reference for the caller, who must hold one to keep the frame past
// its removal from the atlas.
AtlasFrame* FrameAtlas::findFrameQuietly(const std::string& name) const {
    const auto it = _frames.find(name);
    if (it == _frames.end() || it->second.empty()) {
        return nullptr;
    }
    return it->second.back().frame.get();
}

AtlasFrame* FrameAtlas::findFrame(const std::string& name) {
    AtlasFrame* frame = findFrameQuietly(name);
    // The name stays in the set even if a frame is added for it later, so a second loss of that
    // name is silent.
    if (frame == nullptr && _reportedMissing.insert(name).second) {
        log("sprite frames: no frame named \"%s\"", name.c_str());
    }
    return frame;
}

// Drops the entries of every sheet under this name. The sheets' name lists keep it, which
// removeSheet allows for.
void FrameAtlas::removeFrame(const std::string& name) {
    _frames.erase(name);
}

void FrameAtlas::removeSheet(const std::string& plist) {
    const std::string key = sheetKeyFor(plist);
    const auto sheet = _namesBySheet.find(key);
    if (sheet == _namesBySheet.end()) {
        return;
    }
    for (const std::string& name : sheet->second) {
        const auto it = _frames.find(name);
        // The name may be gone already, through removeFrame or dropUnusedFrames, or because the
        // sheet listed it twice.
        if (it == _frames.end()) {
            continue;
        }
        std::vector<Entry>& entries = it->second;
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.sheet == key; }),
            entries.end());
        // A name must not stay behind with no entries, since getFrameCount counts names.
        if (entries.empty()) {
            _frames.erase(it);
        }
    }
    // Erased last, because the loop above walks the name list this element owns.
    _namesBySheet.erase(sheet);
}

void FrameAtlas::removeAllFrames() {
    _frames.clear();
    _namesBySheet.clear();
}

void FrameAtlas::dropUnusedFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        std::vector<Entry>& entries = it->second;
        // A count of 1 is the entry's own reference. Entries are judged one by one, so a name may
        // lose its last added frame and then resolve to an earlier one still in use.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& e) { return e.frame->getReferenceCount() == 1; }),
                      entries.end());
        // erase returns the next element, so the walk goes on without touching the erased
        // iterator.
        it = entries.empty() ? _frames.erase(it) : std::next(it);
    }
}

} // namespace eng
