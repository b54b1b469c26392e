target_sources(platform PRIVATE
  object/Math.cpp
  object/Transform.cpp
  object/Object.cpp
  object/Component.cpp)
