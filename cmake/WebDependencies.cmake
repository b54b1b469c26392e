# The browser build's libraries: SDL2 and Bullet built for WebAssembly by scripts/web-build into
# DOORS_WEB_DEPS, header-only ones through a folder of links there; GL ES, OpenAL and threads
# come with the compiler. Each gets the target name the desktop build links against.
set(DOORS_WEB_DEPS "" CACHE PATH "where scripts/web-build put SDL2, Bullet and the header links")
if(NOT EXISTS "${DOORS_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "DOORS_WEB_DEPS (${DOORS_WEB_DEPS}) has no SDL2 for the browser: build through scripts/web-build")
endif()

function(doors_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARGN)
    set_target_properties(${name} PROPERTIES ${ARGN})
  endif()
endfunction()

set(inc "${DOORS_WEB_DEPS}/include")
doors_web_library(SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES "${inc}/SDL2"
                  INTERFACE_LINK_LIBRARIES "${DOORS_WEB_DEPS}/lib/libSDL2.a")
doors_web_library(PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES "${inc}/bullet")
set_property(TARGET PkgConfig::BULLET PROPERTY INTERFACE_LINK_LIBRARIES
             "${DOORS_WEB_DEPS}/lib/libBulletDynamics.a" "${DOORS_WEB_DEPS}/lib/libBulletCollision.a"
             "${DOORS_WEB_DEPS}/lib/libLinearMath.a")
doors_web_library(PkgConfig::EPOXY)
doors_web_library(OpenAL::OpenAL INTERFACE_LINK_LIBRARIES "-lopenal")
doors_web_library(Threads::Threads)
foreach(name glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  doors_web_library(${name} INTERFACE_INCLUDE_DIRECTORIES "${inc}/links")
endforeach()
set(STB_INCLUDE_DIR "${inc}/links/stb")

# C++ exceptions carry the engine's contained failures; without the flag they are ignored.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
