target_sources(platform PRIVATE
  physics/BulletWorld.cpp
  physics/CapsuleMover.cpp
  physics/ControllerSet.cpp
  physics/LayerMatrix.cpp
  physics/PhysicsRegistry.cpp
  physics/PhysicsWorld.cpp
  physics/ShapeBuilder.cpp
  physics/TriggerTracker.cpp
  physics/WorldQueries.cpp)
