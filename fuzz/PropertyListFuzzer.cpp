// Property lists: any bytes parse or fail, never crash; what parses survives the typed accessors.
#include "engine/resources/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dict = eng::parsePropertyList(std::string(reinterpret_cast<const char*>(data), size));
    if (dict) {
        for (const auto& [key, value] : *dict) {
            (void)value.asInt();
            (void)value.asFloat();
            (void)value.asString();
            (void)value.asBool();
            (void)value.asDict().size();
            (void)value.asArray().size();
        }
    }
    return 0;
}
