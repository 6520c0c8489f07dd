# Warnings are errors in the engine and the core; generated glue opts out.
function(qh_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
