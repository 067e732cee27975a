// combat::Arrow: the marker of an arrow in flight. Arrows are not spawned by the client yet;
// the developer's arrow screenshots already watch for it.
#pragma once

namespace combat {

struct Arrow {};

}  // namespace combat
