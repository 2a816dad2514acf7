# The include root of a library: a folder in the build tree holding one link,
# <root>/<name> -> src/<name>.
function(orv_include_root name out)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# One static library per subsystem folder, made of every .cpp in it (sub-folders
# included). A folder with no sources yet becomes an interface library so that
# the dependency graph stays the same while the folder fills.
#
# Each library publishes only its own folder: its include root is a folder in
# the build tree holding one link, <root>/<name> -> src/<name>. A library thus
# sees the headers of itself and of the libraries it links, and an include
# against the grain does not compile (the include check test says why).
#
# A sub-folder declared with orv_add_core is left out and linked instead.
function(orv_add_subsystem name)
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  orv_include_root(${name} root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  get_property(cores GLOBAL PROPERTY ORV_CORES_${name})
  set(links ${ARGN})
  foreach(core ${cores})
    list(FILTER sources EXCLUDE REGEX "^${dir}/${core}/")
    list(APPEND links orv_${name}_${core})
  endforeach()
  if(sources)
    add_library(orv_${name} STATIC ${sources})
    target_include_directories(orv_${name} PUBLIC ${root})
    target_link_libraries(orv_${name} PUBLIC ${links})
  else()
    add_library(orv_${name} INTERFACE)
    target_include_directories(orv_${name} INTERFACE ${root})
    target_link_libraries(orv_${name} INTERFACE ${links})
  endif()
endfunction()

# A sub-folder of a subsystem that is a library of its own, orv_<name>_<folder>,
# made of every .cpp under src/<name>/<folder>/: plain C++ with no Qt, which
# other programs (the fuzz targets) link alone. It sees the headers of its
# subsystem and those of the HEADERS_OF libraries (their header-only parts;
# nothing of them is linked). Declare it before its subsystem.
function(orv_add_core name folder)
  cmake_parse_arguments(ARG "" "" "HEADERS_OF" ${ARGN})
  orv_include_root(${name} root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/${folder}/*.cpp)
  set(target orv_${name}_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  foreach(lib ${ARG_HEADERS_OF})
    orv_include_root(${lib} libroot)
    target_include_directories(${target} PUBLIC ${libroot})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORV_CORES_${name} ${folder})
endfunction()

# One test executable per folder under tests/, made of every .cpp in it,
# linked with a shared test main and the libraries given. The main is
# orv_test_main (a QGuiApplication) unless the folder needs widgets, when the
# caller passes orv_test_main_widgets among the libraries.
function(orv_add_test_folder folder)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  if("orv_test_main_widgets" IN_LIST ARGN)
    target_link_libraries(${target} PRIVATE ${ARGN})
  else()
    target_link_libraries(${target} PRIVATE orv_test_main ${ARGN})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
