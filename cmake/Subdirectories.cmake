# ironmarch_add_subdirectories(<dir>...): adds each listed folder that has a
# CMakeLists.txt, so modules can land one by one without editing this list.
function(ironmarch_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
