/*
 * Moves the current mode's print settings between the store and the print state. LoadPrintSet
 * reads the mode's section first and then the chosen style's form, and leaves a snapshot. SaveSet
 * compares against that snapshot and writes only what differs. formSetting reads state.formStyle,
 * so that field must be set before any form key is built.
 */
#include "PrintSettings.h"

#include "PrintState.h"
#include "SettingKeys.h"
#include "SettingValue.h"
#include "SettingsStore.h"

namespace PrintSettings {

namespace {

void readNumber(double& field, const SettingKey& key, const SettingsStore& settings)
{
    // A value that does not convert leaves the field as it was, so a bad stored number keeps the
    // default or the earlier value.
    if (const auto value = SettingValue::toNumber(key.read(settings)))
        field = *value;
}

void readBoolean(bool& field, const SettingKey& key, const SettingsStore& settings)
{
    if (const auto value = SettingValue::toBoolean(key.read(settings)))
        field = *value;
}

// A setting of the form of the state's mode and style (its margins, printer and paper).
SettingKey formSetting(const PrintState& state, const char* key, const QString& fallback = {})
{
    return SettingKeys::printStyleSetting(
        state.iPrintMode, state.formStyle, QLatin1String(key), fallback);
}

} // namespace

void LoadPrintSet(PrintState& state, const SettingsStore& settings)
{
    // Keys of the mode's own section; iPrintMode picks the section.
    const auto modeKey = [&](const char* key) {
        return SettingKeys::printModeSetting(state.iPrintMode, QLatin1String(key));
    };
    readNumber(state.sngLeft, modeKey("sngLeft"), settings);
    readNumber(state.sngTop, modeKey("sngTop"), settings);
    readBoolean(state.bTaoDa, modeKey("bTaoDa"), settings);
    readBoolean(state.bBiLi, modeKey("bBiLi"), settings);
    readBoolean(state.bSale, modeKey("bSale"), settings);
    readNumber(state.sngBi, modeKey("sngBi"), settings);
    // The style changes only when the stored text converts to a 16-bit integer.
    if (const auto style = SettingValue::toInt16(SettingKeys::printStyle.read(settings)))
        state.PrintStyle = *style;
    state.sFontName = SettingKeys::fontName.read(settings);
    state.sTitleFontName = SettingKeys::titleFontName.read(settings);
    // Mode 1 takes the outpatient default title; every other mode, deposit slips included, takes
    // the inpatient one.
    state.sTitle = SettingKeys::receiptTitle(
        state.iPrintMode == 1 ? QStringLiteral("门诊收费单") : QStringLiteral("住院收费单"))
                       .read(settings);

    // The form's own margins, where it has them, stand over the mode's.
    state.formStyle = state.PrintStyle;
    // The mode's margin just read is the fallback, so a form with no margin of its own keeps it:
    // mode sngLeft 5 with no form value stays 5. formStyle was set just above, so these keys are
    // the style's form.
    readNumber(state.sngLeft,
        formSetting(state, "sngLeft", SettingValue::fromNumber(state.sngLeft)), settings);
    readNumber(state.sngTop, formSetting(state, "sngTop", SettingValue::fromNumber(state.sngTop)),
        settings);
    state.printer.printerName = formSetting(state, "Printer").read(settings);
    state.printer.paper = PrinterChoice::paperFromText(formSetting(state, "Paper").read(settings));
    // The snapshot is taken after the form margins are read, so SaveSet compares the form values,
    // not the mode ones.
    state.stored = PrintState::StoredSettings { state.sngLeft, state.sngTop, state.bTaoDa,
        state.bBiLi, state.sngBi, state.bSale, state.sFontName, state.sTitleFontName };
}

void SaveSet(PrintState& state, SettingsStore& settings)
{
    // With no snapshot, every value counts as changed and all of them are written.
    const bool everything = !state.stored; // nothing was loaded to compare with
    // emplace gives a default snapshot, which each changed() call then fills with the state's
    // values.
    PrintState::StoredSettings& stored = everything ? state.stored.emplace() : *state.stored;
    // changed() also copies the new value into the snapshot, so a second save with nothing edited
    // writes nothing.
    const auto changed = [&](auto& storedValue, const auto& value) {
        if (!everything && storedValue == value)
            return false;
        storedValue = value;
        return true;
    };
    const auto write = [&](const char* key, const QString& value) {
        SettingKeys::printModeSetting(state.iPrintMode, QLatin1String(key)).write(settings, value);
    };
    if (changed(stored.sngLeft, state.sngLeft))
        formSetting(state, "sngLeft").write(settings, SettingValue::fromNumber(state.sngLeft));
    if (changed(stored.sngTop, state.sngTop))
        formSetting(state, "sngTop").write(settings, SettingValue::fromNumber(state.sngTop));
    // When sngCover is not 0, the && stops changed() from running, so bTaoDa is neither written
    // nor copied into the snapshot.
    if (state.sngCover == 0 && changed(stored.bTaoDa, state.bTaoDa))
        write("bTaoDa", SettingValue::fromBoolean(state.bTaoDa));
    if (changed(stored.bSale, state.bSale))
        write("bSale", SettingValue::fromBoolean(state.bSale));
    if (changed(stored.sngBi, state.sngBi))
        write("sngBi", SettingValue::fromNumber(state.sngBi));
    if (changed(stored.sFontName, state.sFontName))
        SettingKeys::fontName.write(settings, state.sFontName);
    if (changed(stored.sTitleFontName, state.sTitleFontName))
        SettingKeys::titleFontName.write(settings, state.sTitleFontName);
    if (changed(stored.bBiLi, state.bBiLi))
        write("bBiLi", SettingValue::fromBoolean(state.bBiLi));
}

void SavePrinter(const PrintState& state, SettingsStore& settings)
{
    // Written every time, with no comparison against the snapshot.
    formSetting(state, "Printer").write(settings, state.printer.printerName);
    formSetting(state, "Paper").write(settings, PrinterChoice::paperText(state.printer.paper));
}

} // namespace PrintSettings
