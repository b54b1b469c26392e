doors_test(render_tests
  platform/render/FrameBenchTest.cpp
  platform/render/HiddenAreaTest.cpp
  platform/render/PrimitiveMeshTest.cpp
  platform/render/RenderComponentTest.cpp
  platform/render/RenderQueueTest.cpp
  platform/render/RenderScaleTest.cpp)
# Through a real GL context (offscreen driver).
doors_test(render_gl_tests
  platform/render/OffscreenRenderTest.cpp
  platform/render/ShaderDialectTest.cpp
  support/GlDriverLeaks.cpp)
