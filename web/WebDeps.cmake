# The libraries of the browser build: built by scripts/build-web.sh into ARMY_WEB_PREFIX, and given
# here the target names that the desktop build gets from Debian's packages.
if(NOT ARMY_WEB_PREFIX OR NOT EXISTS "${ARMY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ARMY_WEB_PREFIX must name the libraries that scripts/build-web.sh builds (found '${ARMY_WEB_PREFIX}')")
endif()
set(WEB_INC "${ARMY_WEB_PREFIX}/include")
set(WEB_LIB "${ARMY_WEB_PREFIX}/lib")

function(army_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${ARG_LIBS})
    list(APPEND libs "${WEB_LIB}/${l}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WEB_INC};${ARG_INCLUDES}"
                        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${WEB_INC};${ARG_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${libs};${ARG_DEPS}"
                        INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

army_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${WEB_INC}/SDL2")
army_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a DEPS SDL2::SDL2)
army_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a DEPS SDL2::SDL2)
army_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
army_web_library(nlohmann_json::nlohmann_json)
army_web_library(glm::glm)
army_web_library(CLI11::CLI11)
army_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
army_web_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID DEPS fmt::fmt)
army_web_library(PkgConfig::STB INCLUDES "${WEB_INC}/stb")
# WebGL 2 needs no function loader: a small header stands in for epoxy's.
army_web_library(PkgConfig::EPOXY INCLUDES "${PROJECT_SOURCE_DIR}/web/include")
set(BULLET_INCLUDE_DIRS "${WEB_INC}/bullet")
set(BULLET_LIBRARIES "${WEB_LIB}/libBulletDynamics.a;${WEB_LIB}/libBulletCollision.a;${WEB_LIB}/libLinearMath.a")

# Debian's stb headers hold no implementations in the browser: compile them once here.
add_library(army_web_stb STATIC "${PROJECT_SOURCE_DIR}/web/StbImplementations.c")
target_include_directories(army_web_stb SYSTEM PRIVATE "${WEB_INC}/stb")
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_LINK_LIBRARIES army_web_stb)

# The game's errors are exceptions in places (options, scene files): keep them catchable.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
