//# allFunctionsCalledOnLoad
// The line above stays the script's first: it asks the browser to compile every function of the
// program's script while the script arrives, on the thread that reads it, where it would
// otherwise compile each one on the page's own thread at its first call, and the program's
// start calls nearly all of them (its file system, its runtime) before its first picture.
