#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// A record navigator: first, previous, next and last buttons around a caption that shows
// where the window stands ("共:25 ；第25", "正在增加记录...").
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    // The move buttons; off while a record is being added or edited.
    void setMovesEnabled(bool enabled);

signals:
    void firstClicked();
    void previousClicked();
    void nextClicked();
    void lastClicked();

private:
    QLabel* m_caption = nullptr;
    QList<QToolButton*> m_buttons;
};
