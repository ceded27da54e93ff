// jimian: the charge desk of the planned-immunisation service.
#include "AppContext.h"
#include "Clock.h"
#include "Database.h"
#include "DeskBehaviour.h"
#include "DesktopSoundPlayer.h"
#include "DialogPrompter.h"
#include "ImportDialog.h"
#include "PrintState.h"
#include "PrinterProvider.h"
#include "ProcessHeap.h"
#include "ProgramPicture.h"
#include "ProgramWindows.h"
#include "SettingsStore.h"
#include "StartupSequence.h"
#include "UiFonts.h"
#include "UiTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ProcessHeap::keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jimian"));
    QApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
    UiFonts::install();
    DeskBehaviour::install(app);
    UiTranslations::install();
    QApplication::setWindowIcon(ProgramPicture::icon());

    Database db;
    SettingsStore settings(SettingsStore::defaultFolder());
    SystemClock clock;
    DialogPrompter prompter(QStringLiteral("Morvane"));
    settings.setWriteFailureHandler([&prompter](const QString& folder) {
        prompter.message(QStringLiteral("设置无法保存：文件夹“%1”不可写。本次运行中单号计数、"
                                        "打印设置和选项的更改都不会保存。")
                             .arg(folder),
            PromptIcon::Warning);
    });
    DesktopSoundPlayer sound;
    AppContext ctx(db, settings, clock, prompter, sound, QApplication::applicationDirPath());
    PrintState printState;
    SystemPrinters printers;
    ctx.printState = &printState;
    ctx.printers = &printers;

    ProgramWindows windows(ctx);
    StartupSequence startup(ctx);
    // 导入旧数据 in the first run: the import dialog bringing an Access JiMian.dat into the
    // new database, true once committed. Until it is set, that choice stays disabled.
    // Nobody has logged in yet: the import's trail row names the operator it brings in.
    startup.setImportHook([&ctx](Database& db, QWidget* parent) {
        return ImportDialog(db, QStringLiteral("admin"), ctx.prompter, parent).exec()
            == QDialog::Accepted;
    });
    if (!startup.start())
        return 1;
    const int result = app.exec();
    windows.backUpOnExit();
    return result;
}
