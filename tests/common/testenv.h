#pragma once

namespace testenv {
// Gives the process private XDG runtime/config directories so tests never
// touch the user's files and never collide with each other.
void prepare();
} // namespace testenv
