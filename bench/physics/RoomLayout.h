#pragma once

// The static part of the benchmark room, shared by the world-level and the scene-level
// benchmarks so both measure the same room.

#include <glm/vec3.hpp>

/// Floor of 10 x 10 tiles, four walls of 20 panels each, a ceiling (181 boxes), 19 props and
/// 10 trigger zones: `box(centre, size, trigger)` once for each.
template <class Box>
void forEachRoomBox(Box&& box) {
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z) box(glm::vec3(x * 2.0f - 9, -0.5f, z * 2.0f - 9), glm::vec3(2, 1, 2), false);
  for (int i = 0; i < 20; ++i) {
    float t = i - 9.5f;
    box(glm::vec3(t, 2, -10.5f), glm::vec3(1, 5, 1), false);
    box(glm::vec3(t, 2, 10.5f), glm::vec3(1, 5, 1), false);
    box(glm::vec3(-10.5f, 2, t), glm::vec3(1, 5, 1), false);
    box(glm::vec3(10.5f, 2, t), glm::vec3(1, 5, 1), false);
  }
  box(glm::vec3(0, 5, 0), glm::vec3(22, 1, 22), false);
  for (int i = 0; i < 19; ++i) box(glm::vec3(-8.0f + i * 0.9f, 0.25f, 8), glm::vec3(0.5f), false);
  for (int i = 0; i < 10; ++i) box(glm::vec3(-8.0f + i * 1.8f, 1, -6), glm::vec3(1, 2, 1), true);
}
