// The program's entry: the application object, the forms in their start-up
// order, the splash window, the main window's Init and the message loop.
#pragma once

namespace orv {

// Reads "checkdup" of "orvrc.ini" [system] (default "true"); the value has
// no effect: copies of the program may run side by side.
void ReadStartupIni();

// Creates every form of the program, the main window first.
void CreateStartupForms();

// Runs the program with the QApplication that exists; returns the exit code
// (non-zero when the main window's Init failed).
int RunProgram();

// main(): raises the open-file limit to its hard value, makes the
// QApplication, then RunProgram.
int ProgramMain(int argc, char** argv);

} // namespace orv
