#ifndef KVORINEX_EXPORT_H
#define KVORINEX_EXPORT_H

// KVORINEX_API marks the exported surface of the library. The library itself is
// built with KVORINEX_BUILDING and hidden default visibility, so only marked
// declarations leave the module.
#if defined(_WIN32) || defined(__CYGWIN__)
#  if defined(KVORINEX_BUILDING)
#    define KVORINEX_API __declspec(dllexport)
#  else
#    define KVORINEX_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__) || defined(__clang__)
#  define KVORINEX_API __attribute__((visibility("default")))
#else
#  define KVORINEX_API
#endif

#endif
