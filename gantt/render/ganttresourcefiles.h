#pragma once

// The render library's pictures and cursors live in a Qt resource file linked into a static
// library, whose registration the linker drops unless something calls it: every reader of
// ":/gantt/..." calls this first.
void EnsureRenderResources();
