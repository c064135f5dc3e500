#pragma once
// The one way content text becomes JSON. Parsing never recurses and never throws: nesting deeper
// than kMaxJsonDepth, a key given twice in one object and every fault of the text (numbers beyond a
// double included) end the parse with "not valid JSON at line N: reason".
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

/// Objects and arrays may nest this deep in a content file; deeper is refused while parsing.
inline constexpr int kMaxJsonDepth = 100;

/// The document, or nullopt with `error` set to "not valid JSON at line N: reason".
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace platform
