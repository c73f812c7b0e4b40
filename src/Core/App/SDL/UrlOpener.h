#pragma once
#include <string>

namespace app {

// Hands an http or https address to the desktop's opener ("xdg-open") as
// one argument, without a shell, and does not wait for it. Any other text is
// refused (false, logged).
bool OpenUrl(const std::string& url);

// Whether the text is a plain http or https address: the scheme, a host, and
// no spaces or control characters.
bool IsWebAddress(const std::string& url);

} // namespace app
