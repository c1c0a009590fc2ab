#include "gui/platform/PrinterCheck.h"

#include "gui/platform/Impressora.h"

#include <QTimer>

#include <atomic>
#include <thread>

namespace {
// Often enough to feel immediate, seldom enough to cost nothing.
constexpr int kWatchMs = 20;
} // namespace

// Shared with the thread, which may outlive this object: the check is
// bounded, so the thread ends by itself even when nobody waits for it.
struct PrinterCheck::Question
{
    std::atomic<bool> done { false };
    std::atomic<bool> valid { false };
};

PrinterCheck::PrinterCheck(QObject* parent)
    : QObject(parent)
    , m_watch(new QTimer(this))
{
    m_watch->setInterval(kWatchMs);
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (!m_question || !m_question->done)
            return;
        m_watch->stop();
        const bool valid = m_question->valid;
        m_question.reset();
        emit answered(valid);
    });
}

PrinterCheck::~PrinterCheck() = default;

void PrinterCheck::start()
{
    if (m_question)
        return;
    m_question = std::make_shared<Question>();
    std::thread([question = m_question] {
        question->valid = ImpressoraPadraoValida();
        question->done = true;
    }).detach();
    m_watch->start();
}

bool PrinterCheck::isRunning() const
{
    return m_question != nullptr;
}
