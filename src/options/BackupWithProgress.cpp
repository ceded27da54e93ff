/*
 * Runs DatabaseBackup::make under a modal progress window. The backup's progress callback drives
 * the window, and the callback's answer comes from the window's cancel state. A negative done
 * switches the window to a busy indicator for the check step. On failure a warning is shown,
 * unless the operator stopped the backup.
 */
#include "BackupWithProgress.h"

#include "AppContext.h"
#include "DatabaseBackup.h"
#include "Prompter.h"

#include <QProgressDialog>

namespace BackupWithProgress {

bool run(AppContext& ctx, const QString& folder, int keep, QWidget* parent)
{
    QProgressDialog progress(
        QStringLiteral("正在备份数据，请稍候..."), QStringLiteral("停止"), 0, 100, parent);
    progress.setObjectName(QStringLiteral("backupProgress"));
    progress.setWindowTitle(QStringLiteral("数据备份"));
    // The window is modal to its parent, or to the whole application when there is no parent.
    progress.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // The window appears only if the backup runs longer than 300 ms.
    progress.setMinimumDuration(300);
    // With auto-reset off, reaching the maximum does not reset or hide the window, so it stays
    // until the close below.
    progress.setAutoReset(false);
    const DbError error
        = DatabaseBackup::make(ctx.db, folder, keep, [&progress](int done, int total) {
              if (done >= 0) {
                  progress.setMaximum(total);
                  progress.setValue(done);
              } else {
                  // The check of the copy: how long it takes is not known beforehand.
                  progress.setLabelText(QStringLiteral("正在检查备份..."));
                  // A 0 to 0 range shows a busy indicator with no percentage.
                  progress.setRange(0, 0);
                  progress.setValue(0);
              }
              // Returning false asks the backup to stop.
              return !progress.wasCanceled();
          });
    const bool stopped = progress.wasCanceled();
    progress.close();
    // A stop requested by the operator still counts as a failure, but no message is shown for it.
    if (error.failed() && !stopped)
        ctx.prompter.message(DatabaseBackup::failureMessage(folder, error), PromptIcon::Warning);
    return !error.failed();
}

} // namespace BackupWithProgress
