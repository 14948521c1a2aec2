// Unscrambling of resource files stored in the scrambled form: the plain bytes XORed with the low 8 bits
// of a key, followed by the 12-byte trailer "dataencrypto". This is obfuscation of the shipped pictures,
// not security: anyone with the game can recover the key.
//
// Both functions have the signature of the file utilities' decode hook and work in place: the buffer
// is never reallocated, only the byte count shrinks. They keep no state, so any thread may call them.
#pragma once

#include <cstdint>
#include <string>

// The trailer that marks a scrambled file, without a terminating zero.
inline constexpr char kzu_kDataCryptoTrailer[] = "dataencrypto";
inline constexpr int32_t kzu_kDataCryptoTrailerSize = 12;

// When the buffer ends with the trailer: drops it from the count and XORs the rest with the key's low
// byte. Anything else (shorter than the trailer, no trailer, null arguments, a name read by absolute
// path) is left as it is.
void kzu_DataDecodeFun(const std::string& fileName, unsigned char* buffer, int32_t* size, int32_t key);

// The same, then (only when the trailer was found) a zero byte at the new end of the data, so a text
// read as a string stops where the payload stops.
void kzu_DataDecodeFun_plist(const std::string& fileName, unsigned char* buffer, int32_t* size, int32_t key);

// The scrambled form of plain bytes (the resource generator's transform), for tools and tests.
std::string kzu_DataEncode(const std::string& plain, int32_t key);

// True for names that denote an absolute location on any platform ("/x", "\\x", "C:/x", "C:\\x").
// Files the game writes itself are read back by such names and are never unscrambled.
bool kzu_IsAbsoluteName(const std::string& fileName);
