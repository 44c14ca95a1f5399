#pragma once
// The "window-fit" scenario of the program driver: after the login it shows
// the main window's pages and opens the program's windows one by one, and
// writes for each the frame the window manager gave it and the available
// area, as lines of standard output:
//   AREA x y w h
//   FIT <what> x y w h            (the frame, title bar included)
//   MOVED <what>                  (the fit moved or shrank it to the area)
//   OVER <what> x y w h           (the frame of the window it opened over)
//   MIN <what> w h                (the smallest frame its layout allows)
//   PAGE <what> w h vw vh         (the page's smallest size, the room shown)
//   CUT <what> <button>           (a button not whole inside its window)
//   UNSETTLED <what>              (never framed, placed and activated)
//   FIRST <what> <texts>          (header texts shown at a grid's left edge)
//   DONE
// Returns true once the scenario has ended the program.
bool WindowFitStep();

// The "placement" scenario, without the program: a main window that fills
// the available area (as the program's does) and, over it, `count` message
// boxes and `count` dialogs opened one after the other, each measured once
// the window manager has framed, placed and activated it, then closed. It
// writes FIT, MOVED, OVER and UNSETTLED lines as above for each, then AREA
// and DONE, and returns the exit status.
int RunPlacement(int count);
