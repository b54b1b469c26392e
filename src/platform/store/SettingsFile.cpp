#include "platform/store/SettingsFile.h"

#include "platform/json/JsonReader.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's file system has no renameat2: it answers as a file system without the flag
// does, so moving a file aside takes the checked plain rename.
#define RENAME_NOREPLACE 1
static int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif

namespace platform::settings_file {
namespace {

using Json = nlohmann::json;
constexpr int kFormat = 1;
// The format nests two levels; anything much deeper is not a settings file.
constexpr std::size_t kMaxDepth = 8;

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // close() can report a delayed write error, so the writer checks it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Keys come from the file: quote a bounded prefix so a huge or odd key cannot flood the log.
std::string quoted(const std::string& key) {
  constexpr size_t kShown = 48;
  std::string shown = key.substr(0, kShown);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return "\"" + shown + (key.size() > kShown ? "...\"" : "\"");
}

ReadResult bad(std::string why) {
  ReadResult r;
  r.kind = ReadResult::Kind::Bad;
  r.error = std::move(why);
  return r;
}

std::optional<std::int32_t> asInt32(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return std::int32_t(u);
  }
  if (v.is_number_integer()) {
    auto s = v.get<std::int64_t>();
    if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return std::int32_t(s);
  }
  return std::nullopt;
}

std::optional<float> asFloat(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  // Checked before the cast: converting an out-of-range double to float is undefined.
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return std::nullopt;
  return float(d);
}

}  // namespace

ReadResult decode(std::string_view text, std::size_t maxKeyBytes) {
  Json root;
  json_reader::Failure failure;
  if (!json_reader::parse(text, kMaxDepth, root, failure)) return bad(failure.what);
  if (!root.is_object()) return bad("the top level is not an object");

  const Json* ints = nullptr;
  const Json* floats = nullptr;
  bool haveFormat = false;
  for (const auto& [name, member] : root.items()) {
    if (name == "format") {
      auto format = asInt32(member);
      if (!format || *format != kFormat) return bad("unknown format " + json_reader::describe(member));
      haveFormat = true;
    } else if (name == "ints" || name == "floats") {
      if (!member.is_object()) return bad(quoted(name) + " is not an object");
      (name == "ints" ? ints : floats) = &member;
    } else {
      return bad("unknown member " + quoted(name));
    }
  }
  if (!haveFormat) return bad("no format number");

  ReadResult r;
  r.kind = ReadResult::Kind::Ok;
  for (const Json* section : {ints, floats}) {
    if (!section) continue;
    bool isInt = section == ints;
    for (const auto& [key, v] : section->items()) {
      if (key.size() > maxKeyBytes)
        return bad("a key of " + std::to_string(key.size()) + " bytes (limit " +
                   std::to_string(maxKeyBytes) + ")");
      std::optional<SettingsStore::Value> value;
      if (isInt) {
        if (auto i = asInt32(v)) value = *i;
      } else if (auto f = asFloat(v)) {
        value = *f;
      }
      if (!value)
        return bad(quoted(key) + " is not a " + (isInt ? "32-bit integer" : "finite 32-bit float") +
                   ": " + json_reader::describe(v));
      if (!r.values.emplace(key, *value).second)
        return bad(quoted(key) + " is both an integer and a float");
    }
  }
  return r;
}

ReadResult read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                std::size_t maxKeyBytes) {
  // Non-blocking so a stray FIFO under the store's name cannot hang the start-up.
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return bad(errnoText("cannot open"));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return bad(errnoText("cannot stat"));
  if (!S_ISREG(st.st_mode)) return bad("not a regular file");
  if (std::uintmax_t(st.st_size) > maxBytes)
    return bad(std::to_string(st.st_size) + " bytes, over the limit of " +
               std::to_string(maxBytes));

  // Read one byte past the limit in case the file grew after the stat.
  std::string text(maxBytes + 1, '\0');
  size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return bad(errnoText("cannot read"));
    if (n == 0) break;
    got += size_t(n);
  }
  if (got > maxBytes) return bad("over the limit of " + std::to_string(maxBytes) + " bytes");
  text.resize(got);
  return decode(text, maxKeyBytes);
}

std::string encode(const SettingsStore::Values& values) {
  Json ints = Json::object(), floats = Json::object();
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      ints.emplace(key, *i);
    else
      // Every float is exactly a double, and the double is printed so that it reads back
      // bit-identical; a shorter decimal could round differently on the way back.
      floats.emplace(key, double(std::get<float>(value)));
  }
  Json root = {{"format", kFormat}, {"ints", std::move(ints)}, {"floats", std::move(floats)}};
  return root.dump(2) + "\n";
}

bool isStorableKey(std::string_view key) {
  try {
    (void)Json(std::string(key)).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

std::string writeAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create " + folder.string() + ": " + ec.message();

  // One temp name per process: two running games must not write into each other's temp file.
  const std::filesystem::path temp = tempFile(file, ::getpid());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return errnoText(("cannot create " + temp.string()).c_str());

  auto abandon = [&](std::string why) {
    ::unlink(temp.c_str());
    return why;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abandon(errnoText(("cannot write " + temp.string()).c_str()));
    done += size_t(n);
  }
  // The data must be on disk before the rename makes it the store file.
  if (::fsync(fd.get()) != 0) return abandon(errnoText(("cannot sync " + temp.string()).c_str()));
  if (::close(fd.release()) != 0)
    return abandon(errnoText(("cannot close " + temp.string()).c_str()));
  if (::rename(temp.c_str(), file.c_str()) != 0)
    return abandon(errnoText(("cannot rename over " + file.string()).c_str()));

  // Makes the rename itself durable.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return errnoText(("cannot open " + folder.string()).c_str());
  if (::fsync(dir.get()) != 0 && errno != EINVAL)
    return errnoText(("cannot sync " + folder.string()).c_str());
#ifdef __EMSCRIPTEN__
  // In a browser the folder is memory over the page's IndexedDB: a closed tab keeps only what
  // was copied there. The copy finishes later; the page counts the ones still under way.
  EM_ASM({
    Module.settingsCopiesPending = (Module.settingsCopiesPending || 0) + 1;
    FS.syncfs(false, function(e) {
      Module.settingsCopiesPending--;
      if (e) console.error("settings: cannot keep the saved file: " + e);
    });
  });
#endif
  return {};
}

std::filesystem::path tempFile(const std::filesystem::path& file, long pid) {
  std::filesystem::path temp = file;
  temp += ".tmp-" + std::to_string(pid);
  return temp;
}

void removeStaleTemps(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::stol(digits);
    // Left by a crash: its writer is gone. A live writer's temp file is still in use.
    if (pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
      ::unlink(entry.path().c_str());
  }
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string& error) {
  char stamp[32] = "0";
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (::gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);

  for (int n = 1; n <= 1000; ++n) {
    std::string suffix = ".corrupt-";
    suffix += stamp;
    if (n > 1) {
      suffix += '-';
      suffix += std::to_string(n);
    }
    std::filesystem::path aside = file;
    aside += suffix;
    // RENAME_NOREPLACE: an earlier set-aside file is never overwritten, even by a racing start.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // The filesystem lacks the flag: fall back to a check and a plain rename.
      std::error_code ec;
      if (std::filesystem::exists(aside, ec) || ec) continue;
      if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
    }
    error = errnoText("cannot rename");
    return std::nullopt;
  }
  error = "no free name to move it to";
  return std::nullopt;
}

}  // namespace platform::settings_file
