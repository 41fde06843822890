#pragma once
// The printable form for testing on paper: an instruction page, then one page
// per concept with its 18 scales laid out as on screen, and under each position
// the number the psychologist types into the grid, so that typing the circled
// numbers stores the keyed ratings.

#include <QByteArray>

// The PDF bytes of the whole form (A4, concepts in their fixed order).
QByteArray BlankFormPdf();
