#pragma once

#include <QWidget>

// The first window: a borderless, topmost picture with the shadowed program title,
// shown while start-up opens the database.
class fSplash : public QWidget {
    Q_OBJECT
public:
    explicit fSplash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
