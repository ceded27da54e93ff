#pragma once

#include "Money.h"
#include "OperatorRole.h"
#include "ReceiptCounter.h"
#include "WindowCommands.h"

#include <QString>
#include <optional>

class Clock;
class Database;
class ListService;
class Prompter;
class SettingsStore;
class SoundPlayer;
class QWidget;
class PrintState;
class PrinterProvider;

// Everything the windows share, made once at start-up and handed to every window.
// There are no other globals.
class AppContext {
public:
    AppContext(Database& db, SettingsStore& settings, Clock& clock, Prompter& prompter,
        SoundPlayer& sound, QString programFolder)
        : db(db)
        , settings(settings)
        , clock(clock)
        , prompter(prompter)
        , sound(sound)
        , programFolder(std::move(programFolder))
        , counter(settings, clock)
    {
    }

    Database& db;
    SettingsStore& settings;
    Clock& clock;
    Prompter& prompter;
    SoundPlayer& sound;
    const QString programFolder;

    ReceiptCounter counter;
    // The money taken at this desk since the program started, whoever took it; empty until
    // the first receipt counted.
    std::optional<Money> takenSinceStart;
    QString sOperator; // the logged-in operator, empty before login
    OperatorRole operatorRole = OperatorRole::Cashier; // read at login
    WindowCommands windows;
    QWidget* mainWindow = nullptr; // the program's frame: owner of its dialogs

    // Receipt printing: the print state every print job overwrites and the preview works
    // on, and where printed pages go. Set by the application.
    PrintState* printState = nullptr;
    PrinterProvider* printers = nullptr;
    // The list viewer and list printing, for every window that hands them a list.
    ListService* lists = nullptr;
};
