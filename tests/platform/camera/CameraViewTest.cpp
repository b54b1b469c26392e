/*
 * Checks the camera mathematics against values worked out by hand: world point to pixel, world
 * point to camera space, clip-space depth, and pixel to ray. Tables of cases run through a
 * 90-degree, 1280 x 720 camera built by camera90. The conventions they fix are x right, y up and z
 * forward, pixels counted from the bottom-left, positive pitch looking down and yaw +90 facing +x.
 * The ray test feeds its results back into worldToScreen, so the two directions must stay inverses
 * of each other.
 */
#include "platform/camera/CameraView.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "CameraTestSupport.h"

using namespace platform;
using camera_testing::euler;
using camera_testing::expectNear;

namespace {

// The default rotation is the identity quaternion, written with w first.
CameraView camera90(glm::quat rotation = {1, 0, 0, 0}, glm::vec3 position = {0, 0, 0}) {
  CameraView c;
  c.position = position;
  c.rotation = rotation;
  c.fieldOfViewDegrees = 90.0f;  // tan(45) = 1 keeps the expected pixels readable
  c.viewportPixels = {1280, 720};
  return c;
}

// Half the view is 1 unit high and kAspect units wide at depth 1, so multiplying x by kAspect in a
// case gives round pixel values.
constexpr float kAspect = 1280.0f / 720.0f;

}  // namespace

TEST(CameraView, WorldToScreenOfKnownPoints) {
  struct Case {
    const char* what;
    glm::quat rotation;
    glm::vec3 position;
    glm::vec3 world;
    glm::vec3 screen;  // pixels from the bottom-left, then depth along forward
  };
  // With tan(45) = 1 the pixel is x = 640 + 640 * x / (z * kAspect) and y = 360 + 360 * y / z. For
  // the lower left quarter, -5 over depth 10 is half the way to each edge, giving (320, 180). The
  // last case shows that the sign of the depth is what tells a point behind the camera from one in
  // front.
  const Case cases[] = {
      {"straight ahead is the centre", {1, 0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
      {"up is the top edge", {1, 0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {640, 720, 10}},
      {"down is the bottom edge", {1, 0, 0, 0}, {0, 0, 0}, {0, -10, 10}, {640, 0, 10}},
      {"+x is the right edge", {1, 0, 0, 0}, {0, 0, 0}, {10 * kAspect, 0, 10}, {1280, 360, 10}},
      {"lower left quarter", {1, 0, 0, 0}, {0, 0, 0}, {-5 * kAspect, -5, 10}, {320, 180, 10}},
      {"camera position is subtracted", {1, 0, 0, 0}, {2, 3, -4}, {2, 3, 6}, {640, 360, 10}},
      {"yaw +90 looks along +x", euler(0, 90, 0), {0, 0, 0}, {10, 0, 0}, {640, 360, 10}},
      {"yaw +90: -z is on the right", euler(0, 90, 0), {0, 0, 0}, {10, 0, -5},
       {640 + 640 * 5 / (10 * kAspect), 360, 10}},
      {"pitch +30 looks down", euler(30, 0, 0), {0, 0, 0},
       {0, -10 * std::sin(glm::radians(30.0f)), 10 * std::cos(glm::radians(30.0f))},
       {640, 360, 10}},
      {"roll +90: world up shows on the right", euler(0, 0, 90), {0, 0, 0}, {0, 5, 10},
       {640 + 640 * 5 / (10 * kAspect), 360, 10}},
      {"roll +90: world -x shows at the top", euler(0, 0, 90), {0, 0, 0}, {-5, 0, 10},
       {640, 540, 10}},
      {"behind the camera has negative depth", {1, 0, 0, 0}, {0, 0, 0}, {0, 0, -5},
       {640, 360, -5}},
  };
  for (const Case& c : cases) {
    const CameraView view = camera90(c.rotation, c.position);
    expectNear(view.worldToScreen(c.world), c.screen, 0.01f, c.what);
  }
}

TEST(CameraView, EulerOrderInTheViewMatrix) {
  // The view matrix takes world points to camera space (x right, y up, z forward).
  struct Case {
    const char* what;
    glm::vec3 pitchYawRoll;
    glm::vec3 world;
    glm::vec3 camera;
  };
  const float s30 = std::sin(glm::radians(30.0f)), c30 = std::cos(glm::radians(30.0f));
  // The combined cases tell the orders apart. For yaw 90 and roll 90, undoing yaw takes world +z
  // to -x, and undoing roll then takes -x to +y, which is the expected (0, 1, 0). With the two
  // swapped the result would be (-1, 0, 0).
  const Case cases[] = {
      {"pitch +30: a point below ahead is straight ahead", {30, 0, 0}, {0, -s30, c30}, {0, 0, 1}},
      {"pitch +30: world forward appears above the centre", {30, 0, 0}, {0, 0, 1}, {0, s30, c30}},
      {"pitch -30 looks up", {-30, 0, 0}, {0, s30, c30}, {0, 0, 1}},
      {"yaw is applied after pitch", {30, 90, 0}, {c30, -s30, 0}, {0, 0, 1}},
      {"roll is applied before yaw", {0, 90, 90}, {0, 0, 1}, {0, 1, 0}},
      {"roll is applied before pitch", {90, 0, 90}, {1, 0, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    CameraView view = camera90(euler(c.pitchYawRoll.x, c.pitchYawRoll.y, c.pitchYawRoll.z));
    view.position = {1, 2, 3};
    // Adding the camera position to the point makes the translation part of the matrix count too;
    // w = 1 is what lets it act.
    const glm::vec3 inCamera = glm::vec3(view.viewMatrix() * glm::vec4(c.world + view.position, 1));
    expectNear(inCamera, c.camera, 1e-5f, c.what);
  }
}

TEST(CameraView, ProjectionKeepsHandednessAndDepthRange) {
  const glm::mat4 p = perspectiveLeftHanded(60.0f, 2.0f, 0.5f, 100.0f);
  auto ndc = [&](glm::vec3 v) {
    const glm::vec4 c = p * glm::vec4(v, 1);
    return glm::vec3(c) / c.w;
  };
  // The near plane maps to -1 and the far plane to +1, the OpenGL depth range, so a matrix built
  // for a 0 to 1 range fails here.
  EXPECT_NEAR(ndc({0, 0, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(ndc({0, 0, 100.0f}).z, 1.0f, 1e-4f);
  EXPECT_GT(ndc({1, 0, 5}).x, 0.0f) << "camera +x must stay screen right";
  EXPECT_GT(ndc({0, 1, 5}).y, 0.0f) << "camera +y must stay screen up";
  EXPECT_LT(ndc({0, 0, 5}).z, ndc({0, 0, 6}).z) << "farther must be deeper";
}

TEST(CameraView, RaysThroughCentreAndCornersRoundTrip) {
  const glm::vec2 pixels[] = {{640, 360}, {0, 0}, {1280, 0}, {0, 720}, {1280, 720}, {100, 650}};
  const glm::quat rotations[] = {{1, 0, 0, 0}, euler(30, 0, 0), euler(-20, 135, 15)};
  for (const glm::quat& r : rotations) {
    const CameraView view = camera90(r, {4, 1.5f, -2});
    for (const glm::vec2& px : pixels) {
      const Ray ray = view.screenPointToRay(px);
      const std::string what = "pixel " + std::to_string(px.x) + "," + std::to_string(px.y);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << what;
      // The distance is measured along forward, because the origin of a corner ray lies farther
      // from the camera than nearClip although it is on the near plane.
      EXPECT_NEAR(glm::dot(ray.origin - view.position, view.forward()), view.nearClip, 1e-4f)
          << what << ": the ray starts on the near plane";
      // Every point of one ray must project to the same pixel, so a near and a far point are both
      // tried.
      for (float along : {1.0f, 25.0f}) {
        const glm::vec3 back = view.worldToScreen(ray.at(along));
        EXPECT_NEAR(back.x, px.x, 0.05f) << what;
        EXPECT_NEAR(back.y, px.y, 0.05f) << what;
        EXPECT_GT(back.z, 0.0f) << what;
      }
    }
    expectNear(view.screenPointToRay({640, 360}).direction, view.forward(), 1e-5f,
               "the centre ray is the forward axis");
  }
  // Corners of a 90-degree vertical view lie 45 degrees off-axis vertically.
  const Ray corner = camera90().screenPointToRay({0, 0});
  // At depth 1 the corner is 1 down and kAspect to the left, which gives the direction before
  // normalizing.
  expectNear(corner.direction, glm::normalize(glm::vec3(-kAspect, -1, 1)), 1e-5f,
             "bottom-left corner");
}
