# Warnings as errors and Qt's string-safety defines, for every target of ours.
function(ferrowend_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  # Clang checks the locks (platform/ThreadAnnotations.h): a field touched without the lock that guards it
  # fails the build.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wthread-safety -Werror=thread-safety)
  endif()
endfunction()

# A folder is reached through an include directory that holds only that folder (a link to it), so a
# library sees its own folder and the folders of the libraries it links, and nothing else: an include of
# a folder beside or above it fails to compile.
function(ferrowend_folder_include_dir out)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(dir ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${dir}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/${folder} SYMBOLIC)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# Sources compiled a batch to one unit, which spares each file's parse of the same headers. The sources
# given apart are compiled on their own: joined to another file they clash (the same name in two files'
# anonymous namespaces, say).
option(FERROWEND_UNITY_BUILD "Compile each target's sources in batches" ON)
function(ferrowend_unity_build target)
  if(FERROWEND_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# One library per folder (a folder may hold more than one): the sources given, the folder reached as above.
# PCH names the kind of precompiled headers (core unless told), APART the sources kept out of unity batches.
function(ferrowend_library name)
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;LINKS;APART" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  ferrowend_folder_include_dir(folder_include)
  target_include_directories(${name} PUBLIC ${folder_include})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  ferrowend_target_options(${name})
  if(NOT ARG_PCH)
    set(ARG_PCH core)
  endif()
  ferrowend_precompiled_headers(${name} ${ARG_PCH})
  ferrowend_unity_build(${name} ${ARG_APART})
endfunction()
