// Sanitizer builds only: shared libraries stay loaded until the process ends. Graphics drivers load
// and unload libraries of their own; a leak report whose stack runs through one that is gone names
// an "<unknown module>" that no suppression can match. Kept loaded, it names the system library,
// and the suppressions in tests/lsan.supp apply as they do to every other system library.
extern "C" int dlclose(void*) { return 0; }
