// JSON replies: parsing never throws; what parses prints and parses back to the same value.
#include "engine/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::JsonParseResult result =
        eng::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.ok()) {
        return 0;
    }
    const eng::JsonParseResult again = eng::parseJson(result.value.dump());
    if (!again.ok() || again.value.dump() != result.value.dump()) {
        std::abort();
    }
    (void)eng::stringOr(eng::findMemberIgnoringCase(result.value, "apps"), "");
    return 0;
}
