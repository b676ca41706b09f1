// Marks a function whose loops the compiler vectorizes to be built twice, for the
// baseline vector unit and for a wider one, the loader choosing the build the processor
// runs (x86-64 ELF systems). Elsewhere the one baseline build.
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
#define PEXOR_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PEXOR_VECTOR_CLONES
#endif
