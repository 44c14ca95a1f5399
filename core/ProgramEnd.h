#pragma once
// The one way the program ends.

// Ends the program: closes the databases in order and leaves the event loop.
// The caller returns at once.
void EndProgram();
// True once EndProgram ran (tests read it; the start does not enter the
// event loop when start-up already ended the program).
bool ProgramHasEnded();
void ResetProgramEnded();
