#pragma once

namespace tk {

// Gives the toolkit's plain widgets the roles screen readers expect: a top-level window is a
// frame, not a filler, and an image control is a graphic. Installed once, before the first
// window loads; calling it again does nothing.
void installAccessibility();

} // namespace tk
