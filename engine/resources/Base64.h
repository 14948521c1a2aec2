// Base64 (RFC 4648, standard alphabet) for binary values inside text formats: plist <data> and the
// stored settings' entries that are not valid UTF-8.
#pragma once

#include "engine/resources/ResourceFiles.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Padded with "=".
std::string encodeBase64(std::string_view bytes);
// Whitespace anywhere is skipped and padding is optional; nullopt for any other stray character or a
// cut-off final group.
std::optional<Bytes> decodeBase64(std::string_view text);

} // namespace eng
