#pragma once

#include "util/plain/Guarded.h"
