# Each folder's sources are its *.cpp files; its tests are the *_test.cpp
# files beside them, built into one test program per folder.
function(qv_sources out dir)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER all EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER all EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(qv_tests name dir)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Tests of one folder that share an outside resource (a print queue) set
  # QV_TEST_RESOURCE_LOCK so that ctest runs them one at a time.
  set(lock)
  if(QV_TEST_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${QV_TEST_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()

# A kit library in both forms: NAME (shared, for Quorvant) and NAME_static
# (linked into Sentrel and INSTALL).
function(qv_kit_library name dir)
  qv_sources(sources ${dir})
  foreach(kind SHARED STATIC)
    if(kind STREQUAL SHARED)
      set(target ${name})
    else()
      set(target ${name}_static)
    endif()
    add_library(${target} ${kind} ${sources})
    target_include_directories(${target} PUBLIC ${dir}/include)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
    # A static kit library depends on the static forms of the others, so a
    # program linking it carries no shared copy of the kit.
    set(deps ${ARGN})
    if(kind STREQUAL STATIC)
      list(TRANSFORM deps REPLACE "^(razuvu2r|z21adi2r|zedero2z)$" "\\1_static")
    endif()
    target_link_libraries(${target} PUBLIC ${deps})
  endforeach()
endfunction()
