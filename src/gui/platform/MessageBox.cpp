#include "gui/platform/MessageBox.h"

#include <QMessageBox>
#include <QQueue>

namespace {
bool g_testMode = false;
QQueue<MessageBox::Answer> g_answers;
QList<MessageBox::Shown> g_shown;

QMessageBox::Icon toQt(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::None:
        return QMessageBox::NoIcon;
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::Error:
        return QMessageBox::Critical;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void MessageBox::show(QWidget* parent, Icon icon, const QString& caption, const QString& text)
{
    g_shown.append({ icon, caption, text });
    if (g_testMode)
        return;
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

MessageBox::Answer MessageBox::question(QWidget* parent, const QString& caption, const QString& text)
{
    g_shown.append({ Icon::Question, caption, text });
    if (g_testMode)
        return g_answers.isEmpty() ? Answer::No : g_answers.dequeue();
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void MessageBox::setTestMode(bool on)
{
    g_testMode = on;
    g_answers.clear();
    g_shown.clear();
}

bool MessageBox::testMode()
{
    return g_testMode;
}

void MessageBox::setNextAnswer(Answer answer)
{
    g_answers.enqueue(answer);
}

QList<MessageBox::Shown> MessageBox::shown()
{
    return g_shown;
}

void MessageBox::clearShown()
{
    g_shown.clear();
}
