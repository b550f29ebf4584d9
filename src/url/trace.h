// Validation errors and per-state tracing: counted in debug builds, nothing in release builds.
#pragma once

#ifndef NDEBUG
#include <cstddef>

namespace url::detail {
// Validation errors never change a result; debug builds count them so tests and traces can
// tell which rule fired. The counter belongs to the calling thread.
void note_validation_error(const char* kind);
std::size_t validation_error_count();
void trace_state(const char* state_name);
}  // namespace url::detail

#define URL_VALIDATION_ERROR(kind) ::url::detail::note_validation_error(kind)
#define URL_TRACE_STATE(name) ::url::detail::trace_state(name)
#else
#define URL_VALIDATION_ERROR(kind) static_cast<void>(0)
#define URL_TRACE_STATE(name) static_cast<void>(0)
#endif
