// Stored settings: any file decodes or is refused; what decodes encodes and decodes back to itself.
#include "engine/resources/SettingsFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto values = eng::decodeSettings(std::string(reinterpret_cast<const char*>(data), size));
    if (!values) {
        return 0;
    }
    // Compared as text: a NaN never equals itself, its encoding does.
    const std::string once = eng::encodeSettings(*values);
    const auto again = eng::decodeSettings(once);
    if (!again || eng::encodeSettings(*again) != once || again->size() != values->size()) {
        std::abort();
    }
    return 0;
}
