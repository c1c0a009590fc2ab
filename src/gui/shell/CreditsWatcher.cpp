#include "gui/shell/CreditsWatcher.h"

QString CreditsWatcher::sequence()
{
    // Alt + Z, A, Z, the title's first word: letters no action's key takes.
    return QStringLiteral("906590");
}

QString CreditsWatcher::creditText()
{
    return QStringLiteral("GPS para Linux - feito com Qt por quem paga a guia todo mês.");
}

bool CreditsWatcher::keyPressed(int key, Qt::KeyboardModifiers modifiers, qint64 nowMs)
{
    if (!m_windowOpen || nowMs - m_windowStart >= 4000) {
        m_buffer.clear();
        m_windowStart = nowMs;
        m_windowOpen = true;
        return false;
    }
    const Qt::KeyboardModifiers held
        = modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
    if (held != Qt::AltModifier || key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    m_buffer += QString::number(key);
    return m_buffer == sequence();
}
