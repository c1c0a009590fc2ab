#pragma once

#include <QList>

// What a seam keeps for the tests: whether it is in test mode (nothing
// appears), what it was asked to show, and the answers a test queued for it.
// One per seam, living as long as the program.
template <typename Shown, typename Answer = bool> class TestSeam
{
public:
    bool testMode() const { return m_testMode; }
    // Either way, what was shown and queued before is forgotten.
    void setTestMode(bool on)
    {
        m_testMode = on;
        m_shown.clear();
        m_answers.clear();
    }

    void record(const Shown& shown) { m_shown.append(shown); }
    QList<Shown> shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }

    void queue(const Answer& answer) { m_answers.append(answer); }
    // The next queued answer, else `otherwise`.
    Answer next(const Answer& otherwise) { return m_answers.isEmpty() ? otherwise : m_answers.takeFirst(); }

private:
    bool m_testMode = false;
    QList<Shown> m_shown;
    QList<Answer> m_answers;
};
