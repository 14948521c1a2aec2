// FrameAtlas: named sprite frames, loaded from sprite sheets (texture-packer property lists,
// formats 0 to 3: frame, offset, rotated, source size) or added one by one.
//
// A name may be listed by several sheets. Each sheet keeps its own entry for the name and a lookup
// returns the one added last that is still loaded, so removing one sheet never takes away a frame
// another loaded sheet still provides. Re-adding a sheet always re-inserts its frames.
// A frame whose rectangle lies outside its texture is left out (logged once per sheet).
// Holds one reference per frame. A missing frame is logged once per name. Nothing is purged
// automatically.
#pragma once

#include "engine/resources/PropertyList.h"
#include "engine/sprites/AtlasFrame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class FrameAtlas {
public:
    // Destroyed with the Stage.
    static FrameAtlas& getInstance();
    static void destroyInstance();

    // The texture is named by the sheet's metadata (resolved relative to the sheet's folder), or is
    // the sheet's name with ".png". False when the sheet or its texture cannot be loaded.
    bool addSheet(const std::string& plist);
    bool addSheet(const std::string& plist, const std::string& textureFile);
    bool addSheetFrames(const PlistDict& sheet, Texture* texture, const std::string& sheetKey);
    // A frame owned by no sheet.
    void addFrame(AtlasFrame* frame, const std::string& name);
    bool hasSheet(const std::string& plist) const;

    // Null (logged once per name) when missing.
    AtlasFrame* findFrame(const std::string& name);
    // Null, silently.
    AtlasFrame* findFrameQuietly(const std::string& name) const;

    void removeFrame(const std::string& name);
    // Removes the frames this sheet added (frames other sheets provide under the same names stay).
    void removeSheet(const std::string& plist);
    void removeAllFrames();
    // Removes frames nobody but the cache uses.
    void dropUnusedFrames();
    std::size_t getFrameCount() const { return _frames.size(); }

private:
    FrameAtlas() = default;
    struct Entry {
        std::string sheet; // "" for frames added one by one
        RefPtr<AtlasFrame> frame;
    };
    void insert(const std::string& name, const std::string& sheet, AtlasFrame* frame);

    std::unordered_map<std::string, std::vector<Entry>> _frames;
    std::unordered_map<std::string, std::vector<std::string>> _namesBySheet;
    std::unordered_set<std::string> _reportedMissing;
    std::unordered_set<std::string> _reportedBroken;  // sheets that failed to load, logged once
    std::unordered_set<std::string> _reportedOutside; // sheets with frames outside their texture
};

} // namespace eng
