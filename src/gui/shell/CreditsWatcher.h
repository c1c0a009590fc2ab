#pragma once

#include <QString>
#include <QtGlobal>

// Watches for the hidden credits sequence: Alt held, letters typed within a
// four-second window that the first key after the last window opens.
class CreditsWatcher
{
public:
    static QString sequence();
    static QString creditText();

    // True when this key completes the sequence. key is a Qt::Key value.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers, qint64 nowMs);

    QString buffer() const { return m_buffer; }

private:
    QString m_buffer;
    qint64 m_windowStart = 0;
    bool m_windowOpen = false;
};
