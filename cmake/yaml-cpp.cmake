# Gives the target yaml-cpp::yaml-cpp: the installed library, or else a pinned release, linked statically.
find_package(yaml-cpp CONFIG QUIET)

if(NOT yaml-cpp_FOUND)
  include(FetchContent)
  # Through git, so that the commit's id vouches for what was downloaded.
  FetchContent_Declare(yaml-cpp
    GIT_REPOSITORY https://github.com/jbeder/yaml-cpp.git
    GIT_TAG 56e3bb550c91fd7005566f19c079cb7a503223cf # 0.9.0
    SYSTEM)
  foreach(option YAML_BUILD_SHARED_LIBS YAML_CPP_BUILD_CONTRIB YAML_CPP_BUILD_TESTS YAML_CPP_BUILD_TOOLS YAML_CPP_INSTALL)
    set(${option} OFF CACHE BOOL "" FORCE)
  endforeach()
  block()
    set(CMAKE_COMPILE_WARNING_AS_ERROR OFF) # its warnings are not ours to mend
    FetchContent_MakeAvailable(yaml-cpp)
  endblock()
endif()

# Installed releases before 0.8 have only the plain name.
if(NOT TARGET yaml-cpp::yaml-cpp)
  add_library(yaml-cpp::yaml-cpp ALIAS yaml-cpp)
endif()
