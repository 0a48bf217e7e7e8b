// What assistive technology (screen readers, magnifiers) is told about the main dialog beyond
// what its captions already say.
#pragma once

class CWnd;

// Names the controls whose captions do not say what they are and describes the drawing area.
// The dialog calls it while it initialises, before its window is shown.
void SetFeederAccessibleTexts(CWnd& dialog);
