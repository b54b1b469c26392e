target_sources(platform PRIVATE
  render/DemoRoom.cpp
  render/FrameBench.cpp
  render/GlObject.cpp
  render/GlProgram.cpp
  render/GpuMesh.cpp
  render/Image.cpp
  render/MeshData.cpp
  render/PrimitiveMesh.cpp
  render/RenderQueue.cpp
  render/RenderShaders.cpp
  render/Renderer.cpp
  render/ShadowMap.cpp
  render/StbImageWrite.cpp
  render/Window.cpp)
