#pragma once

class AppContext;
class QString;
class QWidget;

// A backup made while a progress window shows how far it has come; the operator may stop
// it. A failure is told in one message and leaves the database as it was.
namespace BackupWithProgress {

// True when the copy was made.
bool run(AppContext& ctx, const QString& folder, int keep, QWidget* parent);

} // namespace BackupWithProgress
