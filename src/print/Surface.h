#pragma once

#include <QString>

// Where a receipt is drawn: the printer, a PDF file or the preview paper. Positions are
// twips (1/1440 inch) from the paper's corner; font sizes are points; line widths are
// device units (dots of the printer, pixels of the screen) and are not scaled.
class Surface {
public:
    virtual ~Surface() = default;

    virtual void setCurrentX(double twips) = 0;
    virtual void setCurrentY(double twips) = 0;
    // Prints the text with its top-left corner at the current position.
    virtual void print(const QString& text) = 0;
    virtual double textWidth(const QString& text) = 0; // twips, in the current font
    virtual double textHeight(const QString& text) = 0; // twips: the font's line height

    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setLineWidth(int deviceUnits) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void rectangle(double x1, double y1, double x2, double y2) = 0;

    virtual void newPage() = 0;
    // Ends the document; on a printer this sends the page out.
    virtual void endDocument() = 0;
};
