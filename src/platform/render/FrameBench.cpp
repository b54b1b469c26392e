/*
 * Times a callback call by call and condenses the samples into median, 95th percentile and
 * extremes. run discards the warm-up calls, collects one duration per measured call and hands the
 * list to summarize; describe formats the result as text.
 */
#include "platform/render/FrameBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace platform {

FrameTimeStats FrameBench::summarize(std::vector<double> frameMs) {
  FrameTimeStats s;
  if (frameMs.empty()) return s;
  std::sort(frameMs.begin(), frameMs.end());
  const size_t n = frameMs.size();
  s.frames = int(n);
  s.medianMs = n % 2 ? frameMs[n / 2] : 0.5 * (frameMs[n / 2 - 1] + frameMs[n / 2]);
  // Ranks count from 1, hence the - 1 below: 10 samples give ceil(9.5) = 10, index 9, the slowest
  // frame.
  const size_t rank = size_t(std::ceil(0.95 * double(n)));
  s.p95Ms = frameMs[std::clamp<size_t>(rank, 1, n) - 1];
  s.minMs = frameMs.front();
  s.maxMs = frameMs.back();
  return s;
}

FrameTimeStats FrameBench::run(int frames, const std::function<void()>& frame, int warmupFrames) {
  for (int i = 0; i < warmupFrames; ++i) frame();
  std::vector<double> times;
  // A negative count would become a huge size_t in reserve; clamped, it leads to an empty,
  // all-zero summary.
  times.reserve(size_t(std::max(frames, 0)));
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  return summarize(std::move(times));
}

std::string FrameBench::describe(const FrameTimeStats& s) {
  char line[160];
  std::snprintf(line, sizeof line, "frames %d: median %.2f ms, p95 %.2f ms (min %.2f, max %.2f)",
                s.frames, s.medianMs, s.p95Ms, s.minMs, s.maxMs);
  return line;
}

}  // namespace platform
