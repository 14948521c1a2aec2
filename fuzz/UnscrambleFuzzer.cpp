// Unscrambling works in place on any bytes: the count only shrinks, and scrambling what came out gives
// back the input.
#include "guilib/Classes/gui/kzuDataCrypto.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    constexpr int32_t kKey = 0x5A;
    std::vector<unsigned char> buffer(data, data + size);
    buffer.push_back(0); // room for the plist form's closing zero
    int32_t count = static_cast<int32_t>(size);
    kzu_DataDecodeFun("img/a.png", buffer.data(), &count, kKey);
    if (count < 0 || static_cast<size_t>(count) > size) {
        std::abort();
    }
    if (static_cast<size_t>(count) < size) {
        const std::string plain(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(count));
        const std::string scrambled = kzu_DataEncode(plain, kKey);
        if (scrambled.size() != size || std::memcmp(scrambled.data(), data, size) != 0) {
            std::abort();
        }
    }
    std::vector<unsigned char> plist(data, data + size);
    plist.push_back(0);
    int32_t plistCount = static_cast<int32_t>(size);
    kzu_DataDecodeFun_plist("img/a.plist", plist.data(), &plistCount, kKey);
    return 0;
}
