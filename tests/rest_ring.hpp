// The ring at rest lives in support/; this name stays for the fuzz target, whose include path is tests/ alone.
#pragma once

#include "../support/rest_ring.hpp"
