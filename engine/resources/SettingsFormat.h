// The stored-settings file format (JSON):
//
//   { "values":  { "music": true, "_totalHeratNum": 10, "bgValume": 0.5, "preSaveImageFile": "/..." },
//     "encoded": [ { "key": "<base64>", "string": "<base64>" }, { "key": "<base64>", "double": "nan" } ] }
//
// Entries JSON cannot carry as they are go to "encoded": a key or string that is not valid UTF-8 (both
// as base64 there), or a double that is not finite ("nan", "inf", "-inf"). Encoded entries hold exactly
// one of "bool", "int", "double" or "string".
#pragma once

#include "engine/resources/SettingsStore.h"

#include <map>
#include <optional>
#include <string>

namespace eng {

std::string encodeSettings(const std::map<std::string, SettingsStore::Value>& values);
// nullopt when the text is not a settings file of the shape above, a JSON object with a "values" object
// (so the caller sets it aside); entries of an unknown shape inside a sound file are skipped.
std::optional<std::map<std::string, SettingsStore::Value>> decodeSettings(const std::string& text);

} // namespace eng
