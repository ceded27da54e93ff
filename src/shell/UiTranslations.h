#pragma once

// Qt's own dialogs and standard buttons (OK, Cancel, the file and input dialogs) speak
// Chinese, like the rest of the program.
namespace UiTranslations {
// True when Qt's Chinese translations were found and installed.
bool install();
} // namespace UiTranslations
