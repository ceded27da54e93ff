#pragma once

class SettingsStore;
struct PrintState;

// The print settings of the current print mode, read into and written from the print state.
namespace PrintSettings {

// Switches and scale of the mode's section, style and fonts, the title of the receipt
// kind, and the margins, printer and paper of the style's form (margins the style has
// none of its own of are the mode's). A missing value takes its default; one that does
// not convert leaves the state as it was.
void LoadPrintSet(PrintState& state, const SettingsStore& settings);

// What the preview window stores when it closes (the style and titles are stored by
// their own prompts): the margins go to the form they were loaded for. Only values changed
// since they were loaded are written: another program on the same settings may have
// stored the others meanwhile.
void SaveSet(PrintState& state, SettingsStore& settings);
// The printer and paper of the state's form, stored as soon as the operator chose them.
void SavePrinter(const PrintState& state, SettingsStore& settings);

} // namespace PrintSettings
