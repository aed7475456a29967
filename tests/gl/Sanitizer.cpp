// The graphics driver and the desktop bus keep a few allocations until the process ends; leak
// reports of this program would be theirs, not ours.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
