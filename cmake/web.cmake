# The WebAssembly build (emcmake, see make web): the same libraries as the native build, with what
# the web toolchain lacks supplied here.
#
# - Debian's emscripten is clang 14 with libc++ 13: web/compat holds <coroutine> and
#   <source_location> over what that library has.
# - Header-only libraries come from the system's /usr/include through a folder of links that holds
#   only them, so no native C header can shadow the web toolchain's.
# - libsodium and sqlite3 are built for wasm from Debian's source packages by tools/build-web-lib
#   into VT_WEB_LIBS/<name> (the make target runs it first).
# - No libcurl: the page has no HTTP remote configuration source (see platform/web).
set(VT_WEB_LIBS "${CMAKE_BINARY_DIR}" CACHE PATH "where the C libraries built for wasm are")
foreach(lib sodium sqlite3)
  if(NOT EXISTS "${VT_WEB_LIBS}/${lib}/lib/lib${lib}.a")
    message(FATAL_ERROR "no ${lib} for wasm in ${VT_WEB_LIBS}/${lib}: run tools/build-web-lib ${lib} ${VT_WEB_LIBS}/${lib}")
  endif()
endforeach()

include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
# Those are the only coroutine types this compiler takes; it warns of their future removal.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY ${host_headers})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "${host_headers}/${dir}")
    file(CREATE_LINK /usr/include/${dir} "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
foreach(lib SODIUM SQLITE3)
  string(TOLOWER ${lib} name)
  add_library(PkgConfig::${lib} STATIC IMPORTED)
  set_target_properties(PkgConfig::${lib} PROPERTIES IMPORTED_LOCATION "${VT_WEB_LIBS}/${name}/lib/lib${name}.a")
  target_include_directories(PkgConfig::${lib} SYSTEM INTERFACE "${VT_WEB_LIBS}/${name}/include")
endforeach()

# C++ exceptions as wasm's own instructions (Node 20 and current browsers have them). No threads:
# the toolchain's thread-enabled C++ runtime catches only its JavaScript-made exceptions, and a page
# with shared memory needs cross-origin isolation from every host that serves it. A service whose
# worker cannot start runs its jobs on the main thread (see LocalRemoteConfig).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576)
