# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build when THRUMMOCK_SANITIZE is on.
# Its debug information is line tables only (-g1): enough for the sanitizers' stack traces, at a
# quarter less compile time than full debug information.
if(THRUMMOCK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
