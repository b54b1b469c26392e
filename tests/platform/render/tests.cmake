doors_test(render_tests
  platform/render/FrameBenchTest.cpp
  platform/render/OffscreenRenderTest.cpp
  platform/render/PrimitiveMeshTest.cpp
  platform/render/RenderComponentTest.cpp
  platform/render/RenderQueueTest.cpp)
