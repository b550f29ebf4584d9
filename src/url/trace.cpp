// Debug-build bookkeeping behind the validation-error and state-trace macros.
#include "url/trace.h"

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>

namespace url::detail {
namespace {
thread_local std::size_t errors_seen = 0;

// Set NORVA_URL_TRACE=1 to print every state and validation error to standard error.
bool tracing_enabled() {
  static const bool enabled = std::getenv("NORVA_URL_TRACE") != nullptr;
  return enabled;
}
}  // namespace

void note_validation_error(const char* kind) {
  ++errors_seen;
  if (tracing_enabled()) std::fprintf(stderr, "url: validation error: %s\n", kind);
}

std::size_t validation_error_count() { return errors_seen; }

void trace_state(const char* state_name) {
  if (tracing_enabled()) std::fprintf(stderr, "url: state %s\n", state_name);
}
}  // namespace url::detail
#endif
