# One static library per subsystem folder, made of every .cpp in it (sub-folders
# included). A folder with no sources yet becomes an interface library so that
# the dependency graph stays the same while the folder fills.
#
# Each library publishes only its own folder: its include root is a folder in
# the build tree holding one link, <root>/<name> -> src/<name>. A library thus
# sees the headers of itself and of the libraries it links, and an include
# against the grain does not compile (the include check test says why).
function(orv_add_subsystem name)
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(orv_${name} STATIC ${sources})
    target_include_directories(orv_${name} PUBLIC ${root})
    target_link_libraries(orv_${name} PUBLIC ${ARGN})
  else()
    add_library(orv_${name} INTERFACE)
    target_include_directories(orv_${name} INTERFACE ${root})
    target_link_libraries(orv_${name} INTERFACE ${ARGN})
  endif()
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
