#pragma once

#include "Surface.h"

#include <QFont>
#include <QPainter>
#include <QPen>

class QPagedPaintDevice;
class QPaintDevice;

// Draws on a paint device through QPainter: a printer (or PDF file) or the preview paper.
// Font names the machine does not have (宋体 and other Windows names) fall back to an
// installed Chinese face, so no text is drawn as empty boxes.
class PainterSurface final : public Surface {
public:
    // Begins painting on the device; check isActive().
    explicit PainterSurface(QPaintDevice* device);
    ~PainterSurface() override;

    bool isActive() const { return m_painter.isActive(); }

    void setCurrentX(double twips) override { m_x = twips; }
    void setCurrentY(double twips) override { m_y = twips; }
    void print(const QString& text) override;
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setLineWidth(int deviceUnits) override;
    void line(double x1, double y1, double x2, double y2) override;
    void rectangle(double x1, double y1, double x2, double y2) override;
    void newPage() override;
    void endDocument() override;

    // The installed family a font name is drawn with.
    static QStringList familiesFor(const QString& name);

private:
    double toDeviceX(double twips) const { return twips * m_dpiX / 1440.0; }
    double toDeviceY(double twips) const { return twips * m_dpiY / 1440.0; }
    void applyFont();

    QPaintDevice* m_device;
    QPainter m_painter;
    double m_dpiX;
    double m_dpiY;
    double m_x = 0;
    double m_y = 0;
    QString m_fontName = QStringLiteral("宋体");
    double m_fontSize = 10;
    bool m_bold = false;
    int m_lineWidth = 1;
};
