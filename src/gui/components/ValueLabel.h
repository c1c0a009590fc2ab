#pragma once

#include <QLabel>

// A read-only box for a value the page works out (the due date, the total).
// A screen reader finds it as read-only text named after its label
// (accessibleName), whose value is the text shown, and hears when the value
// changes. Set the text through this class, not through QLabel, so that the
// change is announced.
class ValueLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    void clear();
};
