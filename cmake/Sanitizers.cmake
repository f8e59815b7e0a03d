# Sanitizer and fuzzer builds, for clang. Included before any target is made, so the flags reach
# JUCE's modules too: a sanitizer sees only what it instruments.
#
#   -DTARNWICK_SANITIZE=address,undefined   ASan + UBSan (also turns the fuzzer's coverage on with
#                                            -DTARNWICK_FUZZER=ON, which adds tarnwick_state_fuzzer)
#   -DTARNWICK_SANITIZE=thread              TSan
#
# UBSan findings are left recoverable at compile time so that its suppressions file works; the
# test script makes every unsuppressed finding fatal with halt_on_error=1.
set(TARNWICK_SANITIZE "" CACHE STRING "Sanitizers to build with (clang's -fsanitize list), empty for none")
option(TARNWICK_FUZZER "Build the state fuzzer (needs clang and TARNWICK_SANITIZE)" OFF)

if(TARNWICK_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARNWICK_SANITIZE needs clang (e.g. CC=clang-14 CXX=clang++-14)")
  endif()
  set(tarnwick_sanitizer_flags -fsanitize=${TARNWICK_SANITIZE} -fno-omit-frame-pointer -g1)
  add_compile_options(${tarnwick_sanitizer_flags})
  add_link_options(${tarnwick_sanitizer_flags})
  if(TARNWICK_FUZZER)
    # Coverage for libFuzzer on every object; only the fuzzer itself links libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
elseif(TARNWICK_FUZZER)
  message(FATAL_ERROR "TARNWICK_FUZZER needs TARNWICK_SANITIZE (e.g. address,undefined)")
endif()
