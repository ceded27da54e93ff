#pragma once

#include "ReceiptGeometry.h"

#include <QString>
#include <span>

class Money;
struct PrintState;
class ReceiptContent;
class Surface;

// A fixed text of a form: its top-left corner in the layout's millimetres.
struct FormText {
    double x;
    double y;
    const char* text;
};

// A content entry (counted from 1) printed with its top-left corner at a point.
struct FormEntry {
    int position;
    double x;
    double y;
};

// A straight rule of a form, between two points in the layout's millimetres.
struct FormRule {
    double x1;
    double y1;
    double x2;
    double y2;
};

// What a layout draws with: texts, amounts, rules and boxes at positions in the layout's
// millimetres, fonts in points at scale 1, onto the print state's target. A layout reads
// as its table of positions; the geometry rule and the scale are applied here.
class ReceiptPen {
public:
    explicit ReceiptPen(PrintState& state)
        : ReceiptPen(state, ReceiptGeometry(state))
    {
    }
    ReceiptPen(PrintState& state, const ReceiptGeometry& geometry);

    PrintState& state() const { return m_state; }
    // A plain form: frames and captions are drawn. Off on a pre-printed form (套打).
    bool form() const;

    // Fonts: sizes in points at scale 1.
    void titleFont(double points);
    void bodyFont(double points);
    void font(const QString& name, double points);
    void size(double points);
    void bold(bool on);
    void lineWidth(int deviceUnits);

    // A text with its top-left corner at (x, y).
    void text(double x, double y, const QString& s);
    void texts(std::span<const FormText> texts);
    // Content entry `position` (from 1) after `before`; nothing at all when the list is
    // shorter.
    void entry(int position, double x, double y, const QString& before = QString());
    void entry(const ReceiptContent& list, int position, double x, double y,
        const QString& before = QString());
    void entries(std::span<const FormEntry> entries);
    // A text whose right edge is at x.
    void endingAt(double x, double y, const QString& s);
    void entryEndingAt(int position, double x, double y);
    // A text centred over the band 0 to `width`, by the width of `measured`.
    void centred(double width, double y, const QString& s, const QString& measured);
    void centred(double width, double y, const QString& s) { centred(width, y, s, s); }
    // An amount ending a fixed 567 twips right of x, whatever the scale; nothing for 0.
    void money(double x, double y, const QString& amount);
    void money(double x, double y, Money amount);

    double textWidth(const QString& s) const; // in the layout's millimetres
    double textHeight(const QString& s) const;

    void rule(double x1, double y1, double x2, double y2);
    void rules(std::span<const FormRule> rules);
    void box(double x1, double y1, double x2, double y2);

    // The day of printing in a date pattern.
    QString today(const char* pattern) const;

    // The printer goes on on a new sheet.
    void newPage();

private:
    Surface& target() const;

    PrintState& m_state;
    ReceiptGeometry m_mm;
};
