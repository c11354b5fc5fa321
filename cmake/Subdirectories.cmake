# ironmarch_add_subdirectories(<dir>...): adds each listed folder. A listed
# folder without a CMakeLists.txt is a configure error naming it, so a
# misspelt or removed folder never drops its module without a word.
function(ironmarch_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      file(RELATIVE_PATH here "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
      message(FATAL_ERROR "ironmarch_add_subdirectories: ${here} is listed in "
        "${CMAKE_CURRENT_LIST_FILE} but has no CMakeLists.txt; remove it from the list or add the folder")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
