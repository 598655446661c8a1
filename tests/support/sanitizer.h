#pragma once
// Whether this build runs under AddressSanitizer: GCC says so with __SANITIZE_ADDRESS__, Clang
// through __has_feature. Its allocator keeps freed blocks and shadows every byte, so memory
// bounds and leak checks of outside libraries are judged differently there.

#if defined(__SANITIZE_ADDRESS__)
#define QOR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_TEST_ASAN 1
#endif
#endif
#ifndef QOR_TEST_ASAN
#define QOR_TEST_ASAN 0
#endif

constexpr bool UNDER_SANITIZER = QOR_TEST_ASAN != 0;
