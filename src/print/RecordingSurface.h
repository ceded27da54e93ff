#pragma once

#include "Surface.h"

#include <QList>

// Records every drawing call, so a test can say "this text, at this place, in this font".
// Text sizes follow a fixed rule instead of a real font: a Chinese character is one em
// (the font size in points × 20 twips) wide, any other character half an em; every text
// is one em high.
class RecordingSurface final : public Surface {
public:
    struct Text {
        QString text;
        double x;
        double y;
        QString font;
        double size;
        bool bold;
    };
    struct Line {
        double x1, y1, x2, y2;
        int width;
        bool rectangle;
    };

    void setCurrentX(double twips) override { m_x = twips; }
    void setCurrentY(double twips) override { m_y = twips; }
    void print(const QString& text) override;
    double textWidth(const QString& text) override;
    double textHeight(const QString&) override { return m_size * 20.0; }
    void setFontName(const QString& name) override { m_font = name; }
    void setFontSize(double points) override { m_size = points; }
    void setFontBold(bool bold) override { m_bold = bold; }
    void setLineWidth(int deviceUnits) override { m_width = deviceUnits; }
    void line(double x1, double y1, double x2, double y2) override;
    void rectangle(double x1, double y1, double x2, double y2) override;
    void newPage() override { ++pages; }
    void endDocument() override { ++documentsEnded; }

    static double widthOf(const QString& text, double points);

    // The first text equal to the given one, or nullptr.
    const Text* find(const QString& text) const;
    QStringList printedTexts() const;

    QList<Text> texts;
    QList<Line> lines;
    int pages = 0;
    int documentsEnded = 0;

private:
    double m_x = 0;
    double m_y = 0;
    QString m_font;
    double m_size = 0;
    bool m_bold = false;
    int m_width = 1;
};
