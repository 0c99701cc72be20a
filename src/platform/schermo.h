#pragma once

// The primary screen's resolution (logical dots per inch) and size in twips; 96 dpi and
// 1024 x 768 pixels when the program has no screen.
double dpi_schermo_x();
double dpi_schermo_y();
double larghezza_schermo_twip();
double altezza_schermo_twip();
