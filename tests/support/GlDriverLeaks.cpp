// Linked only into the test programs that open a GL context: the software GL driver keeps a few
// allocations past SDL_Quit (a bare context made and dropped shows the same), which the leak
// checker of sanitizer builds would report. Leak checks of our own code run in the other programs.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
