#pragma once
#include <cstdint>

// The result of every fallible engine and game operation. 0 is success, 1 the
// generic failure; any other non-zero value is a more specific failure that
// callers never interpret and pass upward unchanged.
enum KVResultEnum : int32_t {
    KV_OK = 0,
    KV_FAIL = 1,
};

// Returns from the enclosing function when the expression yields an error.
#define KV_RETURN_IF_FAILED(expr)                      \
    do {                                               \
        const KVResultEnum kvResult_ = (expr);         \
        if (kvResult_ != KV_OK) return kvResult_;      \
    } while (0)
