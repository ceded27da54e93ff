/*
 * Builds the settings whose section, key or default depends on an argument, and reads or writes
 * any SettingKey through a SettingsStore, which hands back defaultText when the key is missing.
 */
#include "SettingKeys.h"

#include "SettingsStore.h"

#include <QHash>

QString SettingKey::read(const SettingsStore& store) const
{
    return store.read(app, section, key, defaultText);
}

bool SettingKey::write(SettingsStore& store, const QString& text) const
{
    return store.write(app, section, key, text);
}

namespace SettingKeys {

SettingKey workDate(const QString& todayText)
{
    return { executableApp, QStringLiteral("system"), QStringLiteral("Date"), todayText };
}

QString mainWindowTitle(const SettingsStore& store)
{
    // A blank or all-space stored title falls back to the key's default, so "  " gives "Morvane".
    const QString stored = title.read(store).trimmed();
    return stored.isEmpty() ? title.defaultText : stored;
}

SettingKey listColumnShown(const QString& listName, int column)
{
    // listColumnShown("收费", 2) is key "收费2" in section "ListOut", shown unless stored otherwise.
    return { executableApp, QStringLiteral("ListOut"), listName + QString::number(column),
        QStringLiteral("True") };
}

SettingKey receiptTitle(const QString& kind)
{
    static const QString standard = QStringLiteral("医疗机构收费发票凭据(可设置)");
    // Only 押金单 has its own default title; every other kind, an unknown one included, gets the
    // standard text.
    if (kind == QStringLiteral("押金单"))
        return { programApp, QStringLiteral("Print"), kind,
            QStringLiteral("  医 院 住 院 部 按 金 凭 据 ") };
    return { programApp, QStringLiteral("Print"), kind, standard };
}

SettingKey printModeSetting(int printMode, const QString& key)
{
    static const QHash<QString, QString> defaults {
        { QStringLiteral("sngLeft"), QStringLiteral("10") },
        { QStringLiteral("sngTop"), QStringLiteral("10") },
        { QStringLiteral("bTaoDa"), QStringLiteral("False") },
        { QStringLiteral("bBiLi"), QStringLiteral("False") },
        { QStringLiteral("bSale"), QStringLiteral("False") },
        { QStringLiteral("sngBi"), QStringLiteral("1") },
        { QStringLiteral("ChapterTop"), QStringLiteral("44") },
        { QStringLiteral("ChapterLeft"), QStringLiteral("18") },
    };
    // printModeSetting(1, "sngTop") is section "Print1" with default "10"; a key missing from the
    // table gets an empty default.
    return { programApp, QStringLiteral("Print") + QString::number(printMode), key,
        defaults.value(key) };
}

SettingKey printStyleSetting(
    int printMode, int printStyle, const QString& key, const QString& defaultText)
{
    // printStyleSetting(1, 2, "Printer") is section "Print1Style2", key "Printer", default as
    // given.
    return { programApp,
        QStringLiteral("Print") + QString::number(printMode) + QStringLiteral("Style")
            + QString::number(printStyle),
        key, defaultText };
}

} // namespace SettingKeys
