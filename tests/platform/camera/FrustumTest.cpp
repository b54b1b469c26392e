/*
 * Builds a frustum from a camera looking along +z and checks that its sphere and box tests agree
 * on what is visible, mostly with shapes close to a plane.
 */
#include "platform/camera/CameraView.h"
#include "platform/camera/Frustum.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsTheRest) {
  CameraView view;
  view.position = {0, 1, 0};
  view.fieldOfViewDegrees = 60.0f;
  view.nearClip = 0.3f;
  view.farClip = 50.0f;
  const Frustum frustum(view.viewProjection());
  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool visible;
  };
  // The left edge at depth 10 lies at 10 * tan(30°) * 1.7777 = 10.26, so that centre is 0.5
  // outside and its radius of 1 reaches in.
  const Case cases[] = {
      {"ahead", {0, 1, 10}, 0.5f, true},
      {"behind", {0, 1, -3}, 0.5f, false},
      {"behind but large enough to reach the near plane", {0, 1, -1}, 2.0f, true},
      {"beyond the far plane", {0, 1, 52}, 1.0f, false},
      {"straddles the far plane", {0, 1, 50.5f}, 1.0f, true},
      {"far to the right", {30, 1, 10}, 1.0f, false},
      {"far to the left", {-30, 1, 10}, 1.0f, false},
      {"straddles the left edge", {-10 * 1.7777f * 0.57735f - 0.5f, 1, 10}, 1.0f, true},
      {"high above", {0, 20, 10}, 1.0f, false},
      {"below", {0, -20, 10}, 1.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frustum.intersectsSphere(c.centre, c.radius), c.visible) << c.what;
    // The factor must keep each verdict: the large shape behind still reaches z = -1 + 1.4 = 0.4,
    // past the near plane at 0.3.
    const glm::vec3 half(c.radius * 0.7f);  // box inside the sphere, same verdict here
    EXPECT_EQ(frustum.intersectsBox(c.centre - half, c.centre + half), c.visible) << c.what;
  }
}
