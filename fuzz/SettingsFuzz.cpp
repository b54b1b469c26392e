// The settings file's reader: any bytes are refused or read, and what is read writes back to a
// file that reads the same values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/store/SettingsFile.h"

namespace {

bool same(const platform::SettingsStore::Values& a, const platform::SettingsStore::Values& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    auto it = b.find(key);
    if (it == b.end() || it->second.index() != value.index()) return false;
    if (const auto* f = std::get_if<float>(&value)) {
      if (std::memcmp(f, &std::get<float>(it->second), sizeof(float)) != 0) return false;
    } else if (std::get<std::int32_t>(value) != std::get<std::int32_t>(it->second)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace file = platform::settings_file;
  constexpr size_t kMaxKeyBytes = 256;
  using Kind = file::ReadResult::Kind;
  file::ReadResult first = file::decode(std::string_view(reinterpret_cast<const char*>(data), size), kMaxKeyBytes);
  if (first.kind == Kind::Bad && first.error.size() > 400) std::abort();  // a bad value quoted whole
  if (first.kind != Kind::Ok) return 0;
  file::ReadResult again = file::decode(file::encode(first.values), kMaxKeyBytes);
  if (again.kind != Kind::Ok || !same(first.values, again.values)) std::abort();
  return 0;
}
