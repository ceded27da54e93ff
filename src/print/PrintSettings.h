#pragma once

class SettingsStore;
struct PrintState;

// The print settings of the current print mode, read into and written from the print state.
namespace PrintSettings {

// Margins, switches and scale of the mode's section, style and fonts, the title of the
// receipt kind. A missing value takes its default; one that does not convert leaves the
// state as it was.
void LoadPrintSet(PrintState& state, const SettingsStore& settings);

// What the preview window stores when it closes (the style and titles are stored by
// their own prompts).
void SaveSet(const PrintState& state, SettingsStore& settings);

} // namespace PrintSettings
