#include "gui/platform/MessageBox.h"

#include "gui/platform/TestSeam.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
TestSeam<MessageBox::Shown, MessageBox::Answer>& seam()
{
    static TestSeam<MessageBox::Shown, MessageBox::Answer> s;
    return s;
}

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
    seam().record({ icon, caption, text });
    if (seam().testMode())
        return;
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

MessageBox::Answer MessageBox::question(QWidget* parent, const QString& caption, const QString& text)
{
    seam().record({ Icon::Question, caption, text });
    if (seam().testMode())
        return seam().next(Answer::No);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

MessageBox::Answer MessageBox::choice(QWidget* parent, Icon icon, const QString& caption, const QString& text,
    const QString& yes, const QString& no)
{
    seam().record({ icon, caption, text, { yes, no } });
    if (seam().testMode())
        return seam().next(Answer::No);
    QMessageBox box(toQt(icon), caption, text, QMessageBox::NoButton, parent);
    QPushButton* const yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* const noButton = box.addButton(no, QMessageBox::RejectRole);
    box.setDefaultButton(yesButton);
    box.setEscapeButton(noButton);
    box.exec();
    return box.clickedButton() == yesButton ? Answer::Yes : Answer::No;
}

void MessageBox::setTestMode(bool on)
{
    seam().setTestMode(on);
}

bool MessageBox::testMode()
{
    return seam().testMode();
}

void MessageBox::setNextAnswer(Answer answer)
{
    seam().queue(answer);
}

QList<MessageBox::Shown> MessageBox::shown()
{
    return seam().shown();
}

void MessageBox::clearShown()
{
    seam().clearShown();
}
