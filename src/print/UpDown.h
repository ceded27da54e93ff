#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Up and down arrows that step a whole number within a range and show it in a read-only
// text box beside them. The arrow keys in that box step it too.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, int step, QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy);
    int value() const { return m_value; }
    // Sets the value without telling anyone (the box keeps its text).
    void setValueQuietly(int value);
    void stepBy(int steps);

signals:
    void changed(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_minimum;
    int m_maximum;
    int m_step;
    int m_value = 0;
    QLineEdit* m_buddy = nullptr;
};
