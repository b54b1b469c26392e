/*
 * Parses JSON through nlohmann's SAX interface so that nesting can be bounded and failures located
 * while reading. The parser calls Builder for each token; scalars and containers alike go through
 * place(), which attaches them to the innermost open container. open() and close() push and pop
 * the stack of open containers, whose size is the depth and whose entries give the path. parse()
 * runs this, while describe() makes short text for messages.
 */
#include "platform/json/JsonReader.h"

#include <utility>

namespace platform::json_reader {
namespace {

using Json = nlohmann::json;

// maxChars counts bytes and the dots come on top, so 50 bytes cut to 40 become 43. Control
// characters turn into '?' to keep a message on one line.
std::string cut(std::string text, std::size_t maxChars) {
  if (text.size() > maxChars) {
    text.resize(maxChars);
    text += "...";
  }
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

// Builds the document as the library's own reader does, and keeps the path to the value being
// read for messages.
class Builder : public nlohmann::json_sax<Json> {
 public:
  Builder(Json& root, std::size_t maxDepth, Failure& failure)
      : root_(root), maxDepth_(maxDepth), failure_(failure) {}

  bool null() override { return value(nullptr); }
  bool boolean(bool v) override { return value(v); }
  bool number_integer(number_integer_t v) override { return value(v); }
  bool number_unsigned(number_unsigned_t v) override { return value(v); }
  bool number_float(number_float_t v, const string_t&) override { return value(v); }
  bool string(string_t& v) override { return value(std::move(v)); }
  bool binary(binary_t& v) override { return value(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& k) override {
    Open& top = open_.back();
    // Creates the member as null, or finds the existing one, so the last value of a duplicate key
    // wins. This must come before k is moved from.
    top.member = &(*top.value)[k];
    top.key = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    failure_.where = path();
    // 406 is the library's id for number overflow.
    if (e.id == 406) failure_.what = "number out of range: " + cut(token, 40);
    else failure_.what = "not valid JSON at byte " + std::to_string(position) + ": " + cut(e.what(), 160);
    // Returning false stops the parser.
    return false;
  }

 private:
  struct Open {
    Json* value;
    Json* member = nullptr;  ///< objects: the member whose value comes next
    std::string key;
  };

  std::vector<Step> path() const {
    std::vector<Step> steps;
    for (size_t i = 0; i < open_.size(); ++i) {
      const Open& o = open_[i];
      Step s;
      if (o.value->is_array()) {
        // An outer array's last element is the open container; the innermost one's is complete.
        s.isIndex = true;
        // With two finished elements, the innermost array reports index 2, the value being read.
        // An outer array of size 3 also reports 2, since its last element is the one still open.
        s.index = o.value->size() - (i + 1 < open_.size() ? 1 : 0);
      } else {
        s.key = o.key;
      }
      steps.push_back(std::move(s));
    }
    return steps;
  }

  // Returns where the value now lives in the document, which open() needs to fill a container in
  // place.
  template <class V>
  Json* place(V&& v) {
    if (open_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Open& top = open_.back();
    if (top.value->is_array()) {
      top.value->push_back(Json(std::forward<V>(v)));
      return &top.value->back();
    }
    *top.member = Json(std::forward<V>(v));
    return top.member;
  }

  template <class V>
  bool value(V&& v) {
    place(std::forward<V>(v));
    return true;
  }

  bool open(Json container) {
    // Checked before placing, so the refused container never enters the document. With maxDepth 2,
    // the third bracket of "[[[" fails here.
    if (open_.size() >= maxDepth_) {
      failure_.where = path();
      failure_.what = "nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    // The element of an open array is not moved while it is open: nothing is added beside it.
    open_.push_back({place(std::move(container)), nullptr, {}});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::size_t maxDepth_;
  Failure& failure_;
  std::vector<Open> open_;
};

}  // namespace

bool parse(std::string_view text, std::size_t maxDepth, nlohmann::json& document, Failure& failure) {
  // Both outputs are reset first, so nothing from an earlier call survives.
  document = nullptr;
  failure = {};
  Builder builder(document, maxDepth, failure);
  // sax_parse is strict by default: text after the top-level value is an error too.
  return Json::sax_parse(text.begin(), text.end(), &builder) && failure.what.empty();
}

std::string describe(const nlohmann::json& value, std::size_t maxChars) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  if (value.is_string()) {
    std::string quoted(1, '"');
    // Cut before the closing quote is added, so the quote always remains.
    quoted += cut(value.get_ref<const std::string&>(), maxChars);
    quoted += '"';
    return quoted;
  }
  return cut(value.dump(-1, ' ', false, Json::error_handler_t::replace), maxChars);
}

}  // namespace platform::json_reader
