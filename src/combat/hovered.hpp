// The actor under the pointer lives in the vocabulary, so the reports below the features can
// read it; fighting keeps it.
#pragma once

#include "vocab/combat/hovered.hpp"
