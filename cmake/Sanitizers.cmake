# With TALDRIFT_SANITIZE every target of the project is built and linked with
# AddressSanitizer and UndefinedBehaviorSanitizer; any report aborts the run.
if(TALDRIFT_SANITIZE)
  if(MSVC)
    add_compile_options(/fsanitize=address)
  else()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
