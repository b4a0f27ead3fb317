# With MESHPROPS_SANITIZE every target, the in-process host and the modules it
# loads included, is built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and any report ends the process so that a test fails on it.
if(MESHPROPS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
