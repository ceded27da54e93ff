#pragma once

#include <QWidget>

class SoundPlayer;

// The about box: title, picture and version. A click anywhere closes it.
class AboutBox : public QWidget {
    Q_OBJECT
public:
    AboutBox(SoundPlayer& sound, QWidget* owner);

    static QString versionLine();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SoundPlayer& m_sound;
};
