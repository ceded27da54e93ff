#pragma once

#include <QWidget>

struct PrintState;

// The paper of the preview: the current layout draws itself on it at the preview scale.
class PreviewPaper : public QWidget {
    Q_OBJECT
public:
    PreviewPaper(PrintState& state, QWidget* parent);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PrintState& m_state;
};

// The grey area around the paper: keeps the paper centred (never off its top-left corner)
// and draws the paper's frame with a drop shadow at the right and bottom.
class PreviewArea : public QWidget {
    Q_OBJECT
public:
    explicit PreviewArea(QWidget* parent);
    void setPaper(PreviewPaper* paper);
    void centrePaper();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PreviewPaper* m_paper = nullptr;
};
