target_sources(platform PRIVATE
  scene/Asset.cpp
  scene/BindableEvent.cpp
  scene/TypeRegistry.cpp
  scene/Engine.cpp
  scene/EngineFrame.cpp
  scene/SceneBuilder.cpp)
