/*
 * Turns JSON text into a document by feeding the library's event parser into a builder that places
 * each value as it arrives. The iterator and the builder share one read position, a local of the
 * entry function, so the builder can count lines up to the point the parser has reached. An event
 * that returns false stops the parse, and the builder keeps the message for the caller. A document
 * is handed out only when the whole parse succeeded; after a fault the half-built one is dropped.
 */
#include "platform/core/JsonText.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace platform {

namespace {

// Walks the text for the parser and remembers how far it has read, so that faults the parser
// cannot see itself (a repeated key, too deep a nesting) still name their line.
struct JsonTrackedChar {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  // Points outside the iterator because the parser works on copies of it; whichever copy advances
  // updates the same position.
  const char** read = nullptr;

  reference operator*() const { return *p; }
  JsonTrackedChar& operator++() {
    ++p;
    *read = p;
    return *this;
  }
  JsonTrackedChar operator++(int) {
    JsonTrackedChar before = *this;
    ++*this;
    return before;
  }
  bool operator==(const JsonTrackedChar& o) const { return p == o.p; }
  bool operator!=(const JsonTrackedChar& o) const { return p != o.p; }
};

// Builds the document with a stack of open containers instead of recursion.
class JsonDomBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonDomBuilder(std::string_view text, const char** read) : text_(text), read_(read) {}

  bool null() override { return Value(nullptr); }
  bool boolean(bool v) override { return Value(v); }
  bool number_integer(number_integer_t v) override { return Value(v); }
  bool number_unsigned(number_unsigned_t v) override { return Value(v); }
  bool number_float(number_float_t v, const string_t&) override { return Value(v); }
  bool string(string_t& v) override { return Value(std::move(v)); }
  bool binary(binary_t& v) override { return Value(nlohmann::json::binary(std::move(v))); }

  bool start_object(std::size_t) override { return Open(nlohmann::json::object()); }
  bool start_array(std::size_t) override { return Open(nlohmann::json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    nlohmann::json& object = *open_.back();
    // Tested before the insertion below, since operator[] would silently return the existing
    // member and the later value would overwrite the first.
    if (object.contains(k)) return Fail(LineRead(), "the key \"" + k + "\" is given twice in one object");
    slot_ = &object[k];
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // The parser names its own line; the reason follows the library's prefix.
    std::string reason = e.what();
    if (auto close = reason.find("] "); close != std::string::npos) reason.erase(0, close + 2);
    if (reason.rfind("parse error at line", 0) == 0)
      if (auto colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
    return Fail(LineRead(), reason);
  }

  nlohmann::json& Root() { return root_; }
  const std::string& Error() const { return error_; }

 private:
  // Stores a value as the root, the next array element or the member named by the last key, and
  // returns its address. Growing an array may move its elements, but the addresses in open_ stay
  // valid: only the innermost container grows, and its earlier elements are already closed.
  nlohmann::json* Place(nlohmann::json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    nlohmann::json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }
  bool Value(nlohmann::json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Open(nlohmann::json&& container) {
    // The root container counts as level 1, so 100 may be open at once and the 101st is refused
    // before it is placed.
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
      return Fail(LineRead(), "objects and arrays nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
  int LineRead() const {
    const char* end = *read_ == nullptr ? text_.data() : *read_;
    return 1 + static_cast<int>(std::count(text_.data(), end, '\n'));
  }
  bool Fail(int line, const std::string& reason) {
    // The first fault wins; a later one does not replace its message.
    if (error_.empty()) error_ = "not valid JSON at line " + std::to_string(line) + ": " + reason;
    return false;
  }

  std::string_view text_;
  const char** read_;
  nlohmann::json root_;
  std::vector<nlohmann::json*> open_;
  nlohmann::json* slot_ = nullptr;
  std::string error_;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
  const char* read = text.data();
  JsonDomBuilder builder(text, &read);
  const JsonTrackedChar first{text.data(), &read};
  const JsonTrackedChar last{text.data() + text.size(), &read};
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(first, last, &builder);
  } catch (const std::exception& e) {
    // Anything the library still throws (it should report through parse_error) is a fault of the text.
    if (builder.Error().empty()) {
      error = std::string("not valid JSON at line 1: ") + e.what();
      return std::nullopt;
    }
  }
  // Also reached after a caught exception when the builder had already recorded a fault: ok is
  // still false, and that message is the one reported.
  if (!ok) {
    error = builder.Error().empty() ? "not valid JSON at line 1: cannot be read" : builder.Error();
    return std::nullopt;
  }
  return std::move(builder.Root());
}

}  // namespace platform
