// The string table file: any text parses to some table or to none, never crashes.
#include "guilib/Classes/gui/CStrinCfg.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto table = CStrinCfg::parse(std::string(reinterpret_cast<const char*>(data), size));
    (void)table.size();
    return 0;
}
