// The handlers' stand-ins live in support/; this name stays for the fuzz target, whose include path is tests/ alone.
#pragma once

#include "../support/form_stand_ins.hpp"
