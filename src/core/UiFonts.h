#pragma once

// Chinese faces for the whole program: a Simplified Chinese sans face for the windows,
// and installed faces standing in for the Windows font names that settings may hold
// (宋体 and friends), so no text is ever drawn as empty boxes.
namespace UiFonts {
void install();
}
