// A fresh folder under the system temp folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace enginetest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nailspa-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!_path.empty()) {
            std::filesystem::remove_all(_path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

} // namespace enginetest
