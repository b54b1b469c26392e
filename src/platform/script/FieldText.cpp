/*
 * Converts script tokens to typed Values and back, and compares two Values. A token first passes
 * checkPlain, the test that both check and parse start with; parse then converts it, asking the
 * caller's Resolver for objects and assets. Number parsing is strict and goes through toNumber and
 * toWhole, which the vector code and the range checks reuse. compare treats int and float as one
 * numeric family with a tolerance, vectors component by component, and other kinds by exact
 * equality. No state is kept between calls.
 */
#include "platform/script/FieldText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/script/NumberText.h"

namespace platform {
namespace {

// Indexed by the numeric value of CompareOp, and compareOpFromText casts the index back, so the
// order here must stay that of the enum.
constexpr std::string_view kOps[] = {"==", "!=", "<", "<=", ">", ">="};

// Strips spaces and tabs only. Vector components go through it, so "1, 2" is a valid Vec2, while a
// lone number such as " 1" is not trimmed and fails.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int vectorSize(FieldKind kind) {
  switch (kind) {
    case FieldKind::Vec2: return 2;
    case FieldKind::Vec3: return 3;
    case FieldKind::Vec4: return 4;
    default: return 0;
  }
}

// The numbers of "x,y,z", or an empty list when the text is not `n` numbers.
std::vector<float> components(std::string_view text, int n) {
  std::vector<float> out;
  while (true) {
    // Without a comma, substr takes the whole rest, so the last number follows the same path as
    // the others. An empty piece is no number, which makes "1,,3" and "1,2," fail.
    size_t comma = text.find(',');
    auto v = FieldText::toNumber(trim(text.substr(0, comma)));
    // The range is tested before narrowing: 1e39 is a finite double but does not fit a float.
    if (!v || std::abs(*v) > std::numeric_limits<float>::max()) return {};
    out.push_back(float(*v));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Callers ask for at least two numbers, so an empty result can only mean failure.
  if (int(out.size()) != n) return {};
  return out;
}

std::string vectorHint(int n) {
  return n == 2 ? "1,2" : n == 3 ? "1,2,3" : "1,2,3,4";
}

// Why text is no value of a plain kind (references excluded).
std::optional<std::string> checkPlain(std::string_view text, FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      if (text == "true" || text == "false") return std::nullopt;
      return "expected true or false";
    // Parsed as long long first, so 3000000000 is read whole and refused by the range test instead
    // of being cut down to an int.
    case FieldKind::Int: {
      auto v = FieldText::toWhole(text);
      if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
        return std::nullopt;
      return "expected a whole number";
    }
    case FieldKind::Float: {
      auto v = FieldText::toNumber(text);
      if (v && std::abs(*v) <= std::numeric_limits<float>::max()) return std::nullopt;
      return "expected a number";
    }
    case FieldKind::String: return std::nullopt;
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4: {
      int n = vectorSize(kind);
      if (!components(text, n).empty()) return std::nullopt;
      return "expected " + std::to_string(n) + " numbers separated by commas, like " + vectorHint(n);
    }
    // References pass with any text, because whether they exist is known only when parse calls the
    // resolver.
    case FieldKind::Object:
    case FieldKind::Component:
    case FieldKind::Asset: return std::nullopt;
    case FieldKind::List: return "a list field has no script form";
    case FieldKind::Event: return "an event field has no script form";
  }
  return "unsupported field kind";
}

// from_chars takes a leading minus only; scripts may write +1 too, but not +-1.
bool stripPlus(std::string_view& text) {
  // Text without a plus passes unchanged and empty text fails. The caller's view is shortened in
  // place: "+5" becomes "5", while a lone "+" leaves nothing and fails.
  if (text.empty() || text.front() != '+') return !text.empty();
  text.remove_prefix(1);
  return !text.empty() && text.front() != '+' && text.front() != '-';
}

// The tolerance is absolute, not relative to the size of the numbers. Two ints differ by at least
// 1, so for them this is exact equality.
bool numbersEqual(double a, double b) { return std::abs(a - b) <= FieldText::kTolerance; }

// Near-equal numbers count as equal for the order operators too: 0.30004 against 0.3 differs by
// 0.00004, so Gt is false and Ge is true. With NaN on either side only Ne holds.
bool order(double a, CompareOp op, double b) {
  bool eq = numbersEqual(a, b);
  switch (op) {
    case CompareOp::Eq: return eq;
    case CompareOp::Ne: return !eq;
    case CompareOp::Lt: return a < b && !eq;
    case CompareOp::Le: return a < b || eq;
    case CompareOp::Gt: return a > b && !eq;
    case CompareOp::Ge: return a > b || eq;
  }
  return false;
}

template <class V>
bool vectorsEqual(const V& a, const V& b) {
  for (int i = 0; i < V::length(); ++i)
    if (!numbersEqual(a[i], b[i])) return false;
  return true;
}

// Reads n consecutive floats starting at v; callers pass the address of the vector's x.
std::string formatVector(const float* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ',';
    s += FieldText::number(v[i]);
  }
  return s;
}

}  // namespace

std::optional<CompareOp> compareOpFromText(std::string_view text) {
  for (size_t i = 0; i < std::size(kOps); ++i)
    if (kOps[i] == text) return CompareOp(i);
  return std::nullopt;
}

std::string_view compareOpText(CompareOp op) { return kOps[size_t(op)]; }

std::optional<double> FieldText::toNumber(std::string_view text) {
  if (!stripPlus(text)) return std::nullopt;
  double v = 0;
  auto [end, ec] = fromChars(text.data(), text.data() + text.size(), v);
  // The parse must end exactly at the end of the token, so "1.5x" fails instead of giving 1.5.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long long> FieldText::toWhole(std::string_view text) {
  if (!stripPlus(text)) return std::nullopt;
  long long v = 0;
  // Base ten digits only: "3.0" stops at the dot and fails the end test, and a value beyond long
  // long comes back as an error.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FieldText::number(double value) {
  char buf[64];
  auto [end, ec] = toChars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

// A separate overload keeps float precision: 0.1f is written "0.1", where a detour through double
// would bring out digits the float never meant.
std::string FieldText::number(float value) {
  char buf[64];
  auto [end, ec] = toChars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

// Looks at the kind alone, so a path to an object lacking the needed component still passes here
// and fails in parse.
std::optional<std::string> FieldText::check(std::string_view text, const FieldType& type) {
  return checkPlain(text, type.kind);
}

Value FieldText::parse(std::string_view text, const FieldType& type, const Resolver& resolve) {
  // The conversions below dereference their optionals and index the component lists without
  // testing; this check is what makes that valid.
  if (auto why = checkPlain(text, type.kind)) throw FieldError(*why);
  switch (type.kind) {
    case FieldKind::Bool: return text == "true";
    case FieldKind::Int: return int(*toWhole(text));
    case FieldKind::Float: return float(*toNumber(text));
    case FieldKind::String: return std::string(text);
    case FieldKind::Vec2: {
      auto c = components(text, 2);
      return Vec2(c[0], c[1]);
    }
    case FieldKind::Vec3: {
      auto c = components(text, 3);
      return Vec3(c[0], c[1], c[2]);
    }
    case FieldKind::Vec4: {
      auto c = components(text, 4);
      return Vec4(c[0], c[1], c[2], c[3]);
    }
    case FieldKind::Object:
    case FieldKind::Component: {
      // The word is taken before the resolver is asked, so a null reference also skips the
      // component test.
      if (text == "null") return ObjectRef();
      std::string path(text);
      // A resolver without an object callback behaves as if nothing was found and ends in
      // MissingTarget.
      ObjectRef o = resolve.object ? resolve.object(path) : ObjectRef();
      if (!o) throw MissingTarget("no object at path '" + path + "'");
      if (type.kind == FieldKind::Component && type.accepts && !type.accepts(*o))
        throw FieldError("'" + path + "' has no component of the field's type");
      return o;
    }
    case FieldKind::Asset: {
      if (text == "null") return std::shared_ptr<Asset>();
      std::string name(text);
      // The field's asset type goes along with the name, so the lookup is for that type and not by
      // name alone.
      auto a = resolve.asset ? resolve.asset(type.refType, name) : nullptr;
      if (!a) throw MissingTarget("no asset named '" + name + "' of the field's kind");
      return a;
    }
    case FieldKind::List:
    case FieldKind::Event: break;
  }
  throw FieldError("this field has no script form");
}

std::string FieldText::format(const Value& value) {
  // std::visit needs a viable overload for each alternative, so a type added to Value's variant
  // needs one here as well.
  struct Visitor {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return number(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Vec2& v) const { return formatVector(&v.x, 2); }
    std::string operator()(const Vec3& v) const { return formatVector(&v.x, 3); }
    std::string operator()(const Vec4& v) const { return formatVector(&v.x, 4); }
    std::string operator()(const ObjectRef& o) const { return o ? Engine::pathOf(*o) : "null"; }
    std::string operator()(const std::shared_ptr<Asset>& a) const { return a ? a->name : "null"; }
    // Elements are formatted recursively, so nested lists work: the ints 1 and 2 give "[1, 2]" and
    // an empty list gives "[]".
    std::string operator()(const ValueList& list) const {
      std::string s = "[";
      for (size_t i = 0; i < list.size(); ++i) s += (i ? ", " : "") + format(list[i]);
      return s + "]";
    }
    std::string operator()(const BindableEvent&) const { return "(event)"; }
  };
  return std::visit(Visitor{}, value.data);
}

bool FieldText::supports(FieldKind kind, CompareOp op) {
  if (kind == FieldKind::List || kind == FieldKind::Event) return false;
  if (op == CompareOp::Eq || op == CompareOp::Ne) return true;
  return kind == FieldKind::Int || kind == FieldKind::Float;
}

bool FieldText::compare(const Value& actual, CompareOp op, const Value& expected) {
  // A bool is not numeric here, so true never equals 1, while int 3 and float 3.0 do compare
  // equal.
  auto numeric = [](const Value& v) -> std::optional<double> {
    if (auto* i = v.as<int>()) return double(*i);
    if (auto* f = v.as<float>()) return double(*f);
    return std::nullopt;
  };
  auto a = numeric(actual), b = numeric(expected);
  if (a && b) return order(*a, op, *b);
  bool eq;
  // Vectors come first because they need the tolerance. The index test after them guarantees that
  // both sides hold the same type, which the dereferences in the later branches rely on. Assets
  // are equal when they are the same object, whatever their names. Lists and events end in the
  // last branch as unequal.
  if (auto* x = actual.as<Vec2>(); x && expected.as<Vec2>()) eq = vectorsEqual(*x, *expected.as<Vec2>());
  else if (auto* y = actual.as<Vec3>(); y && expected.as<Vec3>()) eq = vectorsEqual(*y, *expected.as<Vec3>());
  else if (auto* z = actual.as<Vec4>(); z && expected.as<Vec4>()) eq = vectorsEqual(*z, *expected.as<Vec4>());
  else if (actual.data.index() != expected.data.index()) eq = false;
  else if (auto* s = actual.as<std::string>()) eq = *s == *expected.as<std::string>();
  else if (auto* t = actual.as<bool>()) eq = *t == *expected.as<bool>();
  else if (auto* o = actual.as<ObjectRef>()) eq = *o == *expected.as<ObjectRef>();
  else if (auto* p = actual.as<std::shared_ptr<Asset>>()) eq = *p == *expected.as<std::shared_ptr<Asset>>();
  else eq = false;
  if (op == CompareOp::Eq) return eq;
  if (op == CompareOp::Ne) return !eq;
  // Order operators on non-numbers are false in both directions, even for equal strings; supports
  // tells a caller beforehand which pairs make sense.
  return false;
}

}  // namespace platform
