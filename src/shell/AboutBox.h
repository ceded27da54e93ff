#pragma once

#include <QWidget>

class SoundPlayer;

// The about box: title, picture, version and the database in use. A click anywhere closes it.
class AboutBox : public QWidget {
    Q_OBJECT
public:
    AboutBox(SoundPlayer& sound, const QString& database, QWidget* owner);

    static QString versionLine();
    // "数据库:" and the file path, or the database name and its server.
    static QString databaseLine(const QString& database);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SoundPlayer& m_sound;
    QString m_database;
};
