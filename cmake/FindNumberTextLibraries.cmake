# The header-only libraries behind the number text: fmt (its Dragonbox, the
# shortest digits of a double; FMT_HEADER_ONLY) and fast_float (decimal words
# to doubles), as Debian's libfmt-dev and libfast-float-dev install them.
#
# find_package(NumberTextLibraries) defines the target NumberText::libraries.
# The same headers serve every build, the WebAssembly one too, so they are
# looked for on the build machine even under a cross toolchain. Their include
# directory (/usr/include on Debian) is never put on a compile line itself: a
# cross compiler would find the build machine's C library there before its own.
# The target's include root is a directory in the build tree that holds only
# links to fmt/ and fast_float/.
# A cross toolchain's platform file may leave the build machine's directories
# out of the search, so they are named here too.
set(_ntl_hints ${NumberTextLibraries_ROOT} $ENV{NumberTextLibraries_ROOT})
set(_ntl_paths /usr/local/include /usr/include)
find_path(NumberTextLibraries_FMT_DIR fmt/format.h HINTS ${_ntl_hints} PATHS ${_ntl_paths}
          PATH_SUFFIXES include NO_CMAKE_FIND_ROOT_PATH)
find_path(NumberTextLibraries_FAST_FLOAT_DIR fast_float/fast_float.h HINTS ${_ntl_hints}
          PATHS ${_ntl_paths} PATH_SUFFIXES include NO_CMAKE_FIND_ROOT_PATH)

set(NumberTextLibraries_FMT_VERSION "")
if(NumberTextLibraries_FMT_DIR)
  file(STRINGS ${NumberTextLibraries_FMT_DIR}/fmt/core.h _ntl_version
       REGEX "^#define FMT_VERSION [0-9]+")
  string(REGEX REPLACE ".* ([0-9]+)$" "\\1" _ntl_version "${_ntl_version}")
  math(EXPR _ntl_major "${_ntl_version} / 10000")
  math(EXPR _ntl_minor "${_ntl_version} / 100 % 100")
  math(EXPR _ntl_patch "${_ntl_version} % 100")
  set(NumberTextLibraries_FMT_VERSION "${_ntl_major}.${_ntl_minor}.${_ntl_patch}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(NumberTextLibraries
  REQUIRED_VARS NumberTextLibraries_FMT_DIR NumberTextLibraries_FAST_FLOAT_DIR
  VERSION_VAR NumberTextLibraries_FMT_VERSION
  REASON_FAILURE_MESSAGE "install libfmt-dev and libfast-float-dev (./taldrift.sh does)")
# The number text was held against <charconv> on fmt 9.1 (Debian 12's).
if(NumberTextLibraries_FOUND AND NumberTextLibraries_FMT_VERSION VERSION_LESS 9.1)
  message(FATAL_ERROR "fmt ${NumberTextLibraries_FMT_VERSION} found; the number text needs 9.1")
endif()

if(NumberTextLibraries_FOUND AND NOT TARGET NumberText::libraries)
  set(_ntl_root ${PROJECT_BINARY_DIR}/number_text_include)
  file(MAKE_DIRECTORY ${_ntl_root})
  foreach(_ntl_pair IN ITEMS "fmt;${NumberTextLibraries_FMT_DIR}"
                             "fast_float;${NumberTextLibraries_FAST_FLOAT_DIR}")
    list(GET _ntl_pair 0 _ntl_name)
    list(GET _ntl_pair 1 _ntl_dir)
    file(REMOVE ${_ntl_root}/${_ntl_name})
    file(CREATE_LINK ${_ntl_dir}/${_ntl_name} ${_ntl_root}/${_ntl_name} SYMBOLIC)
  endforeach()
  add_library(NumberText::libraries INTERFACE IMPORTED)
  # Imported, so its headers are system headers: the project's warnings stay
  # on its own code.
  set_target_properties(NumberText::libraries PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_ntl_root}
    INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
endif()
mark_as_advanced(NumberTextLibraries_FMT_DIR NumberTextLibraries_FAST_FLOAT_DIR)
