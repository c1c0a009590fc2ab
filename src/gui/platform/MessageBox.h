#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
        // The buttons' own words, where the box names them.
        QStringList buttons = {};
    };

    // Plain box with one OK button.
    static void show(QWidget* parent, Icon icon, const QString& caption, const QString& text);
    // Yes / No with No as the default button.
    static Answer question(QWidget* parent, const QString& caption, const QString& text);
    // Two buttons with words of their own: `yes`, the default button, and
    // `no`, the way out, which Escape and closing the box take too. In test
    // mode an unanswered box takes the way out.
    static Answer choice(QWidget* parent, Icon icon, const QString& caption, const QString& text,
        const QString& yes, const QString& no);

    // Test mode: no box appears; questions take the queued answers, then No.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(Answer answer);
    static QList<Shown> shown();
    static void clearShown();
};
