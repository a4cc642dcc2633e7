#pragma once
// What assistive technology (a screen reader over AT-SPI) sees of the
// controls that draw themselves: the grid as a table of cells under its
// column headings, the account buttons and the months of the calendar as
// buttons that can be pressed. Without this they are nameless fillers.

// Installs the interface factory of the self-drawn controls; every control's
// constructor calls it, and only the first call does anything.
void InstallControlsAccessibility();
