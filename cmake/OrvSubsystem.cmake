# One static library per subsystem folder, made of every .cpp in it (sub-folders
# included). A folder with no sources yet becomes an interface library so that
# the dependency graph stays the same while the folder fills.
function(orv_add_subsystem name)
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(orv_${name} STATIC ${sources})
    target_include_directories(orv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(orv_${name} PUBLIC ${ARGN})
  else()
    add_library(orv_${name} INTERFACE)
    target_include_directories(orv_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(orv_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One test executable per folder under tests/, made of every .cpp in it,
# linked with the shared test main and the libraries given.
function(orv_add_test_folder folder)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE orv_test_main ${ARGN})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
