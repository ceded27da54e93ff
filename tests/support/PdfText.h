#pragma once

#include <QList>
#include <QString>

// The words of a PDF file with their boxes in millimetres from the page's top-left
// corner, read back with pdftotext -bbox. Texts are NFKC-normalised, since PDF text may
// come back with Kangxi radicals for common characters (日 as ⽇).
struct PdfWord {
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int page = 1; // counted from 1
};

QList<PdfWord> readPdfWords(const QString& pdfPath);
// The first word equal to text, or nullptr.
const PdfWord* findWord(const QList<PdfWord>& words, const QString& text);
