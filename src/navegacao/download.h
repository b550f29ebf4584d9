// Whether a response that the content view receives is saved as a file instead of shown.
#pragma once

#include <string_view>

namespace norva {

// A Content-Disposition header whose type asks for a file: "attachment", and any type other
// than "inline", which recipients treat as "attachment".
bool eh_anexo(std::string_view content_disposition);

// `status` is the HTTP status, 0 for other schemes: a "no content" answer has nothing to save.
bool deve_baixar(int status, bool tipo_exibivel, std::string_view content_disposition);

}  // namespace norva
