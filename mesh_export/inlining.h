#ifndef MESHPROPS_MESH_EXPORT_INLINING_H
#define MESHPROPS_MESH_EXPORT_INLINING_H

// Inlining the text conversions insist on, where the compilers' own choice
// measurably costs: MESHTEXT_ALWAYS_INLINE for the parts of a conversion that
// must be inlined into their loops so that constants and registers carry
// from one step to the next, MESHTEXT_NEVER_INLINE for rare branches that
// would otherwise crowd the common path. Both are hints only: without the
// compiler extension (MSVC, MESHPROPS_PORTABLE) the functions are plain
// inline ones, with the same results.

#if defined(__GNUC__) && !defined(MESHPROPS_PORTABLE)
#define MESHTEXT_ALWAYS_INLINE inline __attribute__((always_inline))
#define MESHTEXT_NEVER_INLINE __attribute__((noinline))
#else
#define MESHTEXT_ALWAYS_INLINE inline
#define MESHTEXT_NEVER_INLINE
#endif

#endif
