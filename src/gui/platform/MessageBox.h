#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every modal box of the program goes through here, so a test can answer a
// question without a box appearing and can read what would have been shown.
class MessageBox
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Answer { Ok, Yes, No };

    struct Shown
    {
        Icon icon;
        QString caption;
        QString text;
    };

    // Plain box with one OK button.
    static void show(QWidget* parent, Icon icon, const QString& caption, const QString& text);
    // Yes / No with No as the default button.
    static Answer question(QWidget* parent, const QString& caption, const QString& text);

    // Test mode: no box appears; questions take the queued answers, then No.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(Answer answer);
    static QList<Shown> shown();
    static void clearShown();
};
