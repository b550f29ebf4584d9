// WebView2.h includes the Windows SDK's "EventToken.h"; MinGW-w64 ships it as eventtoken.h.
#pragma once
#include <eventtoken.h>
