// Linked into every fuzz target. fontconfig keeps what it read of its configuration behind
// offsets instead of pointers, which the leak check cannot follow: the check libFuzzer makes
// after an input, and the one at the exit, call it lost, though fontconfig frees it when the
// application ends. Any target that measures or draws text loads fonts through it, so its own
// allocations are left out of the check; everything else a target makes is still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
