/*
 * Recognises scrambled data by its trailer and restores it in place, and also produces that form.
 * Both decode hooks share unscrambleInPlace; the plist one uses its result to decide whether to
 * write the closing zero.
 */
#include "guilib/Classes/gui/kzuDataCrypto.h"

#include <cctype>
#include <cstring>

namespace {

// Steps shared by both decoders; true when the trailer was found and removed.
bool unscrambleInPlace(const std::string& fileName, unsigned char* buffer, int32_t* size, int32_t key) {
    if (buffer == nullptr || size == nullptr || *size < kzu_kDataCryptoTrailerSize) {
        return false;
    }
    if (kzu_IsAbsoluteName(fileName)) {
        return false;
    }
    // The size check above keeps this from going negative: 20 bytes leave a payload of 8, and
    // exactly 12 leave 0, so the loop does not run.
    const int32_t payload = *size - kzu_kDataCryptoTrailerSize;
    if (std::memcmp(buffer + payload, kzu_kDataCryptoTrailer, kzu_kDataCryptoTrailerSize) != 0) {
        return false;
    }
    *size = payload;
    // Key 0x1234 gives mask 0x34. XOR with the same mask undoes itself, which is why
    // kzu_DataEncode uses the same operation.
    const auto mask = static_cast<unsigned char>(key & 0xFF);
    for (int32_t i = 0; i < payload; ++i) {
        buffer[i] ^= mask;
    }
    return true;
}

} // namespace

bool kzu_IsAbsoluteName(const std::string& fileName) {
    if (fileName.empty()) {
        return false;
    }
    if (fileName[0] == '/' || fileName[0] == '\\') {
        return true;
    }
    // The size test comes first to protect the read of index 2, and the cast keeps isalpha defined
    // for bytes above 127.
    return fileName.size() >= 3 && std::isalpha(static_cast<unsigned char>(fileName[0])) &&
           fileName[1] == ':' && (fileName[2] == '/' || fileName[2] == '\\');
}

void kzu_DataDecodeFun(const std::string& fileName, unsigned char* buffer, int32_t* size, int32_t key) {
    unscrambleInPlace(fileName, buffer, size, key);
}

void kzu_DataDecodeFun_plist(const std::string& fileName, unsigned char* buffer, int32_t* size, int32_t key) {
    if (unscrambleInPlace(fileName, buffer, size, key)) {
        // The trailer's first byte sits at the new end, so this stays inside the buffer.
        buffer[*size] = 0;
    }
}

std::string kzu_DataEncode(const std::string& plain, int32_t key) {
    std::string out = plain;
    const auto mask = static_cast<char>(key & 0xFF);
    for (char& c : out) {
        c ^= mask;
    }
    out.append(kzu_kDataCryptoTrailer, kzu_kDataCryptoTrailerSize);
    return out;
}
