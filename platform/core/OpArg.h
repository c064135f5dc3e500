#pragma once
#include <string>
#include <variant>

namespace platform {

/// The optional argument of an operation called by name (a button binding, a delayed call, a script).
using OpArg = std::variant<std::monostate, int, float, std::string>;

enum class ParamKind { None, Int, Float, Bool, String };

/// Converts an argument to what the operation takes; false when it cannot (a string for an int).
bool ConvertArg(const OpArg& in, ParamKind kind, OpArg& out);
const char* ParamKindName(ParamKind kind);
std::string ArgToString(const OpArg& arg);

}  // namespace platform
