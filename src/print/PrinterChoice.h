#pragma once

#include <QPageSize>
#include <QString>

// The printer and paper a receipt style prints on. No printer name means the system's
// default printer; no paper means the printer's own.
struct PrinterChoice {
    QString printerName;
    QPageSize paper;

    // The paper as the settings keep it: width and height in millimetres ("80x120"); empty
    // for none. Text that is no such size reads as none.
    static QString paperText(const QPageSize& paper);
    static QPageSize paperFromText(const QString& text);
    // A paper of a width and height in millimetres; a standard size keeps its name (A4 …).
    static QPageSize paperOfSize(double widthMm, double heightMm);

    bool operator==(const PrinterChoice&) const = default;
};
