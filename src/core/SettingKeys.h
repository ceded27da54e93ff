#pragma once

#include <QString>

class SettingsStore;

// One stored setting: where it lives and the text that stands for it when it is missing.
struct SettingKey {
    QString app;
    QString section;
    QString key;
    QString defaultText;

    QString read(const SettingsStore& store) const;
    bool write(SettingsStore& store, const QString& text) const;
};

// Every setting the program reads or writes. The executable's own name holds the
// receipt counter, the working date, the fee item counter and saved column choices;
// the program name holds options and print settings.
namespace SettingKeys {

inline const QString executableApp = QStringLiteral("jimian");
inline const QString programApp = QStringLiteral("Morvane");

// Receipt counter and working date; the date's default is today, given by the reader.
inline const SettingKey danHao { executableApp, QStringLiteral("system"), QStringLiteral("DanHao"),
    QStringLiteral("0") };
SettingKey workDate(const QString& todayText);
inline const SettingKey xiangMuNum { executableApp, QStringLiteral("System"),
    QStringLiteral("XiangMuNum"), QStringLiteral("1") };
// The operator who logged in last on this desk, proposed at the next login.
inline const SettingKey lastOperator { executableApp, QStringLiteral("System"),
    QStringLiteral("LastOperator"), QString() };
// A list's column: the list name followed directly by the 0-based column index.
SettingKey listColumnShown(const QString& listName, int column);

inline const SettingKey title { programApp, QStringLiteral("System"), QStringLiteral("Title"),
    QStringLiteral("Morvane") };
// The caption of the main window: the stored title, or the program's name when none is set.
QString mainWindowTitle(const SettingsStore& store);
inline const SettingKey autoBackUp { programApp, QStringLiteral("System"),
    QStringLiteral("AutoBackUp"), QStringLiteral("0") };
inline const SettingKey backUpPath { programApp, QStringLiteral("System"),
    QStringLiteral("BackUpPath"), QString() };
// How many copies of the database the backup folder keeps.
inline const SettingKey backUpKeep { programApp, QStringLiteral("System"),
    QStringLiteral("BackUpKeep"), QStringLiteral("10") };
// An amount above this many yuan is taken as a slip of the keyboard and asked about on save.
inline const SettingKey amountCeiling { programApp, QStringLiteral("System"),
    QStringLiteral("AmountCeiling"), QStringLiteral("10000") };
inline const SettingKey receiptFormat { programApp, QStringLiteral("System"),
    QStringLiteral("cboShuJu"), QStringLiteral("0") };

inline const SettingKey extraInfo { programApp, QStringLiteral("Print"), QStringLiteral("bInfo"),
    QStringLiteral(
        "本单据白色交病人，红色交财务，黄色存根(取消本行字请在预览界面选中‘取消附加信息’") };
// Receipt titles, keyed by the kind of receipt: "门诊收费单", "住院收费单" or "押金单".
SettingKey receiptTitle(const QString& kind);

// Per print mode: section "Print" followed by the mode number.
SettingKey printModeSetting(int printMode, const QString& key);
// Per print mode and receipt style, for the form of that style: section "Print" followed by
// the mode number, "Style" and the style number ("Print1Style2"). Keys "sngLeft" and
// "sngTop" (margins in mm; a style without its own takes its mode's, given as the
// default), "Printer" (printer name, empty: the system's default) and "Paper" (width x
// height in mm, "80x120"; empty: the printer's own paper).
SettingKey printStyleSetting(
    int printMode, int printStyle, const QString& key, const QString& defaultText = QString());

// Where the data lives: Engine "SQLite" (the default: a JiMian.dat, see databaseFile) or
// "PostgreSQL", a database server that several desks share, reached at Host and Port as
// User, database Name. Empty parts are the server client's own defaults. No password is
// kept here: the client reads it from ~/.pgpass or its service file.
inline const SettingKey databaseEngine { programApp, QStringLiteral("Database"),
    QStringLiteral("Engine"), QStringLiteral("SQLite") };
inline const SettingKey databaseHost { programApp, QStringLiteral("Database"),
    QStringLiteral("Host"), QString() };
inline const SettingKey databasePort { programApp, QStringLiteral("Database"),
    QStringLiteral("Port"), QString() };
inline const SettingKey databaseName { programApp, QStringLiteral("Database"),
    QStringLiteral("Name"), QStringLiteral("jimian") };
inline const SettingKey databaseUser { programApp, QStringLiteral("Database"),
    QStringLiteral("User"), QString() };
// The desk's own file (or a folder to hold JiMian.dat) when it is kept somewhere on purpose,
// another disk for instance; empty: the program chooses (DatabaseLocation::filePath).
inline const SettingKey databaseFile { programApp, QStringLiteral("Database"),
    QStringLiteral("Path"), QString() };
// The folder the last list was exported to; empty: the user's documents folder.
inline const SettingKey exportFolder { programApp, QStringLiteral("System"),
    QStringLiteral("ExportPath"), QString() };

inline const SettingKey printStyle { programApp, QStringLiteral("PrintStyle"),
    QStringLiteral("PrintStyle"), QStringLiteral("0") };
inline const SettingKey fontName { programApp, QStringLiteral("PrintStyle"),
    QStringLiteral("sFontName"), QStringLiteral("宋体") };
inline const SettingKey titleFontName { programApp, QStringLiteral("PrintStyle"),
    QStringLiteral("sTitleFontName"), QStringLiteral("宋体") };

} // namespace SettingKeys
