#pragma once
// The "window-fit" scenario of the program driver: after the login it shows
// the main window's pages and opens the program's windows one by one, and
// writes for each the frame the window manager gave it and the available
// area, as lines of standard output:
//   AREA x y w h
//   FIT <what> x y w h            (the frame, title bar included)
//   OVER <what> x y w h           (the frame of the window it opened over)
//   MIN <what> w h                (the smallest frame its layout allows)
//   CUT <what> <button>           (a button not whole inside its window)
//   FIRST <what> <texts>          (header texts shown at a grid's left edge)
//   DONE
// Returns true once the scenario has ended the program.
bool WindowFitStep();
