// The URL parser; its states follow the WHATWG URL Standard.
#include "url/url.h"
