# Every target of the project gets the same warning set; CI turns them into errors.
function(quilmark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QUILMARK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
